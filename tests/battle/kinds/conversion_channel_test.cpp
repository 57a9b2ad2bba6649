// The undead's reaping channel: held from its first step, released when the victim dies, after
// five seconds or when it is finished; and in a match stepped by logic frames only, so devices
// that render at different rates reap in the same frame.
#include "battle/kinds/units/conversion_channel.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/team/team.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/battle/core/second_process.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

// A converter (any enemy body will do: the channel only asks where it stands) and its victim.
class Reaping {
public:
    explicit Reaping(BattleMode mode) : battle(mode) {
        if (!battle.onMatch()) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        EXPECT_NE(battle.AddEffectTemplate("ConversionChannel"), nullptr);
        caster = &battle.SpawnEnemy(UnitType::ZAZEVOVARO, {4.0f, kGround, 0.0f});
        victim = &battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
        caster->IsAiDisabled(true);
        victim->IsAiDisabled(true);
        victim->stance = Team::Stance::ATTACK;
        Step();
    }
    ConversionChannel& Start() {
        engine::Object* o = Pools::GetEffect("ConversionChannel");
        EXPECT_NE(o, nullptr);
        ConversionChannel* c = o ? o->getComponent<ConversionChannel>() : nullptr;
        EXPECT_NE(c, nullptr);
        c->ChannelStart(caster, victim);
        return *c;
    }
    void Step() {
        if (battle.onMatch()) battle.LogicFrames(1);
        else battle.Frame(1.0f / 50.0f);
    }
    void Wait(float seconds) {
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 50.0f)), 1.0f / 50.0f);
    }

    UnitBattle battle;
    std::unique_ptr<engine::PhysicsScene> physics;
    Unit* caster = nullptr;
    Unit* victim = nullptr;
};

class ReapingByMode : public ::testing::TestWithParam<BattleMode> {};

TEST_P(ReapingByMode, HoldsItsVictimFromTheFirstStepAndLetsGoAfterFiveSeconds) {
    Reaping r(GetParam());
    ConversionChannel& c = r.Start();
    EXPECT_TRUE(c.IsChanneling());
    EXPECT_FALSE(r.victim->IsBeingReaped());
    r.Step();
    r.Step();
    EXPECT_TRUE(c.hasStartedReaping);
    EXPECT_TRUE(r.victim->IsBeingReaped());
    // Sits on its victim rather than travelling there.
    EXPECT_NEAR(c.transform().position().x, r.victim->Position().x, 0.5f);
    const float started = c.timeConverted;
    // Held: the victim cannot run on its own and is dragged toward the enemy.
    const float x = r.victim->Position().x;
    r.victim->Run(-5000.0f, 0.0f, true);
    r.Wait(4.5f);
    EXPECT_TRUE(r.victim->IsBeingReaped());
    EXPECT_GT(r.victim->Position().x, x + 1.0f);
    r.Wait(1.0f);
    EXPECT_GT(MatchHandle::time() - started, 5.0f);
    EXPECT_FALSE(r.victim->IsBeingReaped());
    EXPECT_FALSE(c.IsChanneling());
}

TEST_P(ReapingByMode, EndsWhenTheVictimDiesWithoutTouchingIt) {
    Reaping r(GetParam());
    ConversionChannel& c = r.Start();
    r.Wait(0.5f);
    ASSERT_TRUE(r.victim->IsBeingReaped());
    r.victim->Damage(10000.0f, 1.0f, r.caster, false, false, DamageType::NORMAL, false, std::nullopt, true);
    ASSERT_TRUE(r.victim->IsDead());
    r.Wait(0.2f);
    EXPECT_FALSE(c.IsChanneling());
    EXPECT_TRUE(r.victim->isBeingReaped);  // a dead body is left as it is
}

