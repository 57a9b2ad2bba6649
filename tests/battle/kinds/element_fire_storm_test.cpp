// The fire-storm dragon on a headless battle, offline and in a loop-back match: the cooldown
// edges, the breath's five pulses at one spot, the storm's two blasts (radii, damage, stun and
// the "dragon" skin's bounty), what a hit becomes once the ability's animation is gone, the
// steered dragon's skill buttons and its AI's breath band.
#include "battle/kinds/element_fire_storm/element_fire_storm.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/element_fire_storm/element_fire_storm_ai.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/kinds/element/element_skin.h"
#include "battle/kinds/lusemi/lusemi.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// All spawns share this height, so the distances in the tests come down to differences in x.
constexpr float kGround = -3.5f;

using FixedPoint::Q64;
// The match clock in whole ticks of 1/4096 s, the unit in which the cooldown and stun edges below
// are stated.
std::int64_t NowQ() { return Q64(MatchHandle::time()); }
// The subtraction is done on whole ticks and only the result becomes float seconds, so an edge
// such as 40960 ticks lands exactly ten seconds back instead of being blurred by float rounding.
float TicksAgo(std::int64_t ticks) { return static_cast<float>(NowQ() - ticks) / 4096.0f; }

// An enemy that only records what reaches it: no burn ticks, no pipeline modifiers, so the
// dragon's own figures show as they are.
class TargetSpy : public Unit {
public:
    struct Strike {
        float amount;
        DamageType type;
        const Unit* inflictor;
    };
    std::vector<Strike> strikes;
    std::vector<float> stuns;

    // With its update steps empty a spy neither walks, fights nor thinks, so it stays at the x it
    // was given however long a test waits.
    void update() override {}
    void lateUpdate() override {}
    void fixedUpdate() override {}
    void UpdateLogic() override {}
    void FixedUpdateLogic() override {}
    // Takes the amount unscaled and does nothing else about death: a spy dies in a test simply
    // because its health has fallen to zero or below. The strike keeps the inflictor so a test can
    // check who is credited.
    void Damage(float amount, float /*direction*/, Unit* inflictor, bool, bool, DamageType damageType, bool,
                std::optional<engine::Vec3>, bool) override {
        strikes.push_back({amount, damageType, inflictor});
        health -= amount;
    }
    // Only notes the length and sets no stun on the spy, so a test that needs the real stun clock
    // has to spawn a real unit.
    void Stun(float t, bool /*shouldFall*/) override { stuns.push_back(t); }
    float Total() const {
        float sum = 0.0f;
        for (const Strike& s : strikes) sum += s.amount;
        return sum;
    }
};

// A unit table where a sword fighter costs 150.
void LoadTableWithSwordAt150() { testing_support::LoadSwordOnlyTable(150); }

// Owns one battle per test and fills it: a dragon on the friendly side, spies on the enemy side,
// and a clock that moves only when a test waits or steps frames.
class DragonBattle {
public:
    // The level is marked as set up and made a sandbox before the first frames run; the second of
    // waiting then happens before anything is spawned.
    explicit DragonBattle(BattleMode mode) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        Wait(1.0f);
    }
    // Empties the unit table that a test may have loaded, so its prices do not reach the next
    // test. The body runs before the battle member is destroyed.
    ~DragonBattle() { UnitLockData::ClearForReload(); }

    // The AI is off by default so the dragon does only what the test calls. Facing is forced to
    // +x, which lets the tests read "ahead" as a larger x.
    ElementFireStorm& Dragon(float x = 0.0f, bool aiOff = true) {
        Unit& u = battle.SpawnFriendly(UnitType::ELEMENT_FIRE_STORM, {x, kGround, 0.0f});
        auto* dragon = &testing_support::As<ElementFireStorm>(u);
        u.stance = Team::Stance::ATTACK;
        u.IsAiDisabled(aiOff);
        dragon->directionFacing = 1.0f;
        return *dragon;
    }
    // Builds a spy by hand and appends it to the enemy's list, so the list order is the order of
    // the calls; the breath's limit of four depends on that. The default kind is the one the sword
    // table prices, and 1000 health outlasts every ability tested here unless a test lowers it.
    TargetSpy& Spy(float x, float y = kGround, UnitType kind = UnitType::ZAZEVOVARO) {
        engine::Object& o = battle.world.createObject("spy" + std::to_string(++spies));
        o.transform().setPosition({x, y, 0.0f});
        TargetSpy& s = o.addComponent<TargetSpy>();
        s.team = battle.enemy.get();
        s.type = s.prefabType = kind;
        s.maxHealth = s.health = 1000.0f;
        s.stance = Team::Stance::ATTACK;
        battle.enemy->units.push_back(&s);
        return s;
    }
    // Rounds up to whole frames, so a wait is never short but may run over. A match frame is 204
    // ticks: one second is 4096 / 204 = 20.08, hence 21 frames or about 1.05 s, while offline it
    // is 60 frames. Successive waits add up their excess, so checks need some margin around the
    // moment they test.
    void Wait(float seconds) {
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }

    UnitBattle battle;
    int spies = 0;
};


