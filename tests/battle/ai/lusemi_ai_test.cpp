// The healer's AI in a loop-back match, where the frame id picks the ally weighed each step:
// which ally it takes or keeps, when it lets go of one, its attack test, and a healer that
// heals a wounded fighter through its own step.
#include "battle/kinds/lusemi/lusemi_ai.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/lusemi/lusemi.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

class LusemiAiTest : public ::testing::Test {
protected:
    LusemiAiTest() : battle(BattleMode::Match) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(2);
        Unit& u = battle.SpawnFriendly(UnitType::LUSEMI, {0.0f, kGround, 0.0f});
        healer = dynamic_cast<Lusemi*>(&u);
        if (!healer) throw std::runtime_error("the LUSEMI template does not make a healer");
        ai = dynamic_cast<LusemiAi*>(healer->ai.get());
        if (!ai) throw std::runtime_error("a healer does not get the healer's AI");
        healer->stance = Team::Stance::ATTACK;
        healer->attackRange = 4.0f;
        healer->IsAiDisabled(true);
    }
    // A sword fighter of the side (listed after the ones before it) at a share of its health.
    Unit& Ally(float x, float share, bool friendly = true) {
        Unit& a = friendly ? battle.SpawnFriendly(UnitType::ZAZEVOVARO, {x, kGround, 0.0f})
                           : battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        a.IsAiDisabled(true);
        a.stance = Team::Stance::ATTACK;
        a.health = a.MaxHealth() * share;
        return a;
    }
    // Weighs `u` (the side's unit at the frame id's place in its list).
    void Weigh(const Unit& u) {
        const auto& listed = battle.friendly->units;
        const auto at = std::find(listed.begin(), listed.end(), &u);
        ASSERT_NE(at, listed.end());
        Battle::Current().frameid = static_cast<std::int32_t>(at - listed.begin());
        ai->UpdateTarget();
    }

    UnitBattle battle;
    Lusemi* healer = nullptr;
    LusemiAi* ai = nullptr;
};

struct ChoiceCase {
    const char* name;
    std::optional<float> targetShare;  // the current patient's share of health; none: no patient
    float targetX;
    float candidateShare;
    float candidateX;
    bool statue;
    bool switches;  // the candidate becomes the target
};

class LusemiChoice : public LusemiAiTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LusemiChoice, TakesTheWeighedAllyOnlyWhenItIsClearlyWorseOff) {
    const ChoiceCase& c = GetParam();
    Unit* patient = c.targetShare ? &Ally(c.targetX, *c.targetShare) : &Ally(30.0f, 1.0f);
    Unit& candidate = Ally(c.candidateX, c.candidateShare);
    if (c.statue) candidate.type = UnitType::STATUE;
    ai->target = c.targetShare ? patient : nullptr;
    Weigh(candidate);
    if (c.switches) {
        EXPECT_EQ(ai->target, &candidate);
    } else {
        EXPECT_EQ(ai->target, c.targetShare ? patient : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LusemiChoice,
    ::testing::Values(ChoiceCase{"NoPatientTakesAnyWoundedAllyInReach", std::nullopt, 0, 0.95f, 1.0f, false, true},
                      ChoiceCase{"NoPatientIgnoresAFullAlly", std::nullopt, 0, 1.0f, 1.0f, false, false},
                      ChoiceCase{"NoPatientIgnoresAnAllyOutOfReach", std::nullopt, 0, 0.5f, 4.5f, false, false},
                      ChoiceCase{"NoPatientIgnoresAStatue", std::nullopt, 0, 0.5f, 1.0f, true, false},
                      // A patient in agro range is left only for one under 10/12 of its share.
                      ChoiceCase{"InAgroKeepsItForASlightlyWorseOne", 0.6f, 1.0f, 0.55f, 2.0f, false, false},
                      ChoiceCase{"InAgroSwitchesForAMuchWorseOne", 0.6f, 1.0f, 0.45f, 2.0f, false, true},
                      // Out of agro range any worse one will do.
                      ChoiceCase{"OutOfAgroSwitchesForASlightlyWorseOne", 0.6f, 6.0f, 0.55f, 2.0f, false, true},
                      ChoiceCase{"OutOfAgroKeepsItForABetterOne", 0.6f, 6.0f, 0.65f, 2.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LusemiAiTest, LetsGoOfAHealedDeadOrForeignPatient) {
    struct Case {
        const char* name;
        void (*change)(Unit&);
    };
    const Case cases[] = {
        {"healed", [](Unit& u) { u.health = u.MaxHealth(); }},
        {"dead", [](Unit& u) { u.health = 0.0f; }},
        {"changed sides", [](Unit& u) { u.team = u.team->enemyTeam; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& patient = Ally(1.0f, 0.5f);
        ai->target = &patient;
        Weigh(*healer);  // unhurt: nobody new
        ASSERT_EQ(ai->target, &patient);
        c.change(patient);
        Weigh(*healer);
        EXPECT_EQ(ai->target, nullptr);
    }
}

TEST_F(LusemiAiTest, AttacksOnlyAWoundedUnitOfItsSideWithinItsReach) {
    Unit& wounded = Ally(3.9f, 0.5f);
    Unit& far = Ally(4.1f, 0.5f);
    Unit& full = Ally(1.0f, 1.0f);
    Unit& foe = Ally(1.0f, 0.5f, false);
    EXPECT_TRUE(ai->CanAttack(&wounded, healer));
    EXPECT_FALSE(ai->CanAttack(&far, healer));
    EXPECT_FALSE(ai->CanAttack(&full, healer));
    EXPECT_FALSE(ai->CanAttack(&foe, healer));
    EXPECT_FALSE(ai->CanAttack(nullptr, healer));
}

TEST_F(LusemiAiTest, ItsOwnStepHealsAWoundedFighter) {
    Unit& patient = Ally(1.5f, 0.2f);
    healer->IsAiDisabled(false);
    // Past the first second of the healer's life, then swings until the fighter is whole.
    battle.LogicFrames(200);
    EXPECT_FLOAT_EQ(patient.health, patient.MaxHealth());
    EXPECT_EQ(ai->target, nullptr) << "a healed patient is let go";
}

}  // namespace
