// The undead on a headless battle, offline and in a loop-back match: the templates and their
// figures, run power upright and crawling, falling into crawling and dying, the rise (its damage
// rule, its knock-back), the summoner's shrinking cooldown, one throw per throw animation, the
// groan timer left over from an earlier battle, and which battles count endless kills.
#include "battle/kinds/zombie/zombie.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/zombie/zombie_ai.h"
#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/team/team.h"
#include "battle/ports/modes_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/second_process.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// Height at which the helpers put units; the lockstep match staggers its rows upward from it in
// steps of 0.3.
constexpr float kGround = -3.5f;

using FixedPoint::Q64;
// The battle clock as whole ticks, 4096 to the second. The tests do cooldown arithmetic on these
// integers and divide by 4096 only when storing a time back; that division is exact in a float up
// to 2^24 ticks, so being one tick off stays meaningful.
std::int64_t NowQ() { return Q64(MatchHandle::time()); }


// A battle of either mode that counts as set up, with helpers for undead and their foes.
class UndeadBattle {
public:
    explicit UndeadBattle(BattleMode mode) : battle(mode) {
        // Only an offline battle gets a physics scene here, with no gravity.
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        // These two must be set before the first frames run, because the Wait below already plays
        // the battle.
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        // Past the first 1.5 s of the clock, in which no undead takes damage.
        Wait(2.0f);
    }
    // Spawns an undead that does only what the test orders: its AI object stays reachable for
    // setting a target by hand, but it is disabled and so takes no decisions. The battle owns the
    // unit; the reference is good until the unit is removed or the battle ends.
    Zombie& Undead(UnitType kind, float x = 0.0f, bool friendly = true) {
        Unit& u = friendly ? battle.SpawnFriendly(kind, {x, kGround, 0.0f}) : battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        u.stance = Team::Stance::ATTACK;
        u.IsAiDisabled(true);
        return As<Zombie>(u);
    }
    // Spawns an enemy with its AI disabled, so that it stands as a passive target or serves as the
    // source of a blow.
    Unit& Foe(float x, UnitType kind = UnitType::ZAZEVOVARO) {
        Unit& u = battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        return u;
    }
    // Lets the clock pass at least `seconds` (logic frames in a match, 1/60 s frames offline).
    void Wait(float seconds) {
        // A logic frame advances the match by 204 ticks, and the count is rounded up so the wait
        // is never short. Two seconds are 8192 / 204 = 40.2, so 41 frames, or 8364 ticks, about
        // 2.04 s.
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 60.0f)));
    }
    // Advances one frame of the mode's own clock, so the same number of steps lasts longer in a
    // match: 90 steps are 1.5 s offline at 60 frames a second but about 4.5 s in a match.
    void Step() {
        if (battle.onMatch()) battle.LogicFrames(1);
        else battle.Frame();
    }
    // Pools the thrown guts, as the battle scene does.
    void PoolGuts() {
        // The pool is given a bare pointer to the template's root, so the reference is kept in a
        // member for as long as the battle lives. If the template cannot be loaded, no pool is
        // added.
        guts = testing_support::ShippedTemplate("projectiles/Guts");
        if (guts) Pools::AddEffectPool(&guts->root());
    }

    // Declaration order matters: members are destroyed in reverse, so the template and the physics
    // scene go before the battle whose world the scene was built on.
    UnitBattle battle;
    std::unique_ptr<engine::PhysicsScene> physics;
    engine::TemplateRef guts;
};


// The kinds whose template, figure and hit timing are checked. A kind missing here goes through
// none of the checks in the first template test.
const UnitType kUndeadKinds[] = {
    UnitType::ZOMBIE,         UnitType::ZOMBIE_RISER,      UnitType::ZOMBIE_TANK,       UnitType::ZOMBIE_THROWER,
    UnitType::ZOMBIE_RUNNER,  UnitType::ZOMBIE_RISER_CRAWLER, UnitType::ZOMBIE_TUL,     UnitType::ZOMBIE_LEADER,
    UnitType::ZOMBIE_TANK_LEADER, UnitType::ZOMBIE_TUL_GIANT, UnitType::ZOMBIE_STONE_GIANT,
};

