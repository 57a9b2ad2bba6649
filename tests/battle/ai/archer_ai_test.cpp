// The archer AI: the body height its shots aim at (offline within 0.05 to 0.95; in a match
// 3891/4096 near, a narrow spread far and 2047/4096 for a draw outside the window), the
// ballistic launch angle, archers led by a selected general copying its draw and release,
// and the castle archers' posts.
#include "battle/kinds/archer/archer_ai.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

Archer& AsArcher(Unit& u) {
    auto* a = dynamic_cast<Archer*>(&u);
    EXPECT_NE(a, nullptr);
    return *a;
}

ArcherAi& AiOf(Archer& a) {
    auto* ai = dynamic_cast<ArcherAi*>(a.ai.get());
    EXPECT_NE(ai, nullptr) << "an archer is initialised with the archer AI";
    return *ai;
}

// --- where on the body the next shot aims ---

struct SpreadCase {
    std::string name;
    BattleMode mode;
    float targetDistance;  // < 0: no target
    bool largeTarget;
};
void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class ShotRandomness : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(ShotRandomness, StaysWithinTheBodysWindow) {
    const SpreadCase& c = GetParam();
    UnitBattle battle(c.mode);
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    ArcherAi& ai = AiOf(a);
    if (c.targetDistance >= 0.0f) {
        Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + c.targetDistance, kGround, 0.0f});
        // Taller than 4 units by its head box (in a match) or its height (offline).
        if (c.largeTarget) {
            t.height = 5.0f;
            t.matchHeadCollider.y = 5.0f;
        }
        ai.target = &t;
    }
    std::set<std::int32_t> seen;
    for (int i = 0; i < 4000; ++i) {
        ai.GenerateNextShotRandomness();
        const float r = ai.currentShotBodyRandomness;
        const auto q = static_cast<std::int32_t>(std::lround(r * 4096.0f));
        seen.insert(q);
        if (c.mode == BattleMode::Offline) {
            ASSERT_GE(r, 0.05f) << i;
            ASSERT_LE(r, 0.95f) << i;
        } else {
            // The spread is at most 2048 x 63 / 4096 below the top; what leaves the window
            // aims at mid-body.
            ASSERT_TRUE(q == ArcherAi::MATCH_FALLBACK_RANDOMNESS || (q >= 3891 - 32 && q <= 3891)) << q;
        }
    }
    // Offline every target gets some spread (0.4 r^5); in a match r^16 truncates to nothing near.
    const bool spread =
        c.mode == BattleMode::Offline || c.targetDistance < 0.0f || c.largeTarget || c.targetDistance >= 14.0f;
    EXPECT_EQ(seen.size() > 1, spread) << "near targets get no spread at all in a match";
    if (c.mode == BattleMode::Match && spread) {
        EXPECT_TRUE(seen.count(ArcherAi::MATCH_FALLBACK_RANDOMNESS)) << "a draw past the top falls back to mid-body";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ShotRandomness,
    ::testing::Values(SpreadCase{"OfflineNoTarget", BattleMode::Offline, -1.0f, false},
                      SpreadCase{"OfflineNear", BattleMode::Offline, 5.0f, false},
                      SpreadCase{"OfflineFullRange", BattleMode::Offline, 15.0f, false},
                      SpreadCase{"OfflineLarge", BattleMode::Offline, 5.0f, true},
                      SpreadCase{"MatchNoTarget", BattleMode::Match, -1.0f, false},
                      SpreadCase{"MatchNear", BattleMode::Match, 5.0f, false},
                      SpreadCase{"MatchFullRange", BattleMode::Match, 15.0f, false},
                      SpreadCase{"MatchLarge", BattleMode::Match, 5.0f, true}));

TEST(ShotRandomnessMatch, NearTargetsAimExactlyAtTheTop) {
    UnitBattle battle(BattleMode::Match);
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    ArcherAi& ai = AiOf(a);
    ai.target = &battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + 0.8f * 15.0f, kGround, 0.0f});
    for (int i = 0; i < 200; ++i) {
        ai.GenerateNextShotRandomness();
        ASSERT_EQ(ai.currentShotBodyRandomness, 3891.0f / 4096.0f);
    }
}

