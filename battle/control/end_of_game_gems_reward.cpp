/*
 * Pays the gems for finishing the campaign and shows the current gem count in a text widget. The
 * mark that start checks is the one the delayed payment sets, so both take their key from
 * PreferenceKey.
 */
#include "battle/control/end_of_game_gems_reward.h"

#include <string_view>

#include "battle/control/hud/hud_widgets.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"

namespace ardenfall {

void EndOfGameGemsReward::registerComponents() {
    engine::ComponentRegistry::instance().add<EndOfGameGemsReward>("EndOfGameGemsReward");
}

std::string EndOfGameGemsReward::PreferenceKey(Difficulty difficulty) {
    // The key holds the enum's numeric value, so renumbering Difficulty would tie marks already
    // stored to other difficulties.
    return "FinishedCampaignGemReward" + std::to_string(static_cast<std::int32_t>(difficulty));
}

std::int32_t EndOfGameGemsReward::RewardOf(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::HARD: return 500;
        case Difficulty::INSANE: return 800;
        default: return 300;
    }
}

void EndOfGameGemsReward::start() {
    // A widget set beforehand is kept; if none is found the pointer stays null, and the reward is
    // still paid, just without text.
    if (!gemsDisplayText)
        if (auto* canvas = gameObject().getComponent<engine::ui::CanvasComponent>())
            gemsDisplayText = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(canvas->canvas(), "GemsDisplayText"));
    // Any nonzero value counts as paid, and returning here leaves no payment scheduled.
    if (Progress().GetPreferenceInt(PreferenceKey(Progress().CampaignDifficulty())) != 0) {
        gameObject().setActive(false);
        return;
    }
    invoke([this] { DelayedGemReward(); }, 1.5f, "DelayedGemReward");
    RefreshText();
}

// Polling shows the new count after the payment without DelayedGemReward touching the text.
void EndOfGameGemsReward::update() { RefreshText(); }

void EndOfGameGemsReward::RefreshText() {
    if (gemsDisplayText) gemsDisplayText->text = std::to_string(Progress().GemsToDisplay());
}

void EndOfGameGemsReward::DelayedGemReward() {
    const Difficulty difficulty = Progress().CampaignDifficulty();
    // The gems and the paid mark land in one commit: a mark without the gems would lose the
    // reward for good, gems without the mark would pay it on every visit.
    Progress().LoadShop();
    Progress().GiveGemsOnce(PreferenceKey(difficulty), RewardOf(difficulty), true, "FinishedCampaign");
}

}  // namespace ardenfall
