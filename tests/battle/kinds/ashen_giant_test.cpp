// The catapult giant on a headless battle, offline and in a loop-back match: the release at
// 0.3 draw and not below, the stone half a second after the release at 1.25 times the draw,
// the stone's damage and its upgrade, the aim's first step, what the giant takes no notice
// of, and its figure's throw against the match's event table.
#include "battle/kinds/ashen_giant/ashen_giant.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/ashen_giant/ashen_giant_ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/kinds/projectiles/other_projectiles.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/skeleton_json.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {


// Puts giants into a small battle, sets their draw or aim by hand and checks what the team, the
// stone and the figure data show afterwards. The tests that throw a stone build the battle first
// and then a Pooled, which registers the effect components and gives the pools the stone and rock
// templates. The pools receive a bare pointer to each template's root, so Pooled holds the
// references for as long as the test runs. StillGiant turns the AI off so that the test's own
// calls decide when to attack, while the lockstep match leaves it on and compares state hashes of
// two runs.
struct Pooled {
    Pooled() {
        registerEffectComponents();
        for (const char* file : {"projectiles/Stone", "effects/Rock"}) {
            engine::TemplateRef t = testing_support::ShippedTemplate(file);
            EXPECT_TRUE(t) << file;
            if (!t) continue;
            kept.push_back(t);
            Pools::AddEffectPool(&t->root());
        }
    }
    std::vector<engine::TemplateRef> kept;
};

// A giant of the left side that nobody steers and whose AI stands still.
AshenGiant& StillGiant(UnitBattle& b, float x = -10.0f) {
    // The cast is unchecked, so it relies on this unit type being built as an AshenGiant.
    auto& g = static_cast<AshenGiant&>(b.SpawnFriendly(UnitType::ASHEN_GIANT, {x, -3.5f, 0.0f}));
    g.IsAiDisabled(true);
    return g;
}

// One step of the battle: a logic frame in a match, an engine frame offline.
void Step(UnitBattle& b) {
    // The two branches advance time by different amounts: a logic frame is 204/4096 s, about 0.05
    // s, an engine frame about 0.017 s. Loops over Step therefore cover about three times as much
    // battle time in a match.
    if (b.onMatch()) b.LogicFrames(1);
    else b.Frame(1.0f / 60.0f);
}

// ---------------------------------------------------------------- release

TEST(AshenGiantRelease, ThrowsFromThreeTenthsOfADrawAndNotBelow) {
    struct Case {
        float power;
        bool thrown;
    };
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        // 0.29 and 0.3 sit on either side of the threshold, and 0.3 itself has to throw, so the
        // limit is inclusive.
        for (const Case c : {Case{0.29f, false}, Case{0.3f, true}, Case{1.0f, true}}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " " + std::to_string(c.power));
            UnitBattle b(mode);
            Pooled pooled;
            AshenGiant& g = StillGiant(b);
            g.Attack();
            ASSERT_TRUE(g.IsAttacking());
            // Writing the draw directly stands in for holding it over time and gives the exact
            // boundary value.
            g.drawPower = c.power;
            // Read before the release, because the delay is measured on the battle clock and not
            // by counting steps.
            const float released = MatchHandle::time();
            EXPECT_EQ(g.ReleaseAttack(), c.thrown);
            if (!c.thrown) {
                // A refused release must still end the attack and clear the draw, or the next
                // attack would begin with power left over.
                EXPECT_FALSE(g.IsAttacking());
                EXPECT_EQ(g.drawPower, 0.0f);
                if (b.onMatch()) {
                    EXPECT_EQ(g.unitStatus->GetState(0), UnitStatus::HOLD);
                }
            }
            // The stone leaves half a second after the release, once.
            float launched = -1.0f;
            // Sixty steps are 1 s offline and about 3 s in a match, both well past the half
            // second. A refused release runs through all of them, which shows that no late stone
            // appears.
            for (int i = 0; i < 60 && launched < 0.0f; ++i) {
                Step(b);
                if (!b.friendly->arrows.empty()) launched = b.friendly->lastProjectileLaunchTime;
            }
            if (!c.thrown) {
                EXPECT_LT(launched, 0.0f);
                continue;
            }
            ASSERT_GE(launched, 0.0f);
            // The tolerance is a little more than one logic frame (0.0498 s), since a match can
            // launch only on a frame boundary.
            EXPECT_NEAR(launched - released, 0.5f, 0.06f);
            EXPECT_EQ(b.friendly->arrows.size(), 1u);
            EXPECT_NE(dynamic_cast<EnslaveStone*>(b.friendly->arrows[0]), nullptr);
        }
    }
}