// --- the template and its figure

TEST(DragonTemplate, IsADragonUnderItsOwnAiWithAbilitiesThatOutlastTheOfflineRelease) {
    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon();
    EXPECT_NE(dynamic_cast<ElementFireStormAi*>(d.ai.get()), nullptr);
    ASSERT_NE(d.skeletonAnimation, nullptr);
    ASSERT_TRUE(d.skeletonAnimation->hasSkeleton());
    // With the release at 2 s, the bound below asks each animation to last longer than 2.1 / 0.95,
    // about 2.21 s. A shorter one would be over, or nearly so, when the release looks for it, and
    // the ability would turn into a plain blow.
    for (const std::string& name : {d.fireBreathAnimation, d.fireStormAnimation}) {
        SCOPED_TRACE(name);
        const auto animation = d.skeletonAnimation->skeleton().data().findAnimation(name);
        ASSERT_NE(animation, nullptr);
        // The release 2 s in must still find the ability below 95 % of it.
        EXPECT_GT(animation->duration * 0.95f, ElementFireStorm::kReleaseSeconds + 0.1f);
        for (const auto& e : animation->events) EXPECT_NE(e.name, "Hit") << "the release is timed, not an event";
    }
    ASSERT_FALSE(d.attackAnimations.empty());
    for (const std::string& claw : d.attackAnimations) {
        const auto animation = d.skeletonAnimation->skeleton().data().findAnimation(claw);
        ASSERT_NE(animation, nullptr) << claw;
        // The claw's event time is in ticks, so the duration is converted as well: an animation of
        // one second must have its event before 4096 * 8 / 10 = 3276.
        const std::int32_t event = UnitStatus::AnimationEventTime(claw, d.type);
        EXPECT_GT(event, 0);
        EXPECT_LT(event, Q64(animation->duration) * 8 / 10);
    }
    EXPECT_NE(b.battle.AddEffectTemplate("FireBreath2"), nullptr);
}

// --- cooldowns

struct CooldownCase {
    const char* name;
    // Selects which of the two clocks the case sets back; the test then expects the other one to
    // be unaffected.
    bool storm;
    std::int64_t sinceLast;  // 1/4096 s
    bool ready;
};

class DragonCooldown : public ::testing::TestWithParam<CooldownCase> {};

// Ten seconds are 40960 ticks, and a cooldown of exactly that age still counts as running.
TEST_P(DragonCooldown, ReadyOnlyStrictlyAfterTenSeconds) {
    const CooldownCase& c = GetParam();
    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon();
    // A new dragon has both at once.
    EXPECT_TRUE(d.CanFireBreath());
    EXPECT_TRUE(d.CanFireStorm());
    EXPECT_FLOAT_EQ(d.FireBreathCooldown(), 1.0f);
    (c.storm ? d.lastFireStormTime : d.lastFireBreathTime) = TicksAgo(c.sinceLast);
    // No frame runs between setting the stamp and asking, so the clock stands still and the age is
    // exactly the case's figure.
    EXPECT_EQ(c.storm ? d.CanFireStorm() : d.CanFireBreath(), c.ready);
    // The other ability keeps its own clock.
    EXPECT_TRUE(c.storm ? d.CanFireBreath() : d.CanFireStorm());
}

