// The claimable reward tables.
#include "online/profile/rank_reward_list.h"

#include <map>

#include <gtest/gtest.h>

#include "online/profile/rank_config.h"

namespace {

using namespace ardenfall;

TEST(RankRewardList, HoldsThirtyRankRewardsAndEveryAchievementThreshold) {
    RankConfig::Reset();
    RankConfig::Instance();
    EXPECT_EQ(RankRewardList::rewardLists.size(), 30u);
    // The lookup needs an exact score of the table: 61 is not rounded down to the row of 60.
    EXPECT_EQ(RankRewardList::GetRankRewardList(61), std::nullopt);
    EXPECT_EQ(RankRewardList::GetRankRewardList(2500), (RewardMap{{RankReward::GEM, 200}, {RankReward::UPGRADE_POINT, 2}}));
    // The upgrade points stay in the map even at 0, unlike the optional keys.
    EXPECT_EQ(RankRewardList::GetRankRewardList(60), (RewardMap{{RankReward::GEM, 15}, {RankReward::UPGRADE_POINT, 0}}));
    EXPECT_EQ(RankRewardList::spellNum, (std::vector<std::int32_t>{500, 800, 1800}));

    using Type = MatchAchievementReward::AchievementType;
    const std::map<Type, std::size_t> rows = {{Type::FIGHT, 11},
                                              {Type::WIN, 11},
                                              {Type::CAPTRUE_TOWER_TIME, 6},
                                              {Type::CONTROL_ROLE_KILL_NUM, 11},
                                              {Type::CONTROL_ROLE_KILL_REPEAT, 11}};
    // Equal sizes matter here: together with rows.at, which throws for an unlisted type, they show
    // that both maps hold the same types.
    ASSERT_EQ(MatchAchievementReward::rewardLists.size(), rows.size());
    for (const auto& [type, list] : MatchAchievementReward::rewardLists) {
        EXPECT_EQ(list.size(), rows.at(type)) << static_cast<int>(type);
        // Thresholds rise strictly, so none occurs twice and the last row holds the highest.
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].num, list[i].num);
        for (const auto& r : list)
            EXPECT_EQ(r.reward, (RewardMap{{RankReward::GEM, 10}, {RankReward::UPGRADE_POINT, 1}}));
    }
    const auto& tower = MatchAchievementReward::rewardLists.at(MatchAchievementReward::AchievementType::CAPTRUE_TOWER_TIME);
    EXPECT_EQ(tower.back().num, 960);
    RankConfig::Reset();
}

TEST(RankRewardList, OptionalKeysOnlyAboveZero) {
    EXPECT_FALSE(RankRewardList::SetReward(5, 0, 0, -1, 0, -1).count(RankReward::SKIN));
    // Six positive amounts give six keys. The 2 occurs once, so ROLE is the fourth argument.
    const RewardMap full = RankRewardList::SetReward(5, 1, 3, 2, 4, 1);
    EXPECT_EQ(full.size(), 6u);
    EXPECT_EQ(full.at(RankReward::ROLE), 2);
    EXPECT_EQ(full.at(RankReward::LOOTBOX), 1);
}

}  // namespace