// --- the templates and their figures ---

// The hit moment of a move, as a share of its length, that the match times it by.
struct TimedMove {
    std::string animation;
    double share;
};

// Collects the hit moves a unit can make from its ability flags, so one unit may contribute
// several kinds of move. The shares are the expected values that the figures' clips are held
// against.
std::vector<TimedMove> TimedMovesOf(const Zombie& z) {
    std::vector<TimedMove> moves;
    // A ranged kind strikes through its throw, so its normal attack clips are left out and the
    // throw clip is listed instead.
    const bool melee = !z.isRangedZombie;
    for (const std::string& a : z.normalAttackAnimations)
        if (melee) moves.push_back({a, 0.5});
    if (z.isAbleToCrawl || z.isAlwaysCrawler)
        for (const std::string& a : z.crawlAttackAnimations) moves.push_back({a, 0.5});
    if (z.isRangedZombie) moves.push_back({z.zombieThrowAnimation, 0.5});
    // A pounce strikes a little past the middle of its clip: 7/12 is about 0.583, so a 1.2 s clip
    // hits at roughly 0.7 s.
    if (z.canPounce)
        for (const std::string& a : z.pounceAttackAnimations) moves.push_back({a, 7.0 / 12.0});
    if (z.hasGiantKnockUpAttack) moves.push_back({z.knockUpAttackAnimation, 0.2});
    if (z.hasEarthQuakeAbility) moves.push_back({z.earthQuakeAnimation, 0.75});
    if (z.isGiantTulSummoner) moves.push_back({z.giantTulSummonAnimation, 0.75});
    return moves;
}

TEST(UndeadTemplates, EveryKindIsUndeadWithItsAiAndFigureAndHitsWhereTheMatchTimesThem) {
    UndeadBattle b(BattleMode::Offline);
    for (UnitType kind : kUndeadKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each kind stands on the same spot in the same battle and is removed at the end of its
        // round.
        Zombie& z = b.Undead(kind, -20.0f);
        EXPECT_EQ(z.type, kind);
        EXPECT_TRUE(z.isZombie);
        EXPECT_NE(dynamic_cast<ZombieAi*>(z.ai.get()), nullptr);
        ASSERT_NE(z.skeletonAnimation, nullptr);
        ASSERT_TRUE(z.skeletonAnimation->hasSkeleton());
        const platform::SkeletonData& data = z.skeletonAnimation->skeleton().data();
        // Gathers each clip name the template refers to, so that a misspelt or missing animation
        // fails here with its name, and not later in the middle of a battle.
        std::vector<std::string> named;
        for (const auto* list : {&z.normalWalkAnimations, &z.normalStandAnimations, &z.normalAttackAnimations,
                                 &z.normalDeathAnimations, &z.crawlWalkAnimations, &z.crawlStandAnimations,
                                 &z.crawlAttackAnimations, &z.crawlDeathAnimations, &z.crawlHitAnimations,
                                 &z.pounceAttackAnimations, &z.fallAnimations, &z.knockdownAnimations})
            named.insert(named.end(), list->begin(), list->end());
        // These names are required only of kinds with the matching ability; a kind without it may
        // leave them unset.
        if (z.isAbleToCrawl || z.isAlwaysCrawler) named.push_back(z.transitionToCrawlModeAnimation);
        if (z.isRiser) named.push_back(z.riseAnimation);
        if (z.isRangedZombie) named.push_back(z.zombieThrowAnimation);
        // These three are optional: an empty name means there is nothing to look up.
        for (const std::string* one : {&z.giantTulSummonAnimation, &z.knockUpAttackAnimation, &z.earthQuakeAnimation})
            if (!one->empty()) named.push_back(*one);
        for (const std::string& a : named) EXPECT_NE(data.findAnimation(a), nullptr) << a;

        // Offline the figure's "Hit" runs the move; in a match the same share of its length.
        for (const TimedMove& m : TimedMovesOf(z)) {
            SCOPED_TRACE(m.animation);
            const auto clip = data.findAnimation(m.animation);
            ASSERT_NE(clip, nullptr);
            std::vector<float> hits;
            for (const auto& e : clip->events)
                if (e.name == "Hit") hits.push_back(e.time);
            // Exactly one hit event is required: with none the move would never strike offline,
            // and a second would have no counterpart in the single share used for a match.
            ASSERT_EQ(hits.size(), 1u);
            // The clip length is cut to whole ticks before the share is taken. A 1.2 s clip gives
            // floor(4915.2) = 4915 ticks, and at 0.5 the hit is due at 2457.5. The tolerance of 3
            // ticks is under a millisecond.
            const double matchTicks = std::floor(clip->duration * 4096.0) * m.share;
            EXPECT_NEAR(hits[0] * 4096.0, matchTicks, 3.0);
        }
        z.RemoveWithoutKilling();
    }
}

