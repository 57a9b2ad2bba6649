// The lightning storm: its schedule (in a match 0.8 s falling to 0.2 s between strikes, offline
// the same with a little chance), what a strike takes and that it burns, who is struck (every
// ungarrisoned enemy, never a statue), and offline that a pause holds the strike back and
// that the last strike lands before the spell ends.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/lightning_storm.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/effects/lightning.h"
#include "tests/battle/kinds/volley_heal_storm_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::SpellBattle;
using testing_support::UnitBattle;

namespace {

constexpr float kDefaultBurn = 8.0f;  // a unit's burn rate before anything burns it

struct StepCase {
    std::int32_t index;
    std::int32_t step;  // Q12
};

TEST(LightningStormSchedule, MatchPausesFallFromPointEightToPointTwoSeconds) {
    const StepCase cases[] = {{0, 3276}, {1, 3153}, {2, 3030}, {3, 2907}, {10, 2048},
                              {19, 942}, {20, 819},  {21, 819},  {40, 819}};
    for (const StepCase& c : cases) EXPECT_EQ(LightningStorm::MatchStep(c.index), c.step) << c.index;
}

struct CutCase {
    const char* name;
    float health, maxHealth, percent, burn;
    float taken;
};

TEST(LightningStormStrike, TakesAllAboveTheCutPlusTwelveBurnSeconds) {
    const CutCase cases[] = {
        {"FullHealth", 100, 100, 0.5f, 2, 26},        // down to 50 + 24
        {"AlreadyBelow", 30, 100, 0.5f, 2, 0},
        {"JustAtTheCut", 74, 100, 0.5f, 2, 0},
        {"JustAbove", 75, 100, 0.5f, 2, 1},
        {"BigUnit", 900, 1000, 0.5f, 2, 376},
        {"NoBurnMargin", 100, 100, 0.25f, 0, 75},
        {"DeadUnit", 0, 100, 0.5f, 2, 0},
    };
    for (const CutCase& c : cases)
        EXPECT_FLOAT_EQ(LightningStorm::StrikeDamage(c.health, c.maxHealth, c.percent, c.burn), c.taken) << c.name;
}

// Match time (Q12) of each unit's first loss of health, and its health then.
struct Watch {
    std::map<const Unit*, std::int32_t> at;
    std::map<const Unit*, float> health;
    std::map<const Unit*, float> before;

    void Start(const std::vector<Unit*>& units) {
        for (Unit* u : units) before[u] = u->health;
    }
    void Look(const std::vector<Unit*>& units, std::int32_t now) {
        for (Unit* u : units) {
            if (at.count(u) || u->_currentBurnDamagePerSecond == kDefaultBurn) continue;
            at[u] = now;
            health[u] = u->health;
        }
    }
};

// 25 enemies and a statue among them (its pause counts): strike i is due at the sum of the
// first i+1 pauses, at the first logic frame on or after it.
TEST(LightningStormInMatch, TwentyFiveTargetsStruckOnTheSchedule) {
    SpellBattle s(BattleMode::Match);
    UnitBattle& b = s.battle;
    std::vector<Unit*> targets;
    for (int i = 0; i < 26; ++i) targets.push_back(&b.SpawnEnemy(UnitType::ZAZEVOVARO, {4.0f + i, -3.5f, 0.0f}));
    Unit* statueKind = targets[3];
    statueKind->type = UnitType::STATUE;
    b.LogicFrames(1);

    auto* storm = s.Cast<LightningStorm>("LightningStorm", *b.friendly);
    ASSERT_NE(storm, nullptr);
    ASSERT_TRUE(storm->lightningPrefab) << "the template names its bolt";
    Watch watch;
    watch.Start(targets);
    b.LogicFrames(1);
    ASSERT_TRUE(storm->HasCast());
    // Strike actions are the ones due at the running sums of the pauses.
    std::vector<std::int32_t> due;
    for (std::int32_t i = 0, sum = 0; i < 26; ++i) due.push_back(sum += LightningStorm::MatchStep(i));
    std::int32_t castAt = -1;
    for (std::int32_t d : due) {
        int found = 0;
        for (const auto& entry : MatchManager::instance().invokMatches) {
            if (entry.delay != d) continue;
            ++found;
            castAt = entry.startTime;
        }
        EXPECT_EQ(found, 1) << "one strike due at " << d;
    }
    ASSERT_GE(castAt, 0);
    EXPECT_EQ(due[0], 3276) << "0.8 s";
    EXPECT_EQ(due[2] - due[1], 3030);
    EXPECT_EQ(due[21] - due[20], 819) << "0.2 s from the 21st on";

    while (s.Now() < castAt + due.back() + 2 * 204) {
        b.LogicFrames(1);
        watch.Look(targets, s.Now());
    }
    EXPECT_EQ(watch.at.count(statueKind), 0u) << "a statue is never struck";
    EXPECT_FLOAT_EQ(statueKind->health, watch.before[statueKind]);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == statueKind) continue;
        ASSERT_EQ(watch.at.count(targets[i]), 1u) << "target " << i << " struck";
        const std::int32_t late = watch.at[targets[i]] - (castAt + due[i]);
        EXPECT_GE(late, 0) << "target " << i;
        EXPECT_LT(late, 2 * 204) << "target " << i << " at its frame";
    }
    // Strikes are match actions: the spell's end takes none of them away, and it has ended.
    EXPECT_FALSE(b.friendly->IsSpellActive(Item::LIGHTNING_STORM));
}