TEST(ShotRandomnessMatch, TheMatchDrawLiesStrictlyWithinSixtyFour) {
    UnitBattle battle(BattleMode::Match);
    std::int32_t lo = 0, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t g = ArcherAi::NextGaussianMatch();
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    EXPECT_GT(lo, -64);
    EXPECT_LT(hi, 64);
    EXPECT_LT(lo, 0);
    EXPECT_GT(hi, 0);
}

// --- the launch angle ---

TEST(AimAngle, StraightAboveIsLevelAndReachable) {
    UnitBattle battle(BattleMode::Offline);
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f, kGround, 0.0f});
    bool able = false;
    EXPECT_EQ(ArcherAi::AimAngle(0.0f, able, 15.0f, &t, &a, 0.5f), 0.0f);
    EXPECT_TRUE(able);
}

struct AngleCase {
    BattleMode mode;
    float distance;
};
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << (c.mode == BattleMode::Match ? "Match_" : "Offline_") << c.distance;
}

class AimAngleLowArc : public ::testing::TestWithParam<AngleCase> {};

// The integer solution is the low arc of the ballistic equation for the aim point.
TEST_P(AimAngleLowArc, MatchesTheBallisticLowArc) {
    const AngleCase& c = GetParam();
    UnitBattle battle(c.mode);
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + c.distance, kGround, 0.0f});
    const float rho = 0.5f;
    bool able = false;
    const float angle = ArcherAi::AimAngle(c.distance, able, 15.0f, &t, &a, rho);
    ASSERT_TRUE(able);

    // The match aims with 9.81; offline with the pull its arrows fall by.
    const double g = -ArcherAi::AimGravity(), v = 15.0, x = c.distance;
    if (c.mode == BattleMode::Match) {
        EXPECT_DOUBLE_EQ(g, 9.81f);
    }
    const double launch = a.ArrowSpawnPosition(false).y;
    const double k = t.skeletonAnimation ? t.skeletonAnimation->transform().localPosition().y : 0.0;
    const double aimY = t.Position().y + k + rho * (t.GetHeight() - k);
    const double dy = aimY - launch;
    const double theta = std::atan((v * v - std::sqrt(v * v * v * v - g * (g * x * x + 2.0 * dy * v * v))) / (g * x));
    // The integer atan2 of its lookup table is good to a few tenths of a degree.
    EXPECT_NEAR(-angle, theta * 180.0 / 3.14159265358979, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Distances, AimAngleLowArc,
                         ::testing::Values(AngleCase{BattleMode::Offline, 4.0f}, AngleCase{BattleMode::Offline, 12.0f},
                                           AngleCase{BattleMode::Offline, 20.0f}, AngleCase{BattleMode::Match, 4.0f},
                                           AngleCase{BattleMode::Match, 12.0f}, AngleCase{BattleMode::Match, 20.0f}));

TEST(AimAngle, BeyondReachCannotHitAndTheArcherLowersItsBow) {
    UnitBattle battle(BattleMode::Match);
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {30.0f, kGround, 0.0f});
    bool able = true;
    EXPECT_EQ(ArcherAi::AimAngle(40.0f, able, 15.0f, &t, &a, 0.5f), 0.0f);
    EXPECT_FALSE(able);

    // Steered into range of its aim test but out of the arrow's reach: it still counts as
    // aiming, wants a level bow and does not draw.
    a.range = 45.0f;
    a.stance = Team::Stance::ATTACK;
    battle.friendly->stance = Team::Stance::ATTACK;
    ArcherAi& ai = AiOf(a);
    ai.target = &t;
    ai.Update();
    EXPECT_TRUE(ai.isAiming);
    EXPECT_EQ(a.targetAim, 0.0f);
    EXPECT_FALSE(a.IsDrawingBowBack());
}

// --- a selected general's volley ---

