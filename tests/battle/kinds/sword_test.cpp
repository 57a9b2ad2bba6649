// The sword fighters on a headless battle: the jump attack and its cooldown, the rage general's
// rage window and what it does to a sword fighter (damage taken, attack speed, damage factor),
// the area leap of the general, the upgrades by side, and the special-move dispatcher.
#include "battle/kinds/zazevovaro/zazevovaro.h"

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <cmath>

#include <gtest/gtest.h>

#include "battle/kinds/zazevovaro/zazevovaro_ai.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/object.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::RecordingHooks;
using testing_support::UpgradeLevelHooks;
using testing_support::UnitBattle;

namespace {

// Units are spawned at this height and at z 0 throughout, so the distance between two of them is
// simply the difference of their x values.
constexpr float kGround = -3.5f;

// One component that is both a Spell and a SwordRage, so a single object can be put in a side's
// spells and also carry the rage bonuses.
class RageSpell : public Spell, public SwordRage {};

// Returns a reference, so gtest's ASSERT macros can't be used here: they return from the enclosing
// function without a value. The cast goes by the real class, not by the unit's type field.
Zazevovaro& AsSword(Unit& u) {
    auto* sword = dynamic_cast<Zazevovaro*>(&u);
    // Thrown so the test stops there; gtest reports it as a failure.
    if (!sword) throw std::runtime_error("kind " + std::to_string(static_cast<int>(u.type)) + " is not a sword fighter");
    return *sword;
}

// gtest builds a new fixture for each test, so units, spells and clock start afresh. The battle
// here is the default offline one; tests that need match mode use plain TEST or their own suite
// and build a UnitBattle themselves.
class SwordTest : public ::testing::Test {
protected:
    // The attack stance is set by hand after the spawn. The defaults give a plain friendly fighter
    // at x 0, so a test that spawns several passes different x values where distance matters.
    Zazevovaro& Sword(UnitType kind = UnitType::ZAZEVOVARO, float x = 0.0f, bool friendly = true) {
        Unit& u = friendly ? battle.SpawnFriendly(kind, {x, kGround, 0.0f}) : battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        u.stance = Team::Stance::ATTACK;
        return AsSword(u);
    }
    // Both steps are needed for a unit to count as player-steered. Being the selected unit is not
    // enough while the team controller still drives it, as
    // TeamControlledSelectedUnitKeepsTheCooldown shows.
    void Steer(Zazevovaro& u) {
        u.team->unitSelected = &u;
        u.shouldTeamController(false);
    }
    // Puts a running rage spell on one side without casting it. The damage is a plain multiplier,
    // so 1.5 later shows up as a factor of 6144 in 1/4096 steps. The side's map holds only a
    // pointer to the component, which lives on an object of the battle's world.
    RageSpell& StartRageSpell(Team& side, float damage, float speed) {
        RageSpell& s = battle.world.createObject("rage").addComponent<RageSpell>();
        s.item = Item::ZAZEVOVARO_RAGE;
        s.zazevovaroDamageIncrease = damage;
        s.zazevovaroAttackSpeedIncrease = speed;
        side.spells[Item::ZAZEVOVARO_RAGE] = &s;
        return s;
    }
    // Seconds of engine time, in whole frames.
    void Wait(float seconds) { battle.Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    UnitBattle battle;
};

// --- the templates ---

TEST_F(SwordTest, EverySwordKindIsASwordFighterThatCanLeap) {
    // The two generals and the ghoul variant are separate kinds, and each needs its own jump
    // animations and damage: a fighter without the animations can't leap at all.
    for (UnitType kind : {UnitType::ZAZEVOVARO, UnitType::KORUVES, UnitType::ZAZEVOVARO_GENERAL,
                          UnitType::ZAZEVOVARO_ENDLESS_GHOULS}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Zazevovaro& u = Sword(kind);
        EXPECT_EQ(u.type, kind);
        EXPECT_FALSE(u.jumpAttackAnimations.empty());
        EXPECT_GT(u.jumpAttackDamage, 0.0f);
        EXPECT_NE(u.rageParticleEffect, nullptr);
        // Each kind's AI is the sword fighter's.
        EXPECT_NE(dynamic_cast<ZazevovaroAi*>(u.ai.get()), nullptr);
    }
}

// --- the jump attack ---

TEST_F(SwordTest, JumpAttackPlaysALeapAndNeedsJumpAnimations) {
    // No frame runs between the leap and the checks, so these states must hold from the call
    // itself. That is also why the recorded leap time can be compared with the current time
    // directly.
    Zazevovaro& u = Sword();
    u.JumpAttack();
    EXPECT_TRUE(u.IsInJumpAttack());
    EXPECT_TRUE(u.IsAttacking(false));
    EXPECT_FALSE(u.CanBeFrozen());
    EXPECT_FLOAT_EQ(u.lastJumpAttack, MatchHandle::time());

    Zazevovaro& bare = Sword(UnitType::ZAZEVOVARO, 3.0f);
    // Clearing the list is the only difference from the unit above, so the missing leap can't come
    // from a cooldown: this unit has never leapt.
    bare.jumpAttackAnimations.clear();
    bare.JumpAttack();
    EXPECT_FALSE(bare.IsInJumpAttack());
}

struct CooldownCase {
    std::string name;
    bool steered;
    float waitAfterLeap;  // seconds after the first leap
    bool leapsAgain;
};
// gtest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct. The other PrintTo functions below do the same for their
// cases.
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

class JumpCooldown : public SwordTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(JumpCooldown, OnlyThePlayerSteeringTheUnitIsFreeOfIt) {
    const CooldownCase& c = GetParam();
    Zazevovaro& u = Sword();
    if (c.steered) Steer(u);
    u.JumpAttack();
    ASSERT_TRUE(u.IsInJumpAttack());
    // Wait rounds to whole frames at 60 a second, so 9.5 s is 570 frames and 10.5 s is 630.
    Wait(c.waitAfterLeap);
    // Without this check a first leap that was still playing would look like a second one, and the
    // case would pass for the wrong reason.
    ASSERT_FALSE(u.IsInJumpAttack()) << "the first leap should be over";
    u.JumpAttack();
    EXPECT_EQ(u.IsInJumpAttack(), c.leapsAgain);
}

// The AI cases put the end of the cooldown between 9.5 and 10.5 s. The steered case waits the same
// 2 s as the first AI case, so steering alone makes the difference. The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, JumpCooldown,
                         ::testing::Values(CooldownCase{"AiWithinCooldown", false, 2.0f, false},
                                           CooldownCase{"AiAtNineAndAHalfSeconds", false, 9.5f, false},
                                           CooldownCase{"AiAfterCooldown", false, 10.5f, true},
                                           CooldownCase{"SteeredWithinCooldown", true, 2.0f, true}),
                         [](const ::testing::TestParamInfo<CooldownCase>& info) { return info.param.name; });

// Counterpart of the SteeredWithinCooldown case: same selection and same 2 s wait, but the team
// controller has the unit, so the second leap is refused.
TEST_F(SwordTest, TeamControlledSelectedUnitKeepsTheCooldown) {
    Zazevovaro& u = Sword();
    u.team->unitSelected = &u;
    u.shouldTeamController(true);
    u.JumpAttack();
    Wait(2.0f);
    u.JumpAttack();
    EXPECT_FALSE(u.IsInJumpAttack());
}

// The second fighter leaps too but isn't the selected unit. Comparing the whole list therefore
// checks two things: the steered leap unlocks the achievement once, and the other leap adds
// nothing.
TEST_F(SwordTest, LeapingSteeredUnitOfTheLocalPlayerUnlocksTheAchievement) {
    RecordingHooks hooks;
    Zazevovaro& u = Sword();
    Steer(u);
    u.JumpAttack();
    Zazevovaro& other = Sword(UnitType::ZAZEVOVARO, 3.0f);
    other.JumpAttack();
    EXPECT_EQ(hooks.unlocked, std::vector<BattleAchievement>{BattleAchievement::SWORD_JUMP});
}

// In match mode the leap is recorded as a state on layer 0 of the unit's status, with the time of
// its hit taken from the animation.
TEST(SwordMatch, JumpAttackIsAJumpStateOnTheTimelineWithTheHitAtItsEventTime) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    u.stance = Team::Stance::ATTACK;
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    enemy.stance = Team::Stance::ATTACK;
    Zazevovaro& sword = AsSword(u);
    sword.JumpAttack();
    ASSERT_NE(u.unitStatus, nullptr);
    const UnitStateList* layer = u.unitStatus->GetUnitState(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->unitState, UnitStatus::JUMP_ATTACK);
    EXPECT_TRUE(sword.IsInJumpAttack());
    EXPECT_EQ(layer->eventTime, UnitStatus::AnimationEventTime(layer->name, UnitType::ZAZEVOVARO));
    // Guards the comparison above: if the lookup gave 0 for a clip it doesn't know, both sides
    // would be 0 and would still agree.
    EXPECT_GT(layer->eventTime, 0);
}

