// Whole battles the computer plays against itself, headless, with castle archers on the
// walls: the team AI against the team AI and against a scripted plan, offline and as a
// match, to the fall of a statue. A match repeats frame by frame, here and in a second
// process, and a match whose other player leaves goes on with the computer on their side.
// The kinds' rules change as they are worked on, so these check what must hold of any
// battle, not its numbers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai/scripted_side_plan.h"
#include "battle/ai/team_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/castle_archers.h"
#include "tests/battle/ai/computer_battle.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

using enum UnitType;

// Fifteen minutes of battle.
constexpr int kMaxLogicFrames = 20 * 60 * 15;
constexpr const char* kSecondProcess = "AiBattleHashes";

using AiBattle = ComputerPlayedBattle;

std::string HashesOfMatch(Pairing pairing) {
    AiBattle b(BattleMode::Match, pairing);
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    return HashLines(o.hashes);
}

[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(HashesOfMatch(Pairing::TEAM_AI_BOTH).c_str(), stdout);
    std::fflush(stdout);
});

// What a side did over a battle.
struct SideLog {
    std::set<UnitType> kindsBuilt;
    bool attacked = false;
    bool castleArchersStood = false;
    int mostUnits = 0;
};

void Watch(AiBattle& b, SideLog (&log)[2]) {
    b.onFrame = [&b, &log](int) {
        for (int s = 0; s < 2; ++s) {
            const Team& side = s == 0 ? *b.friendly : *b.enemy;
            SideLog& l = log[s];
            for (const Unit* u : side.units)
                if (u && u->type != STATUE) l.kindsBuilt.insert(u->type);
            l.attacked = l.attacked || side.stance == Team::Stance::ATTACK;
            l.castleArchersStood = l.castleArchersStood || (side.castleArchers && !side.castleArchers->archers.empty());
            l.mostUnits = std::max(l.mostUnits, static_cast<int>(side.units.size()));
        }
    };
}

struct BattleCase {
    std::string name;
    BattleMode mode;
    Pairing pairing;
};
void PrintTo(const BattleCase& c, std::ostream* os) { *os << c.name; }

class ComputerBattle : public ::testing::TestWithParam<BattleCase> {};

// Both sides build an economy and an army of the kinds they may build (which of them
// depends on how the fight goes), the winner goes out to attack, and a statue falls within
// fifteen minutes.
TEST_P(ComputerBattle, EndsWithAFallenStatue) {
    const BattleCase& c = GetParam();
    AiBattle b(c.mode, c.pairing);
    ASSERT_NE(dynamic_cast<ComputerTeamAi*>(b.level->enemyAi), nullptr);
    ASSERT_NE(b.level->friendlyAi, nullptr);
    SideLog log[2];
    Watch(b, log);
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_NE(o.loserDirection, 0) << "no statue fell in " << o.frames << " logic frames";
    EXPECT_TRUE(o.loser->statue->IsDead());
    const int winner = o.loserDirection == 1 ? 1 : 0;
    EXPECT_TRUE(log[winner].attacked) << "the winner went out to attack";
    const std::set<UnitType> buildable = {MINER, ZAZEVOVARO, RARUZEZE, ARCHER};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "left side" : "right side");
        const std::set<UnitType>& built = log[s].kindsBuilt;
        EXPECT_TRUE(built.count(MINER)) << "an economy";
        EXPECT_GE(std::count_if(built.begin(), built.end(), [](UnitType k) { return k != MINER; }), 2)
            << "fighters of more than one kind";
        EXPECT_TRUE(std::includes(buildable.begin(), buildable.end(), built.begin(), built.end()))
            << "only the kinds the side may build";
        EXPECT_TRUE(log[s].castleArchersStood);
        EXPECT_GE(log[s].mostUnits, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, ComputerBattle,
    ::testing::Values(BattleCase{"OfflineTeamAiBoth", BattleMode::Offline, Pairing::TEAM_AI_BOTH},
                      BattleCase{"OfflinePlanAgainstTeamAi", BattleMode::Offline, Pairing::PLAN_AGAINST_AI},
                      BattleCase{"MatchTeamAiBoth", BattleMode::Match, Pairing::TEAM_AI_BOTH},
                      BattleCase{"MatchPlanAgainstTeamAi", BattleMode::Match, Pairing::PLAN_AGAINST_AI}),
    [](const ::testing::TestParamInfo<BattleCase>& info) { return info.param.name; });

// Every device runs the side AIs in the logic pass on match time: two runs give the same
// state hash at every logic frame, and so does another process.
TEST(ComputerMatch, RepeatsFrameByFrameHereAndInAnotherProcess) {
    const std::string first = HashesOfMatch(Pairing::TEAM_AI_BOTH);
    const std::string second = HashesOfMatch(Pairing::TEAM_AI_BOTH);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two runs in one process differ";
    int status = 0;
    const std::string other = HashLinesIn(RunSecondProcess(kSecondProcess, &status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(other == first) << "the second process differs";
}

TEST(ComputerMatch, PlanAgainstTeamAiRepeatsFrameByFrame) {
    EXPECT_TRUE(HashesOfMatch(Pairing::PLAN_AGAINST_AI) == HashesOfMatch(Pairing::PLAN_AGAINST_AI));
}

// The other player's relay ends after the end of the game: the match plays on locally and
// the computer takes the side the other player left, building and fighting for it.
TEST(ComputerMatch, WhenTheOtherPlayerLeavesTheComputerTakesTheirSide) {
    AiBattle b(BattleMode::Match, Pairing::PLAN_AGAINST_AI);
    // Only the local side (team 1) is the computer's at first: the other player plays theirs.
    b.level->SetTeamAi(b.enemy.get(), nullptr);
    ASSERT_EQ(b.level->enemyAi, nullptr);
    BattleOutcome o;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(b.Step(o));
    const std::size_t before = b.enemy->units.size() + b.enemy->buildQueue.size();
    MatchManager& mm = b.battle().match();
    mm.isEndGame = true;
    ASSERT_TRUE(b.Step(o));
    EXPECT_TRUE(mm.isDebug) << "the match plays on locally";
    ASSERT_NE(dynamic_cast<ComputerTeamAi*>(b.level->enemyAi), nullptr);
    EXPECT_EQ(b.level->enemyAi->team, b.enemy.get());
    EXPECT_NE(dynamic_cast<ScriptedSidePlan*>(b.level->friendlyAi), nullptr) << "the local side keeps its own";
    for (int i = 0; i < 400 && b.Step(o); ++i) {}
    EXPECT_GT(b.enemy->units.size() + b.enemy->buildQueue.size(), before) << "the computer built for the side";
}

}  // namespace
