/*
 * Presents the outcome of a tournament from TournamentData's shared record and sends the player on
 * to another scene. Binding looks the widgets up once; each enabling then picks the win or the
 * loss screen and fills its texts. The tap and the two buttons update the record where needed
 * before Leave loads the next scene, and from then on leaving_ makes further input do nothing.
 */
#include "modes/screens/tournament/tournament_win_loss_screen.h"

#include "engine/core/component_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "modes/tournament/tournament_data.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_entry.h"
#include "services/gconfig_data.h"

namespace ardenfall {

void TournamentWinInfo::Bind(engine::ui::Widget& w) {
    difficulty = w.findAs<engine::ui::Text>("Difficulty");
    avatar = w.findAs<engine::ui::Text>("Avatar");
    crownsTotal = w.findAs<engine::ui::Text>("CrownsTotal");
}

void TournamentWinInfo::OnEnable() {
    if (difficulty) difficulty->text = CampaignData::DifficultyToString(TournamentData::difficulty);
    if (avatar) avatar->text = TournamentData::avatar;
    if (crownsTotal) crownsTotal->text = std::to_string(TournamentData::TotalCrowns());
}

void TournamentGemSelector::Bind(engine::ui::Widget& w) {
    normalGem = w.find("NormalGem");
    hardGem = w.find("HardGem");
    insaneGem = w.find("InsaneGem");
}

// Here d indexes the array in the order normal, hard, insane: 1 shows HardGem and hides the other
// two. A value outside 0 to 2 hides all three.
void TournamentGemSelector::OnEnable(std::int32_t d) {
    engine::ui::Widget* gems[] = {normalGem, hardGem, insaneGem};
    for (int i = 0; i < 3; ++i)
        if (gems[i]) gems[i]->active = i == d;
}

void TournamentWinLossScreen::Bind() {
    // Both awake and onEnable call this. The flag is set only once a canvas is found, so an early
    // call can be repeated, while a second full pass would attach each click handler twice.
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    winScreen = root.find("WinScreen");
    lossScreen = root.find("LossScreen");
    gemsToContinueText = root.findAs<engine::ui::Text>("LossScreen/ContinueButton/Gems");
    if (winScreen) {
        winInfo.Bind(*winScreen);
        gemSelector.Bind(*winScreen);
    }
    if (auto* b = root.findAs<engine::ui::Button>("LossScreen/GiveUpButton")) b->onClick.push_back([this] { GiveUp(); });
    if (auto* b = root.findAs<engine::ui::Button>("LossScreen/ContinueButton"))
        b->onClick.push_back([this] { ContinueAfterLosing(); });
}

void TournamentWinLossScreen::awake() { Bind(); }

void TournamentWinLossScreen::onEnable() {
    Bind();
    // A screen that is enabled again has to accept input after an earlier Leave.
    leaving_ = false;
    const bool won = TournamentData::HasWonTournament();
    if (winScreen) winScreen->active = won;
    if (lossScreen) lossScreen->active = !won;
    if (gemsToContinueText) gemsToContinueText->text = std::to_string(gemCostToContinue);
    if (won) {
        winInfo.OnEnable();
        gemSelector.OnEnable(static_cast<std::int32_t>(TournamentData::difficulty));
    }
}

void TournamentWinLossScreen::update() {
    if (!TournamentData::HasWonTournament()) return;
    engine::Input* input = engine::Input::current();
    if (input && input->getMouseButtonDown(0)) TapToContinue();
}

void TournamentWinLossScreen::Leave(const char* scene) {
    leaving_ = true;
    MenuSceneChange::Load(scene, true);
}

void TournamentWinLossScreen::TapToContinue() {
    if (leaving_ || !TournamentData::HasWonTournament()) return;
    LoadingScreen::Show();
    // While this flag is set GetTournamentState reports WIN_LOSS, so it is cleared and saved
    // before the hub scene loads; otherwise the hub would see the same result again.
    TournamentData::shouldShowWinLoss = false;
    TournamentData::Save();
    Leave("Tournament");
}

void TournamentWinLossScreen::GiveUp() {
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    TournamentData::shouldShowWinLoss = false;
    TournamentData::Save();
    Leave("Tournament");
}

void TournamentWinLossScreen::ContinueAfterLosing() {
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    // The spend and the continue are one commit: a kill between them cannot lose the gems.
    if (GemController::Gems() < gemCostToContinue || !TournamentData::ContinueTournamentForGems(gemCostToContinue)) {
        // Reached with too few gems or a refused spend. The record is untouched at this point, so
        // the loss stays pending while the player visits the gem shop.
        ShopEntry::shouldOpenGemShop = true;
        Leave("Shop");
        return;
    }
    Leave("Tournament");
}

void TournamentWinLossScreen::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TournamentWinLossScreen")) return;
    registry.add<TournamentWinLossScreen>("TournamentWinLossScreen")
        .field("gemCostToContinue", &TournamentWinLossScreen::gemCostToContinue)
        .method("GiveUp", &TournamentWinLossScreen::GiveUp)
        .method("ContinueAfterLosing", &TournamentWinLossScreen::ContinueAfterLosing);
}

}  // namespace ardenfall
