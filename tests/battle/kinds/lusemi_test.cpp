// The healer on a headless battle, offline and in a loop-back match: its figure and effects,
// the first second of a life without heals, the heal by who steers it, the facing of a heal,
// a patient killed during the swing, the steered healer's own choice, the unused defence and
// the death that credits no killer.
#include "battle/kinds/lusemi/lusemi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/lusemi/lusemi_ai.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/physics/collider_2d.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// Height of the ground the units are spawned on; they share it, so the cases differ along x alone.
constexpr float kGround = -3.5f;

using FixedPoint::Q64;
// Match time in whole ticks, 4096 to the second, so that the edge cases can be one tick apart.
std::int64_t NowQ() { return Q64(MatchHandle::time()); }
// Subtracts in whole ticks and only then turns to seconds. Dividing by 4096, a power of two, loses
// nothing while the count fits a float's 24 bits, so stamps of 4096 and 4097 ticks ago stay
// distinct. 8192 gives the time two seconds back.
float TicksAgo(std::int64_t ticks) { return static_cast<float>(NowQ() - ticks) / 4096.0f; }

// A sandbox battle whose healers and patients do not think for themselves: each test sets the
// target by hand, starts the swing, and moves time on with Wait.
class HealerBattle {
public:
    // The battle member is built before this body runs, though it is declared last. The setup flag
    // and level type are set before the first frames, so the opening second already runs under
    // them.
    explicit HealerBattle(BattleMode mode) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        Wait(1.0f);
    }
    // Spawns a healer that can heal at once. Its AI is switched off so that it does not replace
    // the target a test gives it, and the stamp of its spawn is moved two seconds back, beyond the
    // one second limit.
    Lusemi& Healer(float x = 0.0f, bool friendly = true) {
        Unit& u = friendly ? battle.SpawnFriendly(UnitType::LUSEMI, {x, kGround, 0.0f})
                           : battle.SpawnEnemy(UnitType::LUSEMI, {x, kGround, 0.0f});
        auto* healer = &testing_support::As<Lusemi>(u);
        u.stance = Team::Stance::ATTACK;
        u.IsAiDisabled(true);
        // Past the first second of its life.
        healer->lastHealEffectSpawn = TicksAgo(8192);
        return *healer;
    }
    // A sword fighter of the side missing `missing` health.
    Unit& Wounded(float x, float missing, bool friendly = true) {
        // Spawned on the ground with the AI off, so the patient neither walks away nor fights
        // while its health is being measured.
        Unit& u = friendly ? battle.SpawnFriendly(UnitType::ZAZEVOVARO, {x, kGround, 0.0f})
                           : battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        u.stance = Team::Stance::ATTACK;
        u.health = u.MaxHealth() - missing;
        return u;
    }
    // Runs at least the given time, rounded up to whole frames. A match steps by 204 ticks, so 1 s
    // is 4096 / 204 = 20.08, hence 21 logic frames; offline it is 60 frames of a sixtieth.
    void Wait(float seconds) {
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }
    // Puts the unit under its player: it becomes its team's selected unit first, then its
    // controller state is updated. The unit must already have a team.
    static void Steer(Unit& u) {
        u.team->unitSelected = &u;
        u.shouldTeamController(false);
    }

    UnitBattle battle;
};


// --- the template