// --- the rage window ---

struct RageWindowCase {
    std::string name;
    std::int32_t level;        // "koruves_rage_time"
    float secondsSinceRage;
    bool inRage;
};
void PrintTo(const RageWindowCase& c, std::ostream* os) { *os << c.name; }

class RageWindow : public SwordTest, public ::testing::WithParamInterface<RageWindowCase> {};

// The start of the rage is dated back instead of waiting the window out. The unit is a plain
// fighter, yet the level of "koruves_rage_time" stretches its window as well.
TEST_P(RageWindow, LastsTenSecondsPlusTwoPerLevel) {
    const RageWindowCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.levels["koruves_rage_time"] = c.level;
    Wait(1.0f);
    Zazevovaro& u = Sword();
    u.lastRageTime = MatchHandle::time() - c.secondsSinceRage;
    EXPECT_EQ(u.IsInRage(), c.inRage);
}

// The end of the window is outside it. At level 0, 9.99 s is in and 10 s is out; at level 3 the
// length is 10 + 3 x 2 = 16, so 15 s is in and 16 s is out.
INSTANTIATE_TEST_SUITE_P(Cases, RageWindow,
                         ::testing::Values(RageWindowCase{"JustStarted", 0, 0.0f, true},
                                           RageWindowCase{"NearlyTen", 0, 9.99f, true},
                                           RageWindowCase{"Ten", 0, 10.0f, false},
                                           RageWindowCase{"LevelOneNearlyTwelve", 1, 11.99f, true},
                                           RageWindowCase{"LevelOneTwelve", 1, 12.0f, false},
                                           RageWindowCase{"LevelThreeFifteen", 3, 15.0f, true},
                                           RageWindowCase{"LevelThreeSixteen", 3, 16.0f, false}),
                         [](const ::testing::TestParamInfo<RageWindowCase>& info) { return info.param.name; });

