// The homing shot, the fireball and the shock zone on a headless battle, offline and in a
// loop-back match: the homing step and its arrival, the fireball's lava splash, a target that
// dies or whose pooled object is rebuilt in flight, and the zone's reach, rate and end.
#include "battle/kinds/projectiles/other_projectiles.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using FixedPoint::VInt3;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {


// A fireball of `by`'s side placed at `at`.
FireElementAttack& Fireball(UnitBattle& b, engine::Vec3 at) {
    engine::Object& o = b.world.createObject("FireAttack");
    o.transform().setPosition(at);
    return o.addComponent<FireElementAttack>();
}

// The step's time in Q12: the match's logic step, or the engine frame offline.
constexpr float kFrame = 1.0f / 64.0f;
std::int32_t StepTime(BattleMode mode) {
    return mode == BattleMode::Match ? MatchManager::instance().DeltaTime() : FixedPoint::FloatToQ12(kFrame);
}

// Starts on the aim point itself.
constexpr std::int32_t kOnAim = -0x7fffffff;

// ---------------------------------------------------------------- homing

struct HomingCase {
    const char* name;
    // Start this far (1/4096 units) to the left of the aim point, relative to one step.
    std::int32_t beyondStep;
    bool arrives;
};

class TrackerHoming : public ::testing::TestWithParam<std::tuple<BattleMode, HomingCase>> {};

// A shot closer to its aim point than one step (or exactly one step away) arrives in that step
// without moving; farther, it moves one step toward the point one unit above the target.
TEST_P(TrackerHoming, ArrivesWithoutMovingWithinOneStep) {
    const auto& [mode, c] = GetParam();
    UnitBattle b(mode);
    Unit& thrower = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, -3.5f, 0.0f});
    Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    const std::int32_t speed = FireElementAttack::SPEED;
    const std::int32_t step = speed * StepTime(mode) / 4096;
    ASSERT_GT(step, 100);
    const VInt3 aim(0, FixedPoint::FloatToQ12(-2.5f), 0);
    const VInt3 start = c.beyondStep == kOnAim ? aim : VInt3(aim.x - (step + c.beyondStep), aim.y, 0);
    FireElementAttack& shot = Fireball(b, start.vec3());
    shot.Init(&target, speed, &thrower, 12.0f);
    ASSERT_EQ(b.friendly->projectiles.size(), 1u);
    const float before = target.health;

    if (mode == BattleMode::Match) {
        shot.UpdateLogic();
    } else {
        b.Frame(kFrame);
    }

    if (c.arrives) {
        EXPECT_FALSE(shot.init);
        EXPECT_FALSE(shot.gameObject().activeSelf());
        EXPECT_TRUE(b.friendly->projectiles.empty());
        EXPECT_FLOAT_EQ(target.health, before - 12.0f);
        EXPECT_EQ(VInt3(shot.transform().position()), start);  // it did not move
    } else {
        EXPECT_TRUE(shot.init);
        EXPECT_FLOAT_EQ(target.health, before);
        const VInt3 moved = mode == BattleMode::Match ? shot.nextFramePos : VInt3(shot.transform().position());
        EXPECT_EQ(moved.x, start.x + step);
        EXPECT_EQ(moved.y, start.y);
        if (mode == BattleMode::Match) {
            EXPECT_TRUE(shot.canFrameMove);
            EXPECT_EQ(shot.currentFramePos, start);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TrackerHoming,
                         ::testing::Combine(::testing::ValuesIn(kBothModes),
                                            ::testing::Values(HomingCase{"closer_than_a_step", -300, true},
                                                              HomingCase{"exactly_a_step", 0, true},
                                                              HomingCase{"on_the_aim_point", kOnAim, true},
                                                              HomingCase{"just_beyond", 1, false},
                                                              HomingCase{"far", 40000, false})),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" + ModeName(std::get<0>(info.param));
                         });

