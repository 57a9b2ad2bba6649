// The mage on a headless battle, offline and in a loop-back match: the blast (who it strikes,
// push, stun, damage by upgrade and direct control), its cooldown edge, the summon and its
// limits, the drag rules of the mage and the minion, and a match of mages that replays equal.
#include "battle/kinds/dorururu/dorururu.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/dorururu/dorururu_ai.h"
#include "battle/control/level.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

// Drives the mage's own calls, such as StunOpponents, Attack and CastSummon, and reads back
// health, stun, push, stamps and minions. MageBattle hides the two modes: waiting, stepping and
// summoning go through logic frames in a match and through engine frames offline. Cooldown tests
// move lastStunCast or lastSummonCast back with TicksAgo instead of waiting. Hooks and player
// upgrades are set before the mage is spawned, because its drag, health and minion limit are
// worked out by then. The last tests run whole matches twice and rebuild a side from a snapshot.
constexpr float kGround = -3.5f;
// 24576 ticks. The edge tests use this value and one tick more, so they show on which side of the
// limit the equal case falls.
constexpr std::int64_t kBlastWait = 6 * 4096;  // 1/4096 s

using FixedPoint::Q64;
// The match clock in whole 1/4096 s, so stamps can be subtracted without float error.
std::int64_t NowQ() { return Q64(MatchHandle::time()); }
// A match-time stamp `ticks` 1/4096 s before now, exact on the grid.
float TicksAgo(std::int64_t ticks) { return static_cast<float>(NowQ() - ticks) / 4096.0f; }


// Upgrade hooks that also choose the campaign difficulty.
class CampaignHooks : public UpgradeLevelHooks {
public:
    // Offline this decides how many minions the computer's mage may have; the player's mage
    // ignores it.
    Difficulty difficulty = Difficulty::NORMAL;
    Difficulty OfflineDifficulty() const override { return difficulty; }
};

// A battle of either mode that counts as set up, with helpers for mages and their foes.
class MageBattle {
public:
    // Needs to run before a mage is made. The one second waited at the end leaves the clock on the
    // mode's own frames, so it also differs slightly between the modes.
    explicit MageBattle(BattleMode mode) : battle(mode) {
        // Offline bodies move on the engine's flat physics, as in the game.
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        // A clock well past the start, so stamps before now stay positive.
        Wait(1.0f);
    }
    // Makes a mage of either side that does nothing by itself: the AI is switched off, so it casts
    // only on the test's call or on its player's buttons.
    Dorururu& Mage(float x = 0.0f, bool friendly = true, UnitType kind = UnitType::DORURURU) {
        Unit& u = friendly ? battle.SpawnFriendly(kind, {x, kGround, 0.0f}) : battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        u.stance = Team::Stance::ATTACK;
        // Passing true sets the flag; this call is used as a setter here.
        u.IsAiDisabled(true);
        return As<Dorururu>(u);
    }
    // A sword fighter of the enemy side with its AI off, so it stays in place and does not strike
    // back during the test.
    Unit& Foe(float x) {
        Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        return u;
    }
    Barricade& AddBarricade(float x) {
        // The first barricade hands the controller the fixture's own list, and later ones join the
        // same list.
        if (!battle.controller->barricades) battle.controller->barricades = &barricades;
        engine::Object& o = battle.world.createObject("barricade");
        Barricade& b = o.addComponent<Barricade>();
        b.transform().setPosition({x, kGround, 0.0f});
        // Both values are set, so the barricade starts at full health and a blow shows as a plain
        // drop from 500.
        b.maxHealth = b.health = 500.0f;
        barricades.barricades.push_back(&b);
        return b;
    }
    // Lets the clock pass at least `seconds` (logic frames in a match, 1/60 s frames offline).
    void Wait(float seconds) {
        // A logic frame is 204/4096 s, a little under 0.05 s. Wait(1) needs 20.08 frames and so
        // runs 21; rounding down would stop short of the second.
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }
    // One frame step of the battle.
    void Step() {
        if (battle.onMatch()) battle.LogicFrames(1);
        else battle.Frame();
    }
    // Builds one minion the way the summon's hit does in this mode.
    void SummonNow(Dorururu& m) {
        // Goes straight to the building step, past the cooldown, the wall and the limit that
        // CastSummon checks. Offline the minion comes from a routine, whose handle is not needed.
        if (battle.onMatch()) m.SpawnMinionOnMatch();
        else (void)m.startRoutine(m.SpawnMinion());
    }
    // Puts the unit under its player's direct control by making it the team's selected unit.
    // Clearing unitSelected ends the control again.
    static void Steer(Unit& u) {
        u.team->unitSelected = &u;
        u.shouldTeamController(false);
    }

    UnitBattle battle;
    // Stays null in a match, where units move on their analogPhysics.
    std::unique_ptr<engine::PhysicsScene> physics;
    // Holds plain pointers; the barricades themselves belong to the battle's world.
    Barricades barricades;
};


// --- the templates ---