// A new unit must start with its rage window closed but its cooldown already full. RageCooldown is
// a fraction that fills up, so 1 means ready and 0 means just used.
TEST_F(SwordTest, NewSwordFighterIsNotRagingAndTheGeneralMayRageAtOnce) {
    Zazevovaro& general = Sword(UnitType::KORUVES);
    Zazevovaro& plain = Sword(UnitType::ZAZEVOVARO, 2.0f);
    EXPECT_FALSE(general.IsInRage());
    EXPECT_FALSE(plain.IsInRage());
    Wait(0.1f);
    EXPECT_TRUE(general.CanRage());
    EXPECT_FALSE(plain.CanRage());  // only the general rages
    EXPECT_FLOAT_EQ(general.RageCooldown(), 1.0f);
}

TEST_F(SwordTest, RageOpensTheWindowOfEverySwordFighterOfTheSideOnly) {
    Wait(0.5f);
    Zazevovaro& general = Sword(UnitType::KORUVES);
    Zazevovaro& ally = Sword(UnitType::ZAZEVOVARO, 2.0f);
    Zazevovaro& foe = Sword(UnitType::ZAZEVOVARO, 5.0f, false);
    // Rage opens the window on the units themselves, the general included, and starts the
    // general's cooldown in the same call. No frame needs to run before the checks.
    general.Rage();
    EXPECT_TRUE(general.IsInRage());
    EXPECT_TRUE(ally.IsInRage());
    EXPECT_FALSE(foe.IsInRage());
    // The general waits 30 s for the next rage; a sword fighter made later is not in it.
    EXPECT_FALSE(general.CanRage());
    EXPECT_FLOAT_EQ(general.RageCooldown(), 0.0f);
    Zazevovaro& late = Sword(UnitType::ZAZEVOVARO, 3.0f);
    EXPECT_FALSE(late.IsInRage());
}

// Half of the 30 s gives 15 / 30 = 0.5. After 30.1 s the plain quotient would be just over 1, so
// the exact 1 expected at the end also shows that the value is capped.
TEST_F(SwordTest, RageCooldownGrowsToOneOverThirtySeconds) {
    Wait(0.5f);
    Zazevovaro& general = Sword(UnitType::KORUVES);
    general.Rage();
    Wait(15.0f);
    EXPECT_NEAR(general.RageCooldown(), 0.5f, 0.01f);
    EXPECT_FALSE(general.CanRage());
    Wait(15.1f);
    EXPECT_FLOAT_EQ(general.RageCooldown(), 1.0f);
    EXPECT_TRUE(general.CanRage());
}

