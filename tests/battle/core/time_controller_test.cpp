// A match's time controller closes attacking for its first seconds: the battle refuses an
// attack stance, whether a player's command (from either side, as the relay brings it) or a
// computer side's own order, and takes it once the time is up.
#include <gtest/gtest.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;

namespace {

constexpr int kClosedSeconds = 10;  // 200 logic frames (frame n runs at n * 204 / 4096 s)

TEST(TimeControllerTest, AttacksAreRefusedUntilTheTimeIsUp) {
    struct Case {
        const char* name;
        bool controllerOn;
        int orderFrame;
        bool attacks;
        bool attacksAfter;  // an order two frames later
    } cases[] = {
        {"closed", true, 50, false, false},
        {"the last closed frame", true, 199, false, true},
        {"open again", true, 210, true, true},
        {"no time controller", false, 50, true, true},
    };
    for (const Case& c : cases) {
        HeadlessBattle b(BattleMode::Match, 3, 4);
        b.script.commands.clear();
        MatchManager& mm = MatchManager::instance();
        mm.shouldOpenTimeController = c.controllerOn;
        mm.timeControllerTime = kClosedSeconds;
        // The relay numbers frames from 1: logic frame n applies relay frame n + 1.
        b.script.commands[c.orderFrame + 1] = {ScriptCommand(3, 1, {{"State", 2}}), ScriptCommand(3, -1, {{"State", 2}})};
        (void)b.Run(c.orderFrame + 2);
        EXPECT_EQ(b.friendly->stance == Team::Stance::ATTACK, c.attacks) << c.name << ": the left side";
        EXPECT_EQ(b.enemy->stance == Team::Stance::ATTACK, c.attacks) << c.name << ": the right side";
        // A computer side's own order meets the same rule.
        b.enemy->stance = Team::Stance::DEFEND;
        EXPECT_EQ(b.enemy->Attack(1, {}, true), c.attacksAfter) << c.name << ": a computer side's order";
    }
}

}  // namespace
