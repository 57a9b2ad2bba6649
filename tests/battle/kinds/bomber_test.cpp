// The bomber: its upgraded blast, an explosion that reaches every enemy in range (also the ones
// the blast kills on the way down the list), and the blow that sets it off three quarters into
// its attack with the killer named as the inflictor.
#include "battle/kinds/bomber/bomber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

constexpr float kGround = -3.5f;


class BomberBattle {
public:
    explicit BomberBattle(BattleMode mode) : battle(mode) {
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        Wait(1.0f);
    }
    Bomber& MakeBomber(float x) {
        Unit& u = battle.SpawnFriendly(UnitType::BOMBER, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        return testing_support::As<Bomber>(u);
    }
    Unit& Foe(float x, float health) {
        Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        u.health = health;
        return u;
    }
    void Wait(float seconds) {
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }
    bool Listed(const Unit& u) const {
        for (const Unit* o : u.team->units) if (o == &u) return true;
        return false;
    }

    UnitBattle battle;
    std::unique_ptr<engine::PhysicsScene> physics;
};

// ---------------------------------------------------------------- upgrades

struct GrowthCase {
    float base;
    std::int32_t level;
    std::int64_t rangeQ12, damageQ12;
};

TEST(BomberUpgrades, RangeGainsASixthAndDamageAFifthPerLevel) {
    for (const GrowthCase& c : {GrowthCase{6, 3, 9 * 4096, 6 * 4096 + 3 * (6 * 4096 / 5)},
                                GrowthCase{2, 3, 12287, 2 * 4096 + 3 * (2 * 4096 / 5)},
                                GrowthCase{60, 5, 60 * 4096 + 5 * 40960, 120 * 4096},
                                GrowthCase{60, 0, 60 * 4096, 60 * 4096}}) {
        SCOPED_TRACE(testing::Message() << c.base << " at level " << c.level);
        EXPECT_EQ(FixedPoint::FloatToFix64(Bomber::UpgradedRange(c.base, c.level)), c.rangeQ12);
        EXPECT_EQ(FixedPoint::FloatToFix64(Bomber::UpgradedDamage(c.base, c.level)), c.damageQ12);
    }
}

class BomberInit : public ::testing::TestWithParam<BattleMode> {};

// Each spawn starts again from the template: a pooled bomber does not grow with every life.
TEST_P(BomberInit, AppliesTheSidesUpgradesOncePerLife) {
    UpgradeLevelHooks hooks;
    hooks.levels = {{"boomer_boomTime", 3}, {"boomer_boom", 5}};
    BomberBattle b(GetParam());
    if (b.battle.onMatch()) {
        MatchManager::instance().players.Slot(1, 1).upgrades["boomer_boomTime"] = 3;
        MatchManager::instance().players.Slot(1, 1).upgrades["boomer_boom"] = 5;
    }
    Bomber& bomber = b.MakeBomber(0.0f);
    bomber.originalAttackRage = 6.0f;
    bomber.originalAttackDamage = 60.0f;
    bomber.Init(bomber.team);
    bomber.Init(bomber.team);
    EXPECT_EQ(bomber.timeLevel, 3);
    EXPECT_FLOAT_EQ(bomber.attackRange, 9.0f);
    EXPECT_FLOAT_EQ(bomber.attackDamage, 120.0f);
    EXPECT_EQ(bomber.AttackTimes(), 0);
}

// Offline the campaign's upgrades belong to the player's side only.
TEST(BomberInitOffline, TheComputersBomberKeepsItsTemplateBlast) {
    UpgradeLevelHooks hooks;
    hooks.levels = {{"boomer_boomTime", 3}, {"boomer_boom", 5}};
    BomberBattle b(BattleMode::Offline);
    auto& enemy = dynamic_cast<Bomber&>(b.battle.SpawnEnemy(UnitType::BOMBER, {5.0f, kGround, 0.0f}));
    EXPECT_FLOAT_EQ(enemy.attackRange, enemy.originalAttackRage);
    EXPECT_FLOAT_EQ(enemy.attackDamage, enemy.originalAttackDamage);
}

INSTANTIATE_TEST_SUITE_P(Modes, BomberInit, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// ---------------------------------------------------------------- the explosion

class BomberBlast : public ::testing::TestWithParam<BattleMode> {};

// Each foe dies to the blast and leaves its side's list at once: walking the list by index
// would skip the foe behind every one it kills.
TEST_P(BomberBlast, EveryEnemyInRangeIsBurntEvenWhenTheBlastKillsTheOneBeforeIt) {
    BomberBattle b(GetParam());
    Bomber& bomber = b.MakeBomber(0.0f);
    bomber.attackRange = 2.0f;
    bomber.attackDamage = 40.0f;
    std::vector<Unit*> near = {&b.Foe(0.5f, 10), &b.Foe(1.0f, 10), &b.Foe(-1.5f, 10)};  // one behind it
    Unit& far = b.Foe(2.5f, 10);
    Unit& ally = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.8f, kGround, 0.0f});
    ally.IsAiDisabled(true);
    const float allyHealth = ally.health;