// The stone flies at the draw x 1.25 x the stone's 15 units per second.
TEST(AshenGiantRelease, StoneFliesWithAQuarterMoreThanTheDraw) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (float power : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " " + std::to_string(power));
            UnitBattle b(mode);
            Pooled pooled;
            AshenGiant& g = StillGiant(b);
            g.Attack();
            g.drawPower = power;
            ASSERT_TRUE(g.ReleaseAttack());
            // Calling the hit directly skips the half-second wait, and the speed is read before
            // any step can change it.
            g.Hit();
            ASSERT_EQ(b.friendly->arrows.size(), 1u);
            auto* stone = dynamic_cast<EnslaveStone*>(b.friendly->arrows[0]);
            ASSERT_NE(stone, nullptr);
            float speed = 0.0f;
            if (b.onMatch()) {
                // Match velocity is counted in 1/4096 units, so its length is divided by 4096 to
                // compare with the offline figure.
                speed = static_cast<float>(stone->analogPhysics->Velocity().magnitude()) / 4096.0f;
            } else {
                const engine::Vec2 v = stone->rigidbody2d->velocity();
                speed = std::sqrt(v.x * v.x + v.y * v.y);
            }
            // A full draw gives 18.75 units per second and a half draw 9.375.
            EXPECT_NEAR(speed, power * 1.25f * 15.0f, 0.01f);
            EXPECT_EQ(stone->inflictor, &g);
            // The damage is the same 45 at both draws: the draw changes the stone's speed, not its
            // blow.
            EXPECT_FLOAT_EQ(stone->damage, 45.0f);
            // A second hit of the same throw throws nothing.
            g.Hit();
            EXPECT_EQ(b.friendly->arrows.size(), 1u);
        }
    }
}

// ---------------------------------------------------------------- damage

TEST(AshenGiantDamage, OnlyThePlayersGiantTakesTheCampaignUpgradeOffline) {
    UpgradeLevelHooks hooks;
    hooks.levels["ashen_giant_attack"] = 2;
    {
        // The inner scope ends the offline battle before the match battle is built.
        UnitBattle b(BattleMode::Offline);
        auto& own = static_cast<AshenGiant&>(b.SpawnFriendly(UnitType::ASHEN_GIANT));
        auto& computer = static_cast<AshenGiant&>(b.SpawnEnemy(UnitType::ASHEN_GIANT));
        EXPECT_EQ(own.GetAttackDamage(), 72);  // floor(45 x 1.6)
        EXPECT_EQ(computer.GetAttackDamage(), 45);
    }
    UnitBattle b(BattleMode::Match);
    auto& mm = MatchManager::instance();
    // In a match the level comes from the player's slot. The hooks still report level 2 here, yet
    // the other side's giant must stay at 45.
    mm.players.Slot(1, 1).upgrades["ashen_giant_attack"] = 2;
    auto& own = static_cast<AshenGiant&>(b.SpawnFriendly(UnitType::ASHEN_GIANT));
    auto& other = static_cast<AshenGiant&>(b.SpawnEnemy(UnitType::ASHEN_GIANT));
    // (b + 2 x (b x 1228 / 4096)) / 4096 with b = 45 x 4096.
    EXPECT_EQ(own.GetAttackDamage(), static_cast<std::int32_t>((184320 + 2 * (184320 * 1228 / 4096)) / 4096));
    EXPECT_EQ(other.GetAttackDamage(), 45);
}

// ---------------------------------------------------------------- aim

TEST(AshenGiantAim, FirstStepOfANewAimOvershootsByATenthInAMatch) {
    struct Case {
        BattleMode mode;
        float after;
    };
    for (const Case c : {Case{BattleMode::Match, 11.0f}, Case{BattleMode::Offline, 10.0f}}) {
        SCOPED_TRACE(ModeName(c.mode));
        UnitBattle b(c.mode);
        AshenGiant& g = StillGiant(b);
        g.timeReleased = MatchHandle::time();
        g.Attack();
        // Both aims are set after Attack, so the step starts from exactly 0 towards 10 whatever
        // the attack did to them.
        g.currentAim = 0.0f;
        g.targetAim = 10.0f;
        g.UpdateAim();
        // One update goes 10 x 1.1 = 11 in a match and lands on 10 offline; the margin is a single
        // 1/4096 step.
        EXPECT_NEAR(g.currentAim, c.after, 1.0f / 4096.0f);
    }
}

// ---------------------------------------------------------------- what it ignores

TEST(AshenGiantBody, NeverStunnedAndNeverHeldByABarricade) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(ModeName(mode));
        UnitBattle b(mode);
        AshenGiant& g = StillGiant(b);
        g.Stun(5.0f, true);
        EXPECT_FALSE(g.IsStunned());
        EXPECT_FALSE(g.IsFalling());
        // The barricade stands half a unit in front of the giant, and it is spawned before the
        // position is read so that the comparison covers just the call below.
        Unit& barricade = b.SpawnEnemy(UnitType::BARRICADE, {-9.5f, -3.5f, 0.0f});
        (void)barricade;
        const engine::Vec3 before = g.Position();
        g.PreventFromGoingPastBarricades();
        EXPECT_EQ(g.Position().x, before.x);
        EXPECT_FALSE(g.CanCheer());
        EXPECT_NE(dynamic_cast<AshenGiantAi*>(g.ai.get()), nullptr);
    }
}

// ---------------------------------------------------------------- the figure