// A target that dies in flight, or whose pooled object comes back as a new unit (here of the
// thrower's own side), is not hit: the shot still flies to its last aim point and does nothing.
TEST(TrackerTarget, LastAimAndNoHitOnceTheTargetsLifeEnded) {
    enum class Fate { Dies, Rebuilt };
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (Fate fate : {Fate::Dies, Fate::Rebuilt}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + (fate == Fate::Dies ? " dies" : " rebuilt"));
            UnitBattle b(mode);
            Unit& thrower = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, -3.5f, 0.0f});
            Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
            FireElementAttack& shot = Fireball(b, {-3.0f, -2.5f, 0.0f});
            shot.Init(&target, FireElementAttack::SPEED, &thrower, 12.0f);
            const VInt3 aim = shot.LastAim();
            if (fate == Fate::Dies) {
                target.Damage(100000.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
                ASSERT_TRUE(target.IsDead());
            } else {
                target.id = Team::UnitId()++;
                target.team = b.friendly.get();
            }
            target.transform().setPosition({-6.0f, -3.5f, 0.0f});
            const float health = target.health;
            EXPECT_EQ(shot.LiveTarget(), nullptr);
            for (int i = 0; i < 200 && shot.init; ++i) {
                if (mode == BattleMode::Match) shot.UpdateLogic();
                else b.Frame(kFrame);
            }
            EXPECT_FALSE(shot.init);
            EXPECT_EQ(shot.LastAim(), aim);
            EXPECT_EQ(target.health, health);
        }
    }
}

// ---------------------------------------------------------------- the fireball

struct LavaCase {
    const char* name;
    bool lava;
    // The neighbour's offset from the target (x), and whether it takes the half.
    float neighbourDx;
    bool neighbourHit;
};

TEST(FireballHit, LavaSplashesWithinOneUnitAndHitsTheTargetForFiveMore) {
    const LavaCase cases[] = {
        {"lava_near", true, 0.5f, true},
        {"lava_just_under_one_unit", true, 4095.0f / 4096.0f, true},
        {"lava_one_unit", true, 1.0f, false},
        {"plain_near", false, 0.5f, false},
    };
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (const LavaCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + ModeName(mode));
            UnitBattle b(mode);
            Unit& element = b.SpawnFriendly(UnitType::ELEMENT_FIRE, {-10.0f, -3.5f, 0.0f});
            engine::Object& skinObject = b.world.createObject(c.lava ? "lava" : "ember");
            Skin& skin = skinObject.addComponent<Skin>();
            element.currentSkin = &skin;
            Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
            Unit& neighbour = b.SpawnEnemy(UnitType::ZAZEVOVARO, {c.neighbourDx, -3.5f, 0.0f});
            Unit& own = b.SpawnFriendly(UnitType::ZAZEVOVARO, {0.2f, -3.5f, 0.0f});
            const float ht = target.health, hn = neighbour.health, ho = own.health;
            FireElementAttack& shot = Fireball(b, {0.0f, -2.5f, 0.0f});
            shot.Init(&target, FireElementAttack::LAVA_SPEED, &element, 20.0f);
            EXPECT_EQ(shot.IsLava(), c.lava);
            shot.UpdateLogic();
            ASSERT_FALSE(shot.init);
            EXPECT_FLOAT_EQ(ht - target.health, c.lava ? 25.0f : 20.0f);
            EXPECT_FLOAT_EQ(hn - neighbour.health, c.neighbourHit ? 10.0f : 0.0f);
            EXPECT_FLOAT_EQ(own.health, ho);
        }
    }
}

// ---------------------------------------------------------------- the shock zone

