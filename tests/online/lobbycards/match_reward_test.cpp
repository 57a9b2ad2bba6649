// The rank reward and achievement cards: which state each shows for a best score or a
// progress, what a claim pays and records, that it pays once, and the order of the lists.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/lobby/match_reward.h"
#include "tests/online/lobbycards/lobby_cards_fixture.h"

namespace lobby_cards_test {
namespace {

using Type = MatchAchievement::AchievementType;

// Both lists are asserted non-empty first, because the loops below would pass without checking
// anything on an empty panel. Bind is run again on each card's own root, and an empty result is
// what counts as every widget found. The last check ties the panel to the reward table, one card
// per row.
TEST_F(LobbyCards, TheTemplateHoldsEveryWidgetTheCardsBind) {
    MatchCardsPanel& panel = Panel();
    ASSERT_FALSE(panel.rewards.empty());
    ASSERT_FALSE(panel.achievements.empty());
    for (auto& card : panel.rewards) EXPECT_TRUE(card->Bind(*card->root).empty()) << card->score;
    for (auto& card : panel.achievements) EXPECT_TRUE(card->Bind(*card->root).empty()) << card->score;
    EXPECT_EQ(panel.rewards.size(), RankRewardList::rewardLists.size());
}

// The threshold is inclusive: a best score of 299 leaves the 300 card locked and 300 opens it.
// MatchReward::hasReward is shared by the cards, so at 299 it is already true, through the cards
// from 60 upwards, while the card under test is still locked.
TEST_F(LobbyCards, ARewardUnlocksAtItsScoreAndStaysClaimedAfterEveryRebuild) {
    const struct {
        std::int32_t best;
        Shown shown;
    } cases[] = {{0, Shown::Locked}, {299, Shown::Locked}, {300, Shown::Claimable}, {2500, Shown::Claimable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        MatchData::Instance().maxScore = c.best;
        MatchCardsPanel& panel = Panel();
        MatchReward* card = RewardOf(panel, 300);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(StateOf(*card), c.shown);
        EXPECT_EQ(MatchReward::hasReward, c.best >= 60) << "some card is claimable from the first reward on";
    }
    // The best score is set to 300 again after the restart, so by score alone the card would be
    // claimable. Claimed can then only come from the stored record.
    MatchData::Instance().maxScore = 300;
    RewardOf(Panel(), 300)->GetReward();
    Restart();
    MatchData::Instance().maxScore = 300;
    MatchReward* card = RewardOf(Panel(), 300);
    EXPECT_EQ(StateOf(*card), Shown::Claimed);
    EXPECT_EQ(RankConfig::Instance().getRewardRecord, std::vector<std::int32_t>{300});
}

TEST_F(LobbyCards, ClaimingTheTopRewardPaysItsGemsAndPointsOnceInOneCommit) {
    MatchData::Instance().maxScore = 2500;
    MatchReward* card = RewardOf(Panel(), 2500);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gems->text, "x200");
    EXPECT_EQ(card->Upgrades->text, "x2");
    EXPECT_EQ(card->rankText->text, "LEGEND");
    EXPECT_EQ(card->scoreText->text, "(2500)");
    // The balances are read before the claim, so the checks below compare differences and don't
    // depend on what the store started with.
    const std::int32_t gems = GemController::Gems(), points = CampaignData::upgradePoints();
    // The watch has to start before the claim. It returns a reference, so the same vector shows
    // later commits too, and its size staying at 1 proves that the second press wrote nothing.
    std::vector<std::string>& commits = WatchCommits();
    card->GetReward();
    EXPECT_EQ(commits.size(), 1u) << "the gems, the points and the claim land together";
    card->GetReward();
    EXPECT_EQ(commits.size(), 1u) << "a second press does nothing";
    EXPECT_EQ(GemController::Gems(), gems + 200);
    EXPECT_EQ(CampaignData::upgradePoints(), points + 2);
    EXPECT_EQ(StateOf(*card), Shown::Claimed);
    Restart();
    // The save slot is chosen again after the restart, before the upgrade points are read back.
    CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
    EXPECT_EQ(GemController::Gems(), gems + 200);
    EXPECT_EQ(CampaignData::upgradePoints(), points + 2);
    EXPECT_EQ(RankConfig::Instance().getRewardRecord, std::vector<std::int32_t>{2500});
    // This third claim goes through a newly built card, so it is the stored record that refuses
    // it, not state kept in the old card object.
    MatchData::Instance().maxScore = 2500;
    RewardOf(Panel(), 2500)->GetReward();
    EXPECT_EQ(GemController::Gems(), gems + 200) << "a claimed card pays nothing after a restart";
}

// Progress is a float while the threshold is a whole number. Rounding would open the 30 second
// card at 29.9, so that value must stay locked, and 59.9 still shows this card as merely
// claimable.
TEST_F(LobbyCards, TowerTimeIsReachedOnlyAtTheWholeThreshold) {
    const struct {
        float progress;
        Shown shown;
    } cases[] = {{0.0f, Shown::Locked}, {29.9f, Shown::Locked}, {30.0f, Shown::Claimable}, {59.9f, Shown::Claimable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        RankConfig::Instance().maxAchievement[Type::CAPTRUE_TOWER_TIME] = c.progress;
        MatchAchievement* card = AchievementOf(Panel(), Type::CAPTRUE_TOWER_TIME, 30);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(StateOf(*card), c.shown);
    }
    // Progress is still 59.9 from the last case, so the card can be claimed. The record then holds
    // the threshold 30, not the progress reached.
    MatchAchievement* card = AchievementOf(Panel(), Type::CAPTRUE_TOWER_TIME, 30);
    card->GetReward();
    EXPECT_EQ(RankConfig::Instance().getAchievementRecord[Type::CAPTRUE_TOWER_TIME], std::vector<std::int32_t>{30});
    EXPECT_TRUE(RankConfig::Instance().getAchievementRecord[Type::WIN].empty()) << "the claim is its type's alone";
    EXPECT_EQ(StateOf(*AchievementOf(Panel(), Type::CAPTRUE_TOWER_TIME, 30)), Shown::Claimed);
}

// With a best score of 300 the cards 60, 120, 180, 240 and 300 are claimable. Claiming 180 leaves
// four in front, and 180 then leads the rest because it is lower than the locked 400 and 500.
TEST_F(LobbyCards, AClaimedCardMovesAfterTheClaimableOnesAmongTheOthersByScore) {
    MatchData::Instance().maxScore = 300;  // 60 .. 300 claimable
    MatchCardsPanel& panel = Panel();
    RewardOf(panel, 180)->GetReward();
    std::vector<std::int32_t> order;
    // The order is read from the sibling widgets, which is what the player sees, and each child is
    // matched to its card by root pointer. Children that belong to no card are skipped.
    for (const auto& child : RewardOf(panel, 60)->root->parent()->children())
        for (auto& card : panel.rewards)
            if (card->root == child.get()) order.push_back(card->score);
    const std::vector<std::int32_t> claimableFirst = {60, 120, 240, 300, 180, 400, 500};
    // std::equal with three iterators reads as many elements from the second range as the first
    // one holds, so a shorter order must stop the test here.
    ASSERT_GE(order.size(), claimableFirst.size());
    EXPECT_TRUE(std::equal(claimableFirst.begin(), claimableFirst.end(), order.begin()));
    EXPECT_TRUE(std::is_sorted(order.begin() + 4, order.end())) << "claimed and locked cards by score";
    EXPECT_EQ(MatchReward::canRewardList.size(), 4u);
}

// The claim is made through the button's click handlers instead of GetReward, so a card whose
// button was never wired would fail here.
TEST_F(LobbyCards, TheClaimButtonIsTheCardsClaim) {
    MatchData::Instance().maxScore = 60;
    MatchReward* card = RewardOf(Panel(), 60);
    ASSERT_NE(card->button, nullptr);
    for (auto& click : card->button->onClick) click();
    EXPECT_EQ(RankConfig::Instance().getRewardRecord, std::vector<std::int32_t>{60});
}

// A plain TEST is enough, since Description is called without a card or a store. Its last argument
// picks Chinese when true and English when false.
TEST(MatchAchievementText, EachTypeReadsItsPrefixThresholdAndSuffix) {
    const struct {
        Type type;
        std::int32_t n;
        const char* chinese;
        const char* english;
    } cases[] = {
        {Type::FIGHT, 5, "完整进行5场战斗", "Play 5 full battles"},
        {Type::WIN, 1, "胜利1场战斗", "Win 1 battles"},
        {Type::CAPTRUE_TOWER_TIME, 30, "游戏中占领中心塔30秒",
         "Hold the centre tower for 30 s"},
        {Type::CONTROL_ROLE_KILL_NUM, 10, "手控击杀10人", "Defeat 10 foes with a controlled unit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchAchievement::Description(c.type, c.n, true), c.chinese);
        EXPECT_EQ(MatchAchievement::Description(c.type, c.n, false), c.english);
    }
    EXPECT_EQ(MatchAchievement::Description(Type::CONTROL_ROLE_KILL_REPEAT, 3, true),
              "受控连续击杀3人,控制人物死亡或取消操控则连续击杀清零");
}

}  // namespace
}  // namespace lobby_cards_test

namespace lobby_cards_test {
namespace {

// Returns the scores of the visible cards in display order. Cards on other pages remain children
// of the list but are inactive, so they are left out.
std::vector<std::int32_t> ShownScores(MatchCardsPanel& panel) {
    std::vector<std::int32_t> shown;
    for (const auto& child : panel.rewardPage.list->children())
        for (auto& card : panel.rewards)
            if (card->root == child.get() && child->active) shown.push_back(card->score);
    return shown;
}

TEST_F(LobbyCards, TheListTurnsPagesAndAClaimKeepsThePageInTheNewOrder) {
    MatchData::Instance().maxScore = 300;
    MatchCardsPanel& panel = Panel();
    auto* down = panel.rewardPage.list->parent()->findAs<engine::ui::Button>("Down");
    auto* up = panel.rewardPage.list->parent()->findAs<engine::ui::Button>("Up");
    ASSERT_TRUE(down && up);
    const std::size_t page = panel.rewardPage.shown;
    EXPECT_EQ(ShownScores(panel).size(), page);
    // The panel reference stays in use after this claim, so the reordering has to happen within
    // the existing panel. The order becomes 120, 180, 240, 300, then 60, which puts the claimed
    // card at index 4.
    for (auto& click : RewardOf(panel, 60)->button->onClick) click();
    std::vector<std::int32_t> first = ShownScores(panel);
    ASSERT_EQ(first.size(), page);
    EXPECT_EQ(first[0], 120) << "the claimable cards lead";
    EXPECT_EQ(first[4], 60) << "the claimed card follows them";
    for (auto& click : down->onClick) click();
    const std::vector<std::int32_t> second = ShownScores(panel);
    ASSERT_EQ(second.size(), page);
    EXPECT_GT(second.front(), first.back());
    // Five more presses follow the one above, and the list must still show cards. Six presses up
    // then have to end on the same first page, order included.
    for (int i = 0; i < 5; ++i)
        for (auto& click : down->onClick) click();
    EXPECT_FALSE(ShownScores(panel).empty()) << "past the end the last page stays";
    for (int i = 0; i < 6; ++i)
        for (auto& click : up->onClick) click();
    EXPECT_EQ(ShownScores(panel), first);
}

}  // namespace
}  // namespace lobby_cards_test