TEST(UndeadTemplates, BigKindsShrugOffStunsAndTheGiantTulFreezeAndSlow) {
    struct Case {
        UnitType kind;
        bool stuns, freezes, slows, massive;
    };
    // True means the effect takes hold. The leaders and the stone giant resist only the stun,
    // while the giant Tul resists all three effects and is the one kind here that counts as
    // massive.
    const Case cases[] = {
        {UnitType::ZOMBIE, true, true, true, false},
        {UnitType::ZOMBIE_TUL, true, true, true, false},
        {UnitType::ZOMBIE_LEADER, false, true, true, false},
        {UnitType::ZOMBIE_TANK_LEADER, false, true, true, false},
        {UnitType::ZOMBIE_STONE_GIANT, false, true, true, false},
        {UnitType::ZOMBIE_TUL_GIANT, false, false, false, true},
    };
    UndeadBattle b(BattleMode::Offline);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Zombie& z = b.Undead(c.kind, -20.0f);
        // The three effects are put on the same unit one after another, so the last check also
        // shows that the attack stance still permits attacking while they are in force.
        z.Stun(2.0f, true);
        EXPECT_EQ(z.IsStunned(), c.stuns);
        z.Freeze();
        EXPECT_EQ(z.hasBeenFrozen, c.freezes);
        z.Slow(false, 3.0f);
        EXPECT_EQ(z.hasBeenSlowed, c.slows);
        EXPECT_EQ(z.IsMassive(), c.massive);
        EXPECT_TRUE(z.StanceAllowsAttacking());
        z.RemoveWithoutKilling();
    }
}

// --- run power ---

class UndeadModes : public ::testing::TestWithParam<BattleMode> {};

TEST_P(UndeadModes, RunPowerSpreadsAroundItsBaseUprightAndDropsWhenCrawling) {
    UndeadBattle b(GetParam());
    Zombie& z = b.Undead(UnitType::ZOMBIE, -20.0f);
    // The figures are overwritten so that the expected ranges follow from round numbers and not
    // from the template.
    z.baseWalkPower = 60.0f;
    z.walkPowerVariation = 5.0f;
    z.crawlPower = 20.0f;
    // The power is drawn at random, so many rounds are needed to catch a value outside the range.
    // Init also stands the unit up again, which lets each round start upright after the previous
    // one ended in a crawl.
    for (int i = 0; i < 40; ++i) {
        z.Init(z.team);
        // Base 60 with a variation of 5 gives 55 up to, but not including, 65.
        EXPECT_GE(z.runPower, 55.0f);
        EXPECT_LT(z.runPower, 65.0f);
        EXPECT_FALSE(z.isInCrawlMode);
        z.SwitchToCrawl();
        EXPECT_TRUE(z.isInCrawlMode);
        // The crawling range is 17.5 plus or minus 1.25, so even its top end lies below the
        // configured crawl power of 20.
        EXPECT_GE(z.runPower, 16.25f);
        EXPECT_LE(z.runPower, 18.75f);
        // Switching must swap the animation lists along with the speed, or a crawler would move
        // and strike with the upright clips.
        EXPECT_EQ(z.runAnimations, z.crawlWalkAnimations);
        EXPECT_EQ(z.attackAnimations, z.crawlAttackAnimations);
    }
    // The giant Tul keeps its template's run power.
    Zombie& giant = b.Undead(UnitType::ZOMBIE_TUL_GIANT, -15.0f);
    // The variation is set to 5 afterwards, so if Init drew a random power for this kind too, the
    // result would almost surely differ from the remembered value.
    const float templatePower = giant.runPower;
    giant.walkPowerVariation = 5.0f;
    giant.Init(giant.team);
    EXPECT_EQ(giant.runPower, templatePower);
}

