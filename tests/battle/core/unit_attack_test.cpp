// The base unit's attack: permission, speed, the attack animation and its timeline state,
// when the blow lands (the event-time table in a match, the animation's own event
// offline), the victim, the push, the skin splash, and the start of a block.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/units/ai.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

using FixedPoint::VInt2;

// The match clock runs in 1/4096 s, so 40960 / 4096 = 10 s. This and kNowSeconds name the same
// instant and have to change together.
constexpr std::int32_t kNow = 40960;
constexpr float kNowSeconds = 10.0f;
// Attackers, default victims and barricades all stand on this row, so the distances in the tests
// come down to differences in x.
constexpr float kRow = -3.5f;

// A target that only records what reaches it and otherwise stands still.
class Victim : public Unit {
public:
    struct Blow {
        float amount;
        float direction;
        Unit* inflictor;
        bool isBlockable;
        DamageType damageType;
    };
    // Blows are kept in order of arrival, and the size of the list tells how often the unit was
    // struck.
    std::vector<Blow> blows;
    float forceScale = 1.0f;
    bool pushable = true;

    using Unit::Damage;
    // The base implementation is not called, so a victim loses no health and cannot die between
    // two blows. The using line above keeps any other Damage overloads visible, which this
    // override would otherwise hide.
    void Damage(float amount, float direction, Unit* inflictor, bool, bool isBlockable, DamageType damageType, bool,
                std::optional<engine::Vec3>, bool) override {
        blows.push_back({amount, direction, inflictor, isBlockable, damageType});
    }
    // The offline push test varies this factor to compare speeds; the match push test sets it to
    // 0.1 to show that the force does not change.
    float AttackAddForceScale() const override { return forceScale; }
    bool CanBePushed() const override { return pushable; }
    // With both logic steps empty a victim stays where it was put while the match loop runs, so it
    // cannot walk out of reach or strike back.
    void UpdateLogic() override {}
    void FixedUpdateLogic() override {}
};

// A barricade that only records the splash and blows it gets.
class RecordingBarricade : public Barricade {
public:
    std::vector<float> blows;
    using Unit::Damage;
    // Only the amount is kept, so a whole list of blows can be compared with a vector of floats.
    void Damage(float amount, float, Unit*, bool, bool, DamageType, bool, std::optional<engine::Vec3>, bool) override {
        blows.push_back(amount);
    }
    void UpdateLogic() override {}
    void FixedUpdateLogic() override {}
};

// The result is null when nothing plays on the track, so tests check it before reading the entry.
// Track 0 carries the body, track 1 the block overlay.
platform::TrackEntry* Track(Unit& u, int track) { return u.skeletonAnimation->state().getCurrent(track); }
// An empty track gives a string as well, so a name comparison fails as an ordinary expectation
// instead of dereferencing null.
std::string TrackName(Unit& u, int track) {
    const platform::TrackEntry* e = Track(u, track);
    return e ? e->name() : "";
}

// Wraps a battle with what the attack tests need: spawned attackers, recording targets and a way
// to hand a unit to the player. The returned references point to components of objects in the
// battle's world, so they must not be used after the AttackBattle is gone.
class AttackBattle {
public:
    // The match clock is pinned to kNow before any unit exists, so stun ends and block times can
    // be written relative to kNowSeconds. Offline the tests read the world's own clock instead.
    explicit AttackBattle(BattleMode mode) : battle(mode) {
        if (battle.onMatch()) MatchManager::instance().frameTime = kNow;
    }

    // Guarantees a timeline state, so a test can read u.unitStatus without running a logic frame
    // first. One that the spawn already made is kept.
    Unit& Attacker(UnitType kind = UnitType::ZAZEVOVARO, float x = 0.0f) {
        Unit& u = battle.SpawnFriendly(kind, {x, kRow, 0.0f});
        if (!u.unitStatus) u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
        return u;
    }
    // The victim is entered in its side's unit list by hand, because the searches under test walk
    // that list. The order of the calls therefore becomes the list order, which decides which
    // units a splash reaches before its limit. Without a side it joins the enemy.
    Victim& AddVictim(float x, float y = kRow, Team* side = nullptr) {
        engine::Object& o = battle.world.createObject("victim");
        Victim& v = o.addComponent<Victim>();
        v.team = side ? side : battle.enemy.get();
        v.transform().setPosition({x, y, 0.0f});
        v.team->units.push_back(&v);
        return v;
    }
    RecordingBarricade& AddBarricade(float x) {
        // The controller is linked to the list with the first barricade, so battles without
        // barricades leave its pointer as the setup made it.
        if (!battle.controller->barricades) battle.controller->barricades = &barricades;
        engine::Object& o = battle.world.createObject("barricade");
        RecordingBarricade& b = o.addComponent<RecordingBarricade>();
        b.transform().setPosition({x, kRow, 0.0f});
        barricades.barricades.push_back(&b);
        return b;
    }
    // A unit counts as steered by the player when it is its team's selected unit, is not left to
    // the team controller and is not choosing a command target, so all three are set. The team has
    // one selected unit, so steering a second one replaces the first.
    void Steer(Unit& u) {
        battle.friendly->unitSelected = &u;
        u._shouldTeamController = false;
        u.isInCommandSelectTarget = false;
    }
    // The skin sits on an object of its own, so several units could wear it and a test can change
    // its flags after it was put on.
    Skin& NewSkin() {
        engine::Object& o = battle.world.createObject("skin");
        return o.addComponent<Skin>();
    }

    UnitBattle battle;
    // The controller holds a pointer to this member, so an AttackBattle must stay where it was
    // built while its battle runs.
    Barricades barricades;
};

// ---------------------------------------------------------------- hit timing

struct TimingCase {
    const char* name;
    UnitType kind;
    std::string animation;
    std::int32_t eventTime;      // the timeline's hit moment, 1/4096 s
    // Scales how fast the timeline and the clip advance, not the event time itself: the 1.3 row
    // keeps 4198 and reaches it in fewer frames.
    float attackSpeedModifier;
    bool hitsOffline;            // the animation carries its own hit event
};

class AttackTimingTest : public ::testing::TestWithParam<TimingCase> {};

