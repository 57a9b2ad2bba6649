// The charging knight's AI in a loop-back match: it charges whenever it runs to a target with
// its charge ready, not while turned to stone, and it has no guard of its own before that.
#include "battle/kinds/brammokan/brammokan_ai.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/kinds/brammokan/brammokan.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Runs a knight through single AI updates in a match battle and checks whether each one starts a
// charge. The fixture spawns the knight and swaps its AI for one whose run decision is a plain
// flag, so a case controls that answer directly while the real update code weighs the rest. Each
// case sets its state first and then calls Update once, since the charge is judged right after
// that call.
constexpr float kGround = -3.5f;

// The knight's AI with the run-to-target answer the test chooses.
class RunAi : public BrammokanAi {
public:
    using BrammokanAi::BrammokanAi;
    bool runs = false;
    bool ShouldRunToTarget() override { return runs; }
};

struct ChargeCase {
    std::string name;
    bool runs;
    bool inStone;
    bool setUp;
    // A negative value leaves lastChargeTime as the spawn set it. The cases at 29 and 31 seconds
    // place the end of the wait between those two ages.
    float chargedAgo;  // seconds since the last charge; < 0 for none
    bool charges;
};
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << c.name; }

class KnightAi : public ::testing::TestWithParam<ChargeCase> {
protected:
    KnightAi() : battle(BattleMode::Match) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(2);
        knight = dynamic_cast<Brammokan*>(&battle.SpawnFriendly(UnitType::BRAMMOKAN, {0.0f, kGround, 0.0f}));
        // A failed cast gives null, and the throw stops the case here, because gtest's ASSERT
        // macros cannot be used in a constructor.
        if (!knight) throw std::runtime_error("the knight's template does not make a Brammokan");
        knight->IsAiDisabled(true);
        // The new AI is built from the old one, which stays alive until the assignment replaces
        // it. The knight owns the result, and the fixture's ai pointer only borrows it.
        knight->ai = std::unique_ptr<Ai>(std::make_unique<RunAi>(*knight->ai));
        ai = static_cast<RunAi*>(knight->ai.get());
    }
    UnitBattle battle;
    Brammokan* knight = nullptr;
    RunAi* ai = nullptr;
};

TEST_P(KnightAi, ChargesWhenRunningToATargetWithTheChargeReady) {
    const ChargeCase& c = GetParam();
    ai->runs = c.runs;
    if (c.chargedAgo >= 0.0f) knight->lastChargeTime = MatchHandle::time() - c.chargedAgo;
    if (c.inStone) {
        // The end time lies 5 seconds ahead, so the stone state has not run out when Update is
        // called.
        knight->isInStone = true;
        knight->stoneEndTime = MatchHandle::time() + 5.0f;
    }
    // This comes after the fixture's own setup with the flag on, so a case can clear it for the
    // update alone.
    battle.controller->hasSetup = c.setUp;
    ai->Update();
    EXPECT_EQ(knight->IsInCharge(), c.charges);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnightAi,
                         ::testing::Values(ChargeCase{"RunsToTarget", true, false, true, -1.0f, true},
                                           ChargeCase{"StandsItsGround", false, false, true, -1.0f, false},
                                           ChargeCase{"TurnedToStone", true, true, true, -1.0f, false},
                                           ChargeCase{"ChargedTwentyNineSecondsAgo", true, false, true, 29.0f, false},
                                           ChargeCase{"ChargedThirtyOneSecondsAgo", true, false, true, 31.0f, true},
                                           ChargeCase{"NoGuardOfItsOwnBeforeTheBattleIsSetUp", true, false, false, -1.0f, true}),
                         [](const ::testing::TestParamInfo<ChargeCase>& info) { return info.param.name; });

}  // namespace