// Compares two equal fighters under the same blow rather than fixed numbers, so whatever else
// changes the damage for both drops out and only the rage's 0.75 is left.
TEST_F(SwordTest, RagingSwordFighterTakesThreeQuartersOfADamage) {
    Wait(0.5f);
    Zazevovaro& raging = Sword(UnitType::ZAZEVOVARO, 0.0f);
    Zazevovaro& calm = Sword(UnitType::ZAZEVOVARO, 3.0f);
    raging.lastRageTime = MatchHandle::time();
    const float before = raging.health;
    ASSERT_FLOAT_EQ(calm.health, before);
    raging.Damage(40.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    calm.Damage(40.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    const float calmLoss = before - calm.health;
    // If the blow did nothing, both losses would be 0 and the comparison below would pass without
    // testing anything.
    ASSERT_GT(calmLoss, 0.0f);
    EXPECT_NEAR(before - raging.health, calmLoss * 0.75f, 0.01f);
}

// The damage factor and the attack time scale by rage window and the side's rage spell.
struct RageEffectCase {
    std::string name;
    bool inRage;
    bool spell;
    // The factor in 1/4096 steps: 4096 leaves the damage as it is, and 6144 is 1.5 times.
    std::int32_t factor;  // Q12
    float attackTimeScale;
};
void PrintTo(const RageEffectCase& c, std::ostream* os) { *os << c.name; }

class RageEffects : public SwordTest, public ::testing::WithParamInterface<RageEffectCase> {};

// The rage and the spell are set up before Attack, because the time scale is read from the track
// entry which that call starts. Only the damage factor can be asked for without an attack.
TEST_P(RageEffects, FactorAndAttackSpeed) {
    const RageEffectCase& c = GetParam();
    Wait(0.5f);
    Zazevovaro& u = Sword();
    if (c.inRage) u.lastRageTime = MatchHandle::time();
    if (c.spell) StartRageSpell(*u.team, 1.5f, 1.4f);
    EXPECT_EQ(u.DamageFactor(), c.factor);
    u.Attack();
    const TrackEntry* e = unit_tracks::Current(u, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->timeScale, c.attackTimeScale);
}

// The two sources don't multiply. With both active the attack runs at the window's 1.2, not at the
// spell's 1.4 nor at 1.2 x 1.4 = 1.68.
INSTANTIATE_TEST_SUITE_P(Cases, RageEffects,
                         ::testing::Values(RageEffectCase{"Neither", false, false, 4096, 1.0f},
                                           RageEffectCase{"SpellOnly", false, true, 6144, 1.4f},
                                           RageEffectCase{"RageOnly", true, false, 4096, 1.2f},
                                           // In its own window the spell adds no damage.
                                           RageEffectCase{"RageAndSpell", true, true, 4096, 1.2f}),
                         [](const ::testing::TestParamInfo<RageEffectCase>& info) { return info.param.name; });

// Match mode keeps the attack on the unit's status layer rather than on an animation track, so the
// speed-up has to reach that copy too.
TEST(SwordMatch, RageSpeedsUpTheTimelineOfTheAttackToo) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    u.stance = Team::Stance::ATTACK;
    battle.LogicFrames(10);
    Zazevovaro& sword = AsSword(u);
    sword.lastRageTime = MatchHandle::time();
    sword.Attack();
    // A missing status becomes a null layer here, so the assertion below fails cleanly instead of
    // the test crashing.
    const UnitStateList* layer = u.unitStatus ? u.unitStatus->GetUnitState(0) : nullptr;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->unitState, UnitStatus::ATTACK);
    EXPECT_FLOAT_EQ(layer->timeScale, Zazevovaro::RAGE_ATTACK_TIME_SCALE);
}

// --- the drag rule ---

struct DragCase {
    std::string name;
    std::int32_t sinceRun;  // 1/4096 s since the last run order
    // The cases fill these flags by position: rage, spell, blocking, jumping, slowed. Reordering
    // them would still compile and silently change what each case tests.
    bool inRage = false;
    bool spell = false;
    bool blocking = false;
    bool jumping = false;
    bool slowed = false;
    std::int32_t expected = 0;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class SwordDrag : public ::testing::TestWithParam<DragCase> {};

// Running drag 4, stopping 8, at rest 10, blocking 6; the rage takes 1 off per step of K.
TEST_P(SwordDrag, MatchBodyDragByRunOrderRageAndLeap) {
    const DragCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    u.stance = Team::Stance::ATTACK;
    // Lets the match clock run on before the run order and the rage are dated from it.
    battle.LogicFrames(40);
    Zazevovaro& sword = AsSword(u);
    // Small whole drags replace the template's, so the expected values can be worked out by hand.
    sword.runningDrag = 4.0f;
    sword.stoppingDrag = 8.0f;
    sword.staticDrag = 10.0f;
    sword.blockingDrag = 6.0f;
    sword.rageRunningDragDecrease = 1.0f;
    const float now = MatchHandle::time();
    // The leap comes before the fields below are set, so the run order's age is the one from the
    // case whatever the leap itself does to it.
    if (c.jumping) sword.JumpAttack();
    // Turns 1/4096 steps into seconds. 409 steps are 0.09985 s and 410 are 0.1001 s, so the two
    // cases lie on either side of a tenth; 4097 is one step past a full second.
    sword.lastRunCommand = now - static_cast<float>(c.sinceRun) / 4096.0f;
    sword.blockTime = c.blocking ? now : -100.0f;
    if (c.inRage) sword.lastRageTime = now;
    RageSpell* spell = nullptr;
    // The bonuses on the spell are left alone: that it is present among the side's spells is what
    // takes the cut off the drag.
    if (c.spell) {
        spell = &battle.world.createObject("rage").addComponent<RageSpell>();
        spell->item = Item::ZAZEVOVARO_RAGE;
        u.team->spells[Item::ZAZEVOVARO_RAGE] = spell;
    }
    sword.hasBeenSlowed = c.slowed;
    // Must come last, since it works out the body's drag from everything set above.
    sword.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, c.expected);
}

