// The club giants and the giant boss on a headless battle, offline and in a loop-back match:
// the ground blow and its reach, the earthquake's five timed points, the 20 s clock of the
// quake, what a giant takes no notice of, the tournament avatar's block, the health upgrade,
// the boss's body, the ways a player's giant quakes, and a match of giants run twice.
#include "battle/kinds/giant/giant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/giant/giant_ai.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/object.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using FixedPoint::VInt3;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

constexpr float kGround = -3.5f;
// One logic frame of a match, 1/4096 s.
constexpr std::int32_t kFrame = 204;


// A unit that stands where it is put: no AI step moves, turns or attacks with it.
Unit& Hold(Unit& u) {
    u.IsAiDisabled(true);
    // The stance is set as well, so that a held unit counts as attacking although its AI never
    // acts.
    u.stance = Team::Stance::ATTACK;
    return u;
}

// Converts to the 1/4096 steps that the match computes in: 1.5 becomes 6144. The function below is
// the way back.
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
float FromQ12(std::int64_t v) { return FixedPoint::Q12ToFloat(v); }


// Shared base of the fixtures. Tests written directly on it run offline; the classes derived from
// it pass another mode, and the helpers branch on that mode so one test body can serve both.
class GiantBattle : public ::testing::Test {
protected:
    explicit GiantBattle(BattleMode mode = BattleMode::Offline) : battle(mode) {}

    // The giant comes back held, so its AI starts no blow or quake of its own and whatever happens
    // was caused by the test.
    Giant& SpawnGiant(UnitType kind = UnitType::GIANT, float x = 0.0f, bool friendly = true) {
        Unit& u = friendly ? battle.SpawnFriendly(kind, {x, kGround, 0.0f}) : battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        return As<Giant>(Hold(u));
    }
    Unit& Enemy(float x, UnitType kind = UnitType::ZAZEVOVARO, float y = kGround) {
        return Hold(battle.SpawnEnemy(kind, {x, y, 0.0f}));
    }
    // The giant's club comes down now, as after the attack animation "Giant-Attack".
    void GroundBlow(Giant& g) {
        // The attack animation is played first, so the blow is struck in the same setting as in a
        // real attack.
        g.PlayAnimation("Giant-Attack", false, 1.0f, 0, false, true);
        if (battle.onMatch()) {
            // In a match a blow strikes only while the status track shows an attack or a quake.
            // The state is given a length of 99999, so it cannot run out before the blow on the
            // next line.
            g.unitStatus->SetState(UnitStatus::ATTACK, "Giant-Attack", 99999, 0, false, 99999, nullptr, 1.0f, 0);
        }
        g.HitWithDamage(g.attackDamage, DamageType::NORMAL);
    }
    // Lets the battle clock run past 0 so the quake clock may be ready.
    void Warm() {
        // A new giant's last quake is set to -20 and the clock asks for strictly more than 20 s.
        // At time 0 exactly 20 have passed and the quake is refused, so a couple of frames must go
        // by first.
        if (battle.onMatch()) {
            battle.LogicFrames(2);
        } else {
            battle.Frames(2);
        }
    }
    // Offline frames or match logic frames covering at least `seconds`.
    void Run(float seconds) {
        // Cuts to whole frames and adds one, so the span is never shorter than asked: one second
        // is 20 and a bit logic frames and becomes 21, or 61 engine frames offline.
        if (battle.onMatch()) {
            battle.LogicFrames(static_cast<int>(seconds * 4096.0f / kFrame) + 1);
        } else {
            battle.Frames(static_cast<int>(seconds * 60.0f) + 1);
        }
    }

    UnitBattle battle;
};

class GiantMatch : public GiantBattle {
protected:
    GiantMatch() : GiantBattle(BattleMode::Match) {}
};

// Tests on this fixture are run once offline and once in a match, through the instantiation
// further down.
class GiantInMode : public GiantBattle, public ::testing::WithParamInterface<BattleMode> {
protected:
    GiantInMode() : GiantBattle(GetParam()) {}
};


// --- the kinds and their figure ---

struct KindCase {
    UnitType kind;
    bool boss;
};

