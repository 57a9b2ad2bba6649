// Night after night of the endless mode in the real game, headless, with the player's side
// played by the team AI: each night is a new start of the game on the same saved data, so
// what carries over (survivors, gold, statue damage, kills) goes through the store.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "modes/endless/endless_ghouls.h"
#include "modes/endless/endless_ghouls_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "tests/modes/endlessrun_fixture.h"
#include "tests/platform/temp_dir.h"

using namespace ardenfall;

namespace {

using endless_test::Night;

class EndlessNights : public ::testing::Test {
protected:
    void SetUp() override { Level::computerPlaysBothSides = true; }
    void TearDown() override { Level::computerPlaysBothSides = false; }
    platform_test::TempDir home;
};

TEST_F(EndlessNights, TenNightsCarryTheirArmyGoldStatueAndKillsAcrossRestarts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ten nights of battle come close to a test's time with the sanitizers";
#endif
    std::int32_t killsBefore = 0;
    int resumes = 0;
    std::printf("night | survivors in | gold in | statue lost in | undead | kills | result\n");
    for (std::int32_t night = 0; night < 10; ++night) {
        Night n(home.path());
        ASSERT_TRUE(n.Loaded()) << "night " << night;
        EndlessGhouls& level = n.level();
        ASSERT_EQ(level.currentDay, night);
        const auto carried = EndlessGhoulsData::Units();
        const std::int32_t goldIn = n.friendly().gold;
        const float lostIn = n.friendly().statue->maxHealth - n.friendly().statue->health;
        if (night == 0) {
            EXPECT_EQ(n.FriendlyUnits(), 4) << "a miner, Derarov, an archer and a swordsman";
        } else {
            EXPECT_EQ(n.FriendlyUnits(), static_cast<std::int32_t>(carried.units.size())) << "night " << night;
            // The team AI may have queued units in the first frame: they were paid from the gold carried in.
            EXPECT_EQ(goldIn + n.QueuedCost(), EndlessGhoulsData::Gold()) << "night " << night;
            EXPECT_NEAR(lostIn, std::min(EndlessGhoulsData::StatueHealthLost(), n.friendly().statue->maxHealth - 1.0f),
                        0.01f);
            EXPECT_EQ(EndlessGhoulsData::ZombiesKilled(), killsBefore) << "the kills went through the restart";
        }
        ASSERT_TRUE(n.PlayOut()) << "night " << night << " did not end";
        if (!n.Won()) {
            // The team AI may lose a night (its draws are the engine's): the defeat screen's way
            // out ends the run, and the run is resumed for gems from its last won night.
            ASSERT_GE(night, 2) << "the team AI lost night " << night << ", before a resume is offered";
            ASSERT_LT(++resumes, 3) << "the team AI keeps losing night " << night;
            GameController::LostEndlessGhouls();
            EXPECT_EQ(EndlessGhoulsData::DaysSurvivedInLastRun, night + 1);
            EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
            ASSERT_TRUE(EndlessGhoulsData::CanReplay());
            ASSERT_TRUE(EndlessGhoulsData::LoadFromHisWinData());
            EXPECT_EQ(EndlessGhoulsData::CurrentDay(), night);
            EXPECT_EQ(EndlessGhoulsData::Units(), carried);
            killsBefore = EndlessGhoulsData::ZombiesKilled();
            std::printf("%5d | %12zu | %7d | %14.0f | %6d | %5d | lost, resumed\n", night, carried.units.size(), goldIn,
                        lostIn, level.numUnitsToSpawn, EndlessGhoulsData::ZombiesKilled());
            --night;
            continue;
        }
        std::printf("%5d | %12zu | %7d | %14.0f | %6d | %5d | won\n", night, carried.units.size(), goldIn, lostIn,
                    level.numUnitsToSpawn, EndlessGhoulsData::ZombiesKilled());
        EXPECT_GT(level.numUnitsToSpawn, 0);
        EXPECT_EQ(EndlessGhoulsData::CurrentDay(), night + 1);
        EXPECT_EQ(EndlessGhoulsData::PreCurrentDay(), night + 1);
        EXPECT_GE(EndlessGhoulsData::ZombiesKilled(), killsBefore);
        killsBefore = EndlessGhoulsData::ZombiesKilled();
        EXPECT_EQ(EndlessGhoulsData::TotalZombiesKilled() >= killsBefore, true);
    }
    Night last(home.path());
    EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 10);
    for (const char* a : {"ENDLESS_DEAD_1_DAY", "ENDLESS_DEAD_5_DAY", "ENDLESS_DEAD_10_DAY"})
        EXPECT_NE(AchievementsData::GetStateType(a), 0) << a;
    EXPECT_EQ(AchievementsData::GetStateType("ENDLESS_DEAD_20_DAY"), 0);
    if (killsBefore >= 100) {
        EXPECT_NE(AchievementsData::GetStateType("ENDLESS_DEAD_KILL_100"), 0);
    }
}

}  // namespace

namespace {

using endless_test::Night;

class EndlessNightSky : public ::testing::Test {
protected:
    void SetUp() override { Level::computerPlaysBothSides = true; }
    void TearDown() override { Level::computerPlaysBothSides = false; }
    platform_test::TempDir home;
};

// The storm: the first pass only schedules, then bolts come 8 to 28 s apart, each flashing
// the sky that then fades; the moon sinks and the stars fade as the night goes on.
TEST_F(EndlessNightSky, LightningStrikesAfterItsFirstScheduleAndTheMoonSinks) {
    Night n(home.path());
    n.play.frameSeconds = 0.05f;
    ASSERT_TRUE(n.Loaded());
    EndlessGhouls& level = n.level();
    ASSERT_TRUE(level.moon);
    const float moonAtDusk = level.moon->transform().localPosition().y;
    EXPECT_EQ(level.strikes, 0);
    EXPECT_GT(level.nextLightningStrike, 0.0f) << "the first pass schedules";
    const float first = level.nextLightningStrike;
    ASSERT_TRUE(n.play.RunUntil([&] { return level.strikes > 0; }, static_cast<int>(40.0f / 0.05f)));
    EXPECT_GE(level.nextLightningStrike - first, 8.0f - 0.1f);
    EXPECT_LE(level.nextLightningStrike - first, 28.0f + 0.1f);
    EXPECT_GT(level.currentLightningColorAdd.r, 0.05f) << "the sky flashes";
    for (int i = 0; i < static_cast<int>(4.0f / 0.05f); ++i) n.play.Frame();
    EXPECT_LT(level.currentLightningColorAdd.r, 0.05f) << "and fades";
    EXPECT_LT(level.moon->transform().localPosition().y, moonAtDusk);
    ASSERT_FALSE(level.starRenderers.empty());
}

}  // namespace