// The rage window takes two cuts, 4 - 2 x 1 = 2, and the spell alone takes one, 4 - 1 = 3. Being
// slowed raises the running drag from 4 to 6. A leap keeps the running 4 at an age where a unit on
// the ground already gets the stopping 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwordDrag,
    ::testing::Values(DragCase{"Running", 0, false, false, false, false, false, 4},
                      // The sword fighter still runs at 0.1 s exactly.
                      DragCase{"RunningAtATenth", 409, false, false, false, false, false, 4},
                      DragCase{"Stopping", 410, false, false, false, false, false, 8},
                      DragCase{"LeapingKeepsTheRunningDrag", 410, false, false, false, true, false, 4},
                      DragCase{"AtRest", 4097, false, false, false, false, false, 10},
                      DragCase{"RageWindowTwiceTheCut", 0, true, false, false, false, false, 2},
                      DragCase{"SpellOnlyOneCut", 0, false, true, false, false, false, 3},
                      DragCase{"BlockingTakesNoRageCut", 0, true, false, true, false, false, 4},
                      DragCase{"SlowedRunning", 0, false, false, false, false, true, 6}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// Goes through the action registered for the kind, which takes a plain Unit, instead of calling
// Rage directly. This covers the step from the skill button to the general's class.
TEST(SwordMatch, SteeredGeneralRagesOnTheSkillButton) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::KORUVES, {0.0f, kGround, 0.0f});
    Unit& ally = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    battle.LogicFrames(5);
    ASSERT_FALSE(AsSword(ally).IsInRage());
    const KindActions& actions = Kinds::Of(UnitType::KORUVES).actions;
    ASSERT_TRUE(static_cast<bool>(actions.firstSkill));
    actions.firstSkill(u);
    EXPECT_TRUE(AsSword(u).IsInRage());
    EXPECT_TRUE(AsSword(ally).IsInRage());
    EXPECT_FALSE(AsSword(u).CanRage());
}

// --- damage ---

struct ScaledCase {
    float damage;
    float factor;
    float expected;
};

// Damage and factor both in 1/4096 steps multiply to a scale of 2^24. There 127 x 1.0 still fits a
// signed 32-bit integer, while 128 x 1.0 is exactly 2^31 and no longer does, so the product needs
// a wider type.
TEST(SwordDamage, DamageTimesFactorDoesNotWrapForLargeValues) {
    for (const ScaledCase& c : {ScaledCase{100.0f, 1.5f, 150.0f}, ScaledCase{127.0f, 1.0f, 127.0f},
                                ScaledCase{128.0f, 1.0f, 128.0f}, ScaledCase{200.0f, 1.2f, 240.0f},
                                ScaledCase{1000.0f, 3.0f, 3000.0f}}) {
        SCOPED_TRACE(c.damage);
        // The cast cuts 1.2 x 4096 = 4915.2 to 4915, so 200 gives about 239.990 instead of 240.
        // That only just stays within the 0.01 allowed below.
        const std::int32_t f = static_cast<std::int32_t>(c.factor * 4096.0f);
        EXPECT_NEAR(Zazevovaro::ScaledDamage(c.damage, f), c.expected, 0.01f);
    }
}