// --- falling into crawling and dying ---

TEST_P(UndeadModes, ABodyKillLeavesACrawlerAtFullHealthAndAHeadShotKills) {
    struct Case {
        const char* name;
        bool headShot;
        UnitType inflictor;
        bool crawlingBefore;
        bool immuneToHeadShots;
        bool survivesCrawling;
    };
    // An upright undead killed by a body blow, or by a head shot its immunity cancels, falls into
    // crawling. An effective head shot kills outright, and so does a deadly blow to one already
    // crawling.
    const Case cases[] = {
        {"body blow", false, UnitType::ZAZEVOVARO, false, false, true},
        {"head shot", true, UnitType::ARCHER, false, false, false},
        {"spear head shot", true, UnitType::RARUZEZE, false, false, false},
        {"head shot on a helmet", true, UnitType::ARCHER, false, true, true},
        {"a crawler always dies", false, UnitType::ZAZEVOVARO, true, false, false},
    };
    UndeadBattle b(GetParam());
    Unit& attacker = b.Foe(30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One attacker plays each inflictor by changing its type, since the weapon behind a head
        // shot is part of the case.
        attacker.type = c.inflictor;
        Zombie& z = b.Undead(UnitType::ZOMBIE, -20.0f);
        z.isImmuneToHeadShots = c.immuneToHeadShots;
        if (c.crawlingBefore) z.SwitchToCrawl();
        // The damage is far above the unit's health, so each case turns on the rules for dying and
        // not on the amount.
        z.Damage(10000.0f, 1.0f, &attacker, c.headShot, false, DamageType::NORMAL, false, std::nullopt, true);
        EXPECT_EQ(z.IsDead(), !c.survivesCrawling);
        if (c.survivesCrawling) {
            EXPECT_TRUE(z.isInCrawlMode);
            // Falling into crawling restores full health, compared in ticks so that float rounding
            // plays no part.
            EXPECT_EQ(Q64(z.health), Q64(z.MaxHealth()));
            // A crawler is still a live member of its side, so it must not have been dropped from
            // the unit list.
            EXPECT_NE(std::find(z.team->units.begin(), z.team->units.end(), &z), z.team->units.end());
        }
        z.RemoveWithoutKilling();
    }
    attacker.type = UnitType::ZAZEVOVARO;
}

// --- the rise ---

