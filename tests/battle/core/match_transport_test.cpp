// The match's way out to the multiplayer layer: what a match sends and resets through the
// installed transport, the room set-up the rules read from it, and a match on the inert
// default, which sends nothing and still runs in loop-back.
#include "battle/core/match/match_transport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/match/battle_commands.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/loadout_io.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/world.h"

using namespace ardenfall;
using nlohmann::json;

namespace {

class RecordingLoadout : public LoadoutSource {
public:
    std::vector<UnitType> UnitTeamTypes() const override { return {UnitType::MINER}; }
    std::int32_t UnitTeamStatueType() const override { return 0; }
    std::optional<std::string> CurrentSkinName(UnitType) const override { return std::nullopt; }
    std::optional<std::int32_t> UpgradeLevel(std::string_view key) const override {
        readInsideScope.push_back(*insideScope);
        return std::nullopt;
    }
    std::optional<std::int32_t> UpgradeMaxLevel(std::string_view) const override { return std::nullopt; }
    std::string ProfileName() const override { return "Tarn"; }
    std::int32_t ProfileScore() const override { return 900; }
    std::string HeadImage() const override { return {}; }
    std::string HeadFrameImage() const override { return {}; }

    const bool* insideScope = nullptr;
    mutable std::vector<bool> readInsideScope;
};

class RecordingTransport : public MatchTransport {
public:
    void SendFrame(const std::vector<std::string>& texts) override { frames.push_back(texts); }
    void SendMessage(const std::string& text) override { calls.push_back("message " + text); }
    void CancelRoom() override { calls.push_back("cancel room"); }
    const std::string& PlayerId() const override { return playerId; }
    GameMode RoomGameMode() const override { return gameMode; }
    LevelMode RoomLevelMode() const override { return levelMode; }
    void SetPointLevel(std::int32_t level) override { pointLevel = level; }
    void ResetRoomFlags() override { calls.push_back("room flags"); }
    void ClearStartedPlayers() override { calls.push_back("started players"); }
    const LoadoutSource& LocalLoadout() const override { return loadout; }
    void WritingLocalLoadout(const std::function<void()>& write) const override {
        inside = true;
        try {
            write();
        } catch (...) {
            inside = false;
            throw;
        }
        inside = false;
    }

    std::vector<std::vector<std::string>> frames;
    std::vector<std::string> calls;
    std::string playerId = "p-7";
    GameMode gameMode = GameMode::MATCH_PLAYER;
    LevelMode levelMode = LevelMode::NORMAL;
    std::int32_t pointLevel = -1;
    mutable bool inside = false;
    RecordingLoadout loadout;
};

class MatchTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = &Transport();
        transport.loadout.insideScope = &transport.inside;
        InstallMatchTransport(&transport);
        mm.Reply(true);
        mm.isOnMatch = true;
        mm.isDebug = false;
        FromServer::instance().destroy();
        MatchHandle::commandReader = [this](const std::string& c) { applied.push_back(c); };
        transport.calls.clear();  // the reset above went through it too
    }
    void TearDown() override {
        MatchHandle::commandReader = nullptr;
        mm.Reply(true);
        mm.isDebug = false;
        FromServer::instance().destroy();
        InstallMatchTransport(previous);
    }

    engine::World world;
    MatchManager& mm = MatchManager::instance();
    RecordingTransport transport;
    MatchTransport* previous = nullptr;
    std::vector<std::string> applied;
};

TEST_F(MatchTransportTest, InstallingReplacesTheDefaultAndNullPutsItBack) {
    EXPECT_EQ(&Transport(), &transport);
    InstallMatchTransport(nullptr);
    MatchTransport& inert = Transport();
    EXPECT_NE(&inert, &transport);
    EXPECT_EQ(&Transport(), &inert);
    EXPECT_EQ(inert.PlayerId(), "");
    EXPECT_EQ(inert.RoomGameMode(), GameMode::MATCH_PLAYER);
    EXPECT_EQ(inert.RoomLevelMode(), LevelMode::NORMAL);
    EXPECT_FALSE(inert.IsDebugChannel());
    EXPECT_TRUE(inert.LocalLoadout().UnitTeamTypes().empty());
}