// Units at 2.95 and 3.05 bracket the reach of 3, and the one at -2 shows that facing doesn't
// matter. The flyer and the friend stand closer than any unit that is hit, so distance can't be
// what spares them.
TEST_F(SwordTest, GeneralsLeapHitsEveryEnemyOnFootWithinThreeUnits) {
    Zazevovaro& general = Sword(UnitType::KORUVES, 0.0f);
    Unit& near = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    Unit& edge = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.95f, kGround, 0.0f});
    Unit& behind = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-2.0f, kGround, 0.0f});
    Unit& far = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {3.05f, kGround, 0.0f});
    Unit& flyer = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {0.5f, kGround, 0.0f});
    // The flag is set by hand on an ordinary fighter, so it alone separates this unit from the
    // enemies that are hit.
    flyer.isFlyer = true;
    Unit& friendNear = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.5f, kGround, 0.0f});
    const float full = near.health;
    general.FindTargetsToHit(4096);
    EXPECT_LT(near.health, full);
    EXPECT_LT(edge.health, full);
    EXPECT_LT(behind.health, full);
    EXPECT_FLOAT_EQ(far.health, full);
    EXPECT_FLOAT_EQ(flyer.health, full);
    EXPECT_FLOAT_EQ(friendNear.health, friendNear.MaxHealth());
    // No inflictor: the blow is the leap's, not a unit's.
    EXPECT_EQ(near.lastInflictor, nullptr);
}

TEST_F(SwordTest, GeneralsLeapLandsOnEveryoneAroundAtItsHit) {
    Zazevovaro& general = Sword(UnitType::KORUVES, 0.0f);
    Unit& a = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    Unit& b = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-1.5f, kGround, 0.0f});
    const float full = a.health;
    general.JumpAttack();
    ASSERT_TRUE(general.IsInJumpAttack());
    // Hit is called directly in place of the animation reaching its hit, so no frames pass and
    // nothing else can change the healths in between.
    general.Hit();
    EXPECT_FLOAT_EQ(full - a.health, general.jumpAttackDamage);
    EXPECT_FLOAT_EQ(full - b.health, general.jumpAttackDamage);
}

// The effect is switched on by FixedUpdateLogic, not by Rage itself, hence the call after each
// change. Kill has to switch it off on its own: no update follows, and the rage window is still
// open at that moment.
TEST_F(SwordTest, RageEffectShowsInTheWindowAndGoesWithDeath) {
    Wait(0.5f);
    Zazevovaro& general = Sword(UnitType::KORUVES);
    ASSERT_NE(general.rageParticleEffect, nullptr);
    general.FixedUpdateLogic();
    EXPECT_FALSE(general.rageParticleEffect->activeSelf());
    general.Rage();
    general.FixedUpdateLogic();
    EXPECT_TRUE(general.rageParticleEffect->activeSelf());
    general.Kill(false, 1.0f, false, nullptr);
    EXPECT_FALSE(general.rageParticleEffect->activeSelf());
}

// Both enemies are in reach, but unlike the general's leap this one may hurt only one of them. The
// test accepts either as the target, which is why it compares the two losses and later the sum of
// both healths.
TEST_F(SwordTest, PlainLeapHitsOneTargetWithTheJumpDamage) {
    Zazevovaro& u = Sword(UnitType::ZAZEVOVARO, 0.0f);
    Unit& a = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    Unit& b = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.1f, kGround, 0.0f});
    const float full = a.health;
    u.JumpAttack();
    ASSERT_TRUE(u.IsInJumpAttack());
    u.Hit();
    EXPECT_TRUE(u.hasJumpAttackHit);
    const float lossA = full - a.health, lossB = full - b.health;
    EXPECT_TRUE((lossA > 0.0f) != (lossB > 0.0f)) << lossA << " " << lossB;
    // Once per leap.
    const float after = a.health + b.health;
    // The leap is still playing, so only the recorded hit keeps this second call from doing damage
    // again.
    u.Hit();
    EXPECT_FLOAT_EQ(a.health + b.health, after);
}

// --- upgrades ---