// The blow lands in the logic frame whose advance reaches the event time.
TEST_P(AttackTimingTest, InAMatchTheTimelineDeliversTheBlowAtTheTableTime) {
    const TimingCase& c = GetParam();
    AttackBattle b(BattleMode::Match);
    // The fire elemental's own hit throws a fireball (its kind's tests cover that); its 1.2 s
    // is timed by kind, so here a plain body carries the kind.
    Unit& u = c.kind == UnitType::ELEMENT_FIRE ? b.Attacker() : b.Attacker(c.kind);
    // The type is set before the attack, since the fire element's event time is looked up by kind
    // and not by clip.
    u.type = c.kind;
    // With one clip in the list the random choice cannot change which animation the case measures.
    u.attackAnimations = {c.animation};
    u.attackSpeedModifier = c.attackSpeedModifier;
    Victim& v = b.AddVictim(1.0f);
    u.Attack();

    const float ts = u.DetermineAttackSpeed();
    const UnitStateList* layer = u.unitStatus->GetUnitState(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->unitState, UnitStatus::ATTACK);
    EXPECT_EQ(layer->name, c.animation);
    EXPECT_EQ(layer->eventTime, c.eventTime);
    EXPECT_FLOAT_EQ(layer->timeScale, ts);
    EXPECT_FALSE(layer->longState);
    ASSERT_NE(Track(u, 0), nullptr);
    EXPECT_EQ(TrackName(u, 0), c.animation);
    EXPECT_FALSE(Track(u, 0)->loop);
    EXPECT_FLOAT_EQ(Track(u, 0)->timeScale, ts);
    // The attack state ends after 80 % of the clip, in whole 1/4096 s. The multiplication comes
    // before the division, so the remainder is cut off once, at the end.
    EXPECT_EQ(layer->endTime, FixedPoint::FloatToQ12(Track(u, 0)->duration()) * 8 / 10);

    // One logic frame is 204 ticks, about 0.05 s, scaled by the attack speed and truncated. At
    // speed 1.0 the step is 204; at 1.3 it is 265.
    const std::int32_t step = FixedPoint::FloatToQ12(ts) * 204 / 4096;
    // Division rounded up: the first frame whose summed steps reach the event. Event 4198 at step
    // 204 gives (4198 + 203) / 204 = 21, and at step 265 it gives 16.
    const int expectedFrame = (c.eventTime + step - 1) / step;
    int hitFrame = 0;
    // The loop runs on after the hit until the state has ended, so a second blow from the same
    // attack would show up in the count below. The limit of 200 stops a state that never ends.
    for (int frame = 1; frame <= 200 && u.unitStatus->GetState(0) != UnitStatus::NONE; ++frame) {
        // The timeline is advanced directly, without the match loop, so nothing but the attack
        // state moves here.
        u.unitStatus->UpdateState(204);
        if (!hitFrame && !v.blows.empty()) hitFrame = frame;
    }
    // An animation outside the table has event time 0, for which the formula gives frame 0. The
    // blow cannot come before the first advance, so the expectation is raised to 1.
    EXPECT_EQ(hitFrame, std::max(expectedFrame, 1));
    ASSERT_EQ(v.blows.size(), 1u);  // once per attack
    EXPECT_FLOAT_EQ(v.blows[0].amount, u.attackDamage);
    EXPECT_EQ(v.blows[0].inflictor, &u);
    EXPECT_EQ(v.blows[0].direction, u.directionFacing);
    EXPECT_EQ(v.blows[0].damageType, DamageType::NORMAL);
    EXPECT_FALSE(v.blows[0].isBlockable);
    // The flag is what keeps the rest of the same attack from delivering another blow.
    EXPECT_TRUE(u.hasHit);
}

// Offline the animation's own "Hit" event delivers it; without one nothing does.
TEST_P(AttackTimingTest, OfflineTheAnimationsOwnHitEventDeliversTheBlow) {
    const TimingCase& c = GetParam();
    AttackBattle b(BattleMode::Offline);
    Unit& u = b.Attacker(c.kind);
    u.attackAnimations = {c.animation};
    u.attackSpeedModifier = c.attackSpeedModifier;
    Victim& v = b.AddVictim(1.0f);
    u.blockTime = -100.0f;  // the battle starts at 0: not a block order
    b.battle.Frame();
    u.Attack();
    ASSERT_EQ(TrackName(u, 0), c.animation);
    const platform::TrackEntry* entry = Track(u, 0);
    // A negative value means that the clip has no such event; the assertion further down uses this
    // to catch a row wrongly marked as hitting offline.
    float eventAt = -1.0f;
    for (const auto& e : entry->animation().events)
        if (e.name == "Hit") eventAt = e.time;

    constexpr float dt = 1.0f / 60.0f;
    const float started = b.battle.world.time().time();
    float hitAt = -1.0f;
    // 240 frames of 1/60 s watch the attack for 4 s. For a clip without a hit event the loop has
    // to use all of them before the absence of a blow means anything.
    for (int frame = 0; frame < 240 && hitAt < 0.0f; ++frame) {
        b.battle.Frame(dt);
        if (!v.blows.empty()) hitAt = b.battle.world.time().time() - started;
    }
    if (!c.hitsOffline) {
        EXPECT_LT(hitAt, 0.0f) << "no hit event, no blow";
        return;
    }
    ASSERT_GE(eventAt, 0.0f);
    const float ts = u.DetermineAttackSpeed();
    // The event time is in clip seconds, so a faster attack reaches it sooner: at speed 1.3 an
    // event at 1.3 s comes after 1.0 s. Two frames of tolerance cover the stepping of the clock.
    EXPECT_NEAR(hitAt, eventAt / ts, 2.0f * dt);
    EXPECT_EQ(v.blows.size(), 1u);
}