TEST(HealerTemplate, AHealerUnderItsOwnAiWithoutHeadShotsOrDefenceAndItsSwingTimedByTheTable) {
    HealerBattle b(BattleMode::Offline);
    for (const char* effect : {"LusemiHeal", "LusemiDeath"}) EXPECT_NE(b.battle.AddEffectTemplate(effect), nullptr) << effect;
    Lusemi& l = b.Healer();
    EXPECT_NE(dynamic_cast<LusemiAi*>(l.ai.get()), nullptr);
    EXPECT_TRUE(l.headShotCollider2d == nullptr || !l.headShotCollider2d->enabled());
    ASSERT_NE(l.Protective, nullptr);
    EXPECT_FALSE(l.Protective->activeSelf());
    EXPECT_FALSE(l.CanDefnd());
    EXPECT_FLOAT_EQ(l.DefendCooldown(), 1.0f);
    ASSERT_NE(l.skeletonAnimation, nullptr);
    ASSERT_TRUE(l.skeletonAnimation->hasSkeleton());
    // An empty list would let the loop below pass without checking a single swing.
    ASSERT_FALSE(l.attackAnimations.empty());
    for (const std::string& swing : l.attackAnimations) {
        SCOPED_TRACE(swing);
        const auto animation = l.skeletonAnimation->skeleton().data().findAnimation(swing);
        ASSERT_NE(animation, nullptr);
        // The hit time comes from the table, the events from the skeleton's own data; the two must
        // agree to the tick.
        const std::int32_t event = UnitStatus::AnimationEventTime(swing, l.type);
        EXPECT_GT(event, 0);
        // The hit must fall in the first 80 percent of the swing, in whole ticks: a 1 s animation
        // allows up to 4096 * 8 / 10 = 3276, exclusive.
        EXPECT_LT(event, Q64(animation->duration) * 8 / 10);
        int hits = 0;
        for (const auto& e : animation->events) {
            if (e.name != "Hit") continue;
            ++hits;
            // The cast cuts off the fraction, so an event at 0.7 s is 2867.2 and counts as tick
            // 2867.
            EXPECT_EQ(static_cast<std::int32_t>(e.time * 4096.0f), event);
        }
        // Also catches a swing with no hit event, for which the comparison above would never run.
        EXPECT_EQ(hits, 1);
    }
    EXPECT_NE(l.skeletonAnimation->skeleton().data().findAnimation(l.healingAnimation), nullptr);
}

// --- the first second of a life

struct SpawnCase {
    const char* name;
    // Age of the healer's life when it tries to attack; the limit is strict, so 4096 is refused
    // and 4097 is allowed.
    std::int64_t sinceSpawn;  // 1/4096 s
    bool heals;
};

class FirstHeal : public ::testing::TestWithParam<std::tuple<BattleMode, SpawnCase>> {};

TEST_P(FirstHeal, OnlyMoreThanOneSecondAfterTheSpawn) {
    const auto& [mode, c] = GetParam();
    HealerBattle b(mode);
    Lusemi& l = b.Healer();
    Unit& ally = b.Wounded(1.0f, 50.0f);
    // Replaces the two seconds that Healer() set. No frame runs between this and Attack, so the
    // age is exact to the tick.
    l.lastHealEffectSpawn = TicksAgo(c.sinceSpawn);
    l.ai->target = &ally;
    l.Attack();
    EXPECT_EQ(l.IsAttacking(false), c.heals);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FirstHeal,
    ::testing::Combine(::testing::ValuesIn(kBothModes),
                       ::testing::Values(SpawnCase{"ExactlyOneSecond", 4096, false}, SpawnCase{"OneTickMore", 4097, true},
                                         SpawnCase{"JustSpawned", 0, false})),
    [](const auto& info) { return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name; });

TEST(FirstHeal, ASpawnStampsTheClock) {
    HealerBattle b(BattleMode::Match);
    // Spawned directly, since Healer() would overwrite the very stamp under test.
    Unit& u = b.battle.SpawnFriendly(UnitType::LUSEMI, {0.0f, kGround, 0.0f});
    EXPECT_EQ(Q64(dynamic_cast<Lusemi&>(u).lastHealEffectSpawn), NowQ());
}

// --- the heal

struct HealCase {
    const char* name;
    bool steered;
    float healed;
};

class HealAmount : public ::testing::TestWithParam<std::tuple<BattleMode, HealCase>> {};

