// The room properties: the owner's choice by fight count, the text it writes, and the reader
// that takes only what a writer can choose, in the room as the owner writes and a guest reads.
#include "online/client/room_properties.h"

#include <algorithm>

#include "tests/online/online_room_fixture.h"

namespace online_test {
namespace {

struct ChoiceCase {
    const char* name;
    std::int32_t fights;
    bool developer;
    const char* text;
};

class RoomPropertiesChoiceTest : public OnlineRoom, public ::testing::WithParamInterface<ChoiceCase> {};

// The owner writes its choice once and sends "SET_FINISH"; the guest reading that text ends
// with the same rules.
TEST_P(RoomPropertiesChoiceTest, TheOwnerWritesItsChoice) {
    const ChoiceCase& c = GetParam();
    QvCallback::Channel = c.developer ? "demo" : "test";
    MatchData::Instance().fightTimes = c.fights;
    InRoom("me", {"me", "them"});
    config.SetRoomCustomRoomProperties();
    Drain();
    ASSERT_EQ(room->writes.size(), 1u);
    EXPECT_EQ(room->writes[0], c.text);
    EXPECT_TRUE(SentText("SET_FINISH"));
    EXPECT_TRUE(config.isGetRoomCustomRoomProperties);
    EXPECT_TRUE(config.isGoGame);

    const RoomPropertiesRead read = ReadRoomProperties(c.text, false);
    ASSERT_TRUE(read.properties) << read.problem;
    EXPECT_EQ(*read.properties, ChooseRoomProperties(c.fights, c.developer));
    EXPECT_EQ(read.properties->levelMode, config.levelMode);
    EXPECT_EQ(read.properties->map, mm.map);
}

const ChoiceCase kChoices[] = {
    {"Zero", 0, false,
     R"({"map":0,"levelMode":0,"shouldOpenTimeController":false,"timeControllerGold":0,"timeControllerTime":0})"},
    {"Seven", 7, false,
     R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":90})"},
    {"ThirtyThree", 33, false,
     R"({"map":0,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5500,"timeControllerTime":60})"},
    {"SixtyFive", 65, false,
     R"({"map":2,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":3500,"timeControllerTime":165})"},
    {"DeveloperChannelPlaysTower", 7, true,
     R"({"map":1,"levelMode":0,"shouldOpenTimeController":false,"timeControllerGold":0,"timeControllerTime":0})"},
};
INSTANTIATE_TEST_SUITE_P(Counts, RoomPropertiesChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomPropertiesTest, EveryCountGivesATableValue) {
    for (std::int32_t n = 0; n < 400; ++n) {
        const RoomProperties p = ChooseRoomProperties(n, false);
        const RoomPropertiesRead read = ReadRoomProperties(WriteRoomProperties(p), false);
        ASSERT_TRUE(read.properties) << n << ": " << read.problem;
        EXPECT_EQ(*read.properties, p) << n;
    }
}

struct ReadCase {
    const char* name;
    const char* text;
    bool accepted;
};

class RoomPropertiesReadTest : public OnlineRoom, public ::testing::WithParamInterface<ReadCase> {};

// A guest told "SET_FINISH" reads the properties; anything a writer could not have chosen
// counts as none and the owner is asked again.
TEST_P(RoomPropertiesReadTest, TheGuestTakesOnlyValidProperties) {
    const ReadCase& c = GetParam();
    InRoom("them", {"them", "me"});
    room->info.customRoomProperties = c.text;
    Say("them", "SET_FINISH");
    EXPECT_EQ(config.isGoGame, c.accepted);
    EXPECT_EQ(config.isGetRoomCustomRoomProperties, c.accepted);
    EXPECT_EQ(SentText("SET_AGAIN"), !c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(mm.map, -1);
        EXPECT_EQ(config.levelMode, LevelMode::TOWER);
        EXPECT_EQ(mm.timeControllerGold, 0);
    }
}

const ReadCase kReads[] = {
    {"Valid", R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":90})",
     true},
    {"TruncatedNumbers", R"({"map":1.9,"levelMode":0.2})", true},
    {"Empty", "", false},
    {"NotJson", "{\"map\":", false},
    {"NoMap", R"({"levelMode":0})", false},
    {"MapOutOfRange", R"({"map":7,"levelMode":0})", false},
    {"NegativeMap", R"({"map":-1,"levelMode":0})", false},
    {"UnknownLevelMode", R"({"map":0,"levelMode":42})", false},
    {"HugeNumber", R"({"map":1e300,"levelMode":0})", false},
    {"GoldNotInTheTable",
     R"({"map":0,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":-5,"timeControllerTime":90})", false},
    {"TimeNotInTheTable",
     R"({"map":0,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":99999})",
     false},
    {"TheWholeHostileSet", R"({"map":7,"levelMode":42,"timeControllerGold":-5,"timeControllerTime":99999})", false},
};
INSTANTIATE_TEST_SUITE_P(Texts, RoomPropertiesReadTest, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineRoom, AKeptChoiceIsWrittenAgainUnchanged) {
    MatchData::Instance().fightTimes = 7;
    InRoom("me", {"me", "them"});
    config.SetRoomCustomRoomProperties();
    Drain();
    MatchData::Instance().fightTimes = 8;  // a later count must not change this match
    Say("them", "SET_AGAIN");
    Drain();
    ASSERT_EQ(room->writes.size(), 2u);
    EXPECT_EQ(room->writes[1], room->writes[0]);
}