// Every 0.5 s the zone hurts each living enemy within 1.5 units of its x, at any depth, and it
// ends at its end time; in a match it is stepped from its side's projectile list.
TEST(ElectricWallZone, ReachRateAndEnd) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(ModeName(mode));
        UnitBattle b(mode);
        Unit& caster = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, -3.5f, 0.0f});
        struct Placed {
            Unit* unit;
            bool inReach;
        };
        // All on the wall's left, facing it: every hit lands on their front.
        const std::vector<Placed> placed{
            {&b.SpawnEnemy(UnitType::ZAZEVOVARO, {-6143.0f / 4096.0f, -3.5f, 0.0f}), true},
            {&b.SpawnEnemy(UnitType::ZAZEVOVARO, {-1.0f, -1.0f, 0.0f}), true},  // far in depth
            {&b.SpawnEnemy(UnitType::ZAZEVOVARO, {-6144.0f / 4096.0f, -3.5f, 0.0f}), false},
            {&b.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f}), false},
        };
        std::vector<float> full;
        for (const Placed& p : placed) {
            p.unit->IsAiDisabled(true);  // no fighting among them
            full.push_back(p.unit->health);
        }
        engine::Object& o = b.world.createObject("ElectricWall");
        auto& wall = o.addComponent<ElectricWall>();
        wall.Init(MatchHandle::time() + 1.6f, &caster, 0.5f, 4);
        if (mode == BattleMode::Match) {
            EXPECT_EQ(b.friendly->projectiles.size(), 1u);
            b.LogicFrames(60);  // about 3 s
        } else {
            b.Frames(180, 1.0f / 60.0f);
        }
        // Each hurt comes at least 0.5 s after the last, counted from the step that hurt, until
        // 1.6 s: two or three times, never once a frame.
        const float lost = full[0] - placed[0].unit->health;
        EXPECT_GE(lost, 8.0f);
        EXPECT_LE(lost, 12.0f);
        // A logic step is 204/4096 s: the hurts fall on the 11th and 22nd steps, the 33rd is past the end.
        if (mode == BattleMode::Match) {
            EXPECT_FLOAT_EQ(lost, 8.0f);
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_FLOAT_EQ(full[i] - placed[i].unit->health, placed[i].inReach ? lost : 0.0f) << i;
        EXPECT_FALSE(wall.isInited);
        EXPECT_FALSE(o.activeSelf());
        EXPECT_TRUE(b.friendly->projectiles.empty());
    }
}

TEST(ElectricWallZone, WithoutInflictorHurtsNobody) {
    UnitBattle b(BattleMode::Offline);
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    const float h = u.health;
    engine::Object& o = b.world.createObject("ElectricWall");
    auto& wall = o.addComponent<ElectricWall>();
    wall.Init(MatchHandle::time() + 5.0f, nullptr, 0.5f, 16);
    b.Frames(120, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(u.health, h);
    EXPECT_TRUE(wall.isInited);
}

// ---------------------------------------------------------------- templates

// Every pooled object of these projectiles comes from its template with its parts wired.
TEST(OtherProjectileTemplates, PoolWithTheirComponents) {
    UnitBattle b(BattleMode::Match);
    registerEffectComponents();
    std::vector<engine::TemplateRef> kept;
    for (const char* file :
         {"projectiles/Stone", "projectiles/Guts", "projectiles/FireAttack", "effects/Rock", "effects/Crack"}) {
        engine::TemplateRef t = testing_support::ShippedTemplate(file);
        ASSERT_TRUE(t) << file;
        kept.push_back(t);
        Pools::AddEffectPool(&t->root());
    }
    engine::Object* stone = Pools::GetEffect("Stone");
    ASSERT_NE(stone, nullptr);
    auto* s = stone->getComponent<EnslaveStone>();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->inFlightArrow, nullptr);
    EXPECT_NE(s->arrowHead, nullptr);
    EXPECT_NE(s->analogPhysics, nullptr);
    EXPECT_FALSE(s->doesStickIn);
    engine::Object* guts = Pools::GetEffect("Guts");
    ASSERT_NE(guts, nullptr);
    EXPECT_NE(guts->getComponent<Arrow>(), nullptr);
    EXPECT_NE(guts->getComponentInChildren<GutSpinner>(), nullptr);
    engine::Object* fire = Pools::GetEffect("FireAttack");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->getComponent<FireElementAttack>(), nullptr);
    EXPECT_EQ(fire->getComponent<FireElementAttack>()->speed, FireElementAttack::SPEED);
    for (const char* name : {"Rock", "Crack"}) EXPECT_NE(Pools::GetEffect(name), nullptr) << name;
}

}  // namespace