// The converter's death (or any end it asks for) releases a living victim at once.
TEST_P(ReapingByMode, FinishingReleasesALivingVictim) {
    Reaping r(GetParam());
    ConversionChannel& c = r.Start();
    r.Wait(0.5f);
    ASSERT_TRUE(r.victim->IsBeingReaped());
    c.ChannelFinish();
    EXPECT_FALSE(r.victim->IsBeingReaped());
    EXPECT_FALSE(c.IsChanneling());
    r.Wait(0.5f);
    EXPECT_FALSE(r.victim->IsBeingReaped());  // a step queued before the end does nothing
}

// The undead converter finishes its reaping when it is killed.
TEST_P(ReapingByMode, TheConvertersDeathReleasesTheVictim) {
    Reaping r(GetParam());
    auto* zombie = dynamic_cast<Zombie*>(&r.battle.SpawnEnemy(UnitType::ZOMBIE, {3.0f, kGround, 0.0f}));
    ASSERT_NE(zombie, nullptr);
    zombie->IsAiDisabled(true);
    ConversionChannel& c = r.Start();
    c.ChannelStart(zombie, r.victim);
    zombie->currentConversionChannel = &c;
    r.Wait(0.5f);
    ASSERT_TRUE(r.victim->IsBeingReaped());
    zombie->Kill(true, -1.0f, false, r.victim);
    EXPECT_FALSE(r.victim->IsBeingReaped());
    EXPECT_FALSE(c.IsChanneling());
    EXPECT_EQ(zombie->currentConversionChannel, nullptr);
}

TEST_P(ReapingByMode, WithoutACasterThereIsNoReaping) {
    Reaping r(GetParam());
    engine::Object* o = Pools::GetEffect("ConversionChannel");
    ASSERT_NE(o, nullptr);
    ConversionChannel& c = *o->getComponent<ConversionChannel>();
    c.ChannelStart(nullptr, r.victim);
    EXPECT_FALSE(c.IsChanneling());
    r.Wait(0.3f);
    EXPECT_FALSE(r.victim->IsBeingReaped());
}

INSTANTIATE_TEST_SUITE_P(Modes, ReapingByMode, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// ---------------------------------------------------------------- lockstep

// Per logic frame: where the victim's match body stands, whether it is reaped and the channel's
// clock (what the rest of the process ran before does not enter).
std::vector<std::uint64_t> ReapedFrames(int logicFramesPerRender) {
    Reaping r(BattleMode::Match);
    auto& mm = MatchManager::instance();
    std::vector<std::uint64_t> hashes;
    ConversionChannel* c = nullptr;
    for (int i = 0; i < 160; ++i) {
        if (i % logicFramesPerRender == 0) r.battle.Frame(0.0f);
        if (i == 7) c = &r.Start();
        mm.Update(0.05f);
        const FixedPoint::VInt3 at = r.victim->analogPhysics ? r.victim->analogPhysics->goPosition : FixedPoint::VInt3{};
        std::uint64_t h = static_cast<std::uint32_t>(at.x);
        h = h * 1000003u ^ static_cast<std::uint32_t>(at.y);
        h = h * 1000003u ^ static_cast<std::uint64_t>(r.victim->IsBeingReaped());
        h = h * 1000003u ^ static_cast<std::uint64_t>(c && c->IsChanneling());
        h = h * 1000003u ^ static_cast<std::uint32_t>(c ? FixedPoint::FloatToQ12(c->timeConverted) : 0);
        hashes.push_back(h);
    }
    return hashes;
}

[[maybe_unused]] const bool kSecond = testing_support::RegisterSecondProcess("ReapingRenderedOncePerThreeLogicFrames", [] {
    std::printf("%s", testing_support::HashLines(ReapedFrames(3)).c_str());
});

// One device renders every logic frame, the other (a second process) once per three: both
// start and end the reaping in the same logic frames.
TEST(ReapingLockstep, RenderRatesDoNotMoveTheReaping) {
    const std::vector<std::uint64_t> mine = ReapedFrames(1);
    int status = 0;
    const std::string other = testing_support::RunSecondProcess("ReapingRenderedOncePerThreeLogicFrames", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(testing_support::HashLinesIn(other), testing_support::HashLines(mine));
}

}  // namespace
