// The volley general's roll and volley command travel as special moves of the unit-control
// command: read and written back the same, applied only to the sending player's selected
// general, and in a loop-back match the steering player's roll lands in the same logic
// frame here and in another process, with equal state hashes all along.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "battle_harness.h"
#include "unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

struct MoveKey {
    const char* key;
    SpecialMove move;
};

class ZozodoMoveKeys : public ::testing::TestWithParam<MoveKey> {};

// Each key is one move bit; written back it is the same key, and without "OtherHandle" it
// means nothing.
TEST_P(ZozodoMoveKeys, ReadAndWrittenBackAsTheirOwnMove) {
    const MoveKey& c = GetParam();
    const std::string text =
        std::string(R"({"HandType":5,"Team":1,"teamPlayerId":1,"Handle":true,"OtherHandle":true,")") + c.key + R"(":true})";
    const FrameCommandRead read = ReadFrameCommand(text);
    ASSERT_TRUE(read.command) << read.problem;
    EXPECT_EQ(read.command->specialMoves, Bit(c.move));
    const nlohmann::json back = FrameCommandObject(*read.command);
    EXPECT_EQ(back.value(c.key, false), true) << back.dump();
    EXPECT_EQ(back.value("OtherHandle", false), true);
    const FrameCommandRead again = ReadFrameCommandObject(back);
    ASSERT_TRUE(again.command);
    EXPECT_EQ(*again.command, *read.command);

    const std::string plain = std::string(R"({"HandType":5,"Team":1,"Handle":true,")") + c.key + R"(":true})";
    const FrameCommandRead ignored = ReadFrameCommand(plain);
    ASSERT_TRUE(ignored.command);
    EXPECT_EQ(ignored.command->specialMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ZozodoMoveKeys,
                         ::testing::Values(MoveKey{"Roll", SpecialMove::Roll},
                                           MoveKey{"ZozodoTarget", SpecialMove::ZozodoTarget}),
                         [](const auto& info) { return std::string(info.param.key); });

FrameCommand MoveCommand(SpecialMove move, std::int32_t player = 1) {
    FrameCommand c;
    c.kind = HandleType::ROLE_HANDLE;
    c.team = 1;
    c.teamPlayerId = player;
    c.handle = true;
    c.otherHandle = true;
    c.specialMoves = Bit(move);
    return c;
}

Archer& AsArcher(Unit& u) {
    auto* a = dynamic_cast<Archer*>(&u);
    EXPECT_NE(a, nullptr);
    return *a;
}

struct ApplyCase {
    const char* name;
    UnitType steered;
    SpecialMove move;
    std::int32_t sender;  // the team player whose command it is
    bool applies;
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class ZozodoMoveApply : public ::testing::TestWithParam<ApplyCase> {};

// A general steered by player 1 (with two led archers) and a plain archer steered by player 2.
TEST_P(ZozodoMoveApply, ActsOnTheSendersSelectedGeneralOnly) {
    const ApplyCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    Team& side = *battle.friendly;
    Archer& general = AsArcher(battle.SpawnFriendly(UnitType::ZOZODO, {-10.0f, -3.5f, 0.0f}, 1));
    Archer& led1 = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-11.0f, -3.5f, 0.0f}, 1));
    Archer& led2 = AsArcher(battle.SpawnFriendly(UnitType::ARCHER, {-12.0f, -3.5f, 0.0f}, 1));
    general.generalLeadList = {&led1, &led2};
    Archer& other = AsArcher(battle.SpawnFriendly(
        c.steered == UnitType::ZOZODO ? UnitType::ARCHER : c.steered, {-9.0f, -3.5f, 0.0f}, 2));
    side.unitSelected = &general;
    side.unitSelected2 = &other;
    battle.LogicFrames(2);
    ASSERT_FALSE(general.IsInRoll());

    const bool applied = ApplyFrameCommand(MoveCommand(c.move, c.sender));
    EXPECT_EQ(applied, c.applies);
    if (c.move == SpecialMove::Roll) {
        EXPECT_EQ(general.IsInRoll(), c.applies);
        EXPECT_FALSE(other.IsInRoll());
    } else {
        const std::int32_t shots = c.applies ? 2 : 0;  // no upgrade: 0 + 2 shots
        EXPECT_EQ(general.commandShot, shots);
        EXPECT_EQ(led1.commandShot, shots);
        EXPECT_EQ(led2.commandShot, shots);
        EXPECT_EQ(other.commandShot, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Senders, ZozodoMoveApply,
    ::testing::Values(ApplyCase{"RollOfTheGeneralsPlayer", UnitType::ZOZODO, SpecialMove::Roll, 1, true},
                      ApplyCase{"VolleyOfTheGeneralsPlayer", UnitType::ZOZODO, SpecialMove::ZozodoTarget, 1, true},
                      ApplyCase{"RollOfAPlainArchersPlayer", UnitType::ARCHER, SpecialMove::Roll, 2, false},
                      ApplyCase{"VolleyOfAPlainArchersPlayer", UnitType::ARCHER, SpecialMove::ZozodoTarget, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A second roll within the cooldown changes nothing: the same command applied twice rolls once.
TEST(ZozodoMoveApply, ARollWithinItsCooldownIsNoSecondRoll) {
    UnitBattle battle(BattleMode::Match);
    Archer& general = AsArcher(battle.SpawnFriendly(UnitType::ZOZODO));
    battle.friendly->unitSelected = &general;
    battle.LogicFrames(2);
    ASSERT_TRUE(ApplyFrameCommand(MoveCommand(SpecialMove::Roll)));
    const float first = general.lastRollTime;
    battle.LogicFrames(30);  // the roll is over, the cooldown is not
    ASSERT_FALSE(general.IsInRoll());
    ApplyFrameCommand(MoveCommand(SpecialMove::Roll));
    EXPECT_FALSE(general.IsInRoll());
    EXPECT_EQ(general.lastRollTime, first);
}

// ---------------------------------------------------------------- loop-back match, two processes

constexpr const char* kSecondProcess = "ZozodoRollLockstep";
constexpr int kFrames = 260;
constexpr int kSelectFrame = 120;
constexpr int kRollFrame = 150;

struct RollRun {
    std::vector<std::uint64_t> hashes;
    int rolledAt = -1;  // the first logic frame that saw the general rolling
    int pressedAt = -1;
};

// The friendly side gets a general; its player takes it, and later
// presses roll through the interface's command path (sent, looped back, applied).
RollRun RunRoll() {
    HeadlessBattle b(BattleMode::Match, 5, 4);
    MatchManager::instance().isDebug = true;  // sent commands loop back
    RollRun run;
    Archer* general = nullptr;
    b.onFrame = [&](int frame) {
        if (frame == 10) {
            general = dynamic_cast<Archer*>(b.friendly->BuildUnit(UnitType::ZOZODO, true, nullptr, nullptr, 1));
            EXPECT_NE(general, nullptr);
        }
        if (!general) return;
        // The script's stance orders let the selection go; the player takes the general again.
        if (frame >= kSelectFrame && b.friendly->unitSelected != general) {
            b.friendly->UnitSelected(general);
            general->shouldTeamController(false);
        }
        if (frame == kRollFrame) {
            EXPECT_EQ(BattleCommands::RoleHandle(SpecialMove::Roll), BattleCommands::Outcome::Sent);
            run.pressedAt = frame;
        }
        if (run.rolledAt < 0 && general->IsInRoll()) run.rolledAt = frame;
    };
    const BattleOutcome o = b.Run(kFrames);
    run.hashes = o.hashes;
    return run;
}

std::string RollLines(const RollRun& r) { return "ROLL " + std::to_string(r.rolledAt) + "\n" + HashLines(r.hashes); }

std::string RollLinesIn(const std::string& output) {
    std::string roll;
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("ROLL ", 0) == 0) roll = l + "\n";
    return roll + HashLinesIn(output);
}

[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(RollLines(RunRoll()).c_str(), stdout);
    std::fflush(stdout);
});

TEST(ZozodoRollInAMatch, TheSteeringPlayersRollLandsInTheSameLogicFrameInBothProcesses) {
    const RollRun first = RunRoll();
    ASSERT_EQ(first.pressedAt, kRollFrame) << "the general stood and was taken before the press";
    ASSERT_GT(first.rolledAt, 0) << "the roll reached the battle";
    // Sent in one logic frame, applied from the relay frame of the next.
    EXPECT_LE(first.rolledAt - first.pressedAt, 2);
    ASSERT_FALSE(first.hashes.empty());

    int status = 0;
    const std::string out = RunSecondProcess(kSecondProcess, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(RollLinesIn(out) == RollLines(first)) << "the second process differs";
}

}  // namespace
