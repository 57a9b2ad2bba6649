// The big undead's abilities on a headless battle, offline and in a loop-back match: where and
// when the earthquake's five shocks land and how many each strikes, the knock-up blow's reach,
// what one struck target takes, and the riser waves of the tower's giant Tul and the other
// summoners, with the summon's clock.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "modes/tower/center_tower_level.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using FixedPoint::VInt3;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;
// Full health set by Hold and also the mark Struck compares against. It is far above the blows of
// about a hundred used here, so a struck unit lives on and its loss can be read as kTough minus
// health.
constexpr float kTough = 100000.0f;
// One logic frame of a match, 1/4096 s.
constexpr std::int32_t kFrame = 204;

// A unit that stands where it is put and takes many blows.
Unit& Hold(Unit& u) {
    // With the AI off the unit neither walks nor fights by itself, so the distances the tests lay
    // out hold until a blow moves it.
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
    u.maxHealth = u.health = kTough;
    return u;
}

// Holds for units that went through Hold. A unit with its template's smaller health would read as
// struck before anything touched it.
bool Struck(const Unit& u) { return u.health < kTough; }

// Runs the same test body on both clocks: Step moves whichever battle the parameter chose, and the
// tests read time from MatchHandle in either mode. Due times are therefore written once, in
// seconds, and Grain widens them by what the mode's steps can add.
class ZombieGiantBattle : public ::testing::TestWithParam<BattleMode> {
protected:
    ZombieGiantBattle() : battle(GetParam()) {
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
    }

    Zombie& Giant(float x, UnitType kind = UnitType::ZOMBIE_STONE_GIANT) {
        auto* z = dynamic_cast<Zombie*>(&battle.SpawnFriendly(kind, {x, kGround, 0.0f}));
        // Thrown rather than asserted, because gtest's ASSERT macros need a function returning
        // void and this one must return a reference. A null z would otherwise be used on the next
        // line.
        if (!z) throw std::runtime_error("the template of kind " + std::to_string(static_cast<int>(kind)) +
                                         " does not make a Zombie");
        Hold(*z);
        // Facing right makes a larger x mean ahead of the giant in all the tests below. The limit
        // of three targets set here is what the knock-up test counts against.
        z->FaceDirection(1.0f);
        z->directionFacing = 1.0f;
        z->numberOfUnitsHitAtOnce = 3;
        return *z;
    }
    Unit& Enemy(float x, float y = kGround, UnitType kind = UnitType::ZAZEVOVARO) {
        return Hold(battle.SpawnEnemy(kind, {x, y, 0.0f}));
    }
    // One offline frame or one logic frame; the battle time it has reached.
    float Step() {
        // A logic frame is 204/4096 s, about 0.05 s, so the match clock moves in coarser steps
        // than an offline frame of about 1/60 s.
        if (battle.onMatch()) {
            battle.LogicFrames(1);
        } else {
            battle.Frame();
        }
        return MatchHandle::time();
    }
    void Run(float seconds) {
        // Stops at the first step that reaches the end, so it may overrun by nearly one step. In a
        // match Run(0.1f) needs 409.6 units: two frames give 408, a little short, so a third runs
        // and the clock has moved 612/4096 = 0.149 s. A clock that stood still would keep the loop
        // going for ever.
        const float end = MatchHandle::time() + seconds;
        while (MatchHandle::time() < end) Step();
    }
    // How late a blow due at t may land: offline within the frame, in a match within two logic
    // frames (a timed action is looked at before the frame's clock moves on).
    float Grain() const { return battle.onMatch() ? 2.0f * kFrame / 4096.0f : 1.0f / 60.0f; }

    UnitBattle battle;
    // Declared after battle, so it is built once battle.world exists and destroyed before that
    // world goes.
    std::unique_ptr<engine::PhysicsScene> physics;  // offline bodies move only in a scene
};

// --- the earthquake ---

