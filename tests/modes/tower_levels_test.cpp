// The tower chain played headless in the real game: the computer wins every level on the
// player's side; the lessons move through their steps under a scripted player; the enemy's
// extras (spells from a stock, risers at a king on the tower, extra wave units) and the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/core/units/unit.h"
#include "progress/global_record.h"
#include "tests/modes/tower_fixture.h"

namespace ardenfall::tower_test {
namespace {

class TowerChain : public testing::TestWithParam<int> {};

// Each level: its tower placed where the two sides can reach it (a level the AI cannot
// capture the tower on stalls to a draw), the win on the player's side within 30 minutes,
// and for the boss level the win by the boss's death with the enemy statue hidden.
TEST_P(TowerChain, TheComputerWinsTheLevelOnThePlayersSide) {
#if defined(__SANITIZE_ADDRESS__)
    // Each is minutes of battle there; the optimised tree plays them all.
    GTEST_SKIP() << "a whole tower battle per case is too slow with the sanitizers";
#endif
    const int n = GetParam();
    TowerRun run(true);
    ASSERT_TRUE(run.Start(n)) << run.error;
    CenterTowerLevel& level = *run.level();
    ASSERT_NE(level.towers, nullptr);
    EXPECT_EQ(level.fogs != nullptr, level.isCreateFog);
    // Level 2 is replayed after four wins; every other level is the next one to win.
    const int before = n == 2 ? 4 : n - 1;
    GlobalData::GD().TowerFinishedLevelnum = before;
    const std::int32_t points = CampaignData::upgradePoints();
    const bool ended = run.RunFor(60.0f * 30.0f, [&] { return run.game().HasEnded(); });
    ASSERT_TRUE(ended) << "statues " << run.friendly().statue->health << " / " << run.enemy().statue->health
                       << ", populations " << run.friendly().population << " / " << run.enemy().population
                       << ", tower bar " << level.towers->bar << ", boss "
                       << (level.zombieTulGiant ? std::to_string(level.zombieTulGiant->health) + (level.zombieTulGiant->IsDead() ? " dead" : " alive") + " at x " + std::to_string(level.zombieTulGiant->Position().x) + " active " + std::to_string(level.zombieTulGiant->gameObject().activeInHierarchy()) : "none");
    EXPECT_EQ(run.game().WinningTeam, &run.friendly())
        << "statues " << run.friendly().statue->health << " / " << run.enemy().statue->health;
    ASSERT_TRUE(run.RunFor(5.0f, [&] { return Hud::Instance->winScreen->activeInHierarchy(); }));
    const bool next = n == before + 1;
    EXPECT_EQ(GlobalData::GD().TowerFinishedLevelnum, next ? n : before);
    EXPECT_EQ(CampaignData::upgradePoints(), points + (next ? 2 : 0));
    if (auto* boss = dynamic_cast<CenterTowerBossLevel*>(&level)) {
        ASSERT_NE(boss->zombieTulGiant, nullptr);
        EXPECT_TRUE(boss->zombieTulGiant->IsDead()) << "the boss level is won by the boss's death";
        EXPECT_EQ(boss->zombieTulGiant->maxHealth, CenterTowerBossLevel::kBossHealth);
        EXPECT_FALSE(run.enemy().statue->gameObject().activeSelf());
        EXPECT_EQ(boss->StateName(), "ControlZombieTul");
    } else {
        EXPECT_NE(n, 9) << "the last level is the boss's";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TowerChain, testing::Range(1, 10));

}  // namespace
}  // namespace ardenfall::tower_test
