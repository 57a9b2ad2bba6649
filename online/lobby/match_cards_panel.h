#pragma once
// The lobby's claim, replay and spell lists on one canvas: the rank reward cards, the match
// achievement cards, the replay entries (newest first) and the spell panel. Each list is made
// from its card widgets, kept in the component's fields, under a list widget of the canvas:
// "Rewards/List", "Achievements/List", "Replays/List" and "Spells". The lobby places the
// template "lobby/MatchCardsPanel" and calls Rebuild after each battle. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widget_tree.h"
#include "online/lobby/fight_back_chat.h"
#include "online/lobby/match_add_spell.h"
#include "online/lobby/match_fight_back.h"
#include "online/lobby/match_reward.h"

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall::lobby {

class MatchCardsPanel : public engine::Component {
public:
    static constexpr const char* kTemplate = "lobby/MatchCardsPanel";
    // The lists' own scene, opened from the lobby's panels, and the way back.
    static constexpr const char* kScene = "MatchCards";
    static constexpr const char* kBackScene = "MatchScene";

    engine::ui::WidgetTree rewardCard;
    engine::ui::WidgetTree achievementCard;
    engine::ui::WidgetTree replayRow;
    engine::ui::WidgetTree chooseSpell;
    engine::ui::WidgetTree spellSlot;
    // The chooser's spells, in order (item numbers of the store).
    std::vector<std::int32_t> spellItems;

    std::vector<std::unique_ptr<MatchReward>> rewards;
    std::vector<std::unique_ptr<MatchAchievement>> achievements;
    std::vector<std::unique_ptr<MatchFightBack>> replays;
    MatchAddSpell spellPanel;

    MatchCardsPanel() = default;
    // A template's copy takes the card widgets and the spell list; the lists are made anew.
    MatchCardsPanel(const MatchCardsPanel& o)
        : Component(o), rewardCard(o.rewardCard), achievementCard(o.achievementCard), replayRow(o.replayRow),
          chooseSpell(o.chooseSpell), spellSlot(o.spellSlot), spellItems(o.spellItems) {}

    void start() override;
    void update() override;

    // Every list afresh from the tables, the claim records and the replay index.
    void Rebuild();
    void BuildRewards();
    void BuildAchievements();
    void BuildReplays();
    void BuildSpells();

    // Each list shows a page of its cards; its Up and Down buttons turn the pages.
    struct Pager {
        engine::ui::Widget* list = nullptr;
        std::size_t first = 0;
        std::size_t shown = 11;
    };
    // Shows the page of `pager` (entries hidden by a delete stay hidden).
    void ShowPage(Pager& pager);
    void Turn(Pager& pager, int pages);
    Pager rewardPage, achievementPage, replayPage{nullptr, 0, 4};

    static void registerComponent();

private:
    engine::ui::Widget* Root();
    engine::ui::Widget* rewardList_ = nullptr;
    engine::ui::Widget* achievementList_ = nullptr;
    engine::ui::Widget* replayList_ = nullptr;
    engine::ui::Widget* spells_ = nullptr;
    engine::ui::Text* status_ = nullptr;
    bool bound_ = false;
    // The chat replays are shared over while the lists are shown.
    std::unique_ptr<FightBackChat> chat_;
};

void RegisterLobbyCards();

}  // namespace ardenfall::lobby