struct ShockCase {
    float x;              // where the enemy stands, the giant at 10 facing right
    std::optional<int> shock;  // the shock (0 to 4) that strikes it, none when none does
};

TEST_P(ZombieGiantBattle, EarthquakeShocksLandOneTwoFourFiveAndSevenUnitsAheadInTurn) {
    Run(0.1f);
    Zombie& g = Giant(10.0f);
    // With the giant at 10 the shocks land at 11, 12, 14, 15 and 17, and each circle reaches less
    // than one unit. The edge is outside: the enemy at 12 is exactly one unit from the first shock
    // and has to wait for the second. 9.2 is 1.8 from the first point and 18.2 is 1.2 from the
    // last.
    const ShockCase cases[] = {{11.0f, 0}, {12.0f, 1}, {14.0f, 2}, {15.0f, 3}, {17.0f, 4},
                               {11.5f, 0},         // in the first two circles: struck once, by the first
                               {13.0f, {}},        // exactly a unit from both neighbouring shocks
                               {9.2f, {}},         // behind, beyond the first circle
                               {18.2f, {}}};       // beyond the last
    std::vector<Unit*> enemies;
    for (const ShockCase& c : cases) enemies.push_back(&Enemy(c.x));

    // Other timed actions may already be queued, so the quake's five are found by counting on from
    // here.
    const std::size_t before = MatchManager::instance().invokMatches.size();
    const float cast = MatchHandle::time();
    g.CastEarthQuake(100.0f, VInt3(g.Position()));
    if (battle.onMatch()) {
        auto& timed = MatchManager::instance().invokMatches;
        ASSERT_EQ(timed.size(), before + 5);
        // In units of 1/4096 s, each less than two units from a multiple of 0.14 s: 573/4096 is
        // 0.1399 s and 2867/4096 is 0.69995 s. They are compared exactly because the match counts
        // in whole units.
        const std::int32_t delays[] = {573, 1146, 1719, 2293, 2867};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(timed[before + k].delay, delays[k]) << "shock " << k;
    }
    const float due[] = {0.14f, 0.28f, 0.42f, 0.56f, 0.7f};
    // Minus one means not struck yet. The time is kept at the first step that shows lost health,
    // so a later shock cannot overwrite it.
    std::vector<float> struckAt(enemies.size(), -1.0f);
    std::vector<float> loss(enemies.size(), 0.0f);
    // The last shock is due at 0.7 s and may be a Grain late. Running on to 1.2 s also gives the
    // enemies that should stay whole time to be struck wrongly.
    while (MatchHandle::time() < cast + 1.2f) {
        const float now = Step();
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (struckAt[i] < 0.0f && Struck(*enemies[i])) struckAt[i] = now - cast;
        }
    }
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        loss[i] = kTough - enemies[i]->health;
        // Asks whether the optional holds a value, not whether the value is nonzero: shock 0 is a
        // real shock.
        if (!cases[i].shock) {
            EXPECT_FALSE(Struck(*enemies[i]));
            continue;
        }
        const float t = due[*cases[i].shock];
        EXPECT_GE(struckAt[i], t - 0.01f);
        // For the first shock in a match the window is 0.13 to 0.25 s. Its 573 units are passed by
        // the third frame, at 612, and since actions are looked at before the clock moves on, it
        // lands in the fourth, at 816/4096 = 0.199 s.
        EXPECT_LE(struckAt[i], t + Grain() + 0.01f);
        // Read about a second after the first shock struck, so the stun has to last at least that
        // long.
        EXPECT_TRUE(enemies[i]->IsStunned());
    }
    // Keeps the comparison below from passing with two losses of zero.
    EXPECT_GT(loss[0], 0.0f);
    EXPECT_EQ(loss[5], loss[0]) << "a unit in two circles is struck once";
}

