// The undead's AI on a headless battle, offline and in a loop-back match: the pounce window and
// its power, the attack and aggression tests, the target weights of runners and tuls, who may
// fall back or counts as in formation, and the step itself: the march at the enemy wall, the
// defence line, the pounce and the giant Tul's summon.
#include "battle/kinds/zombie/zombie_ai.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "modes/tower/center_tower_level.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// Builds a small battle per case and checks the undead AI at two levels: single rule methods
// called with a unit and target set up by hand, and whole steps, driven by a direct Update or by
// letting the clock run. The fixture takes its mode as the test parameter, and its helpers spawn
// undead and passive enemies and hand out a unit's AI. Two ZombieAi subclasses are put in a unit's
// ai pointer where a case must fix the attack spot or see the orders given. Fields are set after
// spawning, and a replaced AI must be in place before a reference to it is taken.
constexpr float kGround = -3.5f;

// The undead AI with the attack spot on the target itself, so the pounce rule is seen alone.
class SpotOnTargetAi : public ZombieAi {
public:
    using ZombieAi::ZombieAi;
    // A missing target goes to the base rule, because the line after dereferences it. With the
    // spot on the target's own x, the distance in a test row is the whole lead, with no share of
    // attackRange to take off.
    AiPoint GetTargetAttackSpot() override {
        if (!target) return ZombieAi::GetTargetAttackSpot();
        return {target->Position().x, target->Position().y};
    }
};

class ZombieAiBattle : public ::testing::TestWithParam<BattleMode> {
protected:
    ZombieAiBattle() : battle(GetParam()) {
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        // Comes last because offline frames need the scene made above for bodies to move.
        Run(0.1f);
    }

    // Throws on a wrong kind because gtest's ASSERT macros need a function returning void, and
    // this one returns a reference. The stance is overwritten with ATTACK, so a case that wants
    // another, such as GARRISON, must set it after this call.
    Zombie& Undead(UnitType kind, float x, float y = kGround, bool friendly = true) {
        Unit& u = friendly ? battle.SpawnFriendly(kind, {x, y, 0.0f}) : battle.SpawnEnemy(kind, {x, y, 0.0f});
        auto* z = dynamic_cast<Zombie*>(&u);
        if (!z) throw std::runtime_error("kind " + std::to_string(static_cast<int>(kind)) + " is not undead");
        z->stance = Team::Stance::ATTACK;
        return *z;
    }
    // The unit's own AI as the undead AI, switched off so only the test steps it.
    ZombieAi& AiOf(Zombie& z, bool enabled = false) {
        auto* ai = dynamic_cast<ZombieAi*>(z.ai.get());
        if (!ai) throw std::runtime_error("the undead do not run the undead AI");
        // The flag is inverted: the default enabled = false becomes IsAiDisabled(true). Each call
        // writes the switch and the formation row anew, so a second AiOf(z) turns an enabled AI
        // off again and drops a formationY set by hand. A case that changes the row must keep the
        // reference it already has.
        z.IsAiDisabled(!enabled);
        ai->formationY = z.Position().y;
        return *ai;
    }
    // The enemy's AI is switched off so that it does not act on its own while a case measures
    // against it. Enemies from earlier calls stay in the battle, which matters for a case that
    // lets Update choose the target.
    Unit& Enemy(float x, float y = kGround, UnitType kind = UnitType::ZAZEVOVARO) {
        Unit& u = battle.SpawnEnemy(kind, {x, y, 0.0f});
        u.IsAiDisabled(true);
        u.stance = Team::Stance::ATTACK;
        return u;
    }
    void Run(float seconds) {
        // The end is fixed once, so the run lasts at least the given time and may overshoot by
        // part of a step. The loop relies on each step moving the match clock forward.
        const float end = MatchHandle::time() + seconds;
        while (MatchHandle::time() < end) {
            if (battle.onMatch()) {
                battle.LogicFrames(1);
            } else {
                battle.Frame();
            }
        }
    }