TEST(MageTemplates, SummonersAreMagesWithTheirOwnAiAndCastsTimedByTheTable) {
    MageBattle b(BattleMode::Offline);
    // Three unit types share the one mage class, so the template check is repeated for each of
    // them.
    for (UnitType kind : {UnitType::DORURURU, UnitType::MAGIS, UnitType::ZILAROS}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Dorururu& m = b.Mage(0.0f, true, kind);
        EXPECT_EQ(m.type, kind);
        EXPECT_NE(dynamic_cast<DorururuAi*>(m.ai.get()), nullptr);
        EXPECT_FALSE(m.CanReceiveReflectDamage());
        ASSERT_NE(m.skeletonAnimation, nullptr);
        ASSERT_TRUE(m.skeletonAnimation->hasSkeleton());
        EXPECT_NE(m.skeletonAnimation->skeleton().findBone("pickaxe1"), nullptr);
        for (const std::string& cast : {m.stunAnimation, m.summonAnimation}) {
            SCOPED_TRACE(cast);
            const auto animation = m.skeletonAnimation->skeleton().data().findAnimation(cast);
            ASSERT_NE(animation, nullptr);
            // The table gives the time of the cast's hit in 1/4096 s for this animation and unit
            // type.
            const std::int32_t event = UnitStatus::AnimationEventTime(cast, kind);
            // The hit lands before the state ends at 90 % of the animation.
            EXPECT_GT(event, 0);
            // For an animation of one second the limit is 4096 x 9 / 10 = 3686 ticks. A later
            // event would fall after the state has ended, and the cast would do nothing.
            EXPECT_LT(event, Q64(animation->duration) * 9 / 10);
        }
    }
    Unit& minion = b.battle.SpawnFriendly(UnitType::MINION, {2.0f, kGround, 0.0f});
    EXPECT_NE(dynamic_cast<Minion*>(&minion), nullptr);
    // The minion is a unit of its own with another AI; the mage's AI would have it try to cast.
    EXPECT_EQ(dynamic_cast<DorururuAi*>(minion.ai.get()), nullptr);
}