TEST(ArcherVolleyAi, LedArchersCopyTheSelectedGeneralsDrawAndRelease) {
    UnitBattle battle(BattleMode::Offline);
    Archer& general = AsArcher(battle.SpawnFriendly(UnitType::ZOZODO, {-12.0f, kGround, 0.0f}));
    Archer& led = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    led.leader = &general;
    general.generalLeadList = {&led};
    battle.friendly->unitSelected = &general;
    led.commandShot = 3;

    general.Attack();
    general.targetAim = 30.0f;
    general.drawPower = 0.6f;
    ArcherAi& ai = AiOf(led);
    for (int i = 0; i < 12; ++i) ai.Update();
    EXPECT_EQ(led.targetAim, 30.0f);
    EXPECT_TRUE(led.IsDrawingBowBack());
    EXPECT_GT(led.drawPower, 0.3f);
    EXPECT_LT(led.drawPower, 0.6f) << "the led draw eases toward the general's";

    general.commandShot = 2;
    ASSERT_TRUE(general.ReleaseAttack());
    EXPECT_EQ(general.commandShot, 1);
    ASSERT_TRUE(led.shouldSpawnArrowWithLeader);
    ai.Update();
    EXPECT_TRUE(led.hasReleased);
    EXPECT_FALSE(led.shouldSpawnArrowWithLeader);
    EXPECT_EQ(led.commandShot, 2);

    // Without commanded shots the led archer is on its own again.
    led.commandShot = 0;
    general.Attack();
    ai.Update();
    EXPECT_NE(led.targetAim, 30.0f);
}

// --- the castle archers' posts ---

struct PostCase {
    std::string name;
    float offPost;  // units from the waypoint
    bool activated;
    bool canAttack;
};
void PrintTo(const PostCase& c, std::ostream* os) { *os << c.name; }

class CastlePost : public ::testing::TestWithParam<PostCase> {};

TEST_P(CastlePost, ACastleArcherShootsOnlyFromItsPost) {
    const PostCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    battle.friendly->stance = Team::Stance::GARRISON;
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-35.0f + c.offPost, kGround, 0.0f}));
    a.isCastleArcher = true;
    a.isCastleArcherActivated = c.activated;
    a.stance = Team::Stance::GARRISON;
    ArcherAi& ai = AiOf(a);
    ai.SetWaypoint(-35.0f, kGround);
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-20.0f, kGround, 0.0f});
    EXPECT_EQ(ai.CanAttack(&t, &a), c.canAttack);
    ai.target = &t;
    const AiPoint spot = ai.GetTargetAttackSpot();
    EXPECT_EQ(spot.x, -35.0f) << "its approach spot is its post";
    const AiPoint behind{-40.0f, kGround};
    EXPECT_EQ(ai.AdjustXSoWeDontRunToBehindWall(behind).x, -40.0f) << "the wall clamp does not hold it";
}

INSTANTIATE_TEST_SUITE_P(Posts, CastlePost,
                         ::testing::Values(PostCase{"OnPost", 0.0f, true, true},
                                           PostCase{"WithinTolerance", 0.015f, true, true},
                                           PostCase{"OffPost", 0.05f, true, false},
                                           PostCase{"Resting", 0.0f, false, false}));

// A field archer in garrison or too close does not shoot; in the open it does.
TEST(ArcherAiAttack, RangeWallAndGarrisonDecideTheShot) {
    UnitBattle battle(BattleMode::Match);
    battle.friendly->stance = Team::Stance::ATTACK;
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    a.stance = Team::Stance::ATTACK;
    ArcherAi& ai = AiOf(a);
    const struct {
        float dx;
        bool expected;
    } cases[] = {{0.75f, false}, {0.85f, true}, {14.9f, true}, {15.0f, false}};
    for (const auto& c : cases) {
        Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + c.dx, kGround, 0.0f});
        EXPECT_EQ(ai.CanAttack(&t, &a), c.expected) << c.dx;
    }
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-5.0f, kGround, 0.0f});
    a.stance = Team::Stance::GARRISON;
    EXPECT_FALSE(ai.CanAttack(&t, &a));
}

}  // namespace