    // Declared before the scene because members are destroyed in reverse order: the scene goes
    // first, while the world it was built on still exists. In a match the scene pointer stays
    // null.
    UnitBattle battle;
    std::unique_ptr<engine::PhysicsScene> physics;  // offline bodies move only in a scene
};

TEST_P(ZombieAiBattle, EveryUndeadKindRunsTheUndeadAi) {
    for (UnitType kind : {UnitType::ZOMBIE, UnitType::ZOMBIE_RUNNER, UnitType::ZOMBIE_THROWER,
                          UnitType::ZOMBIE_STONE_GIANT, UnitType::ZOMBIE_TUL_GIANT}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_NE(dynamic_cast<ZombieAi*>(Undead(kind, -10.0f).ai.get()), nullptr);
    }
}

// --- the pounce ---

struct PounceCase {
    const char* name;
    float ahead;  // the target's x from the zombie
    // The defaults from here down describe a runner that should pounce, so a passing row gives
    // little more than its distance. Initialisation is by position, so a refusing row must spell
    // out every field up to the last.
    float dy = 0.0f;
    float facing = 1.0f;
    bool crawling = false;
    bool canPounce = true;
    bool pounces = true;
};

// The rows bracket each limit: 2.4 and 3.6 fall outside 3 ± 0.5 while 2.6 and 3.4 fall inside, and
// a height gap of 0.29 passes where 0.31 does not. The last three rows stand at a perfect 3.0 and
// fail on one other condition each.
TEST_P(ZombieAiBattle, PouncesWhenTheLeadPointIsThreeUnitsAheadWithinHalfAUnit) {
    const PounceCase cases[] = {
        {"2.4 ahead", 2.4f, 0, 1, false, true, false}, {"2.6 ahead", 2.6f}, {"3 ahead", 3.0f},
        {"3.4 ahead", 3.4f}, {"3.6 ahead", 3.6f, 0, 1, false, true, false},
        {"a little higher", 3.0f, 0.29f}, {"too high", 3.0f, 0.31f, 1, false, true, false},
        {"facing away", 3.0f, 0, -1, false, true, false}, {"crawling", 3.0f, 0, 1, true, true, false},
        {"not a pouncer", 3.0f, 0, 1, false, false, false}};
    float x = -30.0f;
    for (const PounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        x += 8.0f;
        Zombie& z = Undead(UnitType::ZOMBIE_RUNNER, x);
        // The new AI is built from the old one before the assignment destroys it. AiOf has to come
        // afterwards, since a reference taken earlier would dangle.
        z.ai = std::unique_ptr<Ai>(std::make_unique<SpotOnTargetAi>(*z.ai));
        ZombieAi& ai = AiOf(z);
        z.directionFacing = c.facing;
        z.isInCrawlMode = c.crawling;
        z.canPounce = c.canPounce;
        // A marker that no pounce in the table can produce: the shortest, at 2.6 ahead, gives 40 x
        // 2.6 = 104. Finding 5 afterwards means UpdatePounce left the power alone.
        z.pouncePower = 5.0f;
        ai.target = &Enemy(x + c.ahead, kGround + c.dy);
        ai.UpdatePounce();
        EXPECT_NEAR(z.pouncePower, c.pounces ? 40.0f * c.ahead : 5.0f, 1.0f / 64.0f);
    }
}

TEST_P(ZombieAiBattle, TheStepPouncesAtATargetInTheWindow) {
    Zombie& z = Undead(UnitType::ZOMBIE_RUNNER, 0.0f);
    ZombieAi& ai = AiOf(z, true);
    z.directionFacing = 1.0f;
    // Puts the last pounce 20 seconds back, so that a recent one cannot hold this one up.
    z.lastPounceAttack = MatchHandle::time() - 20.0f;
    // The attack spot lies 0.7 x its 1.1 reach short of the target: 3 units ahead.
    Enemy(3.0f + 0.7f * z.attackRange);
    // No target is set by hand here: the step has to find the enemy itself before it can pounce.
    ai.Update();
    ASSERT_EQ(ai.target != nullptr, true);
    // The tolerance is the half-unit window times 40, so any power from 100 to 140 passes.
    EXPECT_NEAR(z.pouncePower, 40.0f * 3.0f, 40.0f * 0.5f);
    EXPECT_TRUE(z.IsInPounceAttack());
}