TEST_P(ZombieGiantBattle, AShockStrikesAtMostSixAndTheQuakeEachUnitOnce) {
    Run(0.1f);
    Zombie& g = Giant(10.0f);
    std::vector<Unit*> crowd;
    // Eight around the first shock's point, a little apart so none is in the second circle.
    for (int i = 0; i < 8; ++i) crowd.push_back(&Enemy(11.0f, kGround + 0.03f * static_cast<float>(i)));
    g.CastEarthQuake(100.0f, VInt3(g.Position()));
    Run(1.0f);
    const auto struck = std::count_if(crowd.begin(), crowd.end(), [](const Unit* u) { return Struck(*u); });
    // The two left over must also escape the second shock at 12. They are a full unit from it in x
    // and a little more by their height: the eighth, 0.21 up, is about 1.02 away.
    EXPECT_EQ(struck, 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Struck(*crowd[i])) << "in list order: " << i;
}

TEST_P(ZombieGiantBattle, ABarricadeIsShakenUpToTwoUnitsFromAShock) {
    Run(0.1f);
    Battle& b = battle.battle();
    Barricades own;
    // The battle may have no barricade list, and then this local one is lent to it.
    if (!b.barricades) b.barricades = &own;
    auto make = [&](float x) -> Barricade& {
        engine::Object& o = battle.world.createObject("barricade");
        o.transform().setPosition({x, kGround, 0.0f});
        Barricade& bar = o.addComponent<Barricade>();
        bar.maxHealth = bar.health = 1000.0f;
        b.barricades->barricades.push_back(&bar);
        return bar;
    };
    Zombie& g = Giant(10.0f);
    // The last shock lands at 17: within two units, and just beyond.
    Barricade& near = make(18.95f);
    Barricade& far = make(19.05f);
    g.CastEarthQuake(100.0f, VInt3(g.Position()));
    Run(1.0f);
    EXPECT_LT(near.health, 1000.0f);
    EXPECT_EQ(far.health, 1000.0f);
    // The fixture's battle outlives this function. The pointers leave the list, and a lent list is
    // unhooked before it goes out of scope, or the battle would keep an address on a dead stack
    // frame.
    b.barricades->barricades.clear();
    if (b.barricades == &own) b.barricades = nullptr;
}

TEST_P(ZombieGiantBattle, TheQuakeStartsWhenReadyAndItsShocksFollowTheHitMoment) {
    Run(0.1f);
    Zombie& g = Giant(0.0f);
    g.hasEarthQuakeAbility = true;
    g.earthQuakeAnimation = "Zombie-Stone-Quake";
    Run(0.2f);
    // Moves the last quake 21 s into the past, which passes the 20 s cooldown without running the
    // clock that long.
    g._lastEarthQuake = MatchHandle::time() - 21.0f;
    ASSERT_TRUE(g.CanDoEarthQuakeAttack());
    // One unit ahead of the giant, on the point of the first shock, so the first loss of health
    // marks that shock and not a later one.
    Unit& e = Enemy(1.0f);
    const float start = MatchHandle::time();
    g.Attack();
    EXPECT_TRUE(g.IsEarthQuakeAttack());
    EXPECT_FALSE(g.CanDoEarthQuakeAttack()) << "20 s until the next";
    float struckAt = -1.0f;
    while (MatchHandle::time() < start + 3.0f && struckAt < 0.0f) {
        const float now = Step();
        if (Struck(e)) struckAt = now - start;
    }
    // Three quarters of the 2 s animation, then the first shock 0.14 s later.
    EXPECT_GE(struckAt, 1.5f + 0.14f - 0.01f);
    // Two timed moments follow one another, the hit of the animation and then the shock, and each
    // may be late by one Grain.
    EXPECT_LE(struckAt, 1.5f + 0.14f + 2 * Grain() + 0.01f);
}

// --- the knock-up blow ---

