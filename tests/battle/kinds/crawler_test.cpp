// The crawler: its health upgrade (whole points in a match, rounded down offline, the
// player's side only offline), its own AI, and the lunge: a heavier running drag in the middle
// fifth of each run cycle.
#include "battle/kinds/crawler/crawler.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "battle/kinds/crawler/crawler_ai.h"
#include "battle/control/level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

// Checks the crawler's upgraded health and the drag of its stride by setting the inputs by hand
// and calling Init or UpdateDrag directly. The health cases set the upgrade level first, then
// spawn the crawler, overwrite its template health and start its life again. The stride test
// places the run animation at chosen points without running frames; in a match the position and
// the drag live in the unit's status and match body, offline in the animation track and the rigid
// body.
constexpr float kGround = -3.5f;


struct HealthCase {
    std::string name;
    BattleMode mode;
    // Picks the spawning side and, in a match, the player slot that holds the upgrade: 1 for the
    // player's side, -1 for the enemy.
    bool playersSide;
    std::int32_t level;
    float expected;
};

class CrawlerHealth : public ::testing::TestWithParam<HealthCase> {};

// 200 health and one level: 239 in a match (0.2 as 819/4096), 240 offline.
TEST_P(CrawlerHealth, GrowsByAFifthPerLevel) {
    const HealthCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.levels["crawel_health"] = c.level;
    UnitBattle battle(c.mode);
    // In a match each side has its own loadout, so the level goes into the slot of the side that
    // owns the crawler, before the spawn.
    if (battle.onMatch()) MatchManager::instance().players.Slot(c.playersSide ? 1 : -1, 1).upgrades["crawel_health"] = c.level;
    Crawler& crawler = As<Crawler>(c.playersSide ? battle.SpawnFriendly(UnitType::CRAWLER) : battle.SpawnEnemy(UnitType::CRAWLER));
    crawler.originalMaxHealth = 200.0f;
    crawler.Init(crawler.team);
    // Growth must start from originalMaxHealth each time. Building on the last maximum would turn
    // 240 into 288 offline.
    crawler.Init(crawler.team);  // a later life starts from the template again
    EXPECT_FLOAT_EQ(crawler.maxHealth, c.expected);
    EXPECT_FLOAT_EQ(crawler.health, c.expected);
    EXPECT_NE(dynamic_cast<CrawlerAi*>(crawler.ai.get()), nullptr);
}

// In a match two levels are 1638/4096 of 200, 79.98, cut to 79 and so 279. The cut comes after the
// levels are multiplied; cutting each level to 39 first would give 278.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrawlerHealth,
    ::testing::Values(HealthCase{"MatchOneLevel", BattleMode::Match, true, 1, 239.0f},
                      HealthCase{"OfflineOneLevel", BattleMode::Offline, true, 1, 240.0f},
                      HealthCase{"MatchEnemyLoadout", BattleMode::Match, false, 2, 279.0f},
                      HealthCase{"OfflineEnemyKeepsTemplate", BattleMode::Offline, false, 2, 200.0f},
                      HealthCase{"NoLevel", BattleMode::Match, true, 0, 200.0f}),
    [](const auto& info) { return info.param.name; });

// A crawler starts each life at its upgraded maximum itself: a health multiplier left on it
// and the level's difficulty (an offline enemy) do not raise its starting health.
TEST_P(CrawlerHealth, StartsAtItsMaximumWhateverItsMultipliers) {
    const HealthCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.levels["crawel_health"] = c.level;
    UnitBattle battle(c.mode);
    if (battle.onMatch()) MatchManager::instance().players.Slot(c.playersSide ? 1 : -1, 1).upgrades["crawel_health"] = c.level;
    // Set before the spawn, so the crawler's first start already meets the raised difficulty.
    battle.level->difficultyModifiers.health = 1.5f;
    Crawler& crawler = As<Crawler>(c.playersSide ? battle.SpawnFriendly(UnitType::CRAWLER) : battle.SpawnEnemy(UnitType::CRAWLER));
    crawler.originalMaxHealth = 200.0f;
    // Set after the spawn, so the Init below is the one that has to ignore it; applied, it would
    // start a 240 crawler at 480.
    crawler.healthMutliplier = 2.0f;
    crawler.Init(crawler.team);
    EXPECT_FLOAT_EQ(crawler.maxHealth, c.expected);
    EXPECT_FLOAT_EQ(crawler.health, c.expected);
}