// Event times are in 1/4096 s, so 4915 is 1.2 s and 4198 about 1.02 s. The name column becomes the
// test's suffix and has to be unique within the table.
INSTANTIATE_TEST_SUITE_P(
    Table, AttackTimingTest,
    ::testing::Values(TimingCase{"sword_attack1", UnitType::ZAZEVOVARO, "Zazevovaro-Attack1", 4198, 1.0f, true},
                      TimingCase{"sword_attack2", UnitType::ZAZEVOVARO, "Zazevovaro-Attack2", 3727, 1.0f, true},
                      TimingCase{"sword_attack3_quick", UnitType::ZAZEVOVARO, "Zazevovaro-Attack3", 675, 1.0f, true},
                      TimingCase{"sword_attack1_faster", UnitType::ZAZEVOVARO, "Zazevovaro-Attack1", 4198, 1.3f, true},
                      TimingCase{"giant", UnitType::GIANT, "Giant-Attack", 6840, 1.0f, true},
                      TimingCase{"giant_attack2", UnitType::GIANT, "Giant-Attack2", 7290, 1.0f, true},
                      TimingCase{"spear", UnitType::RARUZEZE, "Raruzeze-Attack1", 3604, 1.0f, true},
                      TimingCase{"miner", UnitType::MINER, "Miner-Attack1", 2777, 1.0f, true},
                      // The fire element's hit comes at 1.2 s whatever it plays (here a 2 s
                      // animation without an event of its own).
                      TimingCase{"fire_element", UnitType::ELEMENT_FIRE, "Fall-Long", 4915, 1.0f, false},
                      // Not in the table: at the first advance in a match, never offline.
                      TimingCase{"untabled_without_event", UnitType::ZAZEVOVARO, "Zazevovaro-Leader", 0, 1.0f,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttackInTheMatchLoop, TheBlowLandsInTheLogicFrameThatReachesTheEventTime) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.attackAnimations = {"Zazevovaro-Attack2"};
    Victim& v = b.AddVictim(1.0f);
    // One frame goes first so that the unit's start step is over and the frames counted below
    // belong to the attack alone.
    b.battle.LogicFrames(1);
    u.Attack();
    int frames = 0;
    // The cap of 60 frames turns a blow that never lands into a failed expectation instead of an
    // endless loop.
    while (v.blows.empty() && frames < 60) {
        b.battle.LogicFrames(1);
        ++frames;
    }
    // The same rounding up as in the table test, now through the whole loop: 3930 / 204 gives
    // frame 19. It also shows that one logic frame advances the timeline by 204 ticks once.
    EXPECT_EQ(frames, (3727 + 203) / 204);
    EXPECT_EQ(v.blows.size(), 1u);
}

// The trace of a short duel in the whole match loop: animation states, random draws and
// health, frame by frame.
struct Duel {
    std::vector<std::string> trace;
    float blockerHealthLost = 0.0f;
    bool blocked = false;
};

// Every call builds a fresh battle, so state that leaked from one run into the next, such as a
// random counter that was not reset, appears as a difference between the traces.
Duel DuelTrace() {
    AttackBattle b(BattleMode::Match);
    Unit& attacker = b.Attacker(UnitType::ZAZEVOVARO, -1.0f);
    Unit& blocker = b.battle.SpawnEnemy(UnitType::RARUZEZE, {0.0f, kRow, 0.0f});
    attacker.stance = blocker.stance = Team::Stance::ATTACK;
    // Both sides get their target by hand, so the duel does not depend on a search finding the
    // opponent first.
    attacker.ai->target = &blocker;
    blocker.ai->target = &attacker;
    Duel duel;
    const float startHealth = blocker.health;
    // 80 logic frames of 204 ticks are about 4 s, enough for attacks to end and be started again.
    for (int frame = 0; frame < 80; ++frame) {
        if (attacker.CanAttack()) attacker.Attack();
        // Orders to block come in the first 12 of every 20 frames, so the trace covers stretches
        // with and without a fresh block order.
        if (frame % 20 < 12) blocker.Block();
        b.battle.LogicFrames(1);
        std::string line;
        for (Unit* u : {&attacker, &blocker}) {
            // Layer 0 is the body and layer 1 the overlay used for blocking. A layer without a
            // state is written as a dash, so a state that appears a frame early or late changes
            // the line.
            for (int layer = 0; layer < 2; ++layer) {
                const UnitStateList* s = u->unitStatus->GetUnitState(layer);
                line += s ? std::to_string(s->unitState) + ":" + s->name + "@" + std::to_string(s->currentTime) : "-";
                line += " ";
            }
            // std::to_string prints a float with six decimals, so a smaller difference in health
            // would not show in the trace.
            line += std::to_string(u->health) + " " + std::to_string(u->directionFacing) + " | ";
        }
        // The number of draws made so far is part of the line, so an extra random draw is caught
        // even when it changes nothing visible in that frame.
        line += std::to_string(MatchHandle::RandomTimes());
        duel.trace.push_back(line);
        // The overlay is sampled after each frame and remembered, because it may well have ended
        // by the last one.
        duel.blocked = duel.blocked || blocker.unitStatus->GetState(1) == UnitStatus::BLOCK;
    }
    duel.blockerHealthLost = startHealth - blocker.health;
    return duel;
}

TEST(AttackInTheMatchLoop, TwoRunsOfTheSameDuelAreIdenticalFrameByFrame) {
    const Duel first = DuelTrace();
    const Duel second = DuelTrace();
    // Equal lengths are asserted first, since the loop indexes both traces with one counter.
    ASSERT_EQ(first.trace.size(), second.trace.size());
    for (std::size_t i = 0; i < first.trace.size(); ++i)
        EXPECT_EQ(first.trace[i], second.trace[i]) << "frame " << i;
    // The duel did something: blows landed and the block overlay was used.
    EXPECT_GT(first.blockerHealthLost, 0.0f);
    // Two duels in which nothing happened would be identical as well; these last two checks rule
    // that out.
    EXPECT_TRUE(first.blocked);
}

TEST(AttackHit, HitDeliversOnlyOncePerAttack) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    Victim& v = b.AddVictim(1.0f);
    u.Attack();
    // Starting an attack clears the flag, and delivering the blow sets it. Hit is called by hand
    // here, so the timeline plays no part.
    EXPECT_FALSE(u.hasHit);
    u.Hit();
    u.Hit();
    EXPECT_EQ(v.blows.size(), 1u);
    // A blow that found nobody still counts as delivered.
    Unit& w = b.Attacker(UnitType::ZAZEVOVARO, 20.0f);
    // The attacker stands at 20 and the victim at 1, far out of reach, so the blow finds no one.
    w.Attack();
    w.Hit();
    EXPECT_TRUE(w.hasHit);
}

// ---------------------------------------------------------------- permission

struct PermissionCase {
    // A row describes one unit: the conditions set before the question is asked, and in the last
    // field the expected answer.
    const char* name;
    Team::Stance stance;
    bool steered;
    Formation::Group group;
    bool reaped;
    bool stunned;
    bool petrified;
    bool attacking;
    bool mayAttack;
};

class CanAttackTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(CanAttackTest, StanceGroupReapingStunAndStone) {
    const PermissionCase& c = GetParam();
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.stance = c.stance;
    if (c.steered) b.Steer(u);
    u.formationGroup = c.group;
    u.isBeingReaped = c.reaped;
    // Stun and stone are given as end times, so they must lie after the pinned clock: 11 s against
    // 10 s. Stone needs its flag set as well.
    if (c.stunned) u.timeStunnedTill = kNowSeconds + 1.0f;
    if (c.petrified) {
        u.isInStone = true;
        u.stoneEndTime = kNowSeconds + 1.0f;
    }
    // The attack state is written straight into layer 0, so the test sees what a running attack
    // does to permission without a real blow or clip.
    if (c.attacking) u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4587, 0);
    EXPECT_EQ(u.CanAttack(), c.mayAttack);
}

constexpr auto M = Formation::Group::MEELEE;
constexpr auto G = Formation::Group::GIANTS;
constexpr auto GARRISON = Team::Stance::GARRISON;
constexpr auto DEFEND = Team::Stance::DEFEND;

// Each garrisoned exception differs from garrisoned_ai in a single column, so the steering, the
// giants' group or the reaping alone must lift the ban. The stone and attacking rows are steered
// to show that the player's control does not lift those two.
INSTANTIATE_TEST_SUITE_P(
    Table, CanAttackTest,
    ::testing::Values(PermissionCase{"defending_ai", DEFEND, false, M, false, false, false, false, true},
                      PermissionCase{"garrisoned_ai", GARRISON, false, M, false, false, false, false, false},
                      PermissionCase{"garrisoned_steered", GARRISON, true, M, false, false, false, false, true},
                      PermissionCase{"garrisoned_giant", GARRISON, false, G, false, false, false, false, true},
                      PermissionCase{"garrisoned_reaped", GARRISON, false, M, true, false, false, false, true},
                      PermissionCase{"stunned", DEFEND, false, M, false, true, false, false, false},
                      PermissionCase{"petrified_steered", DEFEND, true, M, false, false, true, false, false},
                      PermissionCase{"already_attacking", DEFEND, true, M, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttackPermission, AUnitWithoutASideNeverPassesTheStanceTest) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.stance = Team::Stance::ATTACK;
    // Checked first with a side, so the change to false afterwards can come only from the missing
    // team.
    EXPECT_TRUE(u.StanceAllowsAttacking());
    u.team = nullptr;
    EXPECT_FALSE(u.StanceAllowsAttacking());
    EXPECT_FALSE(u.CanAttack());
}

// ---------------------------------------------------------------- speed

struct SpeedCase {
    const char* name;
    // The three factors that are multiplied together when no speed skin applies.
    float custom, attack, run;
    bool steered, speedSkin, withInterface, skinsAllowed;
    float expected;
};

class AttackSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

// The skin's speed needs four things at once: a steered unit, a skin with the flag, skins allowed
// in the match and an existing interface. If one is missing, the product of the modifiers counts.
TEST_P(AttackSpeedTest, ProductInFixedPointOrTheSteeredSkinSpeed) {
    const SpeedCase& c = GetParam();
    AttackBattle b(BattleMode::Match);
    auto& mm = MatchManager::instance();
    mm.canUseSkin = c.skinsAllowed;
    Unit& u = b.Attacker();
    u.customAttackSpeedModifier = c.custom;
    u.attackSpeedModifier = c.attack;
    u.runOverrideModifier = c.run;
    if (c.steered) b.Steer(u);
    Skin& skin = b.NewSkin();
    skin.hasUserControlledSpeedAndAttackSpeed = c.speedSkin;
    u.currentSkin = &skin;
    // The interface is a global pointer, so it is saved and put back at the end. The check in
    // between is an EXPECT, which does not leave the test early and skip the restoring lines.
    UserInterface* ui = UserInterface::instance;
    if (!c.withInterface) UserInterface::instance = nullptr;
    EXPECT_FLOAT_EQ(u.DetermineAttackSpeed(), c.expected);
    UserInterface::instance = ui;
    // The match manager outlives this battle, so the permission is withdrawn again for the tests
    // that follow.
    mm.canUseSkin = false;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttackSpeedTest,
    ::testing::Values(SpeedCase{"defaults", 1, 1, 1, false, false, true, true, 1.0f},
                      // 8192 × (6144 × 4915 / 4096) / 4096 = 14744
                      SpeedCase{"product", 2.0f, 1.5f, 1.2f, false, false, true, true, 14744.0f / 4096.0f},
                      SpeedCase{"steered_speed_skin", 2.0f, 1.5f, 1.2f, true, true, true, true, 1.3f},
                      SpeedCase{"ai_speed_skin", 2.0f, 1.0f, 1.0f, false, true, true, true, 2.0f},
                      SpeedCase{"steered_without_interface", 2.0f, 1.0f, 1.0f, true, true, false, true, 2.0f},
                      SpeedCase{"steered_skins_not_allowed", 2.0f, 1.0f, 1.0f, true, true, true, false, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- which attack

TEST(AttackChoice, SecondLineUnitsUseTheirOwnAttacksUnlessSteeredOrAlwaysAttacking) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.attackAnimationsSecondLine = {"Zazevovaro-Jump"};
    u.ai->isAtFrontOfFormation = false;
    const std::int32_t draws = MatchHandle::RandomTimes();
    u.Attack();
    // The number of random draws an attack uses is fixed here because every later random result
    // depends on it; one draw more or less would shift them all.
    EXPECT_EQ(MatchHandle::RandomTimes() - draws, 2);
    EXPECT_EQ(TrackName(u, 0), "Zazevovaro-Jump");
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::ATTACK_SECEND);
    EXPECT_EQ(u.unitStatus->GetUnitState(0)->eventTime, 4014);

    // Each pass lifts the second-line rule in one way, with the formation flag still saying that
    // the unit is not at the front.
    for (const bool steered : {true, false}) {
        Unit& w = b.Attacker(UnitType::ZAZEVOVARO, 5.0f);
        w.attackAnimationsSecondLine = {"Zazevovaro-Jump"};
        w.ai->isAtFrontOfFormation = false;
        if (steered) {
            b.Steer(w);
        } else {
            w.doesAlwaysAttack(true);
        }
        w.Attack();
        EXPECT_EQ(w.unitStatus->GetState(0), UnitStatus::ATTACK) << (steered ? "steered" : "always attacks");
    }
}

TEST(AttackChoice, ABlockingSpearmanAttacksFromItsBlockAndDropsTheOverlay) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::RARUZEZE);
    u.skeletonAnimation->state().setAnimation(1, "Block", true);
    // The overlay's clip and its timeline state are set as a pair, because the attack has to clear
    // both. The order time is set to now, so the block counts as current.
    u.unitStatus->SetState(UnitStatus::BLOCK, "Block", 7372, 1, true);
    u.blockTime = kNowSeconds;
    ASSERT_TRUE(u.ShouldAttackWithBlockAttack());
    u.Attack();
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::ATTACK_WHILEBLOCK);
    const std::string name = TrackName(u, 0);
    // The clip is drawn at random from two, so either name is right; the event time below has to
    // hold for both.
    EXPECT_TRUE(name == "Raruzeze-Block-Attack1" || name == "Raruzeze-Block-Attack2") << name;
    EXPECT_EQ(u.unitStatus->GetUnitState(0)->eventTime, 3563);
    EXPECT_EQ(Track(u, 1), nullptr);
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE);
    // Still attacking from the block keeps the block attacks.
    u.blockTime = -100.0f;
    EXPECT_TRUE(u.ShouldAttackWithBlockAttack());
}

TEST(AttackChoice, AnAttackRestartsTheAnimationAndTurnsTowardTheTarget) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.attackAnimations = {"Zazevovaro-Attack1"};
    Victim& behind = b.AddVictim(-1.0f);
    u.ai->target = &behind;
    u.directionFacing = 1.0f;
    // The clip that the attack will choose is already playing at 0.9 s. Without a restart the
    // track would carry on from there, and the attack would begin near its end.
    u.skeletonAnimation->state().setAnimation(0, "Zazevovaro-Attack1", false)->setTrackTime(0.9f);
    // Layer 0 is cleared so that the unit is not refused as already attacking.
    u.unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    u.Attack();
    EXPECT_FLOAT_EQ(Track(u, 0)->trackTime(), 0.0f);
    EXPECT_EQ(u.directionFacing, -1.0f);

    // The steered unit is turned by its player only.
    Unit& w = b.Attacker(UnitType::ZAZEVOVARO, 5.0f);
    b.Steer(w);
    w.ai->target = &behind;
    w.directionFacing = 1.0f;
    w.Attack();
    EXPECT_EQ(w.directionFacing, 1.0f);
}

TEST(AttackChoice, NothingHappensWhenTheUnitMayNotAttack) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    u.stance = Team::Stance::GARRISON;
    const std::int32_t draws = MatchHandle::RandomTimes();
    u.Attack();
    // A refused attack must use no random draw, or asking in vain would change the later course of
    // the match.
    EXPECT_EQ(MatchHandle::RandomTimes(), draws);
    // The flag still reads as delivered, so no blow is left pending from the refused attack.
    EXPECT_TRUE(u.hasHit);
    EXPECT_NE(u.unitStatus->GetState(0), UnitStatus::ATTACK);
}

// ---------------------------------------------------------------- the victim

struct Candidate {
    float x;
    float y = kRow;
    bool flyer = false;
};

struct TargetCase {
    const char* name;
    std::vector<Candidate> enemies;
    std::vector<float> barricades;
    float facing;
    int aiTarget;      // index into enemies then barricades, -1 = none
    bool steered;
    int expected;      // index into enemies then barricades, -1 = none
};

class FindTargetHitTest : public ::testing::TestWithParam<TargetCase> {};

// Attacker at x 0 with the default reach 1.5: units within 2.25, barricades within 2.0.
TEST_P(FindTargetHitTest, PicksTheTargetInReach) {
    const TargetCase& c = GetParam();
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    u.directionFacing = c.facing;
    if (c.steered) b.Steer(u);
    // Enemies come first and barricades after them, in the order of creation, which is the
    // numbering the table uses. With one enemy, index 1 is the first barricade.
    std::vector<Unit*> all;
    for (const Candidate& e : c.enemies) {
        Victim& v = b.AddVictim(e.x, e.y);
        v.isFlyer = e.flyer;
        all.push_back(&v);
    }
    for (const float x : c.barricades) all.push_back(&b.AddBarricade(x));
    u.ai->target = c.aiTarget >= 0 ? all[static_cast<std::size_t>(c.aiTarget)] : nullptr;
    Unit* hit = u.FindTargetHit(u.attackRange, u.attackRangeSecondLine);
    EXPECT_EQ(hit, c.expected >= 0 ? all[static_cast<std::size_t>(c.expected)] : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindTargetHitTest,
    ::testing::Values(
        TargetCase{"equal_distance_earlier_in_list", {{1.0f}, {1.0f, kRow + 0.5f}}, {}, 1.0f, -1, false, 0},
        TargetCase{"nearest", {{2.0f}, {1.0f}}, {}, 1.0f, -1, false, 1},
        TargetCase{"ai_target_over_a_nearer_one", {{1.0f}, {2.0f}}, {}, 1.0f, 1, false, 1},
        TargetCase{"ai_target_out_of_reach", {{1.0f}, {2.25f}}, {}, 1.0f, 1, false, 0},
        TargetCase{"reach_edge", {{2.24f}}, {}, 1.0f, -1, false, 0},
        TargetCase{"behind", {{-1.0f}}, {}, 1.0f, -1, false, -1},
        TargetCase{"same_x_facing_right", {{0.0f}}, {}, 1.0f, -1, false, 0},
        TargetCase{"same_x_facing_left", {{0.0f}}, {}, -1.0f, -1, false, -1},
        TargetCase{"facing_left", {{-1.0f}, {1.0f}}, {}, -1.0f, -1, false, 0},
        TargetCase{"ai_row_tolerance", {{1.0f, kRow + 2.9f}}, {}, 1.0f, -1, false, 0},
        TargetCase{"beyond_ai_row_tolerance", {{1.0f, kRow + 3.0f}}, {}, 1.0f, -1, false, -1},
        TargetCase{"steered_row_tolerance", {{1.0f, kRow + 0.49f}}, {}, 1.0f, -1, true, 0},
        TargetCase{"beyond_steered_row_tolerance", {{1.0f, kRow + 0.5f}}, {}, 1.0f, -1, true, -1},
        TargetCase{"flyer_skipped", {{1.0f, kRow, true}, {2.0f}}, {}, 1.0f, -1, false, 1},
        TargetCase{"barricade_half_a_unit_past_reach", {}, {1.99f}, 1.0f, -1, false, 0},
        TargetCase{"barricade_too_far", {}, {2.0f}, 1.0f, -1, false, -1},
        TargetCase{"barricade_behind", {}, {-1.0f}, 1.0f, -1, false, -1},
        TargetCase{"unit_nearer_than_barricade", {{1.9f}}, {1.95f}, 1.0f, -1, false, 0},
        TargetCase{"barricade_nearer_by_raw_distance", {{1.9f}}, {1.8f}, 1.0f, -1, false, 1},
        TargetCase{"barricade_as_ai_target", {{1.0f}}, {1.9f}, 1.0f, 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindTargetHit, SecondLineReachAndSizeWidenTheReach) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    Victim& v = b.AddVictim(3.0f);
    u.attackRangeSecondLine = 2.5f;  // 3.75 for units
    EXPECT_EQ(u.FindTargetHit(u.attackRange, u.attackRangeSecondLine), nullptr);
    // The column in the formation selects the second-line reach here, without touching the
    // front-of-formation flag that the choice of attack uses.
    u.ai->colInFormation = 1;
    EXPECT_EQ(u.FindTargetHit(u.attackRange, u.attackRangeSecondLine), &v);
    u.ai->colInFormation = 0;
    u.scaleModifier = 2.0f;  // reach 3, units within 4.5
    EXPECT_EQ(u.FindTargetHit(u.attackRange, u.attackRangeSecondLine), &v);
}

// ---------------------------------------------------------------- push

TEST(AttackPush, InAMatchTheVictimsBodyIsPushedAwayFromTheAttacker) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    struct Case {
        float victimX;
        float facing;
        bool pushable;
        std::int32_t force;
    };
    // The expected force is 5000 × 10 in 1/4096 units, 204800000, which still fits in 32 bits. Its
    // sign follows the side on which the victim stands.
    for (const Case c : {Case{1.0f, 1.0f, true, 5000 * 4096 * 10}, Case{-1.0f, -1.0f, true, -5000 * 4096 * 10},
                         Case{1.0f, 1.0f, false, 0}}) {
        // The earlier victim leaves the list, so the new one is the single candidate. Its object
        // stays in the world.
        b.battle.enemy->units.clear();
        Victim& v = b.AddVictim(c.victimX);
        v.forceScale = 0.1f;  // the match push does not use the kind's factor
        v.pushable = c.pushable;
        v.analogPhysics = &v.gameObject().addComponent<AnalogPhysics>();
        // The attacker has to face the victim, since a unit behind it is never chosen.
        u.directionFacing = c.facing;
        // The call strikes at once, without the timeline, and returns the unit it hit. The victim
        // that cannot be pushed is returned too: it takes the blow and gets no force.
        EXPECT_EQ(u.HitWithDamage(50.0f, DamageType::NORMAL), &v);
        EXPECT_EQ(v.analogPhysics->force, VInt2(c.force, 0)) << "victim at " << c.victimX;
    }
}

TEST(AttackPush, InfinitePushPowerPushesNothing) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    Victim& v = b.AddVictim(1.0f);
    v.analogPhysics = &v.gameObject().addComponent<AnalogPhysics>();
    // An infinite float has no fixed-point value, so this power has to be treated as no push at
    // all. The blow itself still lands.
    u.attackPushPower = INFINITY;
    u.HitWithDamage(50.0f, DamageType::NORMAL);
    EXPECT_EQ(v.analogPhysics->force, VInt2(0, 0));
    EXPECT_EQ(v.blows.size(), 1u);
}

TEST(AttackPush, OfflineThePushIsScaledByTheVictimsFactor) {
    AttackBattle b(BattleMode::Offline);
    // The scene has no gravity, so any speed measured afterwards comes from the push.
    engine::PhysicsScene physics(b.battle.world, {0.0f, 0.0f});
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    u.attackPushPower = 1.0f;  // 10 units of force
    float speeds[2] = {};
    const float factors[2] = {1.0f, 0.1f};
    for (int i = 0; i < 2; ++i) {
        b.battle.enemy->units.clear();
        Victim& v = b.AddVictim(1.0f + static_cast<float>(i) * 0.1f);
        v.forceScale = factors[i];
        v.rigidbody2d = &v.gameObject().addComponent<engine::Rigidbody2D>();
        v.rigidbody2d->setGravityScale(0.0f);
        v.rigidbody2d->body();
        u.HitWithDamage(50.0f, DamageType::NORMAL);
        // A force shows up as speed only after a physics step, so one short step is run before the
        // velocity is read.
        physics.simulate(0.02f);
        speeds[i] = v.rigidbody2d->velocity().x;
    }
    // Needed for the next check to mean anything: with two speeds of zero the comparison of the
    // ratio would pass.
    EXPECT_GT(speeds[0], 0.0f);
    EXPECT_NEAR(speeds[1], speeds[0] * 0.1f, speeds[0] * 0.01f);
}

// ---------------------------------------------------------------- skin splash