TEST_F(SwordTest, OfflineOnlyThePlayersSideGetsUpgradesAndAPooledUnitDoesNotCompound) {
    // The levels must be set before the spawns, because the units get their upgrades as they are
    // made.
    UpgradeLevelHooks hooks;
    hooks.levels["zazevovaro_sword"] = 2;
    hooks.levels["zazevovaro_speed"] = 1;
    Zazevovaro& ours = Sword(UnitType::ZAZEVOVARO, 0.0f, true);
    Zazevovaro& theirs = Sword(UnitType::ZAZEVOVARO, 5.0f, false);
    // The enemy is of the same kind and gets no upgrades, so its original values serve as the
    // baseline for both units.
    const float a = theirs.originalAttackDamage, j = theirs.originalJumpAttackDamage;
    const float h = theirs.originalMaxHealth, d = theirs.originalRunningDrag;
    EXPECT_FLOAT_EQ(theirs.attackDamage, a);
    EXPECT_FLOAT_EQ(theirs.jumpAttackDamage, j);
    EXPECT_FLOAT_EQ(theirs.runningDrag, d);
    // Each level adds 30% of the original value, not of the already raised one. An attack of 20 at
    // level 2 becomes 20 + 20 x 0.3 x 2 = 32.
    EXPECT_FLOAT_EQ(ours.attackDamage, std::floor(a + a * 0.3f * 2.0f));
    EXPECT_FLOAT_EQ(ours.jumpAttackDamage, std::floor(j + j * 0.3f * 2.0f));
    EXPECT_FLOAT_EQ(ours.maxHealth, h + h * 0.2f);
    EXPECT_FLOAT_EQ(ours.runningDrag, d - d * 0.05f);
    const float once = ours.attackDamage;
    // A second Init stands for a pooled unit being used again. It must start from the original
    // values: working from the raised 32 would give 51.
    ours.Init(ours.team);
    EXPECT_FLOAT_EQ(ours.attackDamage, once);
}

// In a match both sides get their own loadout's levels, on the 1/4096 grid: the damages are cut
// toward zero after the Q24 sum, so a level can give one point less than the offline floats.
TEST(SwordMatch, BothSidesGetTheirLoadoutsUpgradesInFixedPoint) {
    UnitBattle battle(BattleMode::Match);
    auto& mm = MatchManager::instance();
    // Slot side 1 is the friendly side and -1 the enemy's. The loadouts are filled in before any
    // unit is spawned, since the spawn reads them.
    mm.players.Slot(1, 1).upgrades["zazevovaro_speed"] = 2;
    mm.players.Slot(1, 1).upgrades["zazevovaro_sword"] = 1;
    mm.players.Slot(-1, 1).upgrades["zazevovaro_sword"] = 3;
    mm.players.Slot(-1, 1).upgrades["koruves_all"] = 2;
    Zazevovaro& ours = AsSword(battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f}));
    Zazevovaro& theirs = AsSword(battle.SpawnEnemy(UnitType::ZAZEVOVARO, {5.0f, kGround, 0.0f}));
    Zazevovaro& general = AsSword(battle.SpawnEnemy(UnitType::KORUVES, {6.0f, kGround, 0.0f}));
    // The template: health 120, attack 20, jump 30, running drag 2; the general 500, 25, 40.
    ASSERT_FLOAT_EQ(ours.originalMaxHealth, 120.0f);
    ASSERT_FLOAT_EQ(ours.originalAttackDamage, 20.0f);
    ASSERT_FLOAT_EQ(ours.originalJumpAttackDamage, 30.0f);
    ASSERT_FLOAT_EQ(ours.originalRunningDrag, 2.0f);
    // Health and drag keep their fraction; only the two damages are cut to whole numbers.
    EXPECT_FLOAT_EQ(ours.maxHealth, 167.98828125f);    // 120 + 2 x 819/4096 of it
    EXPECT_FLOAT_EQ(ours.runningDrag, 1.80078125f);    // 2 - 2 x 204/4096 of it
    EXPECT_FLOAT_EQ(ours.attackDamage, 25.0f);         // 25.99 cut
    EXPECT_FLOAT_EQ(ours.jumpAttackDamage, 38.0f);     // 38.99 cut
    EXPECT_FLOAT_EQ(theirs.maxHealth, 120.0f);
    EXPECT_FLOAT_EQ(theirs.attackDamage, 37.0f);       // 37.99 cut
    EXPECT_FLOAT_EQ(theirs.jumpAttackDamage, 56.0f);   // 56.98 cut
    EXPECT_FLOAT_EQ(general.maxHealth, 599.853515625f);  // 500 + 2 x 409/4096 of it
    // Two levels of 409/4096 each on 25 give 29.99, cut to 29; the jump's 40 gives 47.99, cut to
    // 47. The side's three sword levels don't count for the general, just as "koruves_all" leaves
    // the plain fighter's health at 120.
    EXPECT_FLOAT_EQ(general.attackDamage, 29.0f);
    EXPECT_FLOAT_EQ(general.jumpAttackDamage, 47.0f);
}

// The lead count is 4 + 2 = 6. Permission to train is a flag on the team, so it has to be taken
// back when the general goes. The last check still reads the general's team, so Remove must leave
// the unit and that pointer usable.
TEST_F(SwordTest, GeneralLeadsFourPlusItsLeaderLevelAndEnablesTraining) {
    UpgradeLevelHooks hooks;
    hooks.levels["koruves_leader"] = 2;
    Zazevovaro& general = Sword(UnitType::KORUVES);
    EXPECT_EQ(general.generalLeadNums, 6);
    EXPECT_FLOAT_EQ(general.generalCommandSelectTagetContinueTime, 14.0f);
    EXPECT_TRUE(general.team->enableKoruvesTrainZazevovaro);
    general.Remove();
    EXPECT_FALSE(general.team->enableKoruvesTrainZazevovaro);
}