// --- the attack and aggression tests ---

struct AttackCase {
    const char* name;
    float targetX;
    float dy = 0.0f;
    bool crawling = false;
    bool summoner = false;
    bool attacks = true;
};

// Height is tested at 1.0 ahead, well within reach, so 0.19 against 0.21 isolates a limit of 0.2.
// The summoner row passes with a gap of 0.5, which shows that the height limit does not bind a
// summoner.
TEST_P(ZombieAiBattle, AttacksWithinFourFifthsOfItsReachAtTheTargetsHeight) {
    // Reach 2 units upright (within 1.6), 1.5 crawling (within 1.2).
    const AttackCase cases[] = {{"upright near", 1.55f}, {"upright far", 1.65f, 0, false, false, false},
                                {"crawling near", 1.15f, 0, true}, {"crawling far", 1.25f, 0, true, false, false},
                                {"a little higher", 1.0f, 0.19f}, {"too high", 1.0f, 0.21f, false, false, false},
                                {"too high for all but a summoner", 1.0f, 0.5f, false, true, true}};
    float x = -30.0f;
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.name);
        x += 6.0f;
        Zombie& z = Undead(UnitType::ZOMBIE, x);
        ZombieAi& ai = AiOf(z);
        z.attackRange = 2.0f;
        z.isInCrawlMode = c.crawling;
        z.isSummoner = c.summoner;
        Unit& t = Enemy(x + c.targetX, kGround + c.dy);
        // The target is passed in as an argument, so ai.target is never set in this case.
        EXPECT_EQ(ai.CanAttack(&t, &z), c.attacks);
    }
}

TEST_P(ZombieAiBattle, NeverAttacksFromBehindItsOwnWallNorATulABarricade) {
    // The friendly wall stands at x -34.
    Zombie& inside = Undead(UnitType::ZOMBIE, -35.0f);
    EXPECT_FALSE(AiOf(inside).CanAttack(&Enemy(-34.5f), &inside));

    // The block is made straight in the world instead of by a spawn helper, with just a place and
    // a type. At 2.2 it lies beyond the 1.6 limit of a reach of 2, so the walker's attack succeeds
    // through the 0.8 allowance alone.
    engine::Object& o = battle.world.createObject("road block");
    o.transform().setPosition({2.2f, kGround, 0.0f});
    Unit& block = o.addComponent<Unit>();
    block.type = UnitType::BARRICADE;
    // A barricade counts 0.8 nearer: 1.4 units for one 2.2 away.
    Zombie& walker = Undead(UnitType::ZOMBIE, 0.0f);
    walker.attackRange = 2.0f;
    EXPECT_TRUE(AiOf(walker).CanAttack(&block, &walker));
    // Same place and same reach as the walker, so the refusal comes from the unit's kind.
    Zombie& tul = Undead(UnitType::ZOMBIE_TUL, 0.0f);
    tul.attackRange = 2.0f;
    EXPECT_FALSE(AiOf(tul).CanAttack(&block, &tul));
    EXPECT_FALSE(AiOf(tul).InAgroRange(&block, &tul));
}

// With a reach of 2 the quarter is 0.5, so 0.45 is inside and 0.6 outside. Both are well within
// the usual 1.6, which is why the far one can be attacked again once it turns round.
TEST_P(ZombieAiBattle, AFleeingTargetMustBeWithinAQuarterOfTheReach) {
    Zombie& z = Undead(UnitType::ZOMBIE, 0.0f);
    ZombieAi& ai = AiOf(z);
    z.attackRange = 2.0f;
    Unit& near = Enemy(0.45f);
    Unit& far = Enemy(0.6f);
    // Velocity lives in a different place in each mode: fixed-point analog physics in a match, the
    // rigid body offline. No frame runs after it is set, so the targets keep their distances and
    // just the direction of movement changes.
    auto move = [&](Unit& t, float vx) {
        if (battle.onMatch()) {
            t.analogPhysics->velocity = FixedPoint::VInt2(FixedPoint::FloatToQ12(vx), 0);
        } else {
            t.rigidbody2d->setVelocity({vx, 0.0f});
        }
    };
    move(near, 2.0f);
    move(far, 2.0f);
    EXPECT_TRUE(ai.CanAttack(&near, &z));
    EXPECT_FALSE(ai.CanAttack(&far, &z));
    move(far, -2.0f);
    EXPECT_TRUE(ai.CanAttack(&far, &z)) << "coming closer is not fleeing";
}