TEST_F(GiantBattle, EachGiantKindIsAGiantUnderTheGiantAi) {
    for (const KindCase& c : {KindCase{UnitType::GIANT, false}, KindCase{UnitType::GIANT_LEADER, false},
                              KindCase{UnitType::GIANT_BOSS, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Giant& g = SpawnGiant(c.kind);
        EXPECT_EQ(g.type, c.kind);
        // The class must follow the kind in both directions: the boss is a GiantBoss, and neither
        // of the other two may be one.
        EXPECT_EQ(dynamic_cast<GiantBoss*>(&g) != nullptr, c.boss);
        EXPECT_NE(dynamic_cast<GiantAi*>(g.ai.get()), nullptr);
        EXPECT_TRUE(g.IsMassive());
        EXPECT_FALSE(g.CanCheer());
        EXPECT_EQ(g.numberOfUnitsHitAtOnce, 3);
    }
    // The bigger kinds are tougher than the plain giant.
    EXPECT_LT(SpawnGiant(UnitType::GIANT).maxHealth, SpawnGiant(UnitType::GIANT_LEADER).maxHealth);
    // Each comparison spawns fresh giants, so the figures are those a new unit of the kind starts
    // with.
    EXPECT_LT(SpawnGiant(UnitType::GIANT_LEADER).maxHealth, SpawnGiant(UnitType::GIANT_BOSS).maxHealth);
}

TEST_F(GiantBattle, FigureHasEveryMoveAndTheBlowsHitWhereTheMatchTableSays) {
    Giant& g = SpawnGiant();
    ASSERT_NE(g.skeletonAnimation, nullptr);
    ASSERT_TRUE(g.skeletonAnimation->hasSkeleton());
    const auto& data = g.skeletonAnimation->skeleton().data();
    // The two swings and the quake's stomp all act through a "Hit" event. Without one the move
    // would play offline and do nothing, so a missing event is reported by name.
    for (const std::string& name : {std::string("Giant-Attack"), std::string("Giant-Attack2"), g.stunAnimation}) {
        SCOPED_TRACE(name);
        const auto anim = data.findAnimation(name);
        ASSERT_NE(anim, nullptr);
        const platform::AnimationEvent* hit = nullptr;
        for (const auto& e : anim->events)
            if (e.name == "Hit") hit = &e;
        ASSERT_NE(hit, nullptr) << "no Hit event";
        // Strictly inside the animation. The comparison with the match table below allows one step
        // of 1/4096 s for rounding.
        EXPECT_GT(hit->time, 0.0f);
        EXPECT_LT(hit->time, anim->duration);
        // The match runs the blow at the same moment the figure's event does offline.
        EXPECT_NEAR(UnitStatus::AnimationEventTime(name, g.type), hit->time * 4096.0f, 1.0f);
    }
    std::vector<std::vector<std::string>> sets{g.standAnimations, g.runAnimations, g.deathAnimations,
                                               g.hitFrontMidSmall, g.hitBackHeadBig, g.attackAnimations};
    for (const auto& set : sets) {
        ASSERT_FALSE(set.empty());
        // Each set must be filled and every name in it known to the figure, so that whichever
        // entry is chosen can be played.
        for (const std::string& name : set) EXPECT_NE(data.findAnimation(name), nullptr) << name;
    }
}

// --- the earthquake's points ---

struct PointCase {
    std::int32_t i;
    std::int64_t ahead;  // 1/4096 units
    std::int32_t delay;  // 1/4096 s
    std::int32_t push;   // 1/4096
};

// Distances go from 1.4 units to exactly 7 (28672). Each delay is a tenth of the distance, cut to
// a whole number: 22932 gives 2293. The crack thus runs ahead at about ten units a second, and the
// push grows with every point.
constexpr PointCase kPoints[] = {{1, 5733, 573, 1638},
                                 {2, 11466, 1146, 2934},
                                 {3, 17199, 1719, 4246},
                                 {4, 22932, 2293, 5558},
                                 {5, 28672, 2867, 6870}};

TEST(GiantQuake, FivePointsOneAndAHalfToSevenUnitsAheadWithRisingDelayAndPush) {
    for (const PointCase& c : kPoints) {
        SCOPED_TRACE(c.i);
        const Giant::QuakePoint q = Giant::QuakePointOf(c.i);
        EXPECT_EQ(q.ahead, c.ahead);
        EXPECT_EQ(q.delay, c.delay);
        EXPECT_EQ(q.pushModifier, c.push);
    }
}

// A GIANT_LEADER counts its damage events (hitNumber) and takes the blow's plain damage: a
// witness of how many times a quake struck it.
TEST_F(GiantMatch, EachPointIsATimedActionThatStrikesItsSpotWithItsPush) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    std::vector<Giant*> witnesses;
    // One enemy leader on each point. The points lie 1.4 apart, so a witness is struck by its own
    // point and not by its neighbours'.
    for (const PointCase& c : kPoints) witnesses.push_back(&SpawnGiant(UnitType::GIANT_LEADER, FromQ12(c.ahead), false));
    auto& mm = MatchManager::instance();
    // Anything already waiting is dropped, so the list holds the five actions of this cast and can
    // be indexed by point.
    mm.invokMatches.clear();
    g.CastEarthQuake(10.0f, VInt3(g.Position()));
    ASSERT_EQ(mm.invokMatches.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(kPoints[k].i);
        EXPECT_EQ(mm.invokMatches[k].delay, kPoints[k].delay);
        EXPECT_EQ(mm.invokMatches[k].startTime, mm.frameTime);
        // Forces add up on a unit, so the value before the strike is kept and only the difference
        // is judged. Just the x part matters, as giant and witnesses stand on one line.
        const VInt3 before(witnesses[k]->analogPhysics->force.x, 0, 0);
        // Copied out and run by hand: no battle time passes, so one point's effect can be seen
        // apart from the others, and the call does not depend on the list entry staying where it
        // is.
        auto action = mm.invokMatches[k].action;
        action();
        // After the k-th action the witnesses up to k have one hit and those beyond none. That
        // shows both that each point strikes its own spot and that no witness is struck again.
        for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(witnesses[j]->HitNumber(), j <= k ? 1 : 0) << "witness " << j;
        // f = 2 P m (r + 8192) / 2^24 with r in [0, 10240), away from the giant.
        const std::int64_t pm = 2 * Q12(g.attackPushPower) * kPoints[k].push;
        const std::int64_t f = witnesses[k]->analogPhysics->force.x - before.x;
        // The push has a random part, so it is held between the formula's ends. With a push power
        // of 1, the first point gives pm = 2 x 4096 x 1638 = 13418496 and a force from 6552 to
        // 14742.
        EXPECT_GE(f, pm * 8192 / 16777216);
        EXPECT_LE(f, pm * 18432 / 16777216);
    }
    // The actions were already run by hand; left in the list they would still be there for the
    // match to run again.
    mm.invokMatches.clear();
}

TEST_F(GiantMatch, PointsStrikeInTheFirstLogicFrameTheirDelayHasPassed) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    std::vector<Giant*> witnesses;
    for (const PointCase& c : kPoints) witnesses.push_back(&SpawnGiant(UnitType::GIANT_LEADER, FromQ12(c.ahead), false));
    MatchManager::instance().invokMatches.clear();
    g.CastEarthQuake(10.0f, VInt3(g.Position()));
    // -1 marks a point that has not struck yet, so the first frame in which the witness is hit is
    // kept and later frames do not overwrite it.
    std::vector<int> struckIn(5, -1);
    for (int frame = 1; frame <= 20; ++frame) {
        battle.LogicFrames(1);
        for (std::size_t k = 0; k < 5; ++k)
            if (struckIn[k] < 0 && witnesses[k]->HitNumber() != 0) struckIn[k] = frame;
    }
    for (std::size_t k = 0; k < 5; ++k) {
        // The n-th frame after the cast runs its actions at (n - 1) frames of match time.
        const int due = (kPoints[k].delay + kFrame - 1) / kFrame + 1;
        // The first delay, 573, needs three frames of 204 to pass (612), so it strikes in frame 4;
        // frame 3 runs at only 408. The last delay, 2867, needs fifteen and strikes in frame 16,
        // inside the twenty that are run.
        EXPECT_EQ(struckIn[k], due) << "point " << kPoints[k].i;
    }
}

