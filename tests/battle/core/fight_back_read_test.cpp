// Reading stored replay records back: a record from outside that is cut off, too large or
// not of the stored form is refused with a reason; commands the frame-command reader
// refuses are dropped and counted; a stored record reads back to what was stored.
#include "battle/core/match/fight_back_read.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_list.h"
#include "platform/prefs/preferences_store.h"
#include "services/qv_callback.h"
#include "tests/platform/temp_dir.h"

using namespace ardenfall;
using nlohmann::json;

namespace {

const std::string kBuildMiner = R"({"HandType":0,"Team":1,"teamPlayerId":1,"UnitType":6})";
const std::string kAttack = R"({"HandType":3,"Team":-1,"teamPlayerId":1,"State":2})";

FightBack Sample() {
    FightBack record;
    record.id = "local42";
    record.gameTime = 125;
    record.levelMode = 4;
    record.p1 = {{"unitTypes", {"MINER", "ZAZEVOVARO"}}};
    record.p2 = {{"unitTypes", {"MINER"}}, {"computer", true}};
    record.AddData(12, {kBuildMiner});
    record.AddData(40, {kAttack, kBuildMiner});
    return record;
}

std::string Text(const FightBack& record) { return record.ToText(); }

// A record's text of this protocol version.
std::string Current(json record) {
    record["version"] = QvCallback::onlineVesion;
    return record.dump();
}

TEST(FightBackReadTest, AStoredRecordReadsBackWhole) {
    const FightBack record = Sample();
    const FightBackRead read = ReadFightBack(Text(record));
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->ToJson(), record.ToJson());
    EXPECT_EQ(read.refusedCommands, 0);
    EXPECT_EQ(read.skippedKeys, 0);
}

// The computer taking over a departed player's side is kept with the frame and the side; a
// record where nobody left is written as before.
TEST(FightBackReadTest, ATakeOverReadsBackAndIsWrittenOnlyWhenItHappened) {
    FightBack record = Sample();
    EXPECT_EQ(Text(record).find("takeOver"), std::string::npos);
    record.takeOverFrame = 300;
    record.takeOverTeam = -1;
    const FightBackRead read = ReadFightBack(Text(record));
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->takeOverFrame, 300);
    EXPECT_EQ(read.record->takeOverTeam, -1);
    EXPECT_EQ(read.record->ToJson(), record.ToJson());
    const FightBackRead plain = ReadFightBack(Text(Sample()));
    ASSERT_TRUE(plain.record);
    EXPECT_EQ(plain.record->takeOverFrame, -1);
}

TEST(FightBackReadTest, ACutOffRecordIsRefusedAtEveryLength) {
    const std::string whole = Text(Sample());
    // Every proper prefix but the empty one (which is not JSON either).
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const FightBackRead read = ReadFightBack(std::string_view(whole).substr(0, n));
        ASSERT_FALSE(read.record) << "cut at " << n;
        EXPECT_NE(read.problem.find("does not read"), std::string::npos) << read.problem;
    }
}

TEST(FightBackReadTest, OversizedAndMalformedRecordsAreRefusedWithTheirReason) {
    FightBackLimits small;
    small.maxTextBytes = 64;
    FightBackLimits fewCommands;
    fewCommands.maxCommandsPerFrame = 2;
    const std::string three = Current({{"fightData", {{"frameid1", {kBuildMiner, kBuildMiner, kBuildMiner}}}}});
    struct Case {
        const char* name;
        std::string text;
        FightBackLimits limits;
        const char* reason;
    } cases[] = {
        {"over the size cap", Text(Sample()), small, "bytes, more than the 64"},
        {"a frame over the command cap", three, fewCommands, "holds 3 commands"},
        {"not an object", "[1,2]", {}, "not an object"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), {}, "does not read"},
        {"a side that is neither", R"({"teamid":3})", {}, "teamid"},
        {"an unknown rule set", R"({"levelModel":9})", {}, "levelModel"},
        {"a fourth map", R"({"map":3})", {}, "map"},
        {"a surrender that is a number", R"({"surrender":1})", {}, "surrender"},
        {"a time of another form", R"({"fightTime":"30/12/2026"})", {}, "fightTime"},
        {"no version", R"({"gameTime":1})", {}, "of online version none"},
        {"another version", R"({"version":30})", {}, "of online version 30"},
        {"a fractional time", R"({"gameTime":1.5})", {}, "gameTime"},
        {"a negative time", R"({"gameTime":-1})", {}, "\"gameTime\" is negative"},
        {"a time past 32 bits", R"({"gameTime":4294967296})", {}, "gameTime"},
        {"a time longer than a replay", R"({"gameTime":7201})", {}, "longer"},
        {"a surrender frame far out", R"({"surrenderframe":-5})", {}, "surrenderframe"},
        {"a take-over frame far out", R"({"takeOverFrame":-5})", {}, "takeOverFrame"},
        {"a take-over of no side", R"({"takeOverFrame":300,"takeOverTeam":0})", {}, "takeOverTeam"},
        {"a loadout that is a list", R"({"p1":["MINER"]})", {}, "p1"},
        {"commands that are a list", Current({{"fightData", json::array()}}), {}, "fightData"},
        {"an id that is a number", R"({"id":7})", {}, "id"},
    };
    for (const Case& c : cases) {
        const FightBackRead read = ReadFightBack(c.text, c.limits);
        EXPECT_FALSE(read.record) << c.name;
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << c.name << ": " << read.problem;
    }
}