TEST_P(HealAmount, FortyFromTheComputerSixtyUnderItsPlayer) {
    const auto& [mode, c] = GetParam();
    HealerBattle b(mode);
    Lusemi& l = b.Healer();
    // With 100 missing, neither 40 nor 60 reaches the maximum, so the cap cannot hide a wrong
    // amount.
    Unit& ally = b.Wounded(1.0f, 100.0f);
    if (c.steered) HealerBattle::Steer(l);
    l.ai->target = &ally;
    const float before = ally.health;
    l.Attack();
    ASSERT_TRUE(l.IsAttacking(false));
    b.Wait(1.2f);  // the swing's hit lands at 0.7 s
    EXPECT_FLOAT_EQ(ally.health - before, c.healed);
    // One heal per swing.
    b.Wait(1.0f);
    // More than two seconds after the swing began a repeated hit would show here, as 80 instead of
    // 40 for the computer.
    EXPECT_FLOAT_EQ(ally.health - before, c.healed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HealAmount,
    ::testing::Combine(::testing::ValuesIn(kBothModes),
                       ::testing::Values(HealCase{"Computer", false, 40.0f}, HealCase{"Steered", true, 60.0f})),
    [](const auto& info) { return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name; });

TEST(HealAmount, NeverAboveTheMaximum) {
    HealerBattle b(BattleMode::Offline);
    Lusemi& l = b.Healer();
    Unit& ally = b.Wounded(1.0f, 10.0f);
    l.ai->target = &ally;
    // Hit is called without a swing, so the mark of a hit already done is cleared by hand. Only 10
    // is missing, so a heal of 40 must stop at the maximum.
    l.hasHit = false;
    l.Hit();
    EXPECT_FLOAT_EQ(ally.health, ally.MaxHealth());
}

struct FacingCase {
    const char* name;
    bool friendlySide;  // +1 side at the left, -1 at the right
    // The opposite of the expected facing in each case, so a healer that never turns fails.
    float startFacing;
    float patientDx;  // none: heals itself
    bool self;
    float facing;
};

class HealFacing : public ::testing::TestWithParam<FacingCase> {};

// A patient's position outweighs the side's own way: on the right side, which faces left, a
// patient at +1.5 still turns the healer to +1. The facing is read with no frame in between, so
// Attack itself must turn it.
TEST_P(HealFacing, TowardThePatientOrTheSidesWayForItself) {
    const FacingCase& c = GetParam();
    HealerBattle b(BattleMode::Offline);
    Lusemi& l = b.Healer(0.0f, c.friendlySide);
    l.directionFacing = c.startFacing;
    Unit* patient = &l;
    if (c.self) {
        l.health = l.MaxHealth() - 30.0f;
    } else {
        patient = &b.Wounded(c.patientDx, 30.0f, c.friendlySide);
    }
    l.ai->target = patient;
    l.Attack();
    ASSERT_TRUE(l.IsAttacking(false));
    EXPECT_FLOAT_EQ(l.directionFacing, c.facing);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealFacing,
                         ::testing::Values(FacingCase{"SelfOnTheRightFacesLeft", false, 1.0f, 0.0f, true, -1.0f},
                                           FacingCase{"SelfOnTheLeftFacesRight", true, -1.0f, 0.0f, true, 1.0f},
                                           FacingCase{"PatientBehind", true, 1.0f, -1.5f, false, -1.0f},
                                           FacingCase{"PatientAhead", false, -1.0f, 1.5f, false, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a patient killed during the swing

class KilledDuringTheSwing : public ::testing::TestWithParam<BattleMode> {};

TEST_P(KilledDuringTheSwing, StaysDeadAndLeavesItsSideOnce) {
    HealerBattle b(GetParam());
    // Loaded before the units spawn, so that the fighter is counted by this table both when it
    // joins and when it dies.
    testing_support::LoadSwordOnlyTable();  // a sword fighter takes one place of population
    Lusemi& l = b.Healer(0.0f);
    Unit& ally = b.Wounded(1.0f, 60.0f);
    Unit& archer = b.battle.SpawnEnemy(UnitType::ARCHER, {12.0f, kGround, 0.0f});
    archer.IsAiDisabled(true);
    Team& side = *b.battle.friendly;
    l.ai->target = &ally;
    l.Attack();
    ASSERT_TRUE(l.IsAttacking(false));
    // Long enough for the swing to be under way, well short of its hit at 0.7 s.
    b.Wait(0.2f);
    // An arrow takes exactly what is left before the heal lands.
    const std::int32_t population = side.population;
    ally.Damage(ally.health, -1.0f, &archer, false, false, DamageType::NORMAL, false, std::nullopt, true);
    ASSERT_TRUE(ally.IsDead());
    // Taken right after the death, so that a later change can only come from the heal or the
    // second arrow.
    const std::int32_t afterDeath = side.population;
    // Carries the swing past its hit, which now finds a dead patient. Had the heal raised its
    // health, the next arrow could kill it a second time and take its place from the population
    // twice.
    b.Wait(1.0f);
    EXPECT_TRUE(ally.IsDead());
    EXPECT_LE(ally.health, 0.0f);
    // A second arrow finds nothing to kill again.
    ally.Damage(50.0f, -1.0f, &archer, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_EQ(side.population, afterDeath);
    EXPECT_EQ(population - afterDeath, 1);
    // The table outlives this battle, so it is dropped before another test reads it.
    UnitLockData::ClearForReload();
}

// The target is an enemy from the start, standing for one that changed sides before the hit. It
// lacks 60 health, so a heal would show.
TEST_P(KilledDuringTheSwing, APatientThatChangedSidesIsNotHealed) {
    HealerBattle b(GetParam());
    Lusemi& l = b.Healer(0.0f);
    Unit& foe = b.Wounded(1.0f, 60.0f, false);
    l.ai->target = &foe;
    const float before = foe.health;
    l.hasHit = false;
    l.Hit();
    EXPECT_FLOAT_EQ(foe.health, before);
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledDuringTheSwing, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- the steered healer and the unused abilities

TEST(SteeredHealer, KeepsChoosingWhomToHealWhileItsAiDoesNotRun) {
    HealerBattle b(BattleMode::Match);
    Lusemi& l = b.Healer(0.0f);
    Unit& ally = b.Wounded(1.0f, 60.0f);
    HealerBattle::Steer(l);
    // Starts with no target, so the one found below must be the healer's own choice.
    ASSERT_EQ(l.ai->target, nullptr);
    // The frame id picks the ally weighed in a match: the ally's place in the side's list.
    const auto& listed = l.team->units;
    Battle::Current().frameid = static_cast<std::int32_t>(std::find(listed.begin(), listed.end(), &ally) - listed.begin());
    // 0.05 s is just over one step of 204 ticks, so two logic frames run.
    b.Wait(0.05f);
    EXPECT_EQ(l.ai->target, &ally);
    // Its player's swing heals the one it chose.
    const float before = ally.health;
    l.Attack();
    b.Wait(1.0f);
    EXPECT_FLOAT_EQ(ally.health - before, 60.0f);
}

TEST(HealCast, TheUnusedHealCastHealsOnceAtAQuarterOfItsAnimation) {
    HealerBattle b(BattleMode::Match);
    Lusemi& l = b.Healer(0.0f);
    Unit& ally = b.Wounded(1.0f, 100.0f);
    l.ai->target = &ally;
    // This cast goes by its own stamp, lastHealTime, and not by the one set at the spawn; one tick
    // over a second makes it ready.
    l.lastHealTime = TicksAgo(4097);
    ASSERT_TRUE(l.CanCastHeal());
    const float before = ally.health;
    l.CastHeal();
    // Casting uses up the readiness at once, before any frame runs.
    EXPECT_FALSE(l.CanCastHeal());
    EXPECT_EQ(l.unitStatus->GetState(0), UnitStatus::ATTACK);
    b.Wait(0.5f);
    EXPECT_FLOAT_EQ(ally.health - before, 40.0f);
}

// The same steered killer takes a healer and then a sword fighter. The second kill shows that the
// counter does work in this setup, so the zero after the first means something.
TEST(HealerDeath, CreditsNoKiller) {
    HealerBattle b(BattleMode::Match);
    MatchManager::instance().teamId = 1;
    Unit& killer = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    HealerBattle::Steer(killer);
    Lusemi& healer = b.Healer(3.0f, false);
    Unit& sword = b.Wounded(4.0f, 0.0f, false);
    Team& side = *b.battle.friendly;
    healer.Kill(false, 1.0f, false, &killer);
    EXPECT_TRUE(healer.IsDead() || healer.killedThisLife);
    EXPECT_EQ(side.controllerUnitKill, 0) << "the healer's killer is not credited";
    ASSERT_NE(healer.skeletonRenderer, nullptr);
    // The dead healer's own figure is hidden at once, with no frame run since the kill.
    EXPECT_FALSE(healer.skeletonRenderer->enabled());
    sword.Kill(false, 1.0f, false, &killer);
    EXPECT_EQ(side.controllerUnitKill, 1) << "another kind's is";
}

}  // namespace