TEST_F(GiantBattle, OfflinePointsStrikeAfterTheirDelayOfEngineTime) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    std::vector<Giant*> witnesses;
    for (const PointCase& c : kPoints) witnesses.push_back(&SpawnGiant(UnitType::GIANT_LEADER, FromQ12(c.ahead), false));
    g.CastEarthQuake(10.0f, VInt3(g.Position()));
    constexpr float dt = 1.0f / 60.0f;
    std::vector<float> struckAt(5, -1.0f);
    // One second of frames, which is more than the last point's delay of 0.7 s.
    for (int frame = 1; frame <= 60; ++frame) {
        battle.Frame(dt);
        for (std::size_t k = 0; k < 5; ++k)
            if (struckAt[k] < 0.0f && witnesses[k]->HitNumber() != 0) struckAt[k] = static_cast<float>(frame) * dt;
    }
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(kPoints[k].i);
        const float delay = FromQ12(kPoints[k].delay);
        // Never early, apart from rounding, and at most two engine frames late: the first point,
        // due at 0.14 s, must be seen by about 0.173 s.
        EXPECT_GE(struckAt[k], delay - 1e-4f);
        EXPECT_LE(struckAt[k], delay + 2.0f * dt + 1e-4f);
    }
}

TEST_P(GiantInMode, AQuakeStrikesAUnitOnceAndEachPointAtMostSixUnits) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    // Eight at the first point; one between the first two points, in reach of both.
    std::vector<Giant*> crowd;
    // Eight giants packed between 1.40 and 1.47, more than the six that one point may strike, so
    // the limit is really reached.
    for (int k = 0; k < 8; ++k) crowd.push_back(&SpawnGiant(UnitType::GIANT_LEADER, 1.4f + 0.01f * k, false));
    // 0.7 from the first point and 0.7 from the second, so without a memory of who was struck it
    // could be hit by both.
    Giant& between = SpawnGiant(UnitType::GIANT_LEADER, 2.1f, false);
    g.CastEarthQuake(10.0f, VInt3(g.Position()));
    Run(1.0f);
    int struck = 0;
    // Each giant counts its own damage events, so a second strike on anyone in the crowd would
    // raise the sum just as an extra target would.
    for (Giant* c : crowd) struck += c->HitNumber();
    // The unit between the points is one of the first point's six or the second's first.
    EXPECT_EQ(struck + between.HitNumber(), 7);
    // A quake point strikes twice the number that a ground blow may strike: 2 x 3 = 6.
    EXPECT_LE(struck, 2 * g.numberOfUnitsHitAtOnce);
    EXPECT_EQ(between.HitNumber(), 1) << "struck by two points of one quake";
}

INSTANTIATE_TEST_SUITE_P(Modes, GiantInMode, ::testing::ValuesIn(kBothModes), BothModesName);

// --- the ground blow ---

struct BlowCase {
    std::string name;
    std::vector<float> enemies;  // x of each enemy; the giant stands at 0 facing right
    // Matched to the enemies by index, so both lists must have the same length.
    std::vector<bool> struck;
};
// GoogleTest finds this by the argument's type and prints the case's name in reports instead of
// the raw bytes of the struct.
void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.name; }

class GroundBlowReach : public GiantBattle, public ::testing::WithParamInterface<std::tuple<BattleMode, BlowCase>> {
protected:
    GroundBlowReach() : GiantBattle(std::get<0>(GetParam())) {}
};