// Calls the formula without a battle; the last argument selects the match arithmetic. Three levels
// on 150 add 90.
TEST(CrawlerHealthFormula, WholePointsInAMatchFlooredOffline) {
    EXPECT_FLOAT_EQ(Crawler::UpgradedHealth(200.0f, 1, true), 239.0f);
    EXPECT_FLOAT_EQ(Crawler::UpgradedHealth(200.0f, 1, false), 240.0f);
    EXPECT_FLOAT_EQ(Crawler::UpgradedHealth(150.0f, 3, false), 240.0f);
    EXPECT_FLOAT_EQ(Crawler::UpgradedHealth(150.5f, 1, false), 180.0f);  // 180.6 rounded down
}

struct StrideCase {
    float share;  // of the run cycle
    // True where the extra lunge drag is expected.
    bool still;
};

class CrawlerStride : public ::testing::TestWithParam<BattleMode> {};

// Running, the crawler drags runningDrag + 40 only strictly between 40 % and 60 % of its run.
TEST_P(CrawlerStride, DragsHardInTheMiddleOfEachStride) {
    UnitBattle battle(GetParam());
    // Declared after the battle, so it is destroyed first, while the world it was built on still
    // exists. Offline it has no gravity and is made before the crawler is spawned.
    std::unique_ptr<engine::PhysicsScene> physics;
    if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    Crawler& crawler = As<Crawler>(battle.SpawnFriendly(UnitType::CRAWLER));
    crawler.IsAiDisabled(true);
    ASSERT_FALSE(crawler.runAnimations.empty());
    const std::string& run = crawler.runAnimations.front();
    TrackEntry* entry = crawler.PlayAnimation(run, true, 1.0f, 0, false, true);
    ASSERT_NE(entry, nullptr);
    const float cycle = entry->duration();
    const std::int32_t length = unit_tracks::FullLength(crawler, 0);
    // A match follows the unit's status, not the animation track, so the run has to be entered
    // there too, with the same length.
    if (battle.onMatch()) crawler.unitStatus->SetState(UnitStatus::RUN, run, length, 0, true);

    // The pairs 0.39/0.41 and 0.59/0.61 close in on both edges of the lunge.
    for (const StrideCase& c : {StrideCase{0.2f, false}, StrideCase{0.39f, false}, StrideCase{0.41f, true},
                                StrideCase{0.5f, true}, StrideCase{0.59f, true}, StrideCase{0.61f, false}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.share << " of the stride");
        crawler.lastRunCommand = MatchHandle::time();  // just told to run
        if (battle.onMatch()) {
            // Position in whole units: for a length of 4096, a share of 0.41 becomes 1679, just
            // past the 40 % mark at 1638.
            crawler.unitStatus->GetUnitState(0)->currentTime = static_cast<std::int32_t>(static_cast<float>(length) * c.share);
        } else {
            entry->setTrackTime(cycle * c.share);
        }
        // The lunge is tested on a running crawler; if it did not count as running, the drag below
        // would prove nothing.
        ASSERT_TRUE(crawler.IsRunning());
        EXPECT_EQ(crawler.IsInStrideStill(), c.still);
        crawler.UpdateDrag();
        const float drag = battle.onMatch() ? static_cast<float>(crawler.analogPhysics->linearDrag) : crawler.rigidbody2d->drag();
        EXPECT_FLOAT_EQ(drag, crawler.runningDrag + (c.still ? Crawler::LUNGE_DRAG : 0.0f));
    }
    // Standing, the base rule: long after the last run command, the static drag.
    crawler.lastRunCommand = MatchHandle::time() - 5.0f;
    crawler.PlayAnimation(crawler.standAnimations.front(), true, 1.0f, 0, false, true);
    if (battle.onMatch()) crawler.unitStatus->SetState(UnitStatus::STAND, crawler.standAnimations.front(), 4096, 0, true);
    crawler.UpdateDrag();
    const float drag = battle.onMatch() ? static_cast<float>(crawler.analogPhysics->linearDrag) : crawler.rigidbody2d->drag();
    EXPECT_FLOAT_EQ(drag, crawler.staticDrag);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrawlerStride, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace
