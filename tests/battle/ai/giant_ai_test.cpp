// The giants' AI in a loop-back match: the quake once the giant has been hit and its target's
// attack spot lies under 2.5 units away, and the common guard before that.
#include "battle/kinds/giant/giant_ai.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/giant/giant.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// The giant and the spot share this height, so a case's spot differs from the giant's place in x
// only.
constexpr float kGround = -3.5f;

// The giant's AI with the attack spot the test chooses, so only the quake rule is under test.
class SpotAi : public GiantAi {
public:
    using GiantAi::GiantAi;
    AiPoint spot;
    // The quake rule gets its distance from here, so where the enemy really stands plays no part;
    // a test has to set spot before it calls ShouldQuake() or Update().
    AiPoint GetTargetAttackSpot() override { return spot; }
};

class GiantAiTest : public ::testing::Test {
protected:
    GiantAiTest() : battle(BattleMode::Match) {
        // Update() does nothing while this is false, as the last test shows by clearing it.
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        // The quake clock is ready once the match clock passes 0.
        battle.LogicFrames(2);
        giant = dynamic_cast<Giant*>(&battle.SpawnFriendly(UnitType::GIANT, {0.0f, kGround, 0.0f}));
        // A constructor cannot use GoogleTest's ASSERT macros, which return from the function; a
        // throw fails the test before a null giant is used.
        if (!giant) throw std::runtime_error("the giant's template does not make a Giant");
        giant->IsAiDisabled(true);
        giant->stance = Team::Stance::ATTACK;
        giant->FaceDirection(1.0f);
        // The new AI is built from the one the giant already has, which must still be alive then:
        // the argument is made first, and only the assignment destroys the old AI. Any pointer to
        // the old one is dead after this line, so ai is taken afterwards.
        giant->ai = std::unique_ptr<Ai>(std::make_unique<SpotAi>(*giant->ai));
        ai = static_cast<SpotAi*>(giant->ai.get());
        enemy = &battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
        enemy->IsAiDisabled(true);
    }
    // Reads the giant's own status, not the enemy's: a quake shows as STUN on the giant itself.
    bool Quaked() const { return giant->unitStatus->GetState(0) == UnitStatus::STUN; }

    UnitBattle battle;
    // These three own nothing; they point to units of the battle and to the AI that the giant
    // owns.
    Giant* giant = nullptr;
    SpotAi* ai = nullptr;
    Unit* enemy = nullptr;
};

struct SpotCase {
    std::string name;
    std::int32_t spot;  // x of the attack spot, 1/4096 units from the giant
    std::int32_t hitNumber;
    bool hasTarget;
    bool quakes;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside SpotCase; a failing
// case then prints its name.
void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class QuakeReach : public GiantAiTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(QuakeReach, QuakesWhenHitAndTheSpotIsUnderTwoAndAHalfUnitsAway) {
    const SpotCase& c = GetParam();
    giant->hitNumber = c.hitNumber;
    ai->target = c.hasTarget ? enemy : nullptr;
    ai->spot = {FixedPoint::Q12ToFloat(c.spot), kGround};
    // The rule is asked first and then carried out, so a failure tells a wrong decision from a
    // right one that Update() did not act on.
    EXPECT_EQ(ai->ShouldQuake(), c.quakes);
    ai->Update();
    EXPECT_EQ(Quaked(), c.quakes);
}

// The limit itself is excluded: 10240 / 4096 is exactly 2.5 and must not quake, while 10239 /
// 4096, about 2.4998, must. The negative spots show that the distance counts without its sign. The
// last two cases put the spot on the giant, so only the missing hit or the missing target can hold
// the quake back.
INSTANTIATE_TEST_SUITE_P(Cases, QuakeReach,
                         ::testing::Values(SpotCase{"JustUnderTwoAndAHalf", 10239, 1, true, true},
                                           SpotCase{"TwoAndAHalfIsTooFar", 10240, 1, true, false},
                                           SpotCase{"BehindJustUnder", -10239, 2, true, true},
                                           SpotCase{"BehindTooFar", -10240, 2, true, false},
                                           SpotCase{"NotHitSinceTheLastThird", 0, 0, true, false},
                                           SpotCase{"NoTarget", 0, 1, false, false}),
                         [](const ::testing::TestParamInfo<SpotCase>& info) { return info.param.name; });

// Hit, target and spot stay fixed and would allow a quake throughout, so each guard is tested
// alone. The step that does quake has to come last, since its STUN would spoil the checks before
// it.
TEST_F(GiantAiTest, NothingBeforeTheBattleIsSetUpOrWhileTurnedToStone) {
    giant->hitNumber = 1;
    ai->target = enemy;
    ai->spot = {0.0f, kGround};
    battle.controller->hasSetup = false;
    ai->Update();
    EXPECT_FALSE(Quaked());
    battle.controller->hasSetup = true;
    giant->isInStone = true;
    giant->stoneEndTime = MatchHandle::time() + 5.0f;
    ai->Update();
    EXPECT_FALSE(Quaked());
    // The end time still lies ahead here, so clearing the flag is enough to free the giant.
    giant->isInStone = false;
    ai->Update();
    EXPECT_TRUE(Quaked());
}

}  // namespace