TEST_P(GroundBlowReach, StrikesAtMostThreeAheadWithinReach) {
    const BlowCase& c = std::get<1>(GetParam());
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    std::vector<Unit*> enemies;
    std::vector<float> full;
    // Spawned in the order of the case, which becomes their order in the enemy list. That order
    // matters when more than three stand in reach.
    for (float x : c.enemies) {
        enemies.push_back(&Enemy(x));
        // Health is noted before the blow for each enemy, because struck here means having less
        // than its own starting value.
        full.push_back(enemies.back()->health);
    }
    GroundBlow(g);
    for (std::size_t k = 0; k < enemies.size(); ++k) {
        EXPECT_EQ(enemies[k]->health < full[k], c.struck[k]) << "enemy at " << c.enemies[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroundBlowReach,
    ::testing::Combine(
        ::testing::ValuesIn(kBothModes),
        ::testing::Values(BlowCase{"FiveAheadTheFirstThreeListed", {0.5f, 0.6f, 0.7f, 0.8f, 0.9f},
                                   {true, true, true, false, false}},
                          BlowCase{"NeverBehind", {-0.3f, -1.0f, 0.5f}, {false, false, true}},
                          BlowCase{"SameSpotCountsAsAhead", {0.0f}, {true}},
                          // The template's reach is 2.6.
                          BlowCase{"JustInsideAndOutsideReach", {2.59f, 2.61f}, {true, false}})),
    [](const ::testing::TestParamInfo<std::tuple<BattleMode, BlowCase>>& info) {
        // Joined into the test's name, which GoogleTest requires to be unique and made of letters,
        // digits and underscores; the case names are therefore written without spaces.
        return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

TEST_P(GiantInMode, AnEnemyAtOrBehindItsOwnWallIsOutOfReach) {
    // The right side's wall stands at x = 34.
    Giant& g = SpawnGiant(UnitType::GIANT, 32.0f);
    // The three stand 1.9, 2.0 and 2.3 ahead, all within the reach of 2.6. Only the wall rule can
    // spare the last two, and standing exactly on the wall's line already counts as out.
    Unit& before = Enemy(33.9f);
    Unit& at = Enemy(34.0f);
    Unit& behind = Enemy(34.3f);
    const float full = before.health;
    GroundBlow(g);
    EXPECT_LT(before.health, full);
    EXPECT_EQ(at.health, full);
    EXPECT_EQ(behind.health, full);
}

TEST_P(GiantInMode, ABarricadeIsStruckWithinTwiceTheReach) {
    Battle& b = battle.battle();
    Barricades own;
    // A battle without a barricade list borrows the local one. It must be handed back at the end,
    // because the battle outlives this function and would be left with a pointer to a destroyed
    // object.
    if (!b.barricades) b.barricades = &own;
    // Builds a barricade as an object in the battle's world and enters it in the list by hand,
    // with 1000 health so that one blow leaves it standing.
    auto make = [&](float x) -> Barricade& {
        engine::Object& o = battle.world.createObject("barricade");
        o.transform().setPosition({x, kGround, 0.0f});
        Barricade& bar = o.addComponent<Barricade>();
        bar.maxHealth = bar.health = 1000.0f;
        b.barricades->barricades.push_back(&bar);
        return bar;
    };
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    // With a reach of 2.6 the limit for barricades is 5.2, so these stand at 5.15 and 5.25, far
    // beyond where a unit would be struck.
    Barricade& near = make(2.0f * g.attackRange - 0.05f);
    Barricade& far = make(2.0f * g.attackRange + 0.05f);
    GroundBlow(g);
    EXPECT_LT(near.health, 1000.0f);
    EXPECT_EQ(far.health, 1000.0f);
    // The list is emptied in both cases, then the pointer is reset only if it is the borrowed one,
    // so a list that belongs to the battle stays in place.
    b.barricades->barricades.clear();
    if (b.barricades == &own) b.barricades = nullptr;
}

TEST_F(GiantMatch, ABlowEventOutsideAnAttackOrQuakeStateStrikesNothing) {
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    Unit& e = Enemy(1.0f);
    const float full = e.health;
    // Counted before the blow, since a quake would show itself as new timed actions and not as
    // immediate damage.
    const std::size_t timed = MatchManager::instance().invokMatches.size();
    // With the state cleared, the blow arrives as it would after the attack had been broken off.
    // It must then be dropped completely.
    g.unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    g.HitWithDamage(g.attackDamage, DamageType::NORMAL);
    EXPECT_EQ(e.health, full);
    EXPECT_EQ(MatchManager::instance().invokMatches.size(), timed) << "no quake either";
}

// --- the damage of one struck target ---

struct KindFactorCase {
    UnitType target;
    float factor;
};

TEST_P(GiantInMode, ABlowOnAPlainGiantIsTwoAndAHalfTimesOthersPlain) {
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    for (const KindFactorCase& c : {KindFactorCase{UnitType::GIANT, 2.5f}, KindFactorCase{UnitType::GIANT_LEADER, 1.0f},
                                    KindFactorCase{UnitType::GIANT_BOSS, 1.0f},
                                    KindFactorCase{UnitType::ZAZEVOVARO, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.target));
        Unit& struck = Enemy(1.0f, c.target);
        // A twin of the same kind on the same spot takes the plain damage, so whatever that kind
        // does to incoming damage counts on both sides and only the giant's own factor is left to
        // see.
        Unit& twin = Enemy(1.0f, c.target);
        const float full = struck.health;
        g.HitTarget(&struck, 8.0f, 1.0f);
        // The same blow straight through the damage pipeline.
        twin.Damage(8.0f, g.directionFacing, &g, false, false, DamageType::NORMAL, false, std::nullopt, true);
        // Where a twin giant loses 8, the struck one must lose 20. The factor belongs to the plain
        // GIANT as a target; a leader or a boss takes the same as anyone else.
        EXPECT_FLOAT_EQ(full - struck.health, c.factor * (full - twin.health));
        // If neither had lost health, the comparison above would hold for any factor, so the
        // damage must be real.
        EXPECT_GT(full - twin.health, 0.0f);
    }
}

// --- the quake's clock ---

struct ClockCase {
    std::string name;
    std::int64_t sinceLast;  // 1/4096 s
    bool casts;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class QuakeClock : public GiantBattle, public ::testing::WithParamInterface<std::tuple<BattleMode, ClockCase>> {
protected:
    QuakeClock() : GiantBattle(std::get<0>(GetParam())) {}
};

TEST_P(QuakeClock, RefusedUntilStrictlyMoreThanTwentySeconds) {
    const ClockCase& c = std::get<1>(GetParam());
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    ASSERT_TRUE(g.CanCastStun());
    const std::int64_t now = Q12(MatchHandle::time());
    // Instead of waiting, the last cast is moved into the past. 81920 steps are exactly twenty
    // seconds and still refused; 81921 is the first value that lets the quake go.
    g.lastStunCast = FromQ12(now - c.sinceLast);
    // Read back after the conversion to float, so that the comparison below is made with the value
    // that was really stored.
    const float last = g.lastStunCast;
    g.CastStun();
    // A refused cast leaves the clock alone. If it restarted it, asking again and again would put
    // the quake off for ever.
    EXPECT_EQ(g.lastStunCast != last, c.casts);
    // The track may be empty when nothing has been played, so the pointer is tested before its
    // name is read.
    const TrackEntry* e = unit_tracks::Current(g, 0);
    EXPECT_EQ(e && e->name() == g.stunAnimation, c.casts);
    if (battle.onMatch()) {
        EXPECT_EQ(g.unitStatus->GetState(0) == UnitStatus::STUN, c.casts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuakeClock,
    ::testing::Combine(::testing::ValuesIn(kBothModes),
                       ::testing::Values(ClockCase{"NineteenSeconds", 19 * 4096, false},
                                         ClockCase{"ExactlyTwenty", 20 * 4096, false},
                                         ClockCase{"OneTickPastTwenty", 20 * 4096 + 1, true})),
    [](const ::testing::TestParamInfo<std::tuple<BattleMode, ClockCase>>& info) {
        return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

TEST_F(GiantMatch, CooldownFillsOverTwentySecondsAndANewGiantMayQuakeOnceTheClockPassesZero) {
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    // The starting value puts the last quake twenty seconds before the clock's zero, so a new
    // giant is on the very edge of being ready.
    EXPECT_EQ(g.lastStunCast, -20.0f);
    const std::int64_t now = Q12(MatchHandle::time());
    struct Fill {
        std::int64_t since;  // 1/4096 s
        float fill;
    };
    // The fill is the share of twenty seconds that has passed, held between 0 and 1: ten seconds
    // give 0.5, forty stay at 1, and a last cast that lies one second ahead gives 0 and not a
    // negative value.
    for (const Fill& c : {Fill{0, 0.0f}, Fill{10 * 4096, 0.5f}, Fill{20 * 4096, 1.0f}, Fill{40 * 4096, 1.0f},
                          Fill{-4096, 0.0f}}) {
        g.lastStunCast = FromQ12(now - c.since);
        EXPECT_FLOAT_EQ(g.StunCooldown(), c.fill) << c.since;
    }
    g.lastStunCast = -20.0f;
    Warm();
    g.CastStun();
    EXPECT_EQ(g.unitStatus->GetState(0), UnitStatus::STUN);
}

TEST_F(GiantBattle, WithoutTheTemplatesLeaveOrASkinThatUnlocksItThereIsNoQuake) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    g.canAiCastStun = false;
    EXPECT_FALSE(g.CanCastStun());
    g.CastStun();
    // The clock still has its starting value, which shows that the cast was turned down before it
    // changed anything.
    EXPECT_EQ(g.lastStunCast, -20.0f);
}

// --- what a giant takes no notice of ---

TEST_P(GiantInMode, NeverFrozenSlowedOrStunned) {
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    g.Freeze();
    g.Slow(true, 5.0f);
    g.Stun(5.0f, true);
    EXPECT_FALSE(g.IsFrozen());
    EXPECT_FALSE(g.IsSlowed());
    EXPECT_FALSE(g.IsStunned());
    EXPECT_FALSE(g.IsFalling());
    // This is the factor that slowing would use, not a sign of being slowed: it reads 0.75
    // although the giant has just ignored Slow.
    EXPECT_FLOAT_EQ(g.GetSlowTimeScale(), 0.75f);
}

// --- the health bar ---

TEST_F(GiantBattle, AWoundedGiantKeepsItsBarUpLongAfterTheBlowAndAHealedOneHidesIt) {
    testing_support::RecordingHooks hooks;
    ASSERT_TRUE(Hooks().HasInterface());
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    // A plain unit takes the same blow, as a measure of how long a bar normally stays up.
    Unit& sword = Hold(battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-3.0f, kGround, 0.0f}));
    ASSERT_NE(g.healthBar, nullptr);
    ASSERT_NE(sword.healthBar, nullptr);
    for (Unit* u : {static_cast<Unit*>(&g), &sword})
        u->Damage(5.0f, -1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    Run(1.0f);
    EXPECT_TRUE(g.healthBar->gameObject().activeSelf());
    // Waits a second longer than the plain unit's own show time, so its bar must have gone. The
    // giant's bar may remain only because it is still wounded.
    Run(sword.healthBarShowTimeAfterChange + 1.0f);
    EXPECT_FALSE(sword.healthBar->gameObject().activeSelf()) << "a plain unit's bar goes after a while";
    EXPECT_TRUE(g.healthBar->gameObject().activeSelf()) << "a wounded giant's bar stays";
    // Health is set directly, without a healing call, so the bar has to notice full health by
    // itself in the frames that follow.
    g.health = g.MaxHealth();
    Run(0.1f);
    EXPECT_FALSE(g.healthBar->gameObject().activeSelf());
}

// --- the tournament avatar ---

struct AvatarCase {
    std::string name;
    bool tournament;
    AvatarType avatar;
    bool friendly;
    // One entry for each blow in turn. Six entries cover two full rounds of three, so a block that
    // worked only once would be noticed.
    std::vector<bool> blocked;  // for the 1st .. 6th damage event
};
void PrintTo(const AvatarCase& c, std::ostream* os) { *os << c.name; }

class AvatarBlock : public GiantBattle, public ::testing::WithParamInterface<AvatarCase> {};

TEST_P(AvatarBlock, EveryThirdHitOnThePlayersGiantIsBlocked) {
    const AvatarCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.tournament = c.tournament;
    hooks.avatar = c.avatar;
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f, c.friendly);
    for (std::size_t k = 0; k < c.blocked.size(); ++k) {
        const float before = g.health;
        g.Damage(10.0f, -1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
        // Blocked means that not even a fraction was lost, hence the exact comparison.
        EXPECT_EQ(g.health == before, c.blocked[k]) << "damage event " << k + 1;
        // The counter runs 1, 2, 0, 1, 2, 0, and the blow that brings it back to 0 is the one that
        // may be blocked. It counts in every case, also where no block is given.
        EXPECT_EQ(g.HitNumber(), static_cast<int>((k + 1) % 3));
    }
}

// The first case meets every condition, and each of the others changes just one: the avatar, the
// tournament, or the side. The block needs all three.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarBlock,
    ::testing::Values(
        AvatarCase{"GiantAvatar", true, AvatarType::GIANT, true, {false, false, true, false, false, true}},
        AvatarCase{"OtherAvatar", true, AvatarType::RARUZEZE, true, {false, false, false, false, false, false}},
        AvatarCase{"NotATournament", false, AvatarType::GIANT, true, {false, false, false, false, false, false}},
        AvatarCase{"TheEnemysGiant", true, AvatarType::GIANT, false, {false, false, false, false, false, false}}),
    [](const ::testing::TestParamInfo<AvatarCase>& info) { return info.param.name; });

// --- the health upgrade ---

// (Q24(h) + Q12(h) x level x Q12(0.2)) / 2^24.
float UpgradedHealth(float h, std::int64_t level) {
    // 819 is a fifth in 1/4096 parts, rounded down, so the result falls slightly below the plain
    // sum: 100 health at level 1 becomes about 119.995, not 120.
    return static_cast<float>(static_cast<double>(Q12(h) * 4096 + Q12(h) * level * 819) / 16777216.0);
}

TEST(GiantUpgrade, GiantHealthAddsAFifthPerLevelTheSameOfflineAndInAMatch) {
    for (std::int32_t level : {0, 1, 3}) {
        SCOPED_TRACE(level);
        // Kept outside the block because the offline battle and its hooks are destroyed at its
        // closing brace, before the match is set up. The underscore is there because template is a
        // reserved word.
        float offline = 0.0f, template_ = 0.0f;
        {
            UpgradeLevelHooks hooks;
            hooks.levels["giant_health"] = level;
            UnitBattle battle(BattleMode::Offline);
            Giant& g = As<Giant>(battle.SpawnFriendly(UnitType::GIANT, {0.0f, kGround, 0.0f}));
            template_ = g.originalMaxHealth;
            offline = g.maxHealth;
            EXPECT_FLOAT_EQ(g.health, g.MaxHealth());
            // Offline only the player's plain giant is upgraded.
            EXPECT_EQ(As<Giant>(battle.SpawnEnemy(UnitType::GIANT, {5.0f, kGround, 0.0f})).maxHealth, template_);
            Giant& leader = As<Giant>(battle.SpawnFriendly(UnitType::GIANT_LEADER, {1.0f, kGround, 0.0f}));
            // The leader is compared with its own template value, since its starting health
            // differs from the plain giant's.
            EXPECT_EQ(leader.maxHealth, leader.originalMaxHealth);
        }
        UnitBattle battle(BattleMode::Match);
        auto& mm = MatchManager::instance();
        // In a match the level comes from the players' slots and not from the hooks. Both sides
        // are filled before the spawns, because a giant takes its health when it is made.
        mm.players.Slot(1, 1).upgrades["giant_health"] = level;
        mm.players.Slot(-1, 1).upgrades["giant_health"] = level;
        Giant& g = As<Giant>(battle.SpawnFriendly(UnitType::GIANT, {0.0f, kGround, 0.0f}));
        Giant& enemyLeader = As<Giant>(battle.SpawnEnemy(UnitType::GIANT_LEADER, {5.0f, kGround, 0.0f}));
        EXPECT_FLOAT_EQ(offline, UpgradedHealth(template_, level));
        EXPECT_FLOAT_EQ(g.maxHealth, offline);
        // In a match every giant kind of either side takes its loadout's level.
        EXPECT_FLOAT_EQ(enemyLeader.maxHealth, UpgradedHealth(enemyLeader.originalMaxHealth, level));
    }
}

TEST_F(GiantBattle, ARespawnedGiantStartsFromItsTemplateHealth) {
    UpgradeLevelHooks hooks;
    hooks.levels["giant_health"] = 2;
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    const float once = g.maxHealth;
    // Init runs again when a unit is reused. The upgrade has to start from the template's health
    // each time: at level 2, building on the current value would turn 1.4 times the template into
    // about 2.74 times after these two calls.
    g.Init(g.team);
    g.Init(g.team);
    EXPECT_FLOAT_EQ(g.maxHealth, once);
}

// --- looks ---

// The skin a player's giant wears, from the hooks.
class SkinHooks : public UpgradeLevelHooks {
public:
    Skin* skin = nullptr;
    Skin* CurrentSkin(UnitType kind) override { return kind == UnitType::GIANT ? skin : EmptySkin(); }
    // A skin can also be asked for by a player's choice. Both ways give the same answer here, so
    // the test does not depend on which one the battle uses.
    Skin* SkinOfChoice(UnitType kind, const SkinChoice&) override { return CurrentSkin(kind); }
};

// Gives an empty name both when the figure has no weapon slot and when the slot is bare, so a
// missing club shows as a failed comparison and not a crash.
std::string WeaponOf(Unit& u) {
    const platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(Unit::SLOT_WEAPON);
    return s && s->attachment ? s->attachment->name : std::string();
}

TEST(GiantLooks, AMatchGiantGrowsWithItsLevelAndWearsItsSkinsNearestClub) {
    SkinHooks hooks;
    UnitBattle battle(BattleMode::Match);
    Skin& skin = battle.world.createObject("GiantSkinTest").addComponent<Skin>();
    skin.slot_weapon = {"club", "spear"};  // no look past level 1
    hooks.skin = &skin;
    // The skin has two clubs. Level 0 takes the first and level 1 the second; level 9 lies past
    // the end and must settle on the last one.
    for (const std::int32_t level : {0, 1, 9}) {
        SCOPED_TRACE(level);
        MatchManager::instance().players.Slot(1, 1).upgrades["giant_health"] = level;
        Giant& g = As<Giant>(battle.SpawnFriendly(UnitType::GIANT, {0.0f, kGround, 0.0f}));
        ASSERT_EQ(g.currentSkin, &skin);
        EXPECT_EQ(WeaponOf(g), level == 0 ? "club" : "spear");
        // (Q24(1) + Q12(1) x Q12(0.1) x level) / 2^24.
        const float scale = static_cast<float>((16777216.0 + 4096.0 * 409.0 * level) / 16777216.0);
        // The x scale may be negative, because its sign holds the facing, so only its size is
        // compared. A level adds 409/4096: level 1 gives about 1.1 and level 9 about 1.9.
        EXPECT_FLOAT_EQ(std::fabs(g.skeletonAnimation->transform().localScale().x), scale);
        EXPECT_FLOAT_EQ(g.skeletonAnimation->transform().localScale().y, scale);
    }
}

// --- deaths ---

TEST_P(GiantInMode, TheBossBodyStaysOnTheFieldWhileAGiantsIsTakenAway) {
    Giant& boss = SpawnGiant(UnitType::GIANT_BOSS, 0.0f);
    Giant& giant = SpawnGiant(UnitType::GIANT, 3.0f);
    boss.Kill(false, 1.0f, false, nullptr);
    giant.Kill(false, 1.0f, false, nullptr);
    EXPECT_TRUE(boss.IsDead());
    // The boss leaves its team's list like any other dead unit, so it no longer counts as a
    // fighter; only its body stays behind.
    EXPECT_EQ(std::count(boss.team->units.begin(), boss.team->units.end(), &boss), 0);
    Run(40.0f);
    EXPECT_TRUE(boss.gameObject().activeSelf()) << "the boss's body was removed";
    EXPECT_FALSE(giant.gameObject().activeSelf()) << "a giant's body should go back to its pool";
    const TrackEntry* e = unit_tracks::Current(boss, 0);
    ASSERT_NE(e, nullptr);
    // After forty seconds the boss must still hold one of its death animations, not have gone back
    // to standing.
    EXPECT_EQ(std::count(boss.deathAnimations.begin(), boss.deathAnimations.end(), e->name()), 1);
}

// --- the whole moves, as the figure and the match timeline run them ---

TEST_P(GiantInMode, AQuakeFollowsTheStompsHitAndKnocksDownWhatItCrosses) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    // The crack starts 0.7 ahead: its first point lies 2.1 ahead of the giant.
    Unit& e = Enemy(2.1f);
    const float full = e.health;
    g.CastStun();
    // Two stretches enclose the strike. After 1.2 s nothing may have happened yet; by about 1.65 s
    // the stomp's hit and the first point's 0.14 s delay must both have passed.
    Run(1.2f);
    EXPECT_EQ(e.health, full) << "struck before the stomp's hit";
    Run(0.25f + 0.2f);
    EXPECT_LT(e.health, full);
    EXPECT_TRUE(e.IsStunned());
}

TEST_P(GiantInMode, AnAttackStrikesAtTheSwingsHit) {
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    Unit& e = Enemy(1.5f);
    const float full = e.health;
    // Cleared by hand, so the swing starts with its one blow still to give.
    g.hasHit = false;
    g.Attack();
    const TrackEntry* swing = unit_tracks::Current(g, 0);
    ASSERT_NE(swing, nullptr);
    // The attack may use any animation of the set, so the test accepts whichever was chosen. The
    // times below have to suit them all: no damage by 1.5 s, and damage by 2 s.
    ASSERT_TRUE(std::count(g.attackAnimations.begin(), g.attackAnimations.end(), swing->name()) == 1);
    EXPECT_TRUE(g.IsAttacking(false));
    Run(1.5f);
    EXPECT_EQ(e.health, full);
    Run(0.5f);
    EXPECT_LT(e.health, full);
}

TEST_F(GiantMatch, APlayersGiantQuakesOnTheCastStunCommandAndOnTheSecondaryButton) {
    Warm();
    Giant& byCommand = SpawnGiant(UnitType::GIANT, -5.0f);
    // Both ways of asking act on the side's selected unit, so the giant has to be selected before
    // the command or the button arrives.
    battle.friendly->unitSelected = &byCommand;
    byCommand.shouldTeamController(false);
    MatchHandle::GameHandle(R"({"HandType":5,"Team":1,"teamPlayerId":1,"Handle":true,"OtherHandle":true,"CastStun":true})");
    EXPECT_EQ(byCommand.unitStatus->GetState(0), UnitStatus::STUN);

    Giant& byButton = SpawnGiant(UnitType::GIANT_LEADER, 5.0f);
    battle.friendly->unitSelected = &byButton;
    byButton.shouldTeamController(false);
    // Held for a single logic frame, which is enough for the press to be read, and released again
    // before the result is checked.
    battle.friendly->_secondaryButtonIsDown = true;
    battle.LogicFrames(1);
    battle.friendly->_secondaryButtonIsDown = false;
    EXPECT_EQ(byButton.unitStatus->GetState(0), UnitStatus::STUN);
    EXPECT_FALSE(byButton.IsBlocking()) << "a giant's secondary button is its quake, not a block";
}

TEST_F(GiantBattle, TheSpecialMoveDispatcherReachesTheQuake) {
    Warm();
    Giant& g = SpawnGiant(UnitType::GIANT, 0.0f);
    ASSERT_TRUE(special_moves::IsRegistered(SpecialMove::CastStun));
    // Takes the route that a frame command takes, through the installed effects, and must end in
    // the same stomp as a direct call.
    FrameCommandEffects::Installed().specialMove(g, SpecialMove::CastStun);
    const TrackEntry* e = unit_tracks::Current(g, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), g.stunAnimation);
    // A unit of another class ignores the move.
    Unit& sword = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {3.0f, kGround, 0.0f});
    // The dispatcher is handed a unit that has no quake. The call must pass without an attack
    // being started.
    special_moves::Perform(sword, SpecialMove::CastStun);
    EXPECT_FALSE(sword.IsAttacking(false));
}

// --- lockstep ---

std::vector<std::uint64_t> GiantMatchHashes() {
    // Each call builds its own battle, so the two runs have no units in common. Whatever the first
    // leaves behind in the shared match objects would show up as a difference in the second.
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    // These units are not held: the AIs must move, choose targets and fight, as those are the
    // decisions that have to come out the same in both runs.
    for (float x : {-3.0f, -4.5f}) battle.SpawnFriendly(UnitType::GIANT, {x, kGround, 0.0f}).stance = Team::Stance::ATTACK;
    battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-2.0f, kGround + 0.3f, 0.0f}).stance = Team::Stance::ATTACK;
    for (float x : {3.0f, 4.5f}) battle.SpawnEnemy(UnitType::GIANT_LEADER, {x, kGround, 0.0f}).stance = Team::Stance::ATTACK;
    battle.SpawnEnemy(UnitType::GIANT, {2.0f, kGround - 0.3f, 0.0f}).stance = Team::Stance::ATTACK;
    std::vector<std::uint64_t> hashes;
    // Twelve hashes over 300 logic frames, about 15 s of match. Taking one every 25 frames shows
    // roughly when two runs part, where a single hash at the end would show only that they did.
    for (int k = 0; k < 12; ++k) {
        battle.LogicFrames(25);
        hashes.push_back(MatchStateHash());
    }
    // Guards against an empty proof: if nobody had fought, the hashes could agree without any
    // combat being compared. Only units still in the lists are counted.
    float wounds = 0.0f;
    for (Team* side : {battle.friendly.get(), battle.enemy.get()})
        for (Unit* u : side->units) wounds += u->MaxHealth() - u->health;
    EXPECT_GT(wounds, 0.0f) << "the giants never fought";
    return hashes;
}

TEST(GiantLockstep, AMatchOfGiantsOnBothSidesRunsTheSameTwice) {
    const std::vector<std::uint64_t> first = GiantMatchHashes();
    const std::vector<std::uint64_t> second = GiantMatchHashes();
    // Compares the whole sequences, so the first position that differs names the stretch of 25
    // frames in which the runs went apart.
    EXPECT_EQ(first, second);
}

}  // namespace