TEST_F(OnlineRoom, AGuestWritesNothing) {
    InRoom("them", {"them", "me"});
    config.SetRoomCustomRoomProperties();
    EXPECT_TRUE(room->writes.empty());
}

// A write that keeps failing is repeated with growing delays, a bounded number of times, and
// then the room is given up.
TEST_F(OnlineRoom, AFailingWriteIsRetriedThenGivenUp) {
    InRoom("me", {"me", "them"});
    room->updateCodes = {3};
    room->repeatLastUpdateCode = true;
    config.SetRoomCustomRoomProperties();
    for (int i = 0; i < 80; ++i) {  // 20 s
        Drain();
        now += 0.25;
    }
    EXPECT_EQ(static_cast<int>(room->writes.size()), MatchConfig::kMaxAttempts) << "no busy loop";
    EXPECT_TRUE(config.shouldGoBack);
    EXPECT_FALSE(SentText("SET_FINISH"));
}

TEST_F(OnlineRoom, AWriteThatFailsOnceSucceedsOnTheRetry) {
    InRoom("me", {"me", "them"});
    room->updateCodes = {3, 0};
    config.SetRoomCustomRoomProperties();
    Drain();
    now += 1.0;
    Drain();
    Drain();
    EXPECT_EQ(room->writes.size(), 2u);
    EXPECT_TRUE(SentText("SET_FINISH"));
    EXPECT_FALSE(config.shouldGoBack);
}

// Asked again while a write keeps failing (the guest's "SET_AGAIN", the owner's own rewrite of
// a waiting room), the owner keeps one line of attempts: once the room takes the properties,
// the guest hears "SET_FINISH" once, not once per request.
TEST_F(OnlineRoom, WritesAskedAgainWhileFailingEndInOneFinish) {
    InRoom("me", {"me", "them"});
    room->updateCodes = {3};
    room->repeatLastUpdateCode = true;
    config.SetRoomCustomRoomProperties();
    for (int i = 0; i < 12; ++i) {  // 3 s, asked again twice
        Drain();
        if (i == 4 || i == 8) Say("them", "SET_AGAIN");
        now += 0.25;
    }
    room->repeatLastUpdateCode = false;
    room->updateCodes = {0};
    for (int i = 0; i < 80; ++i) {  // 20 s: every attempt still waiting comes due
        Drain();
        now += 0.25;
    }
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "SET_FINISH"), 1) << testing::PrintToString(sent);
    EXPECT_FALSE(config.shouldGoBack);
}

// A guest whose owner never gives usable properties leaves after a bounded number of reads.
TEST_F(OnlineRoom, ReadsThatKeepFailingGiveTheRoomUp) {
    InRoom("them", {"them", "me"});
    room->info.customRoomProperties = R"({"map":9,"levelMode":0})";
    for (int i = 0; i < MatchConfig::kMaxAttempts; ++i) Say("them", "SET_FINISH");
    EXPECT_TRUE(config.shouldGoBack);
}

// Only the owner of a co-operative friend room publishes its endless state; the guest's own
// run is not sent.
TEST_F(OnlineRoom, OnlyTheOwnerPublishesTheEndlessState) {
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    InRoom("them", {"them", "me"});
    config.SetRoomCustomRoomProperties();
    EXPECT_TRUE(room->writes.empty());
    room->info.ownerId = "me";
    config.SetRoomCustomRoomProperties();
    ASSERT_EQ(room->writes.size(), 1u);
    const RoomPropertiesRead read = ReadRoomProperties(room->writes[0], true);
    EXPECT_TRUE(read.endless) << read.problem;
}

// Both devices of a co-operative room play the owner's published run; neither device's own
// saved run is replaced by what it read from the room.
TEST_F(OnlineRoom, EveryDevicePlaysTheOwnersEndlessRunAndKeepsItsOwn) {
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    MatchData& profile = MatchData::Instance();
    const MatchDeadlessData before = profile.matchDeadlessData;
    const std::string beforeText = profile.matchDeadlessDatas;
    profile.matchDeadlessDatas = R"({"CurrentDay":3,"Gold":700,"unitsSeen":[{"type":15}]})";
    InRoom("me", {"me", "them"});
    config.SetRoomCustomRoomProperties();
    Drain();
    ASSERT_EQ(room->writes.size(), 1u);
    const std::string published = room->writes[0];
    ASSERT_TRUE(config.matchEndless);
    EXPECT_EQ((*config.matchEndless)["unitsSeen"], nlohmann::json::parse(R"([{"type":15}])"));

    // The partner, whose own run has seen other kinds, reads the owner's text.
    config.ResetForTests();
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    profile.matchDeadlessDatas = R"({"CurrentDay":1,"unitsSeen":[{"type":19},{"type":17}]})";
    profile.LoadDeadEndless(std::string_view(profile.matchDeadlessDatas));
    const MatchDeadlessData partnersOwn = profile.matchDeadlessData;
    InRoom("them", {"them", "me"});
    room->info.customRoomProperties = published;
    Say("them", "SET_FINISH");
    ASSERT_TRUE(config.isGetRoomCustomRoomProperties);
    ASSERT_TRUE(config.matchEndless);
    EXPECT_EQ(config.matchEndless->dump(), nlohmann::json::parse(published)["endless"].dump());
    EXPECT_EQ(profile.matchDeadlessData, partnersOwn) << "the saved run is the partner's own";

    // Leaving the room leaves the match's run behind.
    config.CancelRoom();
    EXPECT_FALSE(config.matchEndless);
    profile.matchDeadlessData = before;
    profile.matchDeadlessDatas = beforeText;
}

}  // namespace
}  // namespace online_test