TEST(AshenGiantFigure, ThrowHitsWhereTheMatchTableSaysAndTheAimBoneExists) {
    auto data = testing_support::LoadTestSkeleton("Assets/Skeletons/ashen_giant.skeleton.json");
    ASSERT_NE(data, nullptr);
    // A negative index means that the bone was not found.
    EXPECT_GE(data->findBone("bone3"), 0);
    UnitBattle b(BattleMode::Offline);
    AshenGiant& g = StillGiant(b);
    for (const std::string& name : g.attackAnimations) {
        const auto anim = data->findAnimation(name);
        ASSERT_NE(anim, nullptr) << name;
        const platform::AnimationEvent* hit = nullptr;
        // The loop has no break, so with several "Hit" events the last one would be compared.
        for (const auto& e : anim->events)
            if (e.name == "Hit") hit = &e;
        ASSERT_NE(hit, nullptr) << name;
        // The release continues the throw from 0.8 s; the stone leaves 0.5 s later.
        EXPECT_NEAR(hit->time, 1.3f, 1e-4f) << name;
        // The match table holds times in 1/4096 s: 1.3 s is 5324.8, so a whole number on either
        // side of it passes.
        EXPECT_NEAR(UnitStatus::AnimationEventTime(name, g.type), hit->time * 4096.0f, 1.0f) << name;
        EXPECT_GT(anim->duration, hit->time) << name;
    }
    for (const auto* set : {&g.standAnimations, &g.runAnimations, &g.deathAnimations})
        for (const std::string& name : *set) EXPECT_NE(data->findAnimation(name), nullptr) << name;
    EXPECT_NE(data->findAnimation(g.holdAnimation), nullptr);
}

// ---------------------------------------------------------------- lockstep

struct ThrowRun {
    // One hash for each 20 logic frames, 16 in a full run, so the first differing entry narrows
    // down where two runs part.
    std::vector<std::uint64_t> hashes;
    // Counts changes of the side's last launch time seen once per frame, so two stones leaving in
    // the same frame count as one.
    int throws = 0;
};

ThrowRun CatapultMatch() {
    UnitBattle battle(BattleMode::Match);
    Pooled pooled;
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    for (float x : {-12.0f, -13.5f})
        battle.SpawnFriendly(UnitType::ASHEN_GIANT, {x, -3.5f, 0.0f}).stance = Team::Stance::ATTACK;
    for (float x : {2.0f, 2.5f, 3.0f})
        battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f}).stance = Team::Stance::ATTACK;
    ThrowRun run;
    float last = battle.friendly->lastProjectileLaunchTime;
    // 16 x 20 = 320 logic frames, about 16 s of battle, with no early end, so both runs yield
    // equally long hash lists.
    for (int k = 0; k < 16; ++k) {
        for (int i = 0; i < 20; ++i) {
            battle.LogicFrames(1);
            if (battle.friendly->lastProjectileLaunchTime != last) {
                ++run.throws;
                last = battle.friendly->lastProjectileLaunchTime;
            }
        }
        run.hashes.push_back(MatchStateHash());
    }
    float wounds = 0.0f;
    for (Unit* u : battle.enemy->units) wounds += u->MaxHealth() - u->health;
    // These two checks keep the comparison meaningful, because two battles in which nothing
    // happened would match as well. They are EXPECT and not ASSERT since a fatal assertion cannot
    // be used in a function that returns a value.
    EXPECT_GT(run.throws, 0) << "the giants never threw";
    EXPECT_GT(wounds, 0.0f) << "no stone hit";
    return run;
}

TEST(AshenGiantLockstep, AMatchOfThrowingGiantsRunsTheSameTwice) {
    // Each call builds and destroys its own battle, so state that leaked from the first into the
    // second would show up as a different hash.
    const ThrowRun first = CatapultMatch();
    const ThrowRun second = CatapultMatch();
    EXPECT_EQ(first.throws, second.throws);
    EXPECT_EQ(first.hashes, second.hashes);
}

// Two throwing catapult giants within a quarter unit part by one 1/4096 step away from each
// other times the push factor, as the archers do.
TEST(AshenGiantPushApart, TwoThrowingGiantsPartByTheFactorInSteps) {
    UnitBattle battle(BattleMode::Match);
    AshenGiant& a = StillGiant(battle, -10.0f);
    AshenGiant& b = StillGiant(battle, -9.9f);
    // Pins the factor on which the expected -20 below depends.
    ASSERT_FLOAT_EQ(a.pushAwayFactor, 20.0f);
    a.Attack();
    b.Attack();
    ASSERT_TRUE(a.IsAttacking() && b.IsAttacking());
    // With b alone in the list, a is pushed by exactly one neighbour.
    battle.friendly->units = {&b};
    // Clears any force left from the spawn or the attack, so the value read below comes from
    // PushApart alone.
    a.analogPhysics->Force({0, 0});
    a.PushApart();
    // b stands 0.1 to the right, so a is pushed left: one step of -1 times 20. Both stand at the
    // same height, hence no vertical part.
    EXPECT_EQ(a.analogPhysics->Force().x, -20);
    EXPECT_EQ(a.analogPhysics->Force().y, 0);
}

}  // namespace