// A facade call in a match goes out through the transport, named with the room's player id and
// the local side and player, and nothing reaches the relay cache until the relay sends it back.
TEST_F(MatchTransportTest, CommandsOfAMatchGoOutWithTheRoomsPlayerId) {
    mm.teamId = -1;
    mm.playerId = 2;
    EXPECT_EQ(BattleCommands::CreateRole(UnitType::ARCHER), BattleCommands::Outcome::Sent);
    mm.SendFrameData("raw text");
    ASSERT_EQ(transport.frames.size(), 2u);
    ASSERT_EQ(transport.frames[0].size(), 1u);
    const json sent = json::parse(transport.frames[0][0]);
    EXPECT_EQ(sent["HandType"], static_cast<int>(HandleType::CREATE_ROLE));
    EXPECT_EQ(sent["playerid"], "p-7");
    EXPECT_EQ(sent["teamPlayerId"], 2);
    EXPECT_EQ(sent["Team"], -1);
    EXPECT_EQ(transport.frames[1], (std::vector<std::string>{"raw text"}));
    EXPECT_EQ(FromServer::instance().max(), 0);
}

// Ending the match tells the other clients, leaves the room, then resets the room's flags and
// its started players; a reset alone touches only the room's state.
TEST_F(MatchTransportTest, EndingSaysEndLeavesTheRoomAndResetsIt) {
    mm.StartGame();
    mm.EndGame(false);
    EXPECT_EQ(transport.calls,
              (std::vector<std::string>{"message END", "cancel room", "room flags", "started players"}));
    EXPECT_TRUE(transport.frames.empty());

    transport.calls.clear();
    mm.Reply(true);
    EXPECT_EQ(transport.calls, (std::vector<std::string>{"room flags", "started players"}));
}

TEST_F(MatchTransportTest, TheRulesReadTheRoomsSetUp) {
    struct Case {
        GameMode game;
        LevelMode level;
        bool twoPerSide;
    };
    const Case cases[] = {
        {GameMode::MATCH_PLAYER, LevelMode::NORMAL, false},
        {GameMode::CREATE_ROOM, LevelMode::TOWER, false},
        {GameMode::MULTIPLE_MATCH_PLAYER, LevelMode::NORMAL, true},
        {GameMode::MULTIPLE_CREATE_ROOM, LevelMode::GOLD_RUSH, true},
        {GameMode::MATCH_PLAYER, LevelMode::DEADLESS, true},
    };
    for (const Case& c : cases) {
        transport.gameMode = c.game;
        transport.levelMode = c.level;
        mm.isOnMatch = true;
        EXPECT_EQ(mm.isMultip(), c.twoPerSide) << static_cast<int>(c.game) << " " << static_cast<int>(c.level);
        mm.isOnMatch = false;
        EXPECT_FALSE(mm.isMultip());
        mm.Reply(true);
        mm.StartGame();
        EXPECT_EQ(mm.fightBack->levelMode, static_cast<int>(c.level));  // the replay keeps the rule set
    }
}

// The local loadout is the transport's, read while its scope is open (the game's online save
// slot); the written strength goes back to the transport for matchmaking.
TEST_F(MatchTransportTest, LocalLoadoutIsReadInsideTheTransportsScope) {
    UnitLockData::ClearForReload();
    UnitLockData::InitUnitUnlockData();
    const json written = json::parse(mm.GetPlayerInfo());
    EXPECT_EQ(written["username"], "Tarn");
    EXPECT_EQ(written["score"], 900);
    EXPECT_EQ(transport.pointLevel, 0);
    ASSERT_FALSE(transport.loadout.readInsideScope.empty());
    for (bool inside : transport.loadout.readInsideScope) EXPECT_TRUE(inside);
    EXPECT_FALSE(transport.inside);

    // A source that fails ends the scope too, and the failure reaches the caller.
    struct Failing : RecordingLoadout {
        std::optional<std::int32_t> UpgradeLevel(std::string_view) const override {
            throw std::runtime_error("progress not readable");
        }
    } failing;
    EXPECT_THROW(mm.GetPlayerInfo(failing), std::runtime_error);
    EXPECT_FALSE(transport.inside);
    UnitLockData::ClearForReload();
}

// Without a transport a match sends nothing out, and loop-back (local play) still runs: the
// command comes back from the relay cache in the next logic frame.
TEST_F(MatchTransportTest, DefaultSendsNothingAndLoopBackStillRuns) {
    InstallMatchTransport(nullptr);
    mm.StartGame();
    mm.isDebug = true;
    EXPECT_EQ(BattleCommands::CreateRole(UnitType::ARCHER), BattleCommands::Outcome::Sent);
    mm.Update(0.0f);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(json::parse(applied[0])["HandType"], static_cast<int>(HandleType::CREATE_ROLE));
    EXPECT_EQ(mm.frameid, 1);

    mm.EndGame(false);
    EXPECT_FALSE(mm.isStart);
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_TRUE(transport.calls.empty());
}

}  // namespace