    bomber.Hit();

    for (Unit* u : near) {
        EXPECT_TRUE(u->IsDead());
        EXPECT_EQ(u->lastInflictor, &bomber);
    }
    EXPECT_FALSE(far.IsDead());
    EXPECT_FLOAT_EQ(far.health, 10);
    EXPECT_FLOAT_EQ(ally.health, allyHealth);
    // The bomber goes with its blast, and only once.
    EXPECT_EQ(bomber.AttackTimes(), 1);
    EXPECT_FALSE(b.Listed(bomber));
    EXPECT_FALSE(bomber.gameObject().activeSelf());
    bomber.Hit();
    EXPECT_EQ(bomber.AttackTimes(), 1);
}

// A blocking foe takes the whole blast: fire is not blockable.
TEST_P(BomberBlast, ABlockCannotStopTheFire) {
    BomberBattle b(GetParam());
    Bomber& bomber = b.MakeBomber(0.0f);
    bomber.attackDamage = 40.0f;
    Unit& foe = b.Foe(1.0f, 100);
    foe.Block();
    bomber.Hit();
    EXPECT_LE(foe.health, 60.0f);
}

// Killed by an archer's shot, the bomber plays its attack and goes off at its hit moment, three
// quarters into it; until then it stays on its side.
TEST_P(BomberBlast, KilledByAnArrowItExplodesThreeQuartersIntoItsAttack) {
    BomberBattle b(GetParam());
    Bomber& bomber = b.MakeBomber(0.0f);
    Unit& archer = b.battle.SpawnEnemy(UnitType::ARCHER, {12.0f, kGround, 0.0f});
    archer.IsAiDisabled(true);
    Unit& foe = b.Foe(1.0f, 10);

    bomber.Damage(1000.0f, -1.0f, &archer, false, false, DamageType::NORMAL, false, std::nullopt, true);
    ASSERT_TRUE(bomber.IsDead());
    EXPECT_EQ(bomber.inflictor, &archer);
    EXPECT_EQ(bomber.AttackTimes(), 0);
    EXPECT_TRUE(b.Listed(bomber));
    ASSERT_FALSE(bomber.attackAnimations.empty());

    // The attack is 1 s long: in a match its blast is due at 3072/4096 s, offline at its "Hit".
    if (b.battle.onMatch()) {
        b.battle.LogicFrames(15);  // 3060/4096 s
        EXPECT_EQ(bomber.AttackTimes(), 0);
        EXPECT_FALSE(foe.IsDead());
        b.battle.LogicFrames(1);
    } else {
        b.battle.Frames(40);  // 0.67 s
        EXPECT_EQ(bomber.AttackTimes(), 0);
        EXPECT_FALSE(foe.IsDead());
        b.battle.Frames(10);
    }
    EXPECT_EQ(bomber.AttackTimes(), 1);
    EXPECT_TRUE(foe.IsDead());
    EXPECT_EQ(foe.lastInflictor, &bomber);
    EXPECT_EQ(bomber.inflictor, &archer);  // named in its final death
    EXPECT_FALSE(b.Listed(bomber));
}