TEST_P(ZombieAiBattle, AggressionReachesFiveUnitsOrSevenTenthsOfARangedReach) {
    Zombie& walker = Undead(UnitType::ZOMBIE, 0.0f);
    Zombie& thrower = Undead(UnitType::ZOMBIE_THROWER, 0.0f);
    thrower.attackRange = 8.0f;
    struct Case {
        Zombie* z;
        float x;
        bool inRange;
    };
    // A thrower with reach 8 gets 0.7 x 8 = 5.6, so 5.5 is in and 5.7 is out. Both undead stand at
    // x 0, which makes the enemy's x the distance.
    for (const Case& c : {Case{&walker, 4.9f, true}, Case{&walker, 5.1f, false}, Case{&thrower, 5.5f, true},
                          Case{&thrower, 5.7f, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(AiOf(*c.z).InAgroRange(&Enemy(c.x), c.z), c.inRange);
    }
    EXPECT_FALSE(AiOf(walker).InAgroRange(nullptr, &walker));
    EXPECT_NEAR(AiOf(thrower).AttackFromRange(), 0.7f * 8.0f, 1.0f / 1024.0f);
    walker.isInCrawlMode = true;
    // Crawling uses the shorter reach of 1.5, and 0.7 x 1.5 = 1.05.
    EXPECT_NEAR(AiOf(walker).AttackFromRange(), 1.05f, 1.0f / 4096.0f);
}

TEST_P(ZombieAiBattle, RunnersAndTulsWeighAnythingButArchersAndMinersTwentyTimes) {
    Unit& archer = Enemy(10.0f, kGround, UnitType::ARCHER);
    Unit& sword = Enemy(2.0f);
    Zombie& runner = Undead(UnitType::ZOMBIE_RUNNER, 0.0f);
    EXPECT_NEAR(AiOf(runner).AiDistance(&archer, &runner), 10.0f, 0.01f);
    // The weight makes the sword at 2 units count as 40, farther than the archer at 10, so a
    // runner comparing these distances prefers the archer.
    EXPECT_NEAR(AiOf(runner).AiDistance(&sword, &runner), 40.0f, 0.01f);
    Zombie& walker = Undead(UnitType::ZOMBIE, 0.0f);
    ZombieAi& ai = AiOf(walker);
    EXPECT_NEAR(ai.AiDistance(&sword, &walker), 2.0f, 0.01f);
    // Null gives 0, the same as a target at no distance at all, so a caller looking for the
    // nearest must rule null out itself.
    EXPECT_EQ(ai.AiDistance(nullptr, &walker), 0.0f);
    // Measured from the formation row, not from where the zombie stands: sqrt(2^2 + (10 x 0.5)^2).
    ai.formationY = kGround + 0.5f;
    EXPECT_NEAR(ai.AiDistance(&sword, &walker), 5.385f, 0.01f);
}

// --- who falls back, who counts as in formation ---

TEST_P(ZombieAiBattle, OnlyControllersFallBackAndThePlayersUndeadOfflineAlwaysAttack) {
    Zombie& mine = Undead(UnitType::ZOMBIE, -10.0f);
    EXPECT_EQ(AiOf(mine).AlwaysAttacks(), !battle.onMatch());
    if (!battle.onMatch()) {
        EXPECT_FALSE(AiOf(mine).IsInTheFormationNow());
        // Also for the side's formation step, which asks the plain AI, once it has stepped.
        AiOf(mine).Update();
        EXPECT_FALSE(mine.ai->IsInTheFormation());
    }

    // These two are on the enemy side because the player's own undead always attack offline, which
    // would hide the fall-back rule in that mode.
    Zombie& walker = Undead(UnitType::ZOMBIE, 10.0f, kGround, false);
    Zombie& commander = Undead(UnitType::ZOMBIE, 12.0f, kGround, false);
    commander.isController = true;
    // Replaces the ATTACK stance that Undead gave them. Both units get the same order, so the
    // controller flag is what separates them below.
    for (Zombie* z : {&walker, &commander}) z->stance = Team::Stance::GARRISON;
    EXPECT_FALSE(AiOf(walker).AlwaysAttacks());
    EXPECT_FALSE(AiOf(walker).NeedsToRunAway());
    EXPECT_TRUE(AiOf(commander).NeedsToRunAway());
    EXPECT_FALSE(AiOf(commander).CanAttack(&Enemy(12.5f), &commander)) << "falling back, it does not fight";
}

TEST_P(ZombieAiBattle, TheGiantTulHoldsTheMiddleExceptForTheTowersEnemy) {
    Zombie& tul = Undead(UnitType::ZOMBIE_TUL_GIANT, -10.0f);
    Zombie& enemyTul = Undead(UnitType::ZOMBIE_TUL_GIANT, 10.0f, kGround, false);
    Zombie& walker = Undead(UnitType::ZOMBIE, -12.0f);
    EXPECT_TRUE(AiOf(tul).ShouldStandAsCasterInMiddleOfTheMap());
    EXPECT_TRUE(AiOf(enemyTul).ShouldStandAsCasterInMiddleOfTheMap());
    EXPECT_FALSE(AiOf(walker).ShouldStandAsCasterInMiddleOfTheMap());
    // The tower stays in the world once made, so the answers without it have to be asked first.
    battle.world.createObject("tower").addComponent<CenterTowerLevel>();
    EXPECT_TRUE(AiOf(tul).ShouldStandAsCasterInMiddleOfTheMap());
    EXPECT_FALSE(AiOf(enemyTul).ShouldStandAsCasterInMiddleOfTheMap());
}

// --- the step ---

// Notes where the step sends the unit.
class RecordingAi : public ZombieAi {
public:
    using ZombieAi::ZombieAi;
    struct Order {
        AiPoint p;
        bool adjustYEarly, avoidStatue, autoFace;
    };
    // Empty means that no order was given, which a plain Order could not tell apart from an order
    // to x 0. A later order overwrites an earlier one.
    std::optional<Order> last;
    void RunToPosition(AiPoint p, bool adjustYEarly, bool avoidStatue, bool autoFace) override {
        // Notes the order and then passes it on, so the unit is still sent there as it would be
        // without the recorder.
        last = Order{p, adjustYEarly, avoidStatue, autoFace};
        ZombieAi::RunToPosition(p, adjustYEarly, avoidStatue, autoFace);
    }
};

RecordingAi& Record(Zombie& z) {
    // The raw pointer keeps the recorder's own type, which the owning pointer to Ai loses. The old
    // AI is read here and destroyed by the next line, so earlier references to it end. Unlike
    // AiOf, this leaves the AI switch as it was.
    auto* made = new RecordingAi(*z.ai);
    z.ai = std::unique_ptr<Ai>(made);
    made->formationY = z.Position().y;
    return *made;
}

struct OrderCase {
    const char* name;
    bool defence;
    bool controller;
    bool alwaysAttacks;
    float x, y;  // where it is sent; x 34 is the enemy wall
    bool adjustYEarly, avoidStatue;
};

TEST_P(ZombieAiBattle, UndeadMarchAtTheEnemyWallAtTheirOwnHeightUnlessTheLevelSteersThemOrTheyHoldALine) {
    // A defence level is set up once the player's statue stands.
    engine::Object& statue = battle.world.createObject("statue");
    statue.transform().setPosition({-37.0f, kGround, 0.0f});
    battle.friendly->statue = &statue.addComponent<Statue>();
    const OrderCase cases[] = {{"walker", false, false, false, 34.0f, -3.0f, false, true},
                               {"commander", false, true, false, -25.0f, -4.5f, false, true},
                               {"defending walker", true, false, false, -25.0f, -4.5f, true, false},
                               {"defender that always attacks", true, false, true, 34.0f, -3.0f, false, true}};
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle.level->levelType = c.defence ? LevelType::DEFENCE : LevelType::SANDBOX;
        // The side is told to defend in every row, the sandbox ones included, so this stance alone
        // does not put a walker on the line: the level type and doesAlwaysAttackStatue decide.
        battle.friendly->stance = Team::Stance::DEFEND;
        Zombie& z = Undead(UnitType::ZOMBIE, -15.0f, -3.0f);
        z.isController = c.controller;
        z.doesAlwaysAttackStatue = c.alwaysAttacks;
        RecordingAi& ai = Record(z);
        // All rows get the same waypoint, below and to the left of the start at (-15, -3). An
        // undead that ignores it is sent to x 34 at its own height of -3, so the two outcomes
        // cannot be confused.
        ai.SetWaypoint(-25.0f, -4.5f);
        ai.Update();
        ASSERT_TRUE(ai.last.has_value());
        EXPECT_FLOAT_EQ(ai.last->p.x, c.x);
        EXPECT_FLOAT_EQ(ai.last->p.y, c.y);
        EXPECT_EQ(ai.last->adjustYEarly, c.adjustYEarly);
        EXPECT_EQ(ai.last->avoidStatue, c.avoidStatue);
        EXPECT_TRUE(ai.last->autoFace);
        if (c.defence && !c.alwaysAttacks) {
            // Nothing once it stands at its place on the line.
            z.Position({-25.0f, -4.5f, 0.0f});
            // Clears the order from the first step, which would otherwise pass for a new one.
            ai.last.reset();
            ai.Update();
            EXPECT_FALSE(ai.last.has_value());
        }
        // Takes the unit out so that the next row's zombie, spawned at the same spot, does not
        // share the field with it.
        z.RemoveWithoutKilling();
    }
}

TEST_P(ZombieAiBattle, AMarchingZombieWalksOnAtItsHeight) {
    Zombie& walker = Undead(UnitType::ZOMBIE, -20.0f, -3.0f);
    Zombie& commander = Undead(UnitType::ZOMBIE, -20.0f, -4.0f);
    commander.isController = true;
    // Both AIs are switched on because the battle's own frames step them during Run. The waypoint
    // lies to the left and the enemy wall to the right, so walker and commander must part from x
    // -20 in opposite directions.
    AiOf(walker, true).SetWaypoint(-26.0f, -4.5f);
    AiOf(commander, true).SetWaypoint(-26.0f, -4.5f);
    Run(1.5f);
    EXPECT_GT(walker.Position().x, -19.5f);
    EXPECT_NEAR(walker.Position().y, -3.0f, 0.05f);
    EXPECT_LT(commander.Position().x, -20.5f);
}

TEST_P(ZombieAiBattle, TheGiantTulSummonsItsWaveWheneverItCan) {
    Zombie& tul = Undead(UnitType::ZOMBIE_TUL_GIANT, -25.0f);
    tul.summonCooldown = 2.0f;
    // Starts the cooldown now: after 1.5 of its 2 seconds no wave may have come, and after 4
    // seconds in all at least one must have. The lower bound leaves room for a second wave in that
    // time.
    tul.lastSummonTime = MatchHandle::time();
    AiOf(tul, true);
    Run(1.5f);
    EXPECT_EQ(tul.waveNumber, 0);
    Run(2.5f);
    EXPECT_GE(tul.waveNumber, 1);
    EXPECT_GT(tul.lastSummonTime, 1.0f);
}

// The TEST_P cases above run through this line, once for each mode in kBothModes; the fixture
// reads the mode with GetParam.
INSTANTIATE_TEST_SUITE_P(Modes, ZombieAiBattle, ::testing::ValuesIn(kBothModes), BothModesName);

}  // namespace