namespace {

// The game's arrow, pooled for one battle.
struct ShippedArrowPool {
    ShippedArrowPool() {
        registerEffectComponents();
        arrow = testing_support::ShippedTemplate("projectiles/Arrow");
        EXPECT_TRUE(arrow);
        if (arrow) Pools::AddEffectPool(&arrow->root());
    }
    engine::TemplateRef arrow;
};

// Under its own AI in a running match an archer draws, aims and releases, and its first
// arrow crosses the enemy's x within the enemy's body: the lead-free aim of a standing target
// with the match's speed and gravity. The side's step (not run by this bare battle) is the AI
// step before each logic frame.
TEST(ArcherAiInBattle, AnArcherShootsAnEnemyInRangeOnTarget) {
    UnitBattle battle(BattleMode::Match);
    ShippedArrowPool arrows;
    battle.friendly->stance = Team::Stance::ATTACK;
    battle.enemy->stance = Team::Stance::ATTACK;
    Archer& a = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    a.stance = Team::Stance::ATTACK;
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-1.0f, kGround, 0.0f});
    t.IsAiDisabled(true);  // it stands where it is
    int shots = 0;
    bool drawn = false;
    Arrow* first = nullptr;
    engine::Vec3 before{}, after{};
    bool crossed = false;
    for (int frame = 0; frame < 400 && !crossed; ++frame) {
        const bool wasReleased = a.hasReleased;
        a.ai->Update();
        battle.LogicFrames(1);
        drawn = drawn || a.IsDrawingBowBack();
        if (!wasReleased && a.hasReleased && a.hasShot) ++shots;
        if (!first && !battle.friendly->arrows.empty()) {
            first = battle.friendly->arrows.front();
            after = first->transform().position();
            continue;
        }
        if (!first) continue;
        before = after;
        after = first->transform().position();
        crossed = before.x < t.Position().x && after.x >= t.Position().x;
    }
    EXPECT_TRUE(drawn);
    EXPECT_GT(shots, 0);
    ASSERT_TRUE(crossed) << "the arrow did not reach the target's x";
    const float k = (t.Position().x - before.x) / (after.x - before.x);
    const float y = before.y + k * (after.y - before.y);
    EXPECT_GT(y, t.Position().y);
    EXPECT_LT(y, t.Position().y + t.GetHeight() + 0.2f);
}

}  // namespace

// An offline team-AI battle on the engine's physics, castle archers on: the bowmen shoot at
// about the rate and with about the share of hits a match gives, and no two units' body
// parts ever meet each other.
#include "battle/ai/team_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/castle_archers.h"
#include "engine/physics/physics_scene.h"
#include "tests/battle/ai/computer_battle.h"
#include "tests/battle/core/battle_harness.h"

namespace {

TEST(ArcherAiOfflineBattle, ArrowsAreShotAndAFairShareHitUnits) {
    testing_support::ComputerPlayedBattle b(BattleMode::Offline, testing_support::Pairing::TEAM_AI_BOTH);
    // A pooled arrow flies again after it stopped: each flight is one shot.
    std::map<const Arrow*, bool> stopped;
    int shots = 0, hits = 0, fieldShots = 0, castleShots = 0;
    b.onFrame = [&](int) {
        for (Team* side : {b.friendly.get(), b.enemy.get()}) {
            for (Arrow* a : side->arrows) {
                auto [it, fresh] = stopped.try_emplace(a, true);
                if (!a->hasStopped && it->second) {
                    it->second = false;
                    ++shots;
                    const auto* shooter = dynamic_cast<const Archer*>(a->inflictor);
                    if (shooter) ++(shooter->isCastleArcher ? castleShots : fieldShots);
                    a->damageUnit = nullptr;
                } else if (a->hasStopped && !it->second) {
                    it->second = true;
                    if (a->damageUnit) ++hits;
                }
            }
        }
    };
    const BattleOutcome o = b.Run(20 * 60 * 5);
    ASSERT_GT(o.frames, 0);
    EXPECT_GE(shots, 40) << "over " << o.frames << " frames";
    EXPECT_GE(fieldShots, 10);
    EXPECT_GE(castleShots, 10);
    EXPECT_GE(hits * 5, shots) << hits << " of " << shots << " arrows hit a unit";

    engine::PhysicsScene* scene = engine::PhysicsScene::current();
    ASSERT_NE(scene, nullptr);
    const int body = scene->layer("BodyCollider");
    EXPECT_FALSE(scene->world().layers().collides(body, body));
}

}  // namespace