// A second blow while it is going off does not start its attack again.
TEST_P(BomberBlast, ASecondBlowDoesNotDelayTheBlast) {
    BomberBattle b(GetParam());
    Bomber& bomber = b.MakeBomber(0.0f);
    Unit& foe = b.Foe(1.0f, 10);
    bomber.Kill(false, 1.0f, false, &foe);
    b.Wait(0.5f);
    bomber.Kill(false, 1.0f, false, nullptr);
    EXPECT_EQ(bomber.inflictor, &foe);
    b.Wait(0.4f);
    EXPECT_EQ(bomber.AttackTimes(), 1);
}

// Its own attack ends in the same blast: the ordinary attack of the unit base sets it off.
TEST_P(BomberBlast, ItsOwnAttackExplodes) {
    BomberBattle b(GetParam());
    Bomber& bomber = b.MakeBomber(0.0f);
    bomber.stance = Team::Stance::ATTACK;
    Unit& foe = b.Foe(1.0f, 10);
    bomber.Attack();
    b.Wait(1.0f);
    EXPECT_EQ(bomber.AttackTimes(), 1);
    EXPECT_TRUE(foe.IsDead());
    EXPECT_EQ(bomber.inflictor, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, BomberBlast, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace

namespace {

// Bombers and crawlers built by script and under their own AIs attack in a headless match:
// every bomber goes off, and two runs give the same battle frame by frame.
struct SkirmishRun {
    std::vector<std::uint64_t> hashes;
    int built = 0, exploded = 0;
};

SkirmishRun Skirmish() {
    testing_support::HeadlessBattle b(BattleMode::Match, 3, 0);
    b.script = {};
    for (int team : {1, -1}) b.script.commands[1].push_back(testing_support::Command(3, team, {{"State", 2}}));
    for (int i = 0; i < 3; ++i) {
        b.script.commands[2 + i].push_back(testing_support::Command(0, 1, {{"UnitType", static_cast<int>(UnitType::BOMBER)}}));
        b.script.commands[2 + i].push_back(testing_support::Command(0, 1, {{"UnitType", static_cast<int>(UnitType::CRAWLER)}}));
        b.script.commands[2 + i].push_back(testing_support::Command(0, -1, {{"UnitType", static_cast<int>(UnitType::ZAZEVOVARO)}}));
    }
    b.script.lastCommandFrame = 5;
    for (Team* side : {b.friendly.get(), b.enemy.get()}) side->Gold(5000);
    SkirmishRun run;
    // A pooled bomber comes back for a later build: one entry per life.
    struct Life {
        Bomber* bomber;
        std::uint32_t life;
        bool exploded;
    };
    std::vector<Life> lives;
    BattleOutcome out;
    for (int f = 0; f < 20 * 60; ++f) {
        if (!b.Step(out)) break;
        for (Unit* u : b.friendly->units) {
            auto* bomber = dynamic_cast<Bomber*>(u);
            if (!bomber) continue;
            const bool known = std::any_of(lives.begin(), lives.end(), [&](const Life& l) {
                return l.bomber == bomber && l.life == bomber->life;
            });
            if (!known) lives.push_back({bomber, bomber->life, false});
        }
        for (Life& l : lives) {
            if (l.bomber->life == l.life && l.bomber->AttackTimes() == 1) l.exploded = true;
        }
    }
    run.hashes = out.hashes;
    run.built = static_cast<int>(lives.size());
    for (const Life& l : lives) run.exploded += l.exploded ? 1 : 0;
    return run;
}

TEST(BomberSkirmish, EveryBomberGoesOffTheSameWayInTwoRuns) {
    const SkirmishRun first = Skirmish();
    const SkirmishRun second = Skirmish();
    EXPECT_EQ(first.built, 3);
    EXPECT_EQ(first.exploded, first.built);
    ASSERT_FALSE(first.hashes.empty());
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
}

}  // namespace