class SplashTest : public ::testing::Test {
protected:
    // Sets up the splash conditions that belong to the unit: the skin's flag, the skin worn and
    // the steering. The tests below take them away one at a time.
    void SetUp() override {
        skin.hasUserControlledSplash = true;
        attacker.currentSkin = &skin;
        b.Steer(attacker);
    }
    // Members are built in the order of declaration, and the attacker and the skin are made from
    // this battle, so it has to stay first.
    AttackBattle b{BattleMode::Match};
    Unit& attacker = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    Skin& skin = b.NewSkin();
};

TEST_F(SplashTest, AFifthOfTheBlowOnUpToFourOthersNearTheVictim) {
    Victim& target = b.AddVictim(1.0f);
    std::vector<Victim*> near;
    // The fifth victim, at 0.3, is closer than three of the others but gets nothing: the limit of
    // four is filled in list order and not by distance.
    for (const float dx : {0.5f, -0.5f, 0.9f, 0.99f, 0.3f}) near.push_back(&b.AddVictim(1.0f + dx));
    Victim& far = b.AddVictim(1.0f, kRow + 1.0f);  // exactly 1.0 away
    attacker.directionFacing = 1.0f;
    // The victim at x 0.5 is nearer to the attacker than the target at 1.0, so without this order
    // the main blow would go to the wrong unit.
    attacker.ai->target = &target;
    attacker.Attack();
    attacker.Hit();

    ASSERT_EQ(target.blows.size(), 1u);
    EXPECT_FLOAT_EQ(target.blows[0].amount, attacker.attackDamage);
    // trunc(20 × 4096 / 5) / 4096 = 4, the side's direction, in list order.
    const float share = static_cast<float>(static_cast<std::int64_t>(attacker.attackDamage * 4096.0f / 5.0f)) / 4096.0f;
    for (std::size_t i = 0; i < near.size(); ++i) {
        ASSERT_EQ(near[i]->blows.size(), i < 4 ? 1u : 0u) << "near " << i;
        if (i < 4) {
            EXPECT_FLOAT_EQ(near[i]->blows[0].amount, share);
            EXPECT_EQ(near[i]->blows[0].direction, 1.0f);
        }
    }
    EXPECT_TRUE(far.blows.empty());
    EXPECT_TRUE(attacker.targetsToHitWithSplash.empty());
}

TEST_F(SplashTest, BarricadesNearTheAttackerComeAfterTheUnitsWithinTheSameLimit) {
    Victim& target = b.AddVictim(1.0f);
    Victim& first = b.AddVictim(1.5f);
    Victim& second = b.AddVictim(1.2f);
    RecordingBarricade& behind = b.AddBarricade(-1.9f);  // behind the attacker, within 2 of it
    RecordingBarricade& front = b.AddBarricade(1.0f);
    RecordingBarricade& fifth = b.AddBarricade(0.5f);
    RecordingBarricade& away = b.AddBarricade(2.0f);
    // The splash is called directly with a share of 3. The last argument names the unit that took
    // the main blow, which is left out although it stands at the centre.
    attacker.SplashDamage(target.Position(), 3.0f, &target);
    EXPECT_TRUE(target.blows.empty());
    EXPECT_EQ(first.blows.size(), 1u);
    EXPECT_EQ(second.blows.size(), 1u);
    // Two units use up half of the limit, so two barricades still fit. The one behind the attacker
    // is struck as well, so facing does not matter for the splash.
    EXPECT_EQ(behind.blows, std::vector<float>{3.0f});
    EXPECT_EQ(front.blows, std::vector<float>{3.0f});
    EXPECT_TRUE(fifth.blows.empty());  // past the limit of four
    EXPECT_TRUE(away.blows.empty());
    EXPECT_TRUE(attacker.targetsToHitWithSplash.empty());

    // The list is emptied, so a second splash does not carry the first one's entries.
    attacker.SplashDamage({30.0f, kRow, 0.0f}, 3.0f, nullptr);
    EXPECT_EQ(first.blows.size(), 1u);
    EXPECT_EQ(behind.blows.size(), 2u);  // barricades are measured from the attacker
}

TEST_F(SplashTest, NoSplashForAnAiUnitOrWithoutTheSkinOrWhenSkinsDoNotApply) {
    Victim& target = b.AddVictim(1.0f);
    Victim& beside = b.AddVictim(1.5f);
    attacker.directionFacing = 1.0f;

    // Each of the next three blows lacks one condition for the splash: the steering, the skin's
    // flag or the match's permission.
    attacker._shouldTeamController = true;
    attacker.HitWithDamage(20.0f, DamageType::NORMAL);
    attacker._shouldTeamController = false;
    skin.hasUserControlledSplash = false;
    attacker.HitWithDamage(20.0f, DamageType::NORMAL);
    skin.hasUserControlledSplash = true;
    MatchManager::instance().canUseSkin = false;  // a ranked match without skins
    attacker.HitWithDamage(20.0f, DamageType::NORMAL);
    // All three main blows still landed, so what is missing is the splash and not the hit.
    EXPECT_EQ(target.blows.size(), 3u);
    EXPECT_TRUE(beside.blows.empty());

    MatchManager::instance().canUseSkin = true;
    // The same call with every condition met does splash, which shows that the victim beside the
    // target was within range all along.
    attacker.HitWithDamage(20.0f, DamageType::NORMAL);
    EXPECT_EQ(beside.blows.size(), 1u);
    MatchManager::instance().canUseSkin = false;
}

// ---------------------------------------------------------------- block

TEST(Block, StartsOnlyWhenAbleAndRecordsTheOrder) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    // Zero serves as a mark: as long as it stays, no order to block was recorded.
    u.blockTime = 0.0f;
    u.timeStunnedTill = kNowSeconds + 1.0f;
    u.Block();
    EXPECT_EQ(u.blockTime, 0.0f);
    u.timeStunnedTill = 0.0f;
    u.isBeingReaped = true;
    u.Block();
    EXPECT_EQ(u.blockTime, 0.0f);
    u.isBeingReaped = false;
    // The poses are kept aside and given back, so the order accepted below differs from the
    // refused one by the animations alone.
    const std::vector<std::string> poses = u.blockAnimations;
    u.blockAnimations.clear();
    u.Block();
    EXPECT_EQ(u.blockTime, 0.0f);
    u.blockAnimations = poses;
    u.Block();
    EXPECT_FLOAT_EQ(u.blockTime, kNowSeconds);
    // Blocking again keeps the overlay and only renews the order.
    u.skeletonAnimation->state().setAnimation(1, "Block", true);
    u.unitStatus->SetState(UnitStatus::BLOCK, "Block", 7372, 1, true);
    // The clock moves on by 1000 ticks, to 41960 / 4096 = 10.24 s, so a renewed order can be told
    // from the first.
    MatchManager::instance().frameTime = kNow + 1000;
    u.Block();
    EXPECT_FLOAT_EQ(u.blockTime, static_cast<float>(kNow + 1000) / 4096.0f);
    EXPECT_EQ(TrackName(u, 1), "Block");
}