TEST_P(ZombieGiantBattle, KnockUpStrikesAtMostThreeInFrontAndNoneBehind) {
    Run(0.1f);
    Zombie& g = Giant(0.0f);
    g.attackRange = 2.0f;
    Unit& a = Enemy(0.5f);
    Unit& b = Enemy(1.0f);
    Unit& c = Enemy(1.5f);
    Unit& d = Enemy(1.8f);
    Unit& behind = Enemy(-0.5f);
    Unit& beyond = Enemy(2.1f);
    // Called directly, with no animation to wait for, so the outcome can be read at once in both
    // modes. Four enemies stand in front within the range of 2 for three places; 2.1 is just
    // outside.
    g.GiantHitWithDamage(100.0f);
    EXPECT_TRUE(Struck(a));
    EXPECT_TRUE(Struck(b));
    EXPECT_TRUE(Struck(c));
    EXPECT_FALSE(Struck(d)) << "three at once";
    EXPECT_FALSE(Struck(behind));
    EXPECT_FALSE(Struck(beyond));
    EXPECT_EQ(g.targetsHit.size(), 3u);
    // The waiting list is used up by the blow, so no target is carried over into the next one.
    EXPECT_TRUE(g.targetsToHit.empty());
}

TEST_P(ZombieGiantBattle, KnockUpLandsAtAFifthOfItsAnimationOnceEveryNineSeconds) {
    Run(0.1f);
    Zombie& g = Giant(0.0f);
    g.hasGiantKnockUpAttack = true;
    g.knockUpAttackAnimation = "Zombie-Stone-Slam";
    // Leaves the knock-up as the one special attack that Attack can choose.
    g.hasEarthQuakeAbility = false;
    g.attackRange = 2.0f;
    Run(0.2f);
    g._lastKnockUpAttack = MatchHandle::time() - 10.0f;
    Unit& e = Enemy(1.0f);
    const float start = MatchHandle::time();
    g.Attack();
    EXPECT_TRUE(g.IsKnockUpAttack());
    EXPECT_FALSE(g.CanDoKnockUpAttack());
    float struckAt = -1.0f;
    while (MatchHandle::time() < start + 2.0f && struckAt < 0.0f) {
        const float now = Step();
        if (Struck(e)) struckAt = now - start;
    }
    // A fifth of the 2.5 s animation.
    EXPECT_GE(struckAt, 0.5f - 0.01f);
    EXPECT_LE(struckAt, 0.5f + Grain() + 0.01f);
    EXPECT_TRUE(e.IsStunned());
    g._lastKnockUpAttack = MatchHandle::time() - 9.0f;
    EXPECT_FALSE(g.CanDoKnockUpAttack()) << "ready only once more than the cooldown has passed";
    g._lastKnockUpAttack = MatchHandle::time() - 9.01f;
    EXPECT_TRUE(g.CanDoKnockUpAttack());
}

// --- one struck target ---

// Records what a giant's area hit does to it.
class StruckProbe : public Unit {
public:
    // Minus one shows that Damage was not called. The two flags likewise start at the opposite of
    // what the test expects, blockable false and ontoBack true, so a passing check proves that the
    // call wrote them.
    float amount = -1.0f;
    float direction = 0.0f;
    Unit* inflictor = nullptr;
    bool blockable = false;
    bool ontoBack = true;
    float stun = 0.0f;
    using Unit::Damage;
    // Records the arguments and does not call the base, so the probe loses no health and any
    // number of blows would leave it as it was.
    void Damage(float a, float dir, Unit* by, bool, bool isBlockable, DamageType, bool, std::optional<engine::Vec3>,
                bool canApplyDamageToBack) override {
        amount = a;
        direction = dir;
        inflictor = by;
        blockable = isBlockable;
        ontoBack = canApplyDamageToBack;
    }
    void Stun(float t, bool) override { stun = t; }
};

struct DamageCase {
    const char* name;
    UnitType kind;
    float x;
    float damage;
    float expected;  // < 0: untouched
};