TEST_P(UndeadModes, ARisingZombieIgnoresABlowAboveItsHealthAndCannotBeStunnedOrPushed) {
    UndeadBattle b(GetParam());
    Unit& attacker = b.Foe(30.0f);
    Zombie& z = b.Undead(UnitType::ZOMBIE_RISER, -20.0f);
    // The rise begins with the spawn, so the checks below run before any frame has passed.
    ASSERT_TRUE(z.IsRising());
    EXPECT_TRUE(z.IsAttacking(false));
    // With 20 health, the blow of 30 is ignored entirely and not cut down to 20, while the blow of
    // 10 counts in full and leaves 10.
    z.health = 20.0f;
    // Blows from the front (a blow in the back would count double).
    z.Damage(30.0f, -1.0f, &attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_EQ(Q64(z.health), Q64(20.0f));
    z.Damage(10.0f, -1.0f, &attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_EQ(Q64(z.health), Q64(10.0f));
    z.Stun(2.0f, true);
    EXPECT_FALSE(z.IsStunned());
    EXPECT_FALSE(z.CanBePushed());
    // Once up, it is an ordinary target.
    b.Wait(2.0f);
    EXPECT_FALSE(z.IsRising());
    EXPECT_TRUE(z.CanBePushed());
    z.Stun(1.0f, false);
    EXPECT_TRUE(z.IsStunned());
}

TEST_P(UndeadModes, ANewRiserKnocksDownOnlyTheFirstEnemyWithinOneUnit) {
    struct Case {
        const char* name;
        std::vector<float> enemyX;  // in the enemy list's order; the riser stands at 0
        int struck;                 // index of the one struck, -1 for none
    };
    // The reach is strict: an enemy at exactly 1.0 is spared. In the second case 5.0 is too far,
    // so 0.8 is taken as the first match in list order even though 0.2 is nearer. Distance counts
    // on both sides, hence the hit at -0.5.
    const Case cases[] = {
        {"nobody near", {1.0f, -1.5f, 3.0f}, -1},
        {"the first of the list, not the nearest", {5.0f, 0.8f, 0.2f}, 1},
        {"behind the riser", {-0.5f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new battle for each case keeps earlier foes out of the enemy list, whose order decides
        // who is struck.
        UndeadBattle b(GetParam());
        std::vector<Unit*> foes;
        for (float x : c.enemyX) foes.push_back(&b.Foe(x));
        Zombie& riser = b.Undead(UnitType::ZOMBIE_RISER, 0.0f);
        riser.attackDamage = 8.0f;
        riser.KnockBackAroundRise();
        for (std::size_t i = 0; i < foes.size(); ++i) {
            SCOPED_TRACE(i);
            const bool struck = static_cast<int>(i) == c.struck;
            // The struck enemy must show both lost health and a stun, and the others neither,
            // which catches a knock-back that reaches more than one.
            EXPECT_EQ(Q64(foes[i]->health) < Q64(foes[i]->MaxHealth()), struck);
            EXPECT_EQ(foes[i]->IsStunned(), struck);
        }
    }
}

// --- summoning ---

TEST_P(UndeadModes, TheSummonCooldownShrinksFromFiveToTwoSecondsOverTwentySummons) {
    struct Case {
        std::int32_t summons;
        std::int64_t ticks;
    };
    // The wait falls in a straight line from 5 s to 2 s: after 10 of 20 summons it is 5 - 3 * 10 /
    // 20 = 3.5 s, or 14336 ticks. Beyond 20 it stays at the minimum, as the case of 35 shows.
    const Case cases[] = {{0, 5 * 4096}, {10, 14336}, {20, 2 * 4096}, {35, 2 * 4096}};
    UndeadBattle b(GetParam());
    Zombie& z = b.Undead(UnitType::ZOMBIE_LEADER, -20.0f);
    ASSERT_TRUE(z.isSummoner);
    z.summonCooldown = 5.0f;
    z.summonMinCooldown = 2.0f;
    z.numSummonsTillMinCooldown = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summons);
        z.numberOfSummons = c.summons;
        EXPECT_EQ(z.SummonCooldownTicks(), c.ticks);
        // One tick short of the wait it cannot attack; at the wait it can.
        z.lastSummonTime = static_cast<float>(NowQ() - c.ticks + 1) / 4096.0f;
        EXPECT_FALSE(z.CanAttack());
        z.lastSummonTime = static_cast<float>(NowQ() - c.ticks) / 4096.0f;
        EXPECT_TRUE(z.CanAttack());
    }
    z.numSummonsTillMinCooldown = 0;  // no shrink, and no division by zero
    z.numberOfSummons = 50;
    EXPECT_EQ(z.SummonCooldownTicks(), 5 * 4096);
}

// --- throwing ---

TEST_P(UndeadModes, AThrowerThrowsOncePerThrowHoweverOftenItIsToldToAttack) {
    UndeadBattle b(GetParam());
    // The pool has to exist before the first throw is launched.
    b.PoolGuts();
    Unit& target = b.Foe(-12.0f);
    Zombie& z = b.Undead(UnitType::ZOMBIE_THROWER, -20.0f);
    // With the AI disabled nobody picks a target, so the test supplies one.
    z.ai->target = &target;
    // Every launch takes the next shot number.
    const std::int32_t before = Arrow::shot();
    z.Attack();
    ASSERT_TRUE(z.IsAttacking(false));
    // A second hit moment of the same throw, and attack orders every frame, throw nothing more.
    for (int i = 0; i < 90 && z.IsAttacking(false); ++i) {
        z.Attack();
        b.Step();
    }
    // A hit arriving after the throw has ended must launch nothing. The shot number is compared
    // with its starting value because it is a static count, not one belonging to this battle.
    z.Hit();
    EXPECT_EQ(Arrow::shot(), before + 1);
    // The next throw throws again.
    b.Wait(0.2f);
    z.Attack();
    // Unlike in the first loop, the order is given only once here, so a single order is shown to
    // be enough for a full throw.
    for (int i = 0; i < 90 && z.IsAttacking(false); ++i) b.Step();
    EXPECT_EQ(Arrow::shot(), before + 2);
}

// --- converting ---

TEST_P(UndeadModes, AConverterReapsOnlyATargetOnTheFieldAndNotBeforeItsCooldown) {
    struct Case {
        const char* name;
        float targetX;  // the enemy wall stands at 34
        UnitType targetType;
        bool canReap;
    };
    const Case cases[] = {
        {"on the field", 20.0f, UnitType::ZAZEVOVARO, true},
        {"behind its wall", 36.0f, UnitType::ZAZEVOVARO, false},
        {"a statue", 20.0f, UnitType::STATUE, false},
    };
    UndeadBattle b(GetParam());
    Zombie& z = b.Undead(UnitType::ZOMBIE_TUL, 14.0f);
    ASSERT_TRUE(z.isAbleToConvert);
    // One tick more than the cooldown has passed, so from here on the target alone decides whether
    // it can reap.
    z.lastConvertEndTime = static_cast<float>(NowQ() - Q64(z.convertCooldown) - 1) / 4096.0f;
    EXPECT_FALSE(z.HasConversionTarget());  // no target yet
    EXPECT_FALSE(z.CanAttack());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& target = b.Foe(c.targetX);
        // The statue is an ordinary foe with its type changed. The type is put back before the
        // unit is removed, so removal deals with the kind that was spawned.
        target.type = c.targetType;
        z.ai->target = &target;
        EXPECT_EQ(z.HasConversionTarget(), c.canReap);
        EXPECT_EQ(z.CanAttack(), c.canReap);
        target.type = UnitType::ZAZEVOVARO;
        target.RemoveWithoutKilling();
    }
    // Within the cooldown since the last reaping ended it waits.
    Unit& target = b.Foe(20.0f);
    z.ai->target = &target;
    // Exactly the cooldown has passed and that is still too early: reaping needs strictly more,
    // whereas the summoner may act as soon as its wait is reached.
    z.lastConvertEndTime = static_cast<float>(NowQ() - Q64(z.convertCooldown)) / 4096.0f;
    EXPECT_FALSE(z.CanConvert());
    EXPECT_FALSE(z.CanAttack());
}

// --- pouncing ---

TEST_P(UndeadModes, APounceLeapsAtItsTargetOncePerCooldown) {
    UndeadBattle b(GetParam());
    Unit& target = b.Foe(-16.0f);
    Zombie& z = b.Undead(UnitType::ZOMBIE_RUNNER, -20.0f);
    ASSERT_TRUE(z.canPounce);
    z.ai->target = &target;
    // Puts the last pounce one tick further back than the cooldown, so the first leap is allowed.
    z.lastPounceAttack = static_cast<float>(NowQ() - Q64(z.POUNCE_ATTACK_COOLDOWN) - 1) / 4096.0f;
    z.pouncePower = 160.0f;
    const float startX = z.Position().x;
    z.PounceAttack();
    ASSERT_TRUE(z.IsInPounceAttack());
    EXPECT_TRUE(z.MustRunAtFullTimeScale());
    EXPECT_TRUE(z.IsAtEndOfAttackAnimationAndSoCanNotChangeDirections());
    // Starting a pounce stamps this time, so finding it unchanged after the second call proves
    // that the call was refused and not merely over quickly.
    const float started = z.lastPounceAttack;
    for (int i = 0; i < 120 && z.IsAttacking(false); ++i) b.Step();
    EXPECT_FALSE(z.IsInPounceAttack());
    // The target stands to the right at -16, so the leap has to show as a gain in x.
    EXPECT_GT(z.Position().x, startX + 0.3f);
    // Not again within its cooldown.
    b.Wait(1.0f);
    z.PounceAttack();
    EXPECT_EQ(z.lastPounceAttack, started);
    EXPECT_FALSE(z.IsInPounceAttack());
}

// Runs each UndeadModes test once offline and once in a match, so a rule that holds in only one of
// them fails under that mode's name.
INSTANTIATE_TEST_SUITE_P(BothModes, UndeadModes, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- the groan timer across battles ---

// Per-frame state hashes of a short loop-back match with undead marching at each other.
std::string UndeadMatchHashes() {
    // The units below are spawned on the battle directly and not through Undead, so their AI stays
    // on and they act by themselves.
    UndeadBattle b(BattleMode::Match);
    for (int i = 0; i < 3; ++i) {
        b.battle.SpawnFriendly(UnitType::ZOMBIE, {-6.0f - i, kGround + 0.3f * i, 0.0f});
        b.battle.SpawnEnemy(UnitType::ZOMBIE_RUNNER, {6.0f + i, kGround + 0.3f * i, 0.0f});
    }
    std::ostringstream out;
    for (int f = 0; f < 120; ++f) {
        b.battle.LogicFrames(1);
        // Hashing after each frame, not just at the end, catches a difference that later evens
        // out, and the position in the line tells the frame where it began.
        out << std::hex << MatchStateHash() << ' ';
    }
    return out.str();
}

// Two fresh processes, so nothing but the earlier battle differs between them: one plays the
// match straight away, the other after an offline battle with undead well into its clock.
const bool kRegisteredFresh = testing_support::RegisterSecondProcess("UndeadMatchAfterNoBattle", [] {
    std::printf("hashes: %s\n", UndeadMatchHashes().c_str());
});
// The initialiser registers the body during static initialisation, under the name by which the
// test asks for it; the two strings must match.
const bool kRegisteredAfter = testing_support::RegisterSecondProcess("UndeadMatchAfterAnOfflineBattle", [] {
    {
        // The inner scope ends the offline battle before the match begins, so only what outlives a
        // battle can affect the hashes.
        UndeadBattle earlier(BattleMode::Offline);
        earlier.Undead(UnitType::ZOMBIE, -10.0f);
        // 400 frames of 0.1 s bring the earlier battle's clock to about 40 s, far beyond the short
        // match that follows.
        earlier.battle.Frames(400, 0.1f);
    }
    std::printf("hashes: %s\n", UndeadMatchHashes().c_str());
});

// Picks the hash line out of whatever else the process printed. Without the marker the result is
// empty; without a closing newline the length is huge and substr stops at the end of the text.
std::string HashLine(const std::string& out) {
    const std::size_t at = out.find("hashes: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(UndeadLockstep, AnEarlierOfflineBattleDoesNotShiftAMatchWithUndead) {
    int freshStatus = 0;
    int afterStatus = 0;
    const std::string fresh = testing_support::RunSecondProcess("UndeadMatchAfterNoBattle", &freshStatus);
    const std::string after = testing_support::RunSecondProcess("UndeadMatchAfterAnOfflineBattle", &afterStatus);
    ASSERT_EQ(freshStatus, 0) << fresh;
    ASSERT_EQ(afterStatus, 0) << after;
    // Two empty lines would compare equal, so the hashes must be known to exist before the
    // comparison means anything.
    ASSERT_FALSE(HashLine(fresh).empty()) << fresh;
    EXPECT_EQ(HashLine(after), HashLine(fresh));
}

// --- endless kill counts ---

class CountingModes : public ModesPort {
public:
    int kills = 0;
    void CountEndlessZombieKill() override { ++kills; }
};

class TypedLevel : public Level {
public:
    GameType type = GameType::CAMPAIGN;
    GameType GetGameType() const override { return type; }
};

TEST(UndeadKills, OnlyAnEndlessNightCountsItsEnemyUndeadKills) {
    struct Case {
        GameType type;
        int counted;
    };
    // Ten enemy undead die in each case, so the count is either all ten or none.
    const Case cases[] = {{GameType::CAMPAIGN, 0}, {GameType::SAGA, 0}, {GameType::ENDLESS_GHOULS, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UndeadBattle b(BattleMode::Offline);
        CountingModes modes;
        InstallModesPort(&modes);
        // Both the battle's level and the global instance are remembered before the typed level is
        // added, and are put back before the battle is torn down.
        BattleLevel* previous = b.battle.battle().level;
        Level* previousInstance = Level::Instance;
        TypedLevel& level = b.battle.world.createObject("typedLevel").addComponent<TypedLevel>();
        level.type = c.type;
        b.battle.battle().level = &level;
        for (int i = 0; i < 10; ++i) {
            Zombie& z = b.Undead(UnitType::ZOMBIE_TANK, 5.0f + i, false);
            z.Kill(true, 1.0f, false, nullptr);
        }
        // The player's own undead never count.
        b.Undead(UnitType::ZOMBIE_TANK, -5.0f).Kill(true, 1.0f, false, nullptr);
        EXPECT_EQ(modes.kills, c.counted);
        b.battle.battle().level = previous;
        Level::Instance = previousInstance;
        // The counter is declared after the battle and so is destroyed first; taking it out of the
        // port here keeps the battle's teardown from reaching a dead object.
        InstallModesPort(nullptr);
    }
}

TEST(UndeadKills, KillingTheTulWithOnesOwnSteeredUnitUnlocksItsAchievement) {
    constexpr auto kKillTul = static_cast<BattleAchievement>(38);
    struct Case {
        const char* name;
        UnitType victim;
        bool steered;
        bool unlocks;
    };
    const Case cases[] = {
        {"steered kills the Tul", UnitType::ZOMBIE_TUL, true, true},
        {"the side's AI kills the Tul", UnitType::ZOMBIE_TUL, false, false},
        {"steered kills another undead", UnitType::ZOMBIE_TANK, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the battle so that it outlives it and can still record while the battle
        // is being torn down.
        testing_support::RecordingHooks hooks;
        UndeadBattle b(BattleMode::Offline);
        Unit& hero = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
        // Steered means both selected by the side and taken off the team's control. Otherwise the
        // hero stays with the side's AI, and the same kill must unlock nothing.
        if (c.steered) {
            hero.team->unitSelected = &hero;
            hero.shouldTeamController(false);
        }
        Zombie& victim = b.Undead(c.victim, 1.0f, false);
        // The hero is passed as the attacker, since the unlock depends on who dealt the deadly
        // blow.
        victim.Damage(100000.0f, 1.0f, &hero, false, false, DamageType::NORMAL, false, std::nullopt, true);
        ASSERT_TRUE(victim.IsDead());
        // Counts this one achievement only: it must be reported exactly once, and other unlocks in
        // the same battle do not disturb the check.
        EXPECT_EQ(std::count(hooks.unlocked.begin(), hooks.unlocked.end(), kKillTul), c.unlocks ? 1 : 0);
    }
}

}  // namespace