TEST(Block, ABlockingSpearmanCrouchesStandingAndWalksBlockingWhenRunning) {
    AttackBattle b(BattleMode::Match);
    Unit& standing = b.Attacker(UnitType::RARUZEZE, 0.0f);
    // Clip and timeline state are set to agree, since the block starts from what the body is doing
    // at that moment.
    standing.skeletonAnimation->state().setAnimation(0, "Stand", true);
    standing.unitStatus->SetState(UnitStatus::STAND, "Stand", 8192, 0, true);
    standing.Block();
    EXPECT_EQ(TrackName(standing, 0), "Raruzeze-Block-Crouch");
    EXPECT_FALSE(Track(standing, 0)->loop);
    EXPECT_EQ(standing.unitStatus->GetState(0), UnitStatus::STAND_BLOCK);
    // The crouch plays once, yet its state is a long one, unlike the walk below, whose clip loops.
    EXPECT_TRUE(standing.unitStatus->GetUnitState(0)->longState);
    EXPECT_EQ(TrackName(standing, 1), "Stand");  // the body's pose copied onto the block track

    Unit& running = b.Attacker(UnitType::RARUZEZE, 5.0f);
    running.skeletonAnimation->state().setAnimation(0, "Run", true);
    running.unitStatus->SetState(UnitStatus::RUN, "Run", 2457, 0, true);
    running.Block();
    EXPECT_EQ(TrackName(running, 0), "Raruzeze-Block-Walk");
    EXPECT_TRUE(Track(running, 0)->loop);
    EXPECT_FLOAT_EQ(Track(running, 0)->timeScale, running.GetRunModifier());
    EXPECT_EQ(running.unitStatus->GetState(0), UnitStatus::RUN_BLOCK);
    // 0.8 × 4096 is 3276.8, cut to 3276 by the fixed-point conversion.
    EXPECT_EQ(running.unitStatus->GetUnitState(0)->endTime, 3276);  // fix(0.8)
}

TEST(Block, ARunningBlockerWithoutBlockingBodyPosesBlocksWithItsArmsOnly) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    b.battle.LogicFrames(1);  // the start step builds the arms-only run
    ASSERT_NE(u.basicRunWithOnlyArms, nullptr);
    auto& state = u.skeletonAnimation->state();
    // Whatever the logic frame left on the block track goes, and a new status below empties both
    // layers, so the overlay that is checked can only come from Block.
    state.clearTrack(1);
    state.setAnimation(0, "Run", true)->setTrackTime(0.25f);
    u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
    u.unitStatus->SetState(UnitStatus::RUN, "Run", 2457, 0, true);
    // 1024 / 4096 = 0.25 s, the same moment as the track time set above. Clip and timeline then
    // agree, and the test can see both being copied to the arms.
    u.unitStatus->GetUnitState(0)->currentTime = 1024;
    u.Block();

    ASSERT_NE(Track(u, 1), nullptr);
    EXPECT_EQ(TrackName(u, 1), u.basicRunWithOnlyArms->name);
    EXPECT_FALSE(Track(u, 1)->loop);
    EXPECT_FLOAT_EQ(Track(u, 1)->trackTime(), 0.25f);  // in step with the legs
    const UnitStateList* arms = u.unitStatus->GetUnitState(1);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->unitState, UnitStatus::BASIC_RUN_WITH_ONLY_ARMS);
    // The overlay takes over the length of the running state and its current time, so arms and
    // legs finish the cycle together.
    EXPECT_EQ(arms->endTime, 2457);
    EXPECT_FALSE(arms->longState);
    EXPECT_EQ(arms->currentTime, 1024);
    // No blocking body poses: the run goes on below the arms.
    EXPECT_EQ(TrackName(u, 0), "Run");
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::RUN);
}

TEST(Block, ASlowAiBlockerTurnsToItsTargetOrItsSidesFront) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker(UnitType::ZAZEVOVARO, 0.0f);
    Victim& behind = b.AddVictim(-2.0f);
    u.ai->target = &behind;
    u.directionFacing = 1.0f;
    // One step below the limit: 2048 / 4096 is 0.5, and a unit counts as slow only beneath it.
    u.analogPhysics->velocity = VInt2(2047, 0);
    u.Block();
    EXPECT_EQ(u.directionFacing, -1.0f);

    u.ai->target = nullptr;
    u.Block();
    EXPECT_EQ(u.directionFacing, 1.0f);  // the friendly side's front

    u.ai->target = &behind;
    // At exactly 2048 the unit is no longer slow. It still faces 1 from the step before, so a turn
    // to the target behind it would show as -1.
    u.analogPhysics->velocity = VInt2(2048, 0);
    u.Block();
    EXPECT_EQ(u.directionFacing, 1.0f);
}

TEST(Block, OnlyABlockPoseOnTheBlockTrackTakesPartOfABlow) {
    AttackBattle b(BattleMode::Match);
    Unit& u = b.Attacker();
    EXPECT_FALSE(u.CanBlockAttack());
    // Starting a block can copy a body pose such as this one onto the track, so the track being in
    // use must not be enough to block a blow.
    u.skeletonAnimation->state().setAnimation(1, "Stand", false);
    EXPECT_FALSE(u.CanBlockAttack());
    // The pose is put on the track alone, without a state or an order to block, so the answer
    // rests on the animation being played.
    u.skeletonAnimation->state().setAnimation(1, "Block2", true);
    EXPECT_TRUE(u.CanBlockAttack());
    u.BlockAttack();
    EXPECT_FLOAT_EQ(u.lastBlockTime, kNowSeconds);
}

}  // namespace