TEST_P(ZombieGiantBattle, AStruckTargetTakesItsKindsShareUnlessInsideItsCastle) {
    Zombie& g = Giant(20.0f);
    // The enemy side's wall stands at x 34: at and behind it its units are safe.
    const DamageCase cases[] = {{"plain", UnitType::ZAZEVOVARO, 25.0f, 100.0f, 100.0f},
                                {"giant", UnitType::GIANT, 25.0f, 100.0f, 250.0f},
                                {"statue", UnitType::STATUE, 25.0f, 100.0f, 200.0f},
                                {"at its wall", UnitType::ZAZEVOVARO, 34.0f, 100.0f, -1.0f},
                                {"behind its wall", UnitType::GIANT, 35.0f, 100.0f, -1.0f}};
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = battle.world.createObject(c.name);
        o.transform().setPosition({c.x, kGround, 0.0f});
        StruckProbe& p = o.addComponent<StruckProbe>();
        p.type = c.kind;
        p.team = battle.enemy.get();
        g.HitTargetGiant(&p, c.damage, 1.0f);
        // At x 34 the wall itself already protects, so that bound is inclusive, and both the
        // damage and the stun must be missing. Before it a plain unit takes the 100 as given, a
        // giant 2.5 times that and a statue twice.
        if (c.expected < 0.0f) {
            EXPECT_EQ(p.amount, -1.0f);
            EXPECT_EQ(p.stun, 0.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(p.amount, c.expected);
        EXPECT_EQ(p.direction, g.directionFacing);
        EXPECT_EQ(p.inflictor, &g);
        EXPECT_TRUE(p.blockable);
        EXPECT_FALSE(p.ontoBack);
        EXPECT_EQ(p.stun, 2.0f);
    }
}

TEST_P(ZombieGiantBattle, AStruckUnitIsPushedAwayFromTheGiant) {
    Run(0.1f);
    Zombie& g = Giant(0.0f);
    g.attackPushPower = 1000.0f;
    Unit& ahead = Enemy(1.0f);
    Unit& back = Enemy(-1.0f);
    const float modifier = 0.5f;
    if (battle.onMatch()) {
        // 2 x push x modifier x [2, 4.5) whole units of force, on the 1/4096 grid.
        const std::int64_t low = 2 * 1000 * 2 / 2 * 4096, high = 2 * 1000 * 9 / 4 * 4096;
        // The modifier of a half is folded into the bounds: low is 2 x 1000 x 2 / 2 = 2000 whole
        // units and high is 2 x 1000 x 9 / 4 = 4500, both then times 4096. The upper bound is
        // open.
        for (Unit* u : {&ahead, &back}) {
            const std::int64_t before = u->analogPhysics->force.x;
            g.HitTargetGiant(u, 10.0f, modifier);
            // Taken as a difference, so force already on the unit does not count. The sign is
            // turned for the unit behind, which is pushed to the left, and one pair of bounds
            // serves both.
            const std::int64_t f = (u->analogPhysics->force.x - before) * (u == &ahead ? 1 : -1);
            EXPECT_GE(f, low);
            EXPECT_LT(f, high);
        }
    } else {
        g.HitTargetGiant(&ahead, 10.0f, modifier);
        g.HitTargetGiant(&back, 10.0f, modifier);
    }
    Run(0.3f);
    EXPECT_GT(ahead.Position().x, 1.0f);
    EXPECT_LT(back.Position().x, -1.0f);
}

// --- riser waves and the summon ---

int Risers(const Team& side) {
    // A dead riser may still be on the side's list, so being listed is not enough to count.
    return static_cast<int>(std::count_if(side.units.begin(), side.units.end(), [](const Unit* u) {
        return u && u->type == UnitType::ZOMBIE_RISER && !u->IsDead();
    }));
}

void ClearRisers(Team& side) {
    // The risers are gathered first and removed afterwards, so the walk over side.units stays
    // valid even if a removal changes that list.
    std::vector<Unit*> risers;
    for (Unit* u : side.units)
        if (u && u->type == UnitType::ZOMBIE_RISER) risers.push_back(u);
    for (Unit* u : risers) u->RemoveWithoutKilling();
}

TEST_P(ZombieGiantBattle, AnySummonersWavesGrowFromFourToTen) {
    Run(0.1f);
    Zombie& tul = Giant(-10.0f, UnitType::ZOMBIE_TUL_GIANT);
    Team& side = *battle.friendly;
    // Whole-number division lifts the size at every third wave: wave 1 gives 0 + 4 = 4, wave 3
    // gives 5 and wave 18 gives 10. Wave 21 would give 11, so the run reaches past the cap.
    // Clearing after each wave makes the count that wave's own.
    for (int wave = 1; wave <= 21; ++wave) {
        SCOPED_TRACE(wave);
        tul.RiserWave();
        EXPECT_EQ(tul.waveNumber, wave);
        EXPECT_EQ(Risers(side), std::clamp(wave / 3 + 4, 4, 10));
        EXPECT_TRUE(tul.spawnRiserList.empty()) << "only the tower's boss keeps its risers";
        ClearRisers(side);
    }
}

TEST_P(ZombieGiantBattle, TheTowersGiantTulCallsOneToFourAndKeepsAtMostTenAlive) {
    Run(0.1f);
    CenterTowerLevel& tower = battle.world.createObject("tower").addComponent<CenterTowerLevel>();
    Zombie& tul = Giant(-10.0f, UnitType::ZOMBIE_TUL_GIANT);
    tower.zombieTulGiant = &tul;
    // The riser limits tested here belong to the tower's boss, so the tower has to be the current
    // level before the first wave.
    ASSERT_EQ(Battle::CurrentLevel(), &tower);
    Team& side = *battle.friendly;
    auto wave = [&] {
        const int before = Risers(side);
        tul.RiserWave();
        return Risers(side) - before;
    };
    auto kill = [&](int n) {
        // Skips risers already dead or inactive, so n counts those really taken away. The loop
        // relies on a removal leaving spawnRiserList itself unchanged while it is walked.
        for (Unit* u : tul.spawnRiserList) {
            if (n == 0) break;
            if (!u->IsDead() && u->gameObject().activeInHierarchy()) {
                u->RemoveWithoutKilling();
                --n;
            }
        }
    };
    // Waves 1 to 5 call 1, 1, 2, 2 and 2.
    for (int expected : {1, 1, 2, 2, 2}) EXPECT_EQ(wave(), expected) << "wave " << tul.waveNumber;
    // The sizes fit wave / 3 + 1 in whole numbers, up to four. The first five waves leave 1 + 1 +
    // 2 + 2 + 2 = 8 alive, so wave 6 has room for two of its three.
    EXPECT_EQ(wave(), 2) << "wave 6 would call 3 but stops at ten";
    EXPECT_EQ(wave(), 0) << "all ten live";
    EXPECT_EQ(Risers(side), 10);
    kill(3);
    EXPECT_EQ(wave(), 3) << "wave 8 replaces the three that are gone";
    kill(5);
    EXPECT_EQ(wave(), 4) << "wave 9 calls four";
    EXPECT_EQ(Risers(side), 9);
    EXPECT_EQ(wave(), 1) << "wave 10 fills the last place";
    EXPECT_EQ(Risers(side), 10);
    // Eighteen risers were called by now, so the list can hold ten at most only if those that are
    // gone were dropped from it.
    EXPECT_LE(tul.spawnRiserList.size(), 10u);
    // Takes the giant out of the level before the battle is torn down, so the tower is not left
    // pointing at it.
    tower.zombieTulGiant = nullptr;
}

TEST_P(ZombieGiantBattle, TheGiantTulSummonsAFullCooldownAfterItRoseAndItsWaveComesAtThreeQuarters) {
    Run(0.1f);
    Zombie& tul = Giant(-10.0f, UnitType::ZOMBIE_TUL_GIANT);
    tul.isGiantTulSummoner = true;
    tul.giantTulSummonAnimation = "Giant-Rider-Summon";
    tul.summonCooldown = 5.0f;
    EXPECT_FALSE(tul.CanGiantTulSummon());
    EXPECT_NEAR(tul.SummonCooldown(), 0.0f, 0.02f);
    Run(2.5f);
    // The figure is the share of the cooldown that has passed: 2.5 of 5 s is 0.5. The tolerance of
    // 0.02 is 0.1 s, more than the single step by which Run can overrun.
    EXPECT_NEAR(tul.SummonCooldown(), 0.5f, 0.02f);
    Run(2.6f);
    // At least 5.1 s have passed, so the share is held at one and can be compared exactly.
    EXPECT_EQ(tul.SummonCooldown(), 1.0f);
    ASSERT_TRUE(tul.CanGiantTulSummon());

    const float start = MatchHandle::time();
    tul.GiantTulSummon();
    EXPECT_TRUE(tul.IsInGiantSummonAnimation());
    EXPECT_FALSE(tul.CanGiantTulSummon());
    EXPECT_EQ(tul.SummonCooldown(), 0.0f);
    if (battle.onMatch()) {
        EXPECT_EQ(tul.unitStatus->GetState(0), UnitStatus::ZOMBIE_TUL_SUMMON);
    }
    float calledAt = -1.0f;
    while (MatchHandle::time() < start + 2.5f && calledAt < 0.0f) {
        const float now = Step();
        if (Risers(*battle.friendly) > 0) calledAt = now - start;
    }
    // No tower level is in play here, so the first wave has the four risers of an ordinary
    // summoner.
    EXPECT_EQ(Risers(*battle.friendly), 4);
    EXPECT_GE(calledAt, 1.5f - 0.01f);
    EXPECT_LE(calledAt, 1.5f + Grain() + 0.01f);
    EXPECT_EQ(tul.waveNumber, 1);
    tul.summonCooldown = 0.0f;
    EXPECT_EQ(tul.SummonCooldown(), 0.0f) << "no cooldown, nothing to fill";
}

TEST_P(ZombieGiantBattle, ASteeredGiantTulSummonsOnItsSecondaryButtonOnlyWhenItCan) {
    Zombie& tul = Giant(-10.0f, UnitType::ZOMBIE_TUL_GIANT);
    tul.summonCooldown = 1.0f;
    const auto& press = Kinds::Describe(UnitType::ZOMBIE_TUL_GIANT).actions.secondary;
    ASSERT_TRUE(press);
    // Steering the giant does not bypass the cooldown: this press comes right after the rise and
    // must do nothing, while the one after 1.2 s is past the cooldown of 1 s.
    press(tul);
    EXPECT_FALSE(tul.IsInGiantSummonAnimation()) << "the cooldown runs from its rise";
    Run(1.2f);
    press(tul);
    EXPECT_TRUE(tul.IsInGiantSummonAnimation());
}

// --- the figures ---

struct MoveCase {
    UnitType kind;
    const char* animation;
    int share;  // the hit moment in twentieths of the animation: the match times it so
};

TEST_P(ZombieGiantBattle, TheFiguresMovesHitWhereTheMatchTimesThem) {
    // A plain blow at half, the knock-up at a fifth, the quake and the summon at three quarters.
    const MoveCase cases[] = {{UnitType::ZOMBIE_STONE_GIANT, "Zombie-Stone-Attack1", 10},
                              {UnitType::ZOMBIE_STONE_GIANT, "Zombie-Stone-Slam", 4},
                              {UnitType::ZOMBIE_STONE_GIANT, "Zombie-Stone-Quake", 15},
                              {UnitType::ZOMBIE_TUL_GIANT, "Giant-Rider-Attack", 10},
                              {UnitType::ZOMBIE_TUL_GIANT, "Giant-Rider-Slam", 4},
                              {UnitType::ZOMBIE_TUL_GIANT, "Giant-Rider-Quake", 15},
                              {UnitType::ZOMBIE_TUL_GIANT, "Giant-Rider-Summon", 15},
                              {UnitType::ZOMBIE_TUL, "Zombie-Tul-Attack1", 10},
                              {UnitType::ZOMBIE_TUL, "Zombie-Tul-Slam", 4}};
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.animation);
        Zombie& z = Giant(-10.0f, c.kind);
        ASSERT_NE(z.skeletonAnimation, nullptr);
        ASSERT_TRUE(z.skeletonAnimation->hasSkeleton());
        const auto anim = z.skeletonAnimation->skeleton().data().findAnimation(c.animation);
        ASSERT_NE(anim, nullptr);
        int hits = 0;
        for (const auto& e : anim->events) {
            if (e.name != "Hit") continue;
            ++hits;
            const std::int64_t end = FixedPoint::FloatToFix64(anim->duration);
            // Divides before multiplying, which matters in whole numbers: an end of 10 gives 10 /
            // 4 * 3 = 6, not 7. The share only selects a branch, so any value other than 4 or 15
            // is checked against the half, and a new share needs its own branch.
            const std::int64_t at = c.share == 4 ? end / 5 : c.share == 15 ? end / 4 * 3 : end / 2;
            EXPECT_NEAR(FixedPoint::FloatToFix64(e.time), at, 1);
        }
        // An animation without a Hit event would skip the check inside the loop, and this count
        // catches it.
        EXPECT_EQ(hits, 1);
        z.RemoveWithoutKilling();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ZombieGiantBattle, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- lockstep ---

// Stone giants and a giant Tul under their AI against sword fighters: knock-ups, quakes, waves.
std::vector<std::uint64_t> UndeadGiantMatchHashes() {
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    battle.LogicFrames(2);
    for (float x : {-3.0f, -5.0f}) {
        Unit& u = battle.SpawnFriendly(UnitType::ZOMBIE_STONE_GIANT, {x, kGround, 0.0f});
        u.stance = Team::Stance::ATTACK;
        // The AI stays on in this match. Last uses at -30 s put both the 20 s and the 9 s
        // cooldowns in the past, so quake and knock-up are ready from the start.
        if (auto* z = dynamic_cast<Zombie*>(&u)) z->_lastEarthQuake = z->_lastKnockUpAttack = -30.0f;
    }
    Unit& tul = battle.SpawnFriendly(UnitType::ZOMBIE_TUL_GIANT, {-8.0f, kGround + 0.4f, 0.0f});
    tul.stance = Team::Stance::ATTACK;
    if (auto* z = dynamic_cast<Zombie*>(&tul)) z->summonCooldown = 3.0f;
    for (float x : {0.5f, 1.5f, 2.5f, 3.0f}) {
        Unit& e = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround + 0.1f * x, 0.0f});
        e.stance = Team::Stance::ATTACK;
        e.maxHealth = e.health = 2000.0f;
    }
    std::vector<std::uint64_t> hashes;
    // Twelve times 25 frames is about 14.9 s, enough for several summons at a cooldown of 3 s.
    // Hashing every 1.25 s or so shows in which stretch two runs part.
    for (int k = 0; k < 12; ++k) {
        battle.LogicFrames(25);
        hashes.push_back(MatchStateHash());
    }
    // Two matches in which nothing happens would also hash alike, so the run has to show wounds
    // and, below, more friendly units than the three placed by hand.
    float wounds = 0.0f;
    for (Unit* u : battle.enemy->units) wounds += u->MaxHealth() - u->health;
    EXPECT_GT(wounds, 0.0f) << "the giants never struck";
    EXPECT_GT(battle.friendly->units.size(), 3u) << "the giant Tul never summoned";
    return hashes;
}

TEST(ZombieGiantLockstep, AMatchOfUndeadGiantsRunsTheSameTwice) {
    const std::vector<std::uint64_t> first = UndeadGiantMatchHashes();
    const std::vector<std::uint64_t> second = UndeadGiantMatchHashes();
    EXPECT_EQ(first, second);
}

}  // namespace