TEST(FightBackReadTest, CommandsTheRulesRefuseAreDroppedAndTheRestPlays) {
    const json frames = {
        {"frameid5",
         {kBuildMiner, "not json", 7, R"({"HandType":99,"Team":1})", R"({"HandType":3,"Team":1,"State":9})",
          // a build of a kind no unit has
          R"({"HandType":0,"Team":1,"teamPlayerId":1,"UnitType":12345})",
          json{{"HandType", 3}, {"Team", -1}, {"teamPlayerId", 1}, {"State", 2}}}},
        {"frameid6", {"{}"}},            // nothing left: the frame goes
        {"frameid007", {kBuildMiner}},   // not a frame key
        {"frameid-1", {kBuildMiner}},
        {"frameid99999999", {kBuildMiner}},  // past the last frame a record may hold
        {"notes", "hello"},
    };
    const FightBackRead read = ReadFightBack(Current({{"gameTime", 10}, {"fightData", frames}}));
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.refusedCommands, 6);
    EXPECT_EQ(read.skippedKeys, 4);
    const json& kept = read.record->fightData;
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept["frameid5"].size(), 2u);
    EXPECT_EQ(kept["frameid5"][0], kBuildMiner);
    // A command stored as an object plays as its text.
    EXPECT_EQ(json::parse(kept["frameid5"][1].get<std::string>())["State"], 2);
}

// One depth rule for a command, whether it comes as a text or as an object in a replay: a
// command the match would refuse is refused (and counted) when the replay is read, not kept
// and then dropped while it plays.
TEST(FightBackReadTest, ACommandNestedDeeperThanTheMatchTakesIsRefusedInEitherForm) {
    const json deep = {{"HandType", 3}, {"Team", -1}, {"teamPlayerId", 1}, {"State", 2}, {"note", {{"a", {1}}}}};
    const json flat = {{"HandType", 3}, {"Team", -1}, {"teamPlayerId", 1}, {"State", 2}, {"note", {1}}};
    EXPECT_FALSE(ReadFrameCommand(deep.dump()).command);
    EXPECT_FALSE(ReadFrameCommandObject(deep).command);
    EXPECT_NE(ReadFrameCommandObject(deep).problem.find("nested deeper than 2"), std::string::npos);
    EXPECT_TRUE(ReadFrameCommand(flat.dump()).command);
    EXPECT_TRUE(ReadFrameCommandObject(flat).command);

    const json frames = {{"frameid5", {deep, deep.dump(), flat}}};
    const FightBackRead read = ReadFightBack(Current({{"gameTime", 10}, {"fightData", frames}}));
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.refusedCommands, 2);
    ASSERT_EQ(read.record->fightData["frameid5"].size(), 1u);
    for (const json& kept : read.record->fightData["frameid5"])
        EXPECT_TRUE(ReadFrameCommand(kept.get<std::string>()).command) << "every kept command plays";
}

TEST(FightBackReadTest, StoredReplaysAreFoundByIdAndLatest) {
    platform_test::TempDir home;
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(home.path() / "prefs.db"));
    FightBack::store = &prefs;
    FightBackList::Forget();
    FightBack older = Sample();
    older.id = "a1";
    older.SaveData();
    FightBack newer = Sample();
    newer.id = "b2";
    newer.gameTime = 30;
    newer.SaveData();
    FightBack::store = nullptr;

    const FightBackRead latest = ReadStoredFightBack(prefs, "latest");
    ASSERT_TRUE(latest.record) << latest.problem;
    EXPECT_EQ(latest.record->id, "b2");
    EXPECT_EQ(latest.record->gameTime, 30);
    const FightBackRead byId = ReadStoredFightBack(prefs, "a1");
    ASSERT_TRUE(byId.record) << byId.problem;
    EXPECT_EQ(byId.record->ToJson(), older.ToJson());
    EXPECT_EQ(byId.record->fightTime, older.fightTime);

    EXPECT_NE(ReadStoredFightBack(prefs, "zz").problem.find("no replay \"zz\""), std::string::npos);
    prefs.setString("FightBackb2", Text(newer).substr(0, 40));  // a record cut off in the store
    EXPECT_FALSE(ReadStoredFightBack(prefs, "latest").record);
    prefs.deleteKey("FightBackListv1");
    EXPECT_NE(ReadStoredFightBack(prefs, "latest").problem.find("no replay is stored"), std::string::npos);
}

}  // namespace