// The outer cases lie a tenth of a second either side of the limit: 40550 / 4096 is about 9.9 and
// 41369 / 4096 about 10.1.
INSTANTIATE_TEST_SUITE_P(Edges, DragonCooldown,
                         ::testing::Values(CooldownCase{"BreathAfter9_9", false, 40550, false},
                                           CooldownCase{"BreathAtExactlyTen", false, 40960, false},
                                           CooldownCase{"BreathAfter10_1", false, 41369, true},
                                           CooldownCase{"StormAfter9_9", true, 40550, false},
                                           CooldownCase{"StormAfter10_1", true, 41369, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the breath

class Breath : public ::testing::TestWithParam<BattleMode> {};

TEST_P(Breath, FivePulsesAtTheSpotAheadHitAtMostFourOverTwoSeconds) {
    DragonBattle b(GetParam());
    ElementFireStorm& d = b.Dragon(0.0f);
    d.fireBreathLevel = 2;  // 16 + 4 x 2 per pulse
    std::vector<TargetSpy*> atSpot;
    // The spot is 5 units ahead and reaches 3, so all five are in range. The last, at 5.5, is
    // nearer the spot than the fourth at 7.5, yet it is the one left out: list order decides, not
    // distance.
    for (float x : {4.0f, 5.0f, 6.0f, 7.5f, 5.5f}) atSpot.push_back(&b.Spy(x));
    TargetSpy& beyond = b.Spy(8.1f);    // 3.1 from the spot
    TargetSpy& behind = b.Spy(-5.0f);   // the breath goes the way the dragon faces
    d.FireBreath();
    ASSERT_TRUE(d.IsFireBreathing());
    // The cooldown is stamped by the cast itself, before any release or hit.
    EXPECT_FALSE(d.CanFireBreath());
    // Offline the release waits for the engine's delayed call 2 s after the cast; in a match
    // the timeline's event releases it one logic frame later.
    if (!b.battle.onMatch()) {
        b.Wait(1.9f);
        for (TargetSpy* s : atSpot) EXPECT_TRUE(s->strikes.empty());
    }
    // Offline this brings the time to about 2.2 s, just past the release, and in a match to about
    // 0.35 s. Either way the first pulse has landed and the second is not yet due.
    b.Wait(0.3f);
    EXPECT_EQ(atSpot[0]->strikes.size(), 1u) << "the first pulse comes at the release";
    // The pulses are spread over two seconds, so by now the fifth has landed too in both modes.
    b.Wait(2.2f);
    // The list's first four within 3 units of the spot; the fifth is past the limit.
    for (std::size_t i = 0; i < atSpot.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t expected = i < 4 ? 5u : 0u;
        ASSERT_EQ(atSpot[i]->strikes.size(), expected);
        for (const auto& s : atSpot[i]->strikes) {
            EXPECT_FLOAT_EQ(s.amount, 24.0f);
            EXPECT_EQ(s.type, DamageType::FIRE);
            EXPECT_EQ(s.inflictor, &d);
        }
    }
    EXPECT_TRUE(beyond.strikes.empty());
    EXPECT_TRUE(behind.strikes.empty());
    // A further second would show a sixth pulse if the breath did not stop by itself.
    b.Wait(1.0f);
    EXPECT_EQ(atSpot[0]->strikes.size(), 5u) << "five pulses, no more";
}

TEST_P(Breath, TheSpotIsWhereTheDragonStoodAtTheRelease) {
    DragonBattle b(GetParam());
    ElementFireStorm& d = b.Dragon(0.0f);
    // Facing left puts the spot at -5, which also shows that the offset follows the facing.
    d.directionFacing = -1.0f;
    TargetSpy& left = b.Spy(-5.0f);
    TargetSpy& right = b.Spy(5.0f);
    d.FireBreath();
    // The move below must come after the release, which fixes the spot. That is 2 s after the cast
    // offline but one logic frame after it in a match, hence the two waits.
    b.Wait(b.battle.onMatch() ? 0.1f : 2.1f);
    // A dragon moved after the release does not carry the spot with it.
    d.transform().setPosition({20.0f, kGround, 0.0f});
    // Had the spot followed the dragon to x = 20, it would lie at 15, and the left spy would miss
    // the later pulses.
    b.Wait(2.5f);
    EXPECT_EQ(left.strikes.size(), 5u);
    EXPECT_TRUE(right.strikes.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, Breath, ::testing::ValuesIn(kBothModes),
                         BothModesName);

TEST(BreathRelease, AHitAfterTheAnimationWasReplacedIsAPlainBlowAndTheCooldownStillRuns) {
    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon(0.0f);
    // The two spies tell the outcomes apart: the one at 1 is within reach of a plain blow, the one
    // at 5 stands where the breath would have landed.
    TargetSpy& near = b.Spy(1.0f);
    TargetSpy& spot = b.Spy(5.0f);
    d.FireBreath();
    // The delayed release is already pending and still fires 2 s after the cast, but finds a
    // standing animation in place of the breath.
    d.PlayAnimation(d.StandAnimations().front(), true, 1.0f, 0, false, true);
    ASSERT_FALSE(d.IsFireBreathing());
    b.Wait(2.2f);
    ASSERT_EQ(near.strikes.size(), 1u);
    EXPECT_FLOAT_EQ(near.strikes[0].amount, d.attackDamage);
    EXPECT_EQ(near.strikes[0].type, DamageType::NORMAL);
    EXPECT_TRUE(spot.strikes.empty());
    // The cast set the cooldown, so losing the breath does not give it back.
    EXPECT_FALSE(d.CanFireBreath());
}

// --- the storm

struct StormCase {
    const char* name;
    // The first blast is weaker but stuns, the second is wider and does not; one case passes 3 to
    // show that other numbers strike nothing.
    std::int32_t blast;
    bool dragonSkin;
    float x;  // the spy's x; the storm is cast at 0 facing +x
    bool struck;
};

class StormBlast : public ::testing::TestWithParam<StormCase> {};

// Calls the hit directly, with origin, facing and blast number, so neither the animation nor the
// delays play a part.
TEST_P(StormBlast, CentreRadiusDamageAndStunOfEachBlast) {
    const StormCase& c = GetParam();
    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon(0.0f);
    d.fireStormLevel = 1;
    ElementSkin* skin = nullptr;
    if (c.dragonSkin) {
        // The skin is recognised by its name, so a bare component with that name, set as the
        // current skin, is enough to widen the blast.
        skin = &b.battle.world.createObject("dragon").addComponent<ElementSkin>();
        skin->skinname = "dragon";
        d.currentSkin = skin;
    }
    TargetSpy& s = b.Spy(c.x);
    d.FireStormHit({0.0f, kGround, 0.0f}, 1, c.blast);
    ASSERT_EQ(s.strikes.size(), c.struck ? 1u : 0u);
    if (!c.struck) return;
    EXPECT_FLOAT_EQ(s.strikes[0].amount, c.blast == 1 ? 10.0f : 24.0f);
    EXPECT_EQ(s.strikes[0].type, DamageType::FIRE);
    if (c.blast == 1) {
        ASSERT_EQ(s.stuns.size(), 1u);
        // At level 1 the stun is 2 + 0.5 = 2.5 s, midway between the 2 s of level 0 and the 3 s of
        // level 2.
        EXPECT_FLOAT_EQ(s.stuns[0], 2.5f);
    } else {
        EXPECT_TRUE(s.stuns.empty());
    }
}

// The first blast is centred 3 ahead with radius 2, covering 1 to 5, or 0 to 6 with the skin. The
// second is centred 4 ahead with radius 4, covering 0 to 8, or -2 to 10 with the skin. The cases
// sit 0.1 inside or outside those ends, apart from the one at 0.5 and the unknown blast.
INSTANTIATE_TEST_SUITE_P(
    Radii, StormBlast,
    ::testing::Values(StormCase{"FirstInsideTwoOfThreeAhead", 1, false, 4.9f, true},
                      StormCase{"FirstOutsideTwo", 1, false, 5.1f, false},
                      StormCase{"FirstNotAtTheDragon", 1, false, 0.5f, false},
                      StormCase{"FirstDragonSkinReachesThree", 1, true, 5.9f, true},
                      StormCase{"SecondInsideFourOfFourAhead", 2, false, 7.9f, true},
                      StormCase{"SecondCoversTheDragonItself", 2, false, 0.1f, true},
                      StormCase{"SecondOutsideFour", 2, false, 8.1f, false},
                      StormCase{"SecondDragonSkinReachesSix", 2, true, 9.9f, true},
                      StormCase{"OtherBlastNumbersDoNothing", 3, false, 4.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

class Storm : public ::testing::TestWithParam<BattleMode> {};

TEST_P(Storm, BlastsComeOneAndThreeSecondsAfterTheReleaseFromWhereItWasCast) {
    DragonBattle b(GetParam());
    ElementFireStorm& d = b.Dragon(0.0f);
    TargetSpy& first = b.Spy(3.0f);   // both blasts
    TargetSpy& wide = b.Spy(7.0f);    // the second only
    d.FireStorm();
    ASSERT_TRUE(d.IsFireStorming());
    EXPECT_FALSE(d.CanFireStorm());
    EXPECT_TRUE(d.CanFireBreath());
    EXPECT_FALSE(d.CanAttack()) << "one ability at a time";
    // Everything after this is measured from the release, so one set of waits serves both modes.
    const float release = b.battle.onMatch() ? 0.05f : ElementFireStorm::kReleaseSeconds;
    // Offline this is 2.8 s after the cast, with the first blast due at 3 s; the next wait passes
    // that moment.
    b.Wait(release + 0.8f);
    EXPECT_TRUE(first.strikes.empty());
    b.Wait(0.4f);
    ASSERT_EQ(first.strikes.size(), 1u);
    EXPECT_EQ(first.stuns.size(), 1u);
    // The second blast is still to come. It must strike around the place of the cast; centred on
    // the moved dragon it would fall near -16 and miss both spies.
    d.transform().setPosition({-20.0f, kGround, 0.0f});
    b.Wait(2.2f);
    EXPECT_EQ(first.strikes.size(), 2u);
    ASSERT_EQ(wide.strikes.size(), 1u);
    EXPECT_FLOAT_EQ(wide.strikes[0].amount, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Storm, ::testing::ValuesIn(kBothModes),
                         BothModesName);

TEST(StormUpgrade, TheFirstBlastStunsTwoSecondsAtLevelZeroAndThreeAtLevelTwoButNeverTheDragon) {
    for (std::int32_t level : {0, 2}) {
        SCOPED_TRACE(level);
        DragonBattle b(BattleMode::Match);
        // The upgrade has to be in the slot before the dragon is spawned, since the spawn is what
        // copies it into the dragon's level.
        MatchManager::instance().players.Slot(1, 1).upgrades["elementFireStorm_firestorm"] = level;
        ElementFireStorm& d = b.Dragon(0.0f);
        EXPECT_EQ(d.fireStormLevel, level);
        // A real unit is needed here, because a spy records a stun without setting its stun clock.
        Unit& foe = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {3.0f, kGround, 0.0f});
        foe.IsAiDisabled(true);
        d.FireStormHit({0.0f, kGround, 0.0f}, 1, 1);
        // The stun is kept as an end time, so the current time is taken off: 8192 ticks at level 0
        // and 12288 at level 2.
        EXPECT_EQ(Q64(foe.timeStunnedTill) - NowQ(), Q64(level == 0 ? 2.0f : 3.0f));
        d.Stun(5.0f, true);
        EXPECT_FALSE(d.IsStunned());
    }
}

TEST(StormBounty, TheDragonSkinPaysAFifthOfTheTableCostForEachKillOfAKindInTheTable) {
    DragonBattle b(BattleMode::Offline);
    LoadTableWithSwordAt150();
    ElementFireStorm& d = b.Dragon(0.0f);
    auto& skin = b.battle.world.createObject("dragon").addComponent<ElementSkin>();
    skin.skinname = "dragon";
    d.currentSkin = &skin;
    // All three spies stand within half a unit of the first blast's centre at 3, so what separates
    // them is health and kind, not range.
    TargetSpy& dies = b.Spy(3.0f);
    dies.health = 5.0f;
    TargetSpy& lives = b.Spy(3.5f);
    // This one dies as well but has no price in the table, so it must add nothing to the gold.
    TargetSpy& untabled = b.Spy(2.5f, kGround, UnitType::MINION);
    untabled.health = 5.0f;
    const std::int32_t gold = b.battle.friendly->gold;
    d.FireStormHit({0.0f, kGround, 0.0f}, 1, 1);
    EXPECT_TRUE(dies.IsDead());
    EXPECT_FALSE(lives.IsDead());
    EXPECT_TRUE(untabled.IsDead());
    // One paid kill out of two: 150 / 5 = 30.
    EXPECT_EQ(b.battle.friendly->gold - gold, 30);
    // Already dead: not struck again, not paid again.
    d.FireStormHit({0.0f, kGround, 0.0f}, 1, 1);
    EXPECT_EQ(dies.strikes.size(), 1u);
    EXPECT_EQ(b.battle.friendly->gold - gold, 30);
}

// --- the steered dragon

class SteeredDragon : public ::testing::TestWithParam<BattleMode> {};

TEST_P(SteeredDragon, TheFirstSkillBreathesAndTheSecondStorms) {
    DragonBattle b(GetParam());
    ElementFireStorm& d = b.Dragon(0.0f);
    Team& side = *b.battle.friendly;
    // The match step serves the side's selected unit, so the dragon must be selected before a
    // button is pressed.
    side.unitSelected = &d;
    d.shouldTeamController(false);
    // In a match the button is held for exactly one logic frame and then let go, so the frames of
    // a later wait do not read it as another press.
    auto press = [&](bool first) {
        if (b.battle.onMatch()) {
            // The match's step for the selected unit reads the side's held buttons.
            (first ? side._skillButtonIsDown : side._skillButtonIsDown2) = true;
            b.battle.LogicFrames(1);
            (first ? side._skillButtonIsDown : side._skillButtonIsDown2) = false;
        } else {
            // What the control panel calls offline.
            const auto& actions = Kinds::Of(UnitType::ELEMENT_FIRE_STORM).actions;
            (first ? actions.firstSkill : actions.secondSkill)(d);
        }
    };
    press(true);
    EXPECT_FALSE(d.CanFireBreath());
    EXPECT_TRUE(d.CanFireStorm());
    // The storm waits for the breath to end: they share the attack.
    press(false);
    // A refused press costs nothing: the storm's cooldown has not started.
    EXPECT_TRUE(d.CanFireStorm());
    // Long enough for the breath's animation to end, which frees the attack for the second skill.
    b.Wait(3.0f);
    press(false);
    EXPECT_FALSE(d.CanFireStorm());
    EXPECT_TRUE(d.IsFireStorming());
}

INSTANTIATE_TEST_SUITE_P(Modes, SteeredDragon, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- the AI

struct BandCase {
    const char* name;
    float facing;
    float enemyX;  // the dragon stands at 0
    bool breathes;
};

class DragonAiBand : public ::testing::TestWithParam<BandCase> {};

// Asks the AI for its range check alone, without running its step. Both ends of the band count as
// inside.
TEST_P(DragonAiBand, BreathesOnlyAtAnEnemyItFacesThreeToSevenUnitsAway) {
    const BandCase& c = GetParam();
    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon(0.0f, false);
    d.directionFacing = c.facing;
    const TargetSpy& enemy = b.Spy(c.enemyX);
    auto* ai = dynamic_cast<ElementFireStormAi*>(d.ai.get());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->InBreathBand(enemy), c.breathes);
}

// What counts is the distance along the facing: -1 * -4 = 4 is in the band, while 1 * -3 = -3 is
// behind the dragon and out of it.
INSTANTIATE_TEST_SUITE_P(Cases, DragonAiBand,
                         ::testing::Values(BandCase{"ThreeAhead", 1.0f, 3.0f, true},
                                           BandCase{"JustUnderThree", 1.0f, 2.9f, false},
                                           BandCase{"SevenAhead", 1.0f, 7.0f, true},
                                           BandCase{"PastSeven", 1.0f, 7.1f, false},
                                           BandCase{"Behind", 1.0f, -3.0f, false},
                                           BandCase{"FacingLeft", -1.0f, -4.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DragonAi, ItsStepBreathesAtAnEnemyAheadUnlessTheAiIsSwitchedOff) {
    {
        // The inner block destroys this battle before the second one is built, so the two never
        // exist at once.
        DragonBattle b(BattleMode::Offline);
        ElementFireStorm& d = b.Dragon(0.0f, false);
        b.Spy(4.0f);
        d.ai->Update();
        EXPECT_FALSE(d.CanFireBreath());
        EXPECT_TRUE(d.IsFireBreathing());
    }

    DragonBattle b(BattleMode::Offline);
    ElementFireStorm& d = b.Dragon(0.0f, true);
    b.Spy(4.0f);
    // The step is called directly, so the step itself has to respect the switch; the enemy stands
    // at the same 4 units that triggered a breath above.
    d.ai->Update();
    EXPECT_TRUE(d.CanFireBreath());
}

// --- determinism

// A dragon and a healer under their AIs against sword fighters, in a loop-back match.
std::vector<std::uint64_t> DragonMatchHashes(int& breaths, float& healed) {
    DragonBattle b(BattleMode::Match);
    ElementFireStorm& d = b.Dragon(-4.0f, false);
    // A cast to a reference throws if the spawned unit is of another kind, so a wrong unit stops
    // the run here.
    auto& healer = dynamic_cast<Lusemi&>(b.battle.SpawnFriendly(UnitType::LUSEMI, {-5.0f, kGround, 0.0f}));
    healer.stance = Team::Stance::ATTACK;
    Unit& hurt = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-5.5f, kGround + 0.2f, 0.0f});
    hurt.stance = Team::Stance::ATTACK;
    // Starting at 30 % of full health leaves the healer something to restore.
    hurt.health = hurt.MaxHealth() * 0.3f;
    // From the dragon at -4 these are 4, 5 and 6.5 units ahead, all within the breath band at the
    // start.
    for (float x : {0.0f, 1.0f, 2.5f}) {
        Unit& foe = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        foe.stance = Team::Stance::ATTACK;
    }
    const float start = hurt.health;
    std::vector<std::uint64_t> hashes;
    breaths = 0;
    // 240 frames of 204 ticks are about 11.95 s, longer than the ten-second cooldown.
    for (int frame = 0; frame < 240; ++frame) {
        const float before = d.lastFireBreathTime;
        // The running controller counts its logic frames; the fixture's does not start.
        Battle::Current().frameid = frame;
        b.battle.LogicFrames(1);
        // A breath shows only as a change of its time stamp, so the stamp is compared across each
        // frame.
        breaths += d.lastFireBreathTime != before ? 1 : 0;
        // Hashing after each frame, not just at the end, lets a mismatch be traced to the frame
        // where the runs part.
        hashes.push_back(MatchStateHash());
    }
    // This is the net change, so damage the unit takes during the run lowers the figure.
    healed = hurt.health - start;
    return hashes;
}

TEST(DragonDeterminism, TwoRunsOfAMatchWithADragonAndAHealerHashTheSame) {
    int breaths = 0;
    float healed = 0.0f;
    const std::vector<std::uint64_t> first = DragonMatchHashes(breaths, healed);
    // These two checks keep the comparison meaningful: two runs in which nobody breathed or healed
    // could match without exercising either ability. They are made before the second run
    // overwrites both values.
    EXPECT_GE(breaths, 1);
    EXPECT_GE(healed, 40.0f);
    const std::vector<std::uint64_t> second = DragonMatchHashes(breaths, healed);
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first differing frame, since the frames after it would most likely differ as
    // well.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

}  // namespace
