// Where a watched battle's camera looks: at the clash of the two fronts, else with the army
// bringing the fight (with the one in view while neither leads), else at the miners furthest
// out; the dead, the miners (once fighters are out) and the statues are no fronts.
#include "battle/control/watch_focus.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

struct Placed {
    UnitType kind;
    float x;
    bool dead = false;
};

struct FocusCase {
    const char* name;
    std::vector<Placed> friendly;  // castle at -38
    std::vector<Placed> enemy;     // castle at 38
    std::optional<float> focus;
    float view = 0.0f;  // where the camera looks now
};

class WatchFocusCases : public ::testing::TestWithParam<FocusCase> {};

TEST_P(WatchFocusCases, LooksAtTheFighting) {
    const FocusCase& c = GetParam();
    UnitBattle b;
    for (auto [placed, side] : {std::pair{&c.friendly, b.friendly.get()}, std::pair{&c.enemy, b.enemy.get()}})
        for (const Placed& p : *placed) {
            Unit& u = b.Spawn(p.kind, *side, {p.x, -3.5f, 0.0f});
            if (p.dead) u.health = 0.0f;
        }
    const std::optional<float> focus = WatchFocus(*b.friendly, *b.enemy, 20.0f, c.view);
    ASSERT_EQ(focus.has_value(), c.focus.has_value());
    if (c.focus) {
        EXPECT_NEAR(*focus, *c.focus, 1e-4f);
    }
}

constexpr UnitType kSword = UnitType::ZAZEVOVARO;
constexpr UnitType kMiner = UnitType::MINER;

INSTANTIATE_TEST_SUITE_P(
    Fields, WatchFocusCases,
    ::testing::Values(
        FocusCase{"NobodyOut", {}, {}, std::nullopt},
        // Miners at work, no fighter yet: the miners that went furthest from home.
        FocusCase{"MinersOnly", {{kMiner, -30.0f}, {kMiner, -20.0f}}, {{kMiner, 30.0f}}, -20.0f},
        // Within a screen of each other: between the fronts, not between the armies' ends.
        FocusCase{"Clash", {{kSword, -25.0f}, {kSword, -3.0f}}, {{kSword, 5.0f}, {kSword, 30.0f}}, 1.0f},
        // Far apart: with the army that marched out furthest.
        FocusCase{"FriendlyAttacking", {{kSword, 0.0f}}, {{kSword, 30.0f}}, 0.0f},
        FocusCase{"EnemyAttacking", {{kSword, -30.0f}}, {{kSword, 0.0f}}, 0.0f},
        FocusCase{"OneSideOut", {{kSword, -10.0f}}, {{kMiner, 25.0f}}, -10.0f},
        // Fighters out: a miner further ahead is no front.
        FocusCase{"MinersAreNoFront", {{kSword, -20.0f}, {kMiner, 20.0f}}, {{kSword, 25.0f}}, -20.0f},
        FocusCase{"TheDeadAreNoFront", {{kSword, -12.0f}}, {{kSword, -8.0f, true}, {kSword, 30.0f}}, -12.0f},
        // Mirror armies, neither ahead by more than kLead: the view stays with the one it shows.
        FocusCase{"EvenKeepsTheViewRight", {{kSword, -24.0f}}, {{kSword, 23.0f}}, 23.0f, 20.0f},
        FocusCase{"EvenKeepsTheViewLeft", {{kSword, -24.0f}}, {{kSword, 23.0f}}, -24.0f, -20.0f},
        FocusCase{"EvenMinersKeepTheView", {{kMiner, -20.0f}}, {{kMiner, 21.0f}}, 21.0f, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