TEST(MageTemplates, CastEffectsLoadAndTheWandEffectGoesOnTheStaffOfALivingMageOnly) {
    MageBattle b(BattleMode::Offline);
    for (const char* name : {"DorururuStun", "SpawnMinion", "DorururuStunStaffFollow", "SpawnMinionStaffFollow",
                             "DorururuStunStaffCast", "ExplosionGroundScorch"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(b.battle.AddEffectTemplate(name), nullptr);
    }
    Dorururu& m = b.Mage(0.0f);
    b.Foe(2.0f);
    m.StunOpponents();  // places the blast and the scorch from their pools
    ASSERT_NE(m.skeletonRenderer, nullptr);
    engine::Transform& figure = m.skeletonRenderer->transform();
    // The wand effect hangs on the figure as a new child, so the number of children before and
    // after tells whether one was made.
    const std::size_t before = figure.childCount();
    m.CreateStunOnWandCastingEffect();
    ASSERT_EQ(figure.childCount(), before + 1);
    // On the staff: up and in front of the mage's feet, not at the pool's place.
    const engine::Vec3 at = figure.child(before)->position();
    EXPECT_LT(std::fabs(at.x - m.Position().x), 1.5f);
    EXPECT_GT(at.y, m.Position().y);

    // From here on the mage is dead. The two effect calls that follow must add no child, so the
    // count stays at the one effect made in life.
    m.Kill(false, 1.0f, false, nullptr);
    m.CreateSummonOnWandCastingEffect();
    m.CreateStunEffectForCast();
    EXPECT_EQ(figure.childCount(), before + 1);
}

// --- the blast ---

struct BlastCase {
    std::string name;
    std::vector<float> foes;        // enemy x in list order; the mage stands at 0 facing +x, reach 5
    std::vector<float> barricades;  // barricade x
    std::vector<bool> struck;       // foes, then barricades
};

// Parameters are the mode and the battlefield, so each battlefield is played offline and in a
// match.
class Blast : public ::testing::TestWithParam<std::tuple<BattleMode, BlastCase>> {};

// Foes are taken in list order until three are struck; barricades in front and in reach come on
// top. In the last case foes at 1, 2 and 3 and the barricade at 2.5 are hit, the foe at 4 is one
// too many, and the barricades at -2 and 6 are behind and out of reach.
TEST_P(Blast, StrikesAtMostThreeInFrontPlusEveryBarricadeInReach) {
    const auto& [mode, c] = GetParam();
    MageBattle b(mode);
    Dorururu& m = b.Mage(0.0f);
    // Reach and facing are fixed here, so the cases do not depend on the template's values. An
    // enemy at exactly 5 is out, one at 4.9 is in.
    m.attackRange = 5.0f;
    m.directionFacing = 1.0f;
    std::vector<Unit*> targets;
    // The order of spawning is the order of the enemy list, which decides who is among the three.
    for (float x : c.foes) targets.push_back(&b.Foe(x));
    for (float x : c.barricades) targets.push_back(&b.AddBarricade(x));
    std::vector<float> before;
    // Health is noted per target, because foes and barricades start with different amounts.
    for (Unit* t : targets) before.push_back(t->health);

    m.StunOpponents();

    ASSERT_EQ(targets.size(), c.struck.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(before[i] > targets[i]->health, c.struck[i]);
        // Stun is checked for foes alone; the entries after them are barricades.
        if (i < c.foes.size()) { EXPECT_EQ(targets[i]->IsStunned(), c.struck[i]); }
        count += c.struck[i] ? 1 : 0;
    }
    // The list keeps those struck by this blast, barricades included, so the last case expects 4.
    EXPECT_EQ(m.unitsToDamage.size(), count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Blast,
    ::testing::Combine(
        ::testing::ValuesIn(kBothModes),
        ::testing::Values(
            BlastCase{"OneInFront", {2.0f}, {}, {true}},
            // The walk takes the enemy list's order, not the nearest.
            BlastCase{"ThreeOfFiveByListOrder", {4.0f, 1.0f, 3.0f, 2.0f, 0.5f}, {}, {true, true, true, false, false}},
            BlastCase{"BehindNeverStruck", {-1.0f, -0.5f, -3.0f, 1.0f}, {}, {false, false, false, true}},
            BlastCase{"ReachIsStrict", {5.0f, 4.9f, 7.0f}, {}, {false, true, false}},
            // Barricades are struck besides the three and do not count against them.
            BlastCase{"BarricadesBesidesTheThree", {1.0f, 2.0f, 3.0f, 4.0f}, {2.5f, -2.0f, 6.0f},
                      {true, true, true, false, true, false, false}})),
    [](const auto& info) { return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name; });

class BlastByMode : public ::testing::TestWithParam<BattleMode> {};

// Uses one foe standing, one already falling, and one behind the mage. The falling one takes
// damage but no push, and the one behind is left alone.
TEST_P(BlastByMode, PushesAwayUnlessFallingAndStunsForTheStunDuration) {
    MageBattle b(GetParam());
    const bool match = b.battle.onMatch();
    Dorururu& m = b.Mage(0.0f);
    m.directionFacing = -1.0f;  // facing left: the blast goes left and pushes left
    m.stunDuration = 2.5f;
    Unit& standing = b.Foe(-2.0f);
    Unit& fallen = b.Foe(-3.0f);
    Unit& right = b.Foe(2.0f);
    // The second argument makes the stun a fall, which is checked at once because the rest of the
    // test rests on it.
    fallen.Stun(0.5f, true);
    ASSERT_TRUE(fallen.IsFalling());
    if (match) {
        // Forces gathered so far are cleared, so what is read after the blast is its push alone.
        standing.analogPhysics->force = {};
        fallen.analogPhysics->force = {};
    }
    m.StunOpponents();

    // The stun ends exactly 2.5 s from now, 10240 ticks. No frame has run since the blast, so the
    // two clock readings agree.
    EXPECT_EQ(Q64(standing.timeStunnedTill) - NowQ(), Q64(2.5f));
    EXPECT_FALSE(right.IsStunned());
    if (match) {
        const std::int64_t fx = standing.analogPhysics->Force().x;
        // Negative because the mage faces left. The strength is held to a range from 160 to 360,
        // in 1/4096 units, and not to one value.
        EXPECT_LE(fx, -160 * 4096);
        EXPECT_GE(fx, -360 * 4096);
        EXPECT_EQ(fallen.analogPhysics->Force().x, 0);
    } else {
        // The force acts at the next physics step.
        b.battle.Frames(3);
        // Offline only the direction is checked, since drag and the physics steps have already
        // worked on the speed.
        EXPECT_LT(standing.rigidbody2d->velocity().x, 0.0f);
    }
    // The fallen one is still hurt.
    EXPECT_LT(fallen.health, fallen.MaxHealth());
}

INSTANTIATE_TEST_SUITE_P(Modes, BlastByMode, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// Who casts, with which level and under whose control, and the damage that must come out, in
// 1/4096 of a health point.
struct DamageCase {
    std::string name;
    BattleMode mode;
    std::int32_t level;  // "dorururu_stun" of the mage's player
    bool playersSide;
    bool steered;
    std::int64_t expected;  // Q12 damage
};

class BlastDamage : public ::testing::TestWithParam<DamageCase> {};

// 10 plus 819/4096 of it per level (2 per level, less a grain).
TEST_P(BlastDamage, TenPlusTwoPerLevel) {
    const DamageCase& c = GetParam();
    CampaignHooks hooks;
    // The level is given to the offline hooks and, in a match, to the player's slot as well, since
    // a match reads the slot. Both are in place before the mage exists.
    hooks.levels["dorururu_stun"] = c.level;
    MageBattle b(c.mode);
    if (c.mode == BattleMode::Match) MatchManager::instance().players.Slot(c.playersSide ? 1 : -1, 1).upgrades["dorururu_stun"] = c.level;
    // The other side's mage is the mirror image: it stands at 10 and looks left at a target at 8,
    // the same distance of 2.
    Dorururu& m = b.Mage(c.playersSide ? 0.0f : 10.0f, c.playersSide);
    Unit& target = c.playersSide ? b.Foe(2.0f) : b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {8.0f, kGround, 0.0f});
    m.directionFacing = c.playersSide ? 1.0f : -1.0f;
    if (c.steered) MageBattle::Steer(m);
    const float before = target.health;
    m.StunOpponents();
    EXPECT_FLOAT_EQ(before - target.health, static_cast<float>(c.expected) / 4096.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlastDamage,
    ::testing::Values(DamageCase{"OfflineNoLevel", BattleMode::Offline, 0, true, false, 40960},
                      DamageCase{"OfflineTwoLevels", BattleMode::Offline, 2, true, false, 40960 + 2 * 8190},
                      // The blast's own factor for its steering player, then the damage
                      // pipeline's for a player-controlled inflictor.
                      DamageCase{"OfflineSteered", BattleMode::Offline, 1, true, true, (40960 + 8190) * 4},
                      // Offline the computer's side has no upgrades.
                      DamageCase{"OfflineComputerIgnoresLevels", BattleMode::Offline, 3, false, false, 40960},
                      DamageCase{"MatchThreeLevels", BattleMode::Match, 3, true, false, 40960 + 3 * 8190},
                      DamageCase{"MatchOtherSideOwnLoadout", BattleMode::Match, 1, false, false, 40960 + 8190},
                      DamageCase{"MatchSteered", BattleMode::Match, 0, true, true, 40960 * 4}),
    [](const auto& info) { return info.param.name; });

// Drag is always worked out from originalRunningDrag. Three levels give 0.94 of it, and a second
// Init gives 0.94 again; working from the current value would give 0.8836 and make a reused mage
// faster with each life.
TEST(MageUpgrades, StunLevelsCutTheRunningDragAndPooledMagesDoNotCompound) {
    {
        CampaignHooks hooks;
        hooks.levels["dorururu_stun"] = 3;
        MageBattle b(BattleMode::Offline);
        Dorururu& ours = b.Mage(0.0f);
        Dorururu& theirs = b.Mage(5.0f, false);
        const float d = ours.originalRunningDrag;
        ASSERT_GT(d, 0.0f);
        EXPECT_FLOAT_EQ(ours.runningDrag, d * (1.0f - 0.02f * 3.0f));
        // The computer's mage keeps the full drag, although the hooks hold a level for this
        // upgrade.
        EXPECT_FLOAT_EQ(theirs.runningDrag, d);
        ours.Init(ours.team);
        EXPECT_FLOAT_EQ(ours.runningDrag, d * (1.0f - 0.02f * 3.0f));
    }
    {
        MageBattle b(BattleMode::Match);
        MatchManager::instance().players.Slot(1, 1).upgrades["dorururu_stun"] = 2;
        Dorururu& ours = b.Mage(0.0f);
        const float d = ours.originalRunningDrag;
        // A match works in whole numbers: drag in 1/2^24, a level as 81/4096, and the product of
        // two 1/4096 values is again in 1/2^24. With d = 4 and two levels, 67108864 - 81 x 16384 x
        // 2 = 64454656, which is about 3.842.
        const std::int64_t q24 = static_cast<std::int64_t>(static_cast<double>(d) * 16777216.0);
        EXPECT_FLOAT_EQ(ours.runningDrag, static_cast<float>(static_cast<double>(q24 - 81 * Q64(d) * 2) / 16777216.0));
    }
}

// --- the blast's cooldown ---

struct EdgeCase {
    std::string name;
    BattleMode mode;
    std::int64_t sinceLast;  // 1/4096 s since the last blast
    bool blasts;
};

class BlastCooldown : public ::testing::TestWithParam<EdgeCase> {};

// The wait must be exceeded, not just reached: 24576 ticks refuse and 24577 blast, alike in both
// modes.
TEST_P(BlastCooldown, SixSecondsExactlyIsNotEnough) {
    const EdgeCase& c = GetParam();
    MageBattle b(c.mode);
    Dorururu& m = b.Mage(0.0f);
    b.Step();
    m.lastStunCast = TicksAgo(c.sinceLast);
    // Kept to show that a refused attack leaves the old stamp alone; a new stamp would start the
    // wait over.
    const float stamp = m.lastStunCast;
    m.Attack();
    EXPECT_EQ(m.IsAttacking(false), c.blasts);
    // A blast stamps the time of the order, not the later moment when the hit lands.
    EXPECT_FLOAT_EQ(m.lastStunCast, c.blasts ? MatchHandle::time() : stamp);
    if (c.blasts && b.battle.onMatch()) { EXPECT_EQ(m.unitStatus->GetState(0), UnitStatus::STUN); }
    // StunCooldown is the filled share of the wait, so it is 0 right after a blast.
    if (c.blasts) { EXPECT_FLOAT_EQ(m.StunCooldown(), 0.0f); }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlastCooldown,
                         ::testing::Values(EdgeCase{"OfflineAtSix", BattleMode::Offline, kBlastWait, false},
                                           EdgeCase{"OfflineJustAfter", BattleMode::Offline, kBlastWait + 1, true},
                                           EdgeCase{"MatchAtSix", BattleMode::Match, kBlastWait, false},
                                           EdgeCase{"MatchJustAfter", BattleMode::Match, kBlastWait + 1, true}),
                         [](const auto& info) { return info.param.name; });

TEST(MageBlast, CooldownFillsOverSixSecondsAndTheWandEffectIsDue) {
    MageBattle b(BattleMode::Match);
    Dorururu& m = b.Mage(0.0f);
    // Three of the six seconds have passed, so the share is 0.5.
    m.lastStunCast = TicksAgo(3 * 4096);
    EXPECT_FLOAT_EQ(m.StunCooldown(), 0.5f);
    m.lastStunCast = TicksAgo(kBlastWait + 1);
    // The number of delayed calls before the cast, so the one added by CastStun can be told from
    // others.
    const std::size_t due = MatchManager::instance().invokMatches.size();
    m.CastStun();
    ASSERT_EQ(MatchManager::instance().invokMatches.size(), due + 1);
    // The staff effect is due 1433/4096 s, about 0.35 s, after the cast begins.
    EXPECT_EQ(MatchManager::instance().invokMatches.back().delay, 1433);
    const UnitStateList* layer = m.unitStatus->GetUnitState(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->eventTime, UnitStatus::AnimationEventTime(m.stunAnimation, m.type));
    // The blast lands at its event time on the match's timeline.
    Unit& foe = b.Foe(2.0f);
    const float full = foe.health;
    // One logic frame of 204 ticks beyond the event time, so that the frame which carries the hit
    // has surely run.
    b.Wait(static_cast<float>(layer->eventTime + 204) / 4096.0f);
    EXPECT_LT(foe.health, full);
}

TEST(MageBlast, OfflineTheAnimationsCastEventBlasts) {
    MageBattle b(BattleMode::Offline);
    Dorururu& m = b.Mage(0.0f);
    Unit& foe = b.Foe(2.0f);
    m.lastStunCast = TicksAgo(kBlastWait + 1);
    m.CastStun();
    // Offline the staff effect waits as a named timer on the mage, not in the match's list of
    // delayed calls.
    EXPECT_TRUE(m.isInvoking("CreateStunOnWandCastingEffect"));
    const float full = foe.health;
    // 1.2 s lets the animation play past its cast event. Nothing else in the test calls the blast,
    // so the damage must come from that event.
    b.Wait(1.2f);
    EXPECT_LT(foe.health, full);
    EXPECT_TRUE(foe.IsStunned());
}

// --- minion limits ---

struct LimitCase {
    std::string name;
    BattleMode mode;
    bool playersSide;
    std::int32_t summonLevel;
    Difficulty difficulty;
    std::int32_t limit;
};

class MinionLimit : public ::testing::TestWithParam<LimitCase> {};

// Summons up to the limit, checking before each one that there is room. At the limit both
// CanSummon and CastSummon have to refuse.
TEST_P(MinionLimit, FillsUpToItsLimitAndRefusesMore) {
    const LimitCase& c = GetParam();
    CampaignHooks hooks;
    hooks.levels["dorururu_summon"] = c.summonLevel;
    hooks.difficulty = c.difficulty;
    MageBattle b(c.mode);
    // In a match each side has its own slot, so the other side's mage goes by its own level.
    if (c.mode == BattleMode::Match) MatchManager::instance().players.Slot(c.playersSide ? 1 : -1, 1).upgrades["dorururu_summon"] = c.summonLevel;
    Dorururu& m = b.Mage(c.playersSide ? 0.0f : 10.0f, c.playersSide);
    EXPECT_EQ(m.maxMinions, c.limit);
    for (int i = 0; i < c.limit; ++i) {
        EXPECT_FALSE(m.IsAtMaxMinions());
        b.SummonNow(m);
    }
    EXPECT_EQ(static_cast<std::int32_t>(m.Minions().size()), c.limit);
    EXPECT_TRUE(m.IsAtMaxMinions());
    EXPECT_FALSE(m.CanSummon());
    // The last summon is put 100 s back, so the cooldown is long over and the full limit is the
    // one reason left to refuse.
    m.lastSummonCast = TicksAgo(100 * 4096);
    const float stamp = m.lastSummonCast;
    m.CastSummon();
    // An unchanged stamp proves that the refused cast did not start.
    EXPECT_FLOAT_EQ(m.lastSummonCast, stamp);
}

// A player's mage may have 2 plus its level, so level 2 allows 4. Offline the computer's mage may
// have 2, 3 or 4 as difficulty rises, whatever level is set. A player with no level stays at 2
// even on the highest difficulty.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinionLimit,
    ::testing::Values(LimitCase{"OfflinePlayerNoLevel", BattleMode::Offline, true, 0, Difficulty::INSANE, 2},
                      LimitCase{"OfflinePlayerTwoLevels", BattleMode::Offline, true, 2, Difficulty::NORMAL, 4},
                      // The computer's mage goes by difficulty, never by the campaign's upgrades.
                      LimitCase{"OfflineComputerNormal", BattleMode::Offline, false, 2, Difficulty::NORMAL, 2},
                      LimitCase{"OfflineComputerHard", BattleMode::Offline, false, 0, Difficulty::HARD, 3},
                      LimitCase{"OfflineComputerInsane", BattleMode::Offline, false, 0, Difficulty::INSANE, 4},
                      LimitCase{"MatchTwoLevels", BattleMode::Match, true, 2, Difficulty::NORMAL, 4},
                      LimitCase{"MatchOtherSideOwnLoadout", BattleMode::Match, false, 1, Difficulty::INSANE, 3}),
    [](const auto& info) { return info.param.name; });

class MinionPlaces : public ::testing::TestWithParam<BattleMode> {};

// The mage clears its dead from the list in its frame step, not at the kill. Until then the dead
// minion still takes a place, which is checked before and after one step.
TEST_P(MinionPlaces, ADeadMinionFreesItsPlaceAtTheNextFrameStep) {
    MageBattle b(GetParam());
    Dorururu& m = b.Mage(0.0f);
    b.SummonNow(m);
    b.SummonNow(m);
    ASSERT_TRUE(m.IsAtMaxMinions());
    m.Minions().front()->Kill(false, 1.0f, false, nullptr);
    EXPECT_TRUE(m.IsAtMaxMinions());
    b.Step();
    EXPECT_FALSE(m.IsAtMaxMinions());
    EXPECT_EQ(m.Minions().size(), 1u);
}

// From 3 and facing left the minion comes up at 3 - 1 = 2. It takes over team and player from its
// mage; player 2 is used so that a default would be noticed.
TEST_P(MinionPlaces, AMinionComesUpOneUnitInFrontOnTheMagesSideAndPlayer) {
    MageBattle b(GetParam());
    Dorururu& m = b.Mage(3.0f, true);
    m.teamPlayerId = 2;
    m.directionFacing = -1.0f;
    b.SummonNow(m);
    ASSERT_EQ(m.Minions().size(), 1u);
    Unit& minion = *m.Minions().front();
    EXPECT_EQ(minion.type, UnitType::MINION);
    EXPECT_EQ(minion.team, m.team);
    EXPECT_EQ(minion.teamPlayerId, 2);
    EXPECT_FLOAT_EQ(minion.Position().x, 2.0f);
    // In a match the place is also held on the 1/4096 grid, and the two must agree: 2 x 4096 =
    // 8192.
    if (b.battle.onMatch()) { EXPECT_EQ(minion.analogPhysics->goPosition.x, 2 * 4096); }
}

// Calling Init again is how a mage from the pool begins a new life. Old minions left in the list
// would count against its limit.
TEST_P(MinionPlaces, APooledMageStartsItsNextLifeWithoutTheOldMinions) {
    MageBattle b(GetParam());
    Dorururu& m = b.Mage(0.0f);
    b.SummonNow(m);
    ASSERT_EQ(m.Minions().size(), 1u);
    m.Init(m.team);
    EXPECT_TRUE(m.Minions().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, MinionPlaces, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- the summon ---

enum class Hold { NOTHING, BLASTING, BEHIND_WALL, AT_LIMIT, WITHIN_COOLDOWN };

// A state that may hold the summon back, and whether the cast goes through.
struct RefusalCase {
    std::string name;
    BattleMode mode;
    Hold hold;
    bool summons;
};

class SummonRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each case sets up one hindrance and clears the others, so a refusal can be put down to that
// hindrance.
TEST_P(SummonRefusal, RefusedWhileAttackingBehindItsWallOrAtItsLimit) {
    const RefusalCase& c = GetParam();
    MageBattle b(c.mode);
    // Behind its own wall: the left side's wall stands at -34.
    Dorururu& m = b.Mage(c.hold == Hold::BEHIND_WALL ? -36.0f : 0.0f);
    // Four seconds are short of the five needed; 100 s put the cooldown out of the picture for the
    // other cases.
    m.lastSummonCast = TicksAgo(c.hold == Hold::WITHIN_COOLDOWN ? 4 * 4096 : 100 * 4096);
    if (c.hold == Hold::BLASTING) {
        m.lastStunCast = TicksAgo(kBlastWait + 1);
        m.CastStun();
        // If the blast did not start, the summon would go through and the case would prove
        // nothing.
        ASSERT_TRUE(m.IsAttacking(false));
    }
    if (c.hold == Hold::AT_LIMIT) {
        // Two minions fill the limit of a mage without upgrades.
        b.SummonNow(m);
        b.SummonNow(m);
    }
    const float stamp = m.lastSummonCast;
    m.CastSummon();
    // A cast that starts writes a new stamp, and a refused one leaves it as it was.
    EXPECT_EQ(m.lastSummonCast != stamp, c.summons);
    if (c.summons && b.battle.onMatch()) { EXPECT_EQ(m.unitStatus->GetState(0), UnitStatus::SUMMON); }
    if (c.summons) { EXPECT_TRUE(m.IsAttacking(false)); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummonRefusal,
    ::testing::Values(RefusalCase{"OfflineFree", BattleMode::Offline, Hold::NOTHING, true},
                      RefusalCase{"OfflineBlasting", BattleMode::Offline, Hold::BLASTING, false},
                      RefusalCase{"OfflineBehindWall", BattleMode::Offline, Hold::BEHIND_WALL, false},
                      RefusalCase{"OfflineAtLimit", BattleMode::Offline, Hold::AT_LIMIT, false},
                      RefusalCase{"OfflineWithinCooldown", BattleMode::Offline, Hold::WITHIN_COOLDOWN, false},
                      RefusalCase{"MatchFree", BattleMode::Match, Hold::NOTHING, true},
                      RefusalCase{"MatchBlasting", BattleMode::Match, Hold::BLASTING, false},
                      RefusalCase{"MatchBehindWall", BattleMode::Match, Hold::BEHIND_WALL, false},
                      RefusalCase{"MatchAtLimit", BattleMode::Match, Hold::AT_LIMIT, false}),
    [](const auto& info) { return info.param.name; });

struct SummonWaitCase {
    std::string name;
    bool steered;
    std::int64_t sinceLast;  // 1/4096 s
    bool summons;
};

// Runs the same cast with and without direct control, on both sides of the wait.
class SummonWait : public ::testing::TestWithParam<SummonWaitCase> {};

// Five seconds, ten times as long (with the template's factor) while its player steers it.
TEST_P(SummonWait, FiveSecondsOrFiftyWhileSteered) {
    const SummonWaitCase& c = GetParam();
    MageBattle b(BattleMode::Match);
    Dorururu& m = b.Mage(0.0f);
    // The steered cases count on a factor of 10, so another value in the template is reported here
    // and not as a wrong wait. Twenty seconds would be plenty for the AI's mage but are not for a
    // steered one.
    ASSERT_FLOAT_EQ(m.userControlledCooldownMultiplier, 10.0f);
    if (c.steered) MageBattle::Steer(m);
    m.lastSummonCast = TicksAgo(c.sinceLast);
    const float stamp = m.lastSummonCast;
    m.CastSummon();
    EXPECT_EQ(m.lastSummonCast != stamp, c.summons);
}

INSTANTIATE_TEST_SUITE_P(Cases, SummonWait,
                         ::testing::Values(SummonWaitCase{"AiAtFive", false, 5 * 4096, false},
                                           SummonWaitCase{"AiJustAfterFive", false, 5 * 4096 + 1, true},
                                           SummonWaitCase{"SteeredAtTwenty", true, 20 * 4096, false},
                                           SummonWaitCase{"SteeredAtFifty", true, 50 * 4096, false},
                                           SummonWaitCase{"SteeredJustAfterFifty", true, 50 * 4096 + 1, true}),
                         [](const auto& info) { return info.param.name; });

// Of 50 s, 25 have passed, which gives 0.5. Once the unit is no longer selected the wait is 5 s,
// long over, and the share stops at 1.
TEST(MageSummon, SteeredCooldownFillsOverFiftySeconds) {
    MageBattle b(BattleMode::Match);
    Dorururu& m = b.Mage(0.0f);
    MageBattle::Steer(m);
    m.lastSummonCast = TicksAgo(25 * 4096);
    EXPECT_FLOAT_EQ(m.SummonCooldown(), 0.5f);
    m.team->unitSelected = nullptr;
    EXPECT_FLOAT_EQ(m.SummonCooldown(), 1.0f);
}

TEST(MageSummon, OfflineTheSummonAnimationsCastRaisesTheMinion) {
    MageBattle b(BattleMode::Offline);
    Dorururu& m = b.Mage(0.0f);
    // Six seconds back is enough for the five second wait of a mage that is not steered.
    m.lastSummonCast = TicksAgo(6 * 4096);
    m.CastSummon();
    EXPECT_TRUE(m.isInvoking("CreateSummonOnWandCastingEffect"));
    // The cast only starts the animation. The minion appears when the animation reaches its cast
    // event, which the wait below covers.
    EXPECT_TRUE(m.Minions().empty());
    b.Wait(1.6f);
    EXPECT_EQ(m.Minions().size(), 1u);
}

TEST(MageSummon, TournamentMageRaisesTwoAtATimeWhileTheLimitAllows) {
    CampaignHooks hooks;
    // Tournament and avatar are set before the mage is made, because the doubled health is given
    // at its start.
    hooks.tournament = true;
    hooks.avatar = AvatarType::DORURURU;
    MageBattle b(BattleMode::Offline);
    Dorururu& m = b.Mage(0.0f);
    EXPECT_FLOAT_EQ(m.maxHealth, 2.0f * m.originalMaxHealth);
    m.lastSummonCast = TicksAgo(6 * 4096);
    m.CastSummon();
    // Calling the hit directly skips the wait for the animation. With a limit of at least two
    // there is room for both minions.
    m.Hit();  // the summon animation's cast event
    EXPECT_EQ(m.Minions().size(), 2u);
    // The computer's mage raises one.
    Dorururu& theirs = b.Mage(10.0f, false);
    theirs.lastSummonCast = TicksAgo(6 * 4096);
    theirs.CastSummon();
    theirs.Hit();
    EXPECT_EQ(theirs.Minions().size(), 1u);
}

// Plays through the player's buttons instead of calling the casts, so the way from button to cast
// is covered as well.
TEST(MageSummon, SteeredMageSummonsOnTheSecondaryButtonAndBlastsOnThePrimaryInAMatch) {
    MageBattle b(BattleMode::Match);
    Dorururu& m = b.Mage(0.0f);
    Unit& foe = b.Foe(2.0f);
    MageBattle::Steer(m);
    // Sixty seconds clear the steered wait of 50. The button then stays down for 2 s, yet one
    // minion is expected, as the first summon starts the wait again.
    m.lastSummonCast = TicksAgo(60 * 4096);
    m.team->_secondaryButtonIsDown = true;
    b.Wait(2.0f);
    m.team->_secondaryButtonIsDown = false;
    EXPECT_EQ(m.Minions().size(), 1u);
    // Half a second lets the summon state end before the blast is asked for, since a mage in the
    // middle of a cast does not start another.
    b.Wait(0.5f);
    m.lastStunCast = TicksAgo(kBlastWait + 1);
    const float full = foe.health;
    m.team->_primaryButtonIsDown = true;
    b.Wait(1.5f);
    m.team->_primaryButtonIsDown = false;
    EXPECT_LT(foe.health, full);
}

// --- drag ---

enum class DragSetup { NONE, FALLING, FALLING_LATE, STUNNED, BLOCKING, STEERED };

// A unit's state, the age of its last run order, and the drag the mage must then have. The test
// derives the minion's value from it.
struct DragCase {
    std::string name;
    BattleMode mode;
    DragSetup setup;
    std::int64_t sinceRun;  // 1/4096 s since the last run order
    bool slowed;
    float running;
    float expected;
};

// The flag picks the minion instead of the mage, so both go through the same rows.
class MageDrag : public ::testing::TestWithParam<std::tuple<bool, DragCase>> {};

// Stopping 8, at rest 10, blocking 6.
TEST_P(MageDrag, ByFallRunOrderBlockAndDirectControl) {
    const auto& [minion, c] = GetParam();
    MageBattle b(c.mode);
    Unit& u = minion ? b.battle.SpawnFriendly(UnitType::MINION, {0.0f, kGround, 0.0f}) : static_cast<Unit&>(b.Mage(0.0f));
    u.IsAiDisabled(true);
    // The four drags get different values, so the result shows which rule was used.
    u.runningDrag = c.running;
    u.stoppingDrag = 8.0f;
    u.staticDrag = 10.0f;
    u.blockingDrag = 6.0f;
    if (c.setup == DragSetup::FALLING || c.setup == DragSetup::FALLING_LATE) {
        u.Stun(3.0f, true);
        ASSERT_TRUE(u.IsFalling());
        // A fall has low drag at first: 0 offline and 2 in a match for the mage. After 0.85 s it
        // is back on its running drag while still lying down.
        if (c.setup == DragSetup::FALLING_LATE) b.Wait(0.85f);
        ASSERT_TRUE(u.IsFalling());
    }
    if (c.setup == DragSetup::STUNNED) u.Stun(0.5f, false);
    if (c.setup == DragSetup::STEERED) MageBattle::Steer(u);
    // Stamped after any waiting above; earlier, the 0.85 s would be added to the age of the order.
    u.lastRunCommand = TicksAgo(c.sinceRun);
    // A block stamp of now means blocking, and -100 lies so far back that the block is over.
    u.blockTime = c.setup == DragSetup::BLOCKING ? MatchHandle::time() : -100.0f;
    u.hasBeenSlowed = c.slowed;
    u.UpdateDrag();
    // A match keeps drag as a whole number and the offline body as a float, so fractions survive
    // only offline.
    const float drag = b.battle.onMatch() ? static_cast<float>(u.analogPhysics->linearDrag) : u.rigidbody2d->drag();
    // A minion has no blocking or steered rows, a recent order 410/4096 s long and 102/64 slowed;
    // its drag too is read back as a whole number.
    float expected = c.expected;
    // For the minion 409 ticks still count as running, so its drag is 4 where the mage already
    // stops with 8. Steered at 1.5 it has 1. Slowed it has 4 x 102 / 64 = 6.375, cut to 6 in a
    // match.
    if (minion) {
        const float whole = std::trunc(c.running);
        if (c.setup == DragSetup::BLOCKING || c.setup == DragSetup::STEERED || c.sinceRun == 409) expected = whole;
        if (c.slowed) expected = whole * 102.0f / 64.0f;
        if (b.battle.onMatch()) expected = std::trunc(expected);
    }
    EXPECT_FLOAT_EQ(drag, expected);
}

// A tenth of a second is 409.6 ticks: the mage runs at 408 and is stopping at 409. It still stops
// at 4096 and is at rest from 4097. Slowed offline, 4 x 6553 / 4096 gives about 6.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, MageDrag,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            DragCase{"OfflineFallingEarly", BattleMode::Offline, DragSetup::FALLING, 0, false, 4.0f, 0.0f},
            DragCase{"OfflineFallingLate", BattleMode::Offline, DragSetup::FALLING_LATE, 0, false, 4.0f, 4.0f},
            DragCase{"MatchFallingEarly", BattleMode::Match, DragSetup::FALLING, 0, false, 4.0f, 2.0f},
            DragCase{"MatchFallingLate", BattleMode::Match, DragSetup::FALLING_LATE, 0, false, 4.0f, 4.0f},
            DragCase{"StunnedRunsOnItsRunningDrag", BattleMode::Match, DragSetup::STUNNED, 8192, false, 4.0f, 4.0f},
            DragCase{"AtRest", BattleMode::Match, DragSetup::NONE, 4097, false, 4.0f, 10.0f},
            DragCase{"StoppingAtOneSecond", BattleMode::Match, DragSetup::NONE, 4096, false, 4.0f, 8.0f},
            DragCase{"StoppingAtATenth", BattleMode::Offline, DragSetup::NONE, 409, false, 4.0f, 8.0f},
            DragCase{"Running", BattleMode::Offline, DragSetup::NONE, 408, false, 4.0f, 4.0f},
            DragCase{"Blocking", BattleMode::Match, DragSetup::BLOCKING, 0, false, 4.0f, 6.0f},
            // 1.5 x 3 on the 1/4096 grid, cut to a whole number.
            DragCase{"SteeredThreeTimesCut", BattleMode::Offline, DragSetup::STEERED, 0, false, 1.5f, 4.0f},
            DragCase{"SteeredMatch", BattleMode::Match, DragSetup::STEERED, 0, false, 2.0f, 6.0f},
            DragCase{"SlowedOffline", BattleMode::Offline, DragSetup::NONE, 0, true, 4.0f, 4.0f * 6553.0f / 4096.0f},
            DragCase{"SlowedMatch", BattleMode::Match, DragSetup::NONE, 0, true, 4.0f, 6.0f})),
    [](const auto& info) { return std::string(std::get<0>(info.param) ? "Minion" : "Mage") + std::get<1>(info.param).name; });

// --- determinism ---

// Mages on both sides blasting and summoning with sword fighters between them.
std::vector<std::uint64_t> MagesMatchHashes() {
    // A new battle for each call, so the second run starts from the same state as the first.
    MageBattle b(BattleMode::Match);
    Dorururu& left = b.Mage(-3.0f, true);
    Dorururu& right = b.Mage(3.0f, false);
    for (float x : {-1.5f, -0.5f}) b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {x, kGround - 0.3f, 0.0f});
    for (float x : {0.5f, 1.5f, 2.0f}) b.Foe(x);
    left.directionFacing = 1.0f;
    right.directionFacing = -1.0f;
    std::vector<std::uint64_t> hashes;
    int blasts = 0;
    // 260 frames are about 12.9 s, long enough for a mage to blast again after its six second
    // wait.
    for (int frame = 0; frame < 260; ++frame) {
        for (Dorururu* m : {&left, &right}) {
            const float before = m->lastStunCast;
            // Both casts are asked for in every frame, and the mage's own cooldown, state and
            // limit decide which go through. That exercises the refusals along with the casts.
            m->Attack();
            blasts += m->lastStunCast != before ? 1 : 0;
            m->CastSummon();
        }
        b.Step();
        // One hash per frame, so a difference can be traced to the frame where it first appears.
        hashes.push_back(MatchStateHash());
    }
    // Two equal runs in which nobody cast would prove little, so a minimum of blasts and minions
    // is required.
    EXPECT_GE(blasts, 4);
    EXPECT_GE(left.Minions().size() + right.Minions().size(), 2u);
    return hashes;
}

TEST(MageDeterminism, TwoRunsOfAMatchOfMagesHashTheSame) {
    const std::vector<std::uint64_t> first = MagesMatchHashes();
    const std::vector<std::uint64_t> second = MagesMatchHashes();
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first frame that differs; those after it would mostly repeat the same fault.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

// A side rebuilt from its match snapshot gives each mage back the minions rebuilt before it.
TEST(DorururuSnapshot, ARebuiltMageTakesBackItsMinions) {
    UnitBattle battle(BattleMode::Match);
    const std::string minion = std::to_string(static_cast<int>(UnitType::MINION));
    const std::string mage = std::to_string(static_cast<int>(UnitType::DORURURU));
    // Both minions come before the mage in the list, so they exist when it looks them up by id.
    // The mage names 11 first and 9 second, the reverse of their order in the list.
    const auto applied = StatusSynchronization::instance().SetMatchInfo(
        std::string(R"({"units":[{"type":)") + minion + R"(,"id":9},{"type":)" + minion + R"(,"id":11},{"type":)" +
            mage + R"(,"id":2,"minion0":11,"minion1":9}]})",
        1);
    ASSERT_TRUE(applied) << (applied ? "" : applied.error());
    Dorururu* rebuilt = nullptr;
    for (Unit* u : battle.friendly->units)
        if (u->type == UnitType::DORURURU) rebuilt = dynamic_cast<Dorururu*>(u);
    ASSERT_NE(rebuilt, nullptr);
    std::vector<std::int32_t> ids;
    for (const Unit* m : rebuilt->Minions()) ids.push_back(m->id);
    // The order follows minion0 and minion1, not the ids or the order of rebuilding, so the mage's
    // list is the same as before the snapshot.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{11, 9}));
}

}  // namespace