struct TargetCase {
    const char* name;
    float healthShare;  // of the maximum
    bool garrisonBehindWall = false;
    bool garrisonInFront = false;
    bool friendly = false;
    bool struck = true;
    float afterShare = 0.0f;  // health share right after the strike, the burn margin added
};

class LightningStormTargets : public ::testing::TestWithParam<BattleMode> {};

// Every ungarrisoned enemy is struck once, cut down to half its maximum plus 24 and set
// burning; a unit already below keeps its health but burns; garrisoned units and the own
// side are left alone.
TEST_P(LightningStormTargets, EveryUngarrisonedEnemyIsStruckAndBurns) {
    const TargetCase cases[] = {
        {"FullHealth", 1.0f, false, false, false, true, 0.5f},
        {"AtThirtyPercent", 0.3f, false, false, false, true, 0.3f},
        {"GarrisonedBehindItsWall", 1.0f, true, false, false, false, 1.0f},
        {"GarrisonStanceOutInFront", 1.0f, false, true, false, true, 0.5f},
        {"OwnSide", 1.0f, false, false, true, false, 1.0f},
    };
    SpellBattle s(GetParam());
    UnitBattle& b = s.battle;
    std::vector<Unit*> units;
    for (const TargetCase& c : cases) {
        const float x = c.friendly ? -10.0f : c.garrisonBehindWall ? 36.0f : 12.0f;
        Unit& u = c.friendly ? b.SpawnFriendly(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f})
                             : b.SpawnEnemy(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f});
        u.health = u.MaxHealth() * c.healthShare;
        if (c.garrisonBehindWall || c.garrisonInFront) u.stance = Team::Stance::GARRISON;
        units.push_back(&u);
    }
    auto* storm = s.Cast<LightningStorm>("LightningStorm", *b.friendly);
    ASSERT_NE(storm, nullptr);
    Watch watch;
    const bool match = GetParam() == BattleMode::Match;
    for (int i = 0; i < 20 * 8; ++i) {
        if (match) b.LogicFrames(1);
        else b.Frames(3, 1.0f / 60.0f);
        watch.Look(units, s.Now());
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TargetCase& c = cases[i];
        const Unit& u = *units[i];
        EXPECT_EQ(watch.at.count(&u), c.struck ? 1u : 0u) << c.name;
        if (!c.struck) {
            EXPECT_FLOAT_EQ(u.health, u.MaxHealth() * c.healthShare) << c.name;
            continue;
        }
        EXPECT_FLOAT_EQ(u._currentBurnDamagePerSecond, 2.0f) << c.name;
        const float expected = c.afterShare == c.healthShare ? u.MaxHealth() * c.healthShare
                                                             : u.MaxHealth() * c.afterShare + 24.0f;
        // At most one burn tick may have come with the strike's frame.
        EXPECT_LE(watch.health[&u], expected + 1e-3f) << c.name;
        EXPECT_GE(watch.health[&u], expected - 2.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LightningStormTargets, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// Offline the pauses are 0.8 s falling to 0.2 s, each give or take 0.1 s; the spell stays
// until the last strike (0.95 s after its thunder) has landed, then ends.
TEST(LightningStormOffline, EveryStrikeLandsOnTheScheduleBeforeTheSpellEnds) {
    SpellBattle s(BattleMode::Offline);
    UnitBattle& b = s.battle;
    std::vector<Unit*> targets;
    for (int i = 0; i < 25; ++i) targets.push_back(&b.SpawnEnemy(UnitType::ZAZEVOVARO, {4.0f + i, -3.5f, 0.0f}));
    auto* storm = s.Cast<LightningStorm>("LightningStorm", *b.friendly);
    ASSERT_NE(storm, nullptr);
    auto alive = storm->lifeToken();
    b.Frame();
    const float castAt = storm->_castTime;
    std::map<const Unit*, float> struckAt;
    float endedAt = -1.0f;
    for (int i = 0; i < 60 * 20 && (endedAt < 0.0f || struckAt.size() < targets.size()); ++i) {
        b.Frame();
        for (Unit* u : targets)
            if (!struckAt.count(u) && u->_currentBurnDamagePerSecond != kDefaultBurn) struckAt[u] = MatchHandle::time();
        if (endedAt < 0.0f && !*alive) endedAt = MatchHandle::time();
    }
    ASSERT_EQ(struckAt.size(), targets.size()) << "the last strike lands too";
    float previous = castAt + LightningStorm::kStrikeLag;
    const float frame = 1.0f / 60.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float step = 0.8f - 0.6f * std::min(1.0f, static_cast<float>(i) / 20.0f);
        const float gap = struckAt[targets[i]] - previous;
        EXPECT_GE(gap, step - 0.1f - 2 * frame) << "strike " << i;
        EXPECT_LE(gap, step + 0.1f + 2 * frame) << "strike " << i;
        previous = struckAt[targets[i]];
    }
    ASSERT_GE(endedAt, 0.0f);
    EXPECT_GE(endedAt, previous) << "the spell outlives its last strike";
}

// Offline a pause inside a strike's 0.95 s holds its bolt and damage back until the battle
// runs again.
TEST(LightningStormOffline, APauseHoldsTheStrikeBack) {
    SpellBattle s(BattleMode::Offline);
    UnitBattle& b = s.battle;
    Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    auto* storm = s.Cast<LightningStorm>("LightningStorm", *b.friendly);
    ASSERT_NE(storm, nullptr);
    // The thunder comes within 0.9 s; the bolt follows 0.95 s later, not before 1.55 s.
    b.Frames(60);
    ASSERT_FLOAT_EQ(target.health, target.MaxHealth());
    b.world.time().setTimeScale(0.0f);
    b.Frames(180);
    EXPECT_FLOAT_EQ(target.health, target.MaxHealth()) << "nothing lands while paused";
    EXPECT_FLOAT_EQ(target._currentBurnDamagePerSecond, kDefaultBurn);
    b.world.time().setTimeScale(1.0f);
    b.Frames(60);
    EXPECT_LT(target.health, target.MaxHealth()) << "it lands once the battle runs again";
    EXPECT_FLOAT_EQ(target._currentBurnDamagePerSecond, 2.0f);
}

TEST(LightningStormOffline, WithoutAnEnemySideNothingIsStruckAndTheSpellEnds) {
    SpellBattle s(BattleMode::Offline);
    UnitBattle& b = s.battle;
    Unit& bystander = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    b.friendly->enemyTeam = nullptr;
    auto* storm = s.Cast<LightningStorm>("LightningStorm", *b.friendly);
    ASSERT_NE(storm, nullptr);
    auto alive = storm->lifeToken();
    b.Frames(60 * 9);
    EXPECT_FALSE(*alive) << "ends with its duration";
    EXPECT_FLOAT_EQ(bystander.health, bystander.MaxHealth());
    b.friendly->enemyTeam = b.enemy.get();
}

// The bolt helpers aim an existing bolt for other lightning: from the sky down onto a unit,
// or between two units' half heights; nothing without a bolt or a unit.
TEST(LightningStormBolts, HelpersAimABoltAtAUnitOrBetweenTwo) {
    SpellBattle s(BattleMode::Offline);
    UnitBattle& b = s.battle;
    Unit& from = b.SpawnEnemy(UnitType::ZAZEVOVARO, {6.0f, -3.5f, 0.0f});
    Unit& to = b.SpawnEnemy(UnitType::ZAZEVOVARO, {8.0f, -3.9f, 0.0f});
    auto prefab = s.library.get("Assets/Resources_moved/lightning/StormBolt.template");
    ASSERT_TRUE(prefab) << prefab.error();
    auto bolt = [&] { return engine::Object::instantiate(**prefab).getComponent<Lightning>(); };

    LightningStorm::SetupLightning(nullptr, &from);
    Lightning* idle = bolt();
    LightningStorm::SetupLightning(idle, nullptr);
    LightningStorm::SetupLightningArc(idle, &from, nullptr);
    EXPECT_FALSE(idle->HasStart) << "nothing to aim at";

    Lightning* strike = bolt();
    LightningStorm::SetupLightning(strike, &from);
    EXPECT_TRUE(strike->HasStart);
    EXPECT_FLOAT_EQ(strike->ProbabilityAdditionalLightning, 0.5f);
    EXPECT_FLOAT_EQ(strike->MaxTimeLifeSubLightning, 0.5f);
    EXPECT_NEAR(strike->StartPos.x, 6.0f, 5.0f);
    EXPECT_FLOAT_EQ(strike->StartPos.y, -3.5f + 15.0f);
    EXPECT_NEAR(strike->EndPos.x, 6.0f, 0.5f);
    EXPECT_NEAR(strike->EndPos.y, -3.5f, 0.1f);

    Lightning* arc = bolt();
    LightningStorm::SetupLightningArc(arc, &from, &to);
    EXPECT_FLOAT_EQ(arc->StartPos.y, -3.5f + from.GetHeight() * 0.5f);
    EXPECT_FLOAT_EQ(arc->EndPos.x, 8.0f);
    EXPECT_FLOAT_EQ(arc->EndPos.y, -3.9f + to.GetHeight() * 0.5f);
}

}  // namespace