// --- looks ---

std::string SlotLook(Unit& u, const std::string& slot) {
    // A missing figure, slot or attachment gives an empty string. The looks expected below all
    // have a name, so something missing fails the comparison instead of crashing.
    platform::Slot* s = u.skeletonAnimation ? u.skeletonAnimation->skeleton().findSlot(slot) : nullptr;
    return s && s->attachment ? s->attachment->name : std::string();
}

TEST_F(SwordTest, HelmetAndSwordShowTheUpgradeLevelAndStayWithinTheLooks) {
    Zazevovaro& u = Sword();
    struct Look {
        std::int32_t level;
        const char* helm;
        const char* sword;
    };
    // Levels of 0 and below give the basic look, and those above 3 stay at the third, so level 9
    // never asks for a picture numbered 9.
    for (const Look& l : {Look{-1, "helm", "sword"}, Look{0, "helm", "sword"},
                          Look{1, "upgrades/zazevovarohelm1", "upgrades/zazevovarosword1"},
                          Look{3, "upgrades/zazevovarohelm3", "upgrades/zazevovarosword3"},
                          Look{9, "upgrades/zazevovarohelm3", "upgrades/zazevovarosword3"}}) {
        SCOPED_TRACE(l.level);
        EXPECT_EQ(Zazevovaro::HelmetLook(l.level), l.helm);
        EXPECT_EQ(Zazevovaro::SwordLook(l.level), l.sword);
        // Every look is on the figure.
        u.SetSlot(u.skeletonAnimation, Unit::SLOT_HELMET, Zazevovaro::HelmetLook(l.level));
        u.SetSlot(u.skeletonAnimation, Unit::SLOT_WEAPON, Zazevovaro::SwordLook(l.level));
        // Reading the slot back shows that the name really exists on the figure, which comparing
        // the strings alone would not.
        EXPECT_EQ(SlotLook(u, Unit::SLOT_HELMET), l.helm);
        EXPECT_EQ(SlotLook(u, Unit::SLOT_WEAPON), l.sword);
    }
}

TEST_F(SwordTest, GeneralsWearTheirOwnHelmetAndSword) {
    Zazevovaro& general = Sword(UnitType::KORUVES);
    EXPECT_EQ(SlotLook(general, Unit::SLOT_HELMET), "upgrades/koruveshelm");
    EXPECT_EQ(SlotLook(general, Unit::SLOT_WEAPON), "upgrades/koruvessword");
    // This kind has no helmet of its own: without any upgrade level it wears the one a plain
    // fighter gets at level 3.
    Zazevovaro& elite = Sword(UnitType::ZAZEVOVARO_GENERAL, 2.0f);
    EXPECT_EQ(SlotLook(elite, Unit::SLOT_HELMET), "upgrades/zazevovarohelm3");
}

// --- the special-move dispatcher ---

TEST_F(SwordTest, DispatcherRunsTheRegisteredMoveThroughTheFrameCommandHook) {
    Zazevovaro& u = Sword();
    ASSERT_TRUE(special_moves::IsRegistered(SpecialMove::JumpAttack));
    // The hook is how a frame command reaches the move, so calling it tests the whole path: hook,
    // dispatcher, registered move, leap.
    const auto& hook = FrameCommandEffects::Installed().specialMove;
    ASSERT_TRUE(static_cast<bool>(hook));
    hook(u, SpecialMove::JumpAttack);
    EXPECT_TRUE(u.IsInJumpAttack());
    // A move no kind registered does nothing and says so.
    EXPECT_FALSE(special_moves::Perform(u, SpecialMove::Slash));
}

// Perform returns true because the move is registered, not because the unit carried it out. The
// move itself has to check the unit's class and leave others alone, so callers can't take true as
// proof of a leap.
TEST_F(SwordTest, JumpMoveOnAUnitOfAnotherClassDoesNothing) {
    Unit& plain = battle.SpawnFriendly(UnitType::GIANT, {0.0f, kGround, 0.0f});
    ASSERT_EQ(dynamic_cast<Zazevovaro*>(&plain), nullptr);
    EXPECT_TRUE(special_moves::Perform(plain, SpecialMove::JumpAttack));
    EXPECT_FALSE(plain.IsAttacking(false));
}

}  // namespace
