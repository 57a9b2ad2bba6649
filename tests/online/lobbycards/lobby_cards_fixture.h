/*
 * Builds the lobby's card panel from its template over the profile stores and gives tests ways to
 * find a card and read its look. A test first writes scores, spells or records to the stores and
 * then calls Panel, which makes the panel, rebuilds its lists and lays it out. The finders return
 * pointers to cards the panel owns, or null when none matches.
 */
#pragma once
// The lobby's card panel as the game's template makes it, over a player's stores on a fresh
// database file, laid out on a 1280 x 720 screen.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "online/lobby/match_cards_panel.h"
#include "online/profile/rank_reward_list.h"
#include "tests/online/armory/armory_fixture.h"

namespace lobby_cards_test {

using namespace ardenfall;
// The lobby's card of an achievement, not the battle's achievement kind.
using lobby::FightBackShare;
using lobby::MatchAchievement;
using lobby::MatchAddSpell;
using lobby::MatchCardsPanel;
using lobby::MatchFightBack;
using lobby::MatchReward;
using lobby::MatchRewardCard;
using lobby::MatchSpell;
using lobby::RefillMatchSpells;

class LobbyCards : public armory_test::ArmoryStores {
protected:
    void SetUp() override {
        ArmoryStores::SetUp();
        // Selected after the base has set up its stores, so the tests work on the match slot.
        CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
    }
    void TearDown() override {
        // The reward and achievement lists are static, so without this they would carry over into
        // the next test.
        MatchReward::ClearLists();
        MatchAchievement::ClearLists();
        ArmoryStores::TearDown();
    }
    // The panel made and its lists built from the stores.
    MatchCardsPanel& Panel() {
        // Each call makes another panel from the stores as they are at that moment; data written
        // later needs a new call.
        engine::Object& made = Make("lobby/MatchCardsPanel.template");
        auto* panel = made.getComponent<MatchCardsPanel>();
        EXPECT_NE(panel, nullptr);
        panel->Rebuild();
        Layout(*panel);
        return *panel;
    }
    static void Layout(MatchCardsPanel& panel) {
        auto* canvas = panel.getComponent<engine::ui::CanvasComponent>();
        ASSERT_NE(canvas, nullptr);
        canvas->canvas().setScreenSize({1280, 720});
        canvas->canvas().layoutAll();
    }
    static MatchReward* RewardOf(MatchCardsPanel& panel, std::int32_t score) {
        for (auto& card : panel.rewards)
            if (card->score == score) return card.get();
        return nullptr;
    }
    static MatchAchievement* AchievementOf(MatchCardsPanel& panel, MatchAchievement::AchievementType type,
                                           std::int32_t threshold) {
        for (auto& card : panel.achievements)
            if (card->type == type && card->score == threshold) return card.get();
        return nullptr;
    }
    enum class Shown { Locked, Claimable, Claimed, Inconsistent };
    static Shown StateOf(const MatchRewardCard& card) {
        const bool locked = card.unLock && card.unLock->active;
        const bool claim = card.reward && card.reward->active;
        const bool claimed = card.finish && card.finish->active;
        // The bools add up as 0 or 1, so exactly one look may be active. With locked and claim
        // both on the sum is 2, and the card is Inconsistent; so is one whose claim look disagrees
        // with isCanReward.
        if (locked + claim + claimed != 1 || claim != card.isCanReward) return Shown::Inconsistent;
        return locked ? Shown::Locked : claim ? Shown::Claimable : Shown::Claimed;
    }
};

}  // namespace lobby_cards_test
