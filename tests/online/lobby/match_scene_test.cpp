// The lobby scene from the game's scene file over the scripted multiplayer service: its
// widgets, the waiting panel's texts and timeouts, the score animation on return, and the
// private-room panel's join and start.
#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "online/lobby/lobby_rules.h"
#include "online/lobby/match_room_manager.h"
#include "online/lobby/match_scene.h"
#include "online/profile/match_data.h"
#include "tests/online/online_room_fixture.h"

namespace {

using namespace online_test;

// Loads the real scene into a fresh world for each test. lobby is a raw pointer into that world,
// so it is valid only until TearDown resets it.
class LobbyScene : public OnlineRoom {
protected:
    void SetUp() override {
        OnlineRoom::SetUp();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        registerGameComponents();
        // Installed by the game's wiring; the fixture's recorders stand in for the battle's.
        const auto recorder = MatchConfig::hooks;
        world->scenes().registerSceneFile("MatchScene", "Assets/_Scenes/MatchScene.scene",
                                          std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/MatchScene.scene");
        // The profile is a singleton that outlives the world, so scores from an earlier test would
        // carry over. Equal scores also leave the score bar nothing to count.
        MatchData::Instance().lastScore = MatchData::Instance().score = 0;
        ASSERT_TRUE(world->scenes().loadScene("MatchScene"));
        Step(1);
        // A fatal failure in SetUp skips the test body, so the tests can use lobby and
        // MatchRoomManager::instance without checking them again.
        ASSERT_NE(MatchScene::instance, nullptr);
        ASSERT_NE(MatchRoomManager::instance, nullptr);
        lobby = MatchScene::instance;
        Drain();
        ASSERT_TRUE(config.isInitSuccess);
    }
    void TearDown() override {
        // The world goes first, in the reverse order of SetUp, so the scene's components are
        // destroyed while the fixture they ran on still stands.
        world.reset();
        OnlineRoom::TearDown();
    }
    // Drain runs after each frame rather than once at the end, so Step(10) interleaves ten updates
    // with ten drains. Tests about seconds pass dt = 0.1 to cover them in few frames.
    void Step(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            world->step(dt);
            Drain();
        }
    }
    // Calls the click handlers directly, with no pointer event, so it does not show that the
    // button is visible or can be hit. On a missing button the ASSERT leaves only Press; the
    // calling test runs on with the failure recorded.
    void Press(const char* path) {
        auto* button = lobby->Root()->findAs<engine::ui::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        for (const auto& click : button->onClick) click();
    }
    std::unique_ptr<engine::World> world;
    MatchScene* lobby = nullptr;
};

// Every widget the lobby binds is in its scene file; a renamed one fails here.
TEST_F(LobbyScene, TheSceneHoldsEveryWidgetTheLobbyBinds) {
    using W = MatchScene::Widgets;
    using R = MatchRoomManager::Widgets;
    // Some constants are only the start of a path: tip and roomIdText name a parent whose child is
    // looked up, and player takes a number counted from 1.
    std::vector<std::string> paths{W::fightTimesText, W::winPosiText,  W::winReplyText, W::scoreText,
                                   W::nameText,       W::scoreProgress, W::scoreProgressText, W::unitPanel,
                                   W::statue,         W::sash,         W::lastStatue,   W::nextStatue,
                                   W::matchButton,    W::armoryButton, W::backButton,   W::dropdownLabel,
                                   W::waitPannel,     W::waitText,     W::cancelButton, W::newVersiontip,
                                   std::string(W::tip) + "/Text", W::rewardPanel, W::achievementPanel,
                                   W::fightbackPanel, W::spellSlots,   R::noRoom,       R::room,
                                   std::string(R::roomIdText) + "/Input", R::createButton, R::joinButton,
                                   R::roomid, R::startButton, R::leaveButton, R::status,
                                   std::string(R::player) + "1/Name", std::string(R::player) + "2/Status"};
    // The numbered widgets count from 0, and the bounds are the lobby's own constants, so raising
    // one of them demands more widgets in the scene file.
    for (int i = 0; i < MatchScene::kRankImages; ++i) paths.push_back(W::rankBadge + std::to_string(i));
    for (int i = 0; i < MatchScene::kStars; ++i) paths.push_back(W::star + std::to_string(i));
    for (int i = 0; i < MatchScene::kCrowns; ++i) paths.push_back(W::crown + std::to_string(i));
    for (int i = 0; i < MatchScene::kStatueKinds; ++i) paths.push_back(W::statueKind + std::to_string(i));
    // EXPECT rather than ASSERT, so one run lists all the missing paths.
    for (const std::string& path : paths) EXPECT_NE(lobby->Root()->find(path), nullptr) << path;
}

TEST_F(LobbyScene, TheWaitingPanelCountsSecondsAndGivesUpOnASilentRoom) {
    Press(MatchScene::Widgets::matchButton);
    ASSERT_TRUE(lobby->isMatching);
    EXPECT_TRUE(lobby->WidgetShown(MatchScene::Widgets::waitPannel));
    // 37 frames of 0.1 s make 3.7 s. The panel shows 3s, so the fraction is dropped, not rounded.
    Step(37, 0.1f);
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::waitText), "正在匹配中....3s");
    EXPECT_TRUE(lobby->WidgetShown(MatchScene::Widgets::cancelButton));

    // A room is found, and the other device never answers.
    InRoom("them", {"them", "me"});
    config.state = MatchState::IN_ROOM;
    Step(2, 0.1f);
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::waitText), lobby::kFoundText);
    EXPECT_FALSE(lobby->WidgetShown(MatchScene::Widgets::cancelButton)) << "a found room is not cancelled by hand";
    // With the two frames above, 11.2 s have passed since the room was found, and the wait must
    // still be on.
    Step(110, 0.1f);
    EXPECT_TRUE(SentText("SET_AGAIN")) << "the guest asks the owner again while it waits";
    EXPECT_TRUE(lobby->isMatching) << "11 s is not yet the limit";
    // Another 1.5 s brings it to 12.7 s, by which time the lobby must have given up, told the
    // other device and closed the panel.
    Step(15, 0.1f);
    EXPECT_FALSE(lobby->isMatching);
    EXPECT_TRUE(SentText("IS_CANCELED_MATCH"));
    EXPECT_EQ(lobby->WidgetText("Tip/Text"), lobby::kNoAnswerTip);
    EXPECT_FALSE(lobby->WidgetShown(MatchScene::Widgets::waitPannel));
}

// Without a session the panel says so and asks for one every few seconds, not every frame.
TEST_F(LobbyScene, ARefusedSessionIsAskedForAgainAFewSecondsApart) {
    // SetUp ended with a working session; this drops it, and the failing initCode keeps the next
    // attempts from restoring it.
    config.ResetForTests();
    initCode = service_code::kNetworkFailure;
    // SetUp has already had a session made, so attempts are counted as a difference from here.
    const int before = clientsMade;
    Press(MatchScene::Widgets::matchButton);
    // 62 frames are about 1.03 s, two frames past the full second so that rounding in the summed
    // dt cannot leave the text at 0s.
    Step(62);
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::waitText), "正在初始化中....1s");
    EXPECT_EQ(clientsMade - before, 1) << "one attempt in the first second";
    // Now 302 frames, about 5.03 s after the tap: long enough for one retry and too short for a
    // second.
    Step(4 * 60);
    EXPECT_EQ(clientsMade - before, 2) << "and one more three seconds later";
    initCode = 0;
    // 423 frames in all, about 7.05 s. A counter restarted when the session came up would show
    // less than 7s.
    Step(2 * 60 + 1);
    EXPECT_TRUE(config.isInitSuccess);
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::waitText), "正在匹配中....7s") << "the search goes on, counted from the tap";
}

TEST_F(LobbyScene, CancellingEndsTheWaitExceptOnceTheRoomIsFound) {
    struct Case {
        const char* what;
        MatchState state;
        bool stillMatching;
    } cases[] = {
        {"searching", MatchState::MATCHING, false},
        {"found: only the mark, the properties writer answers", MatchState::MATCH_SUSSCES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lobby->isMatching = false;
        Press(MatchScene::Widgets::matchButton);
        // The state is forced with no frame between the press and the cancel, so nothing can move
        // it on before CancelMatch reads it.
        config.state = c.state;
        lobby->CancelMatch();
        // A cancelled search resets the match state, the mark with it.
        if (c.stillMatching) {
            EXPECT_TRUE(mm.isCancelMatch);
        }
        EXPECT_EQ(lobby->isMatching, c.stillMatching);
        EXPECT_EQ(lobby->WidgetShown(MatchScene::Widgets::waitPannel), c.stillMatching);
    }
}

TEST_F(LobbyScene, TheOtherDevicesCancelOrAFailedSearchEndsTheWaitWithItsTip) {
    struct Case {
        const char* what;
        bool otherCancelled;
        const char* tip;
    } cases[] = {{"the other device cancelled", true, lobby::kOtherCancelledTip},
                 {"the search failed", false, lobby::kMatchFailedTip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(MatchScene::Widgets::matchButton);
        Step(1);
        // The two endings arrive by different ways: a flag on the match manager, or the state
        // falling back to NO_MATCH while the lobby still waits.
        if (c.otherCancelled) mm.isCancelMatchOther = true;
        else config.state = MatchState::NO_MATCH;
        Step(1);
        EXPECT_FALSE(lobby->isMatching);
        EXPECT_EQ(lobby->WidgetText("Tip/Text"), c.tip);
        // The flag has to be used up with the tip, or it would end the next search as well.
        EXPECT_FALSE(mm.isCancelMatchOther);
    }
}

// Back from a match the bar counts one point a frame from the 60th frame; crossing into the
// silver rank redraws the badge.
TEST_F(LobbyScene, TheScoreBarCountsTowardTheNewScoreAfterTheReturn) {
    MatchData& profile = MatchData::Instance();
    profile.lastScore = 295;
    profile.score = 305;
    // SetUp has already run a frame, so the count is rewound; the frame numbers below start here.
    lobby->frameid = 0;
    // The scene came up with a score of 0, so the badge is first drawn for the old score.
    lobby->SetRankImage(profile.lastScore);
    Step(10);
    // 295 lies in a band of 60 points that starts at 240: 295 - 240 = 55, and the band ends at
    // 300.
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::scoreProgressText), "55/60") << "drawn once at frame 10";
    // 10 + 49 = 59, the last frame before the counting starts.
    Step(49);
    EXPECT_EQ(profile.lastScore, 295) << "still before the 60th frame";
    // Frames 60 to 64 add one point each, 295 to 300, which is the first score of the next rank.
    Step(5);
    EXPECT_EQ(profile.lastScore, 300);
    EXPECT_TRUE(lobby->WidgetShown("Rank/Badge1"));
    EXPECT_FALSE(lobby->WidgetShown("Rank/Badge0"));
    EXPECT_TRUE(lobby->WidgetShown("Rank/Star0"));
    EXPECT_FALSE(lobby->WidgetShown("Rank/Star1"));
    // Twenty frames for the five points left: the count has to stop at the new score. 305 is 5
    // points into a band of 100 that starts at 300.
    Step(20);
    EXPECT_EQ(profile.lastScore, 305);
    EXPECT_EQ(lobby->WidgetText(MatchScene::Widgets::scoreProgressText), "5/100");
}

// A room's properties are that room's: joining while another room is held never loads them
// into the profile's own co-operative run.
TEST_F(LobbyScene, JoiningARoomLeavesThePlayersOwnCooperativeRunAlone) {
    MatchData& profile = MatchData::Instance();
    // Day 4 and 900 gold differ from the room's day 0 and 1 gold, so a wrong load would show in
    // either value.
    profile.LoadDeadEndless(R"({"CurrentDay":4,"Gold":900})");
    const MatchDeadlessData before = profile.matchDeadlessData;
    // The run is held both parsed and as text, and either could be overwritten alone, so both are
    // compared.
    const std::string beforeText = profile.matchDeadlessDatas;
    InRoom("them", {"them"});
    {
        // The room's info is changed under its mutex, and the block ends the lock before the lobby
        // runs again.
        std::lock_guard lock(room->mutex);
        room->info.customRoomProperties = R"({"endless":{"CurrentDay":0,"Gold":1}})";
    }
    MatchRoomManager::instance->TypeRoomCode("ABCD2345");
    Press(MatchRoomManager::Widgets::joinButton);
    Step(2);
    EXPECT_EQ(profile.matchDeadlessData, before);
    EXPECT_EQ(profile.matchDeadlessDatas, beforeText);
    EXPECT_TRUE(MatchRoomManager::instance->InRoom());
}

TEST_F(LobbyScene, AWrongCodeOrALockOutIsSaidAndKeepsThePanelOutOfARoom) {
    struct Case {
        int code;
        const char* said;
    } cases[] = {{service_code::kNoSuchRoom, "No room has this code"},
                 {service_code::kWrongCodeLockout, "Too many wrong codes: try again in a minute"}};
    for (const Case& c : cases) {
        // The scripted client answers the join with this code. The second case also shows that a
        // refused join leaves the panel able to try again.
        client->joinCode = c.code;
        MatchRoomManager::instance->TypeRoomCode("WRONG234");
        Press(MatchRoomManager::Widgets::joinButton);
        Step(2);
        EXPECT_EQ(MatchRoomManager::instance->StatusText(), c.said);
        EXPECT_FALSE(MatchRoomManager::instance->InRoom());
        EXPECT_EQ(config.state, MatchState::NO_MATCH);
    }
}

// The owner's start carries its rules; the guest plays them, whatever it had chosen, and only
// the owner's start counts.
TEST_F(LobbyScene, ThePrivateRoomStartsTheGuestWithTheOwnersRules) {
    InRoom("them", {"them", "me"});
    config.gameMode = GameMode::CREATE_ROOM;
    // The guest's own choice differs from the owner's NORMAL, so a start accepted too early
    // changes levelMode visibly.
    config.levelMode = LevelMode::TOWER;
    RoomStart normal;
    normal.levelMode = LevelMode::NORMAL;
    normal.map = 1;
    // A complete, well-formed start in which only the sender is wrong. The same text from the
    // owner is accepted below.
    Say("stranger", std::string(kRoomStartText) + " " + WriteRoomStart(normal));
    EXPECT_EQ(config.levelMode, LevelMode::TOWER) << "not the owner's word";
    Say("them", std::string(kRoomStartText) + " {\"levelMode\":5}");
    EXPECT_EQ(config.levelMode, LevelMode::TOWER) << "not a start of our rules";
    Say("them", std::string(kRoomStartText) + " " + WriteRoomStart(normal));
    EXPECT_EQ(config.levelMode, LevelMode::NORMAL);
    EXPECT_EQ(mm.map, 1);
    // The owner gets teamId 1 for the same start, as the next test shows.
    EXPECT_EQ(mm.teamId, -1) << "the guest plays the second side, as the relay seats it";
    EXPECT_TRUE(mm.isOnMatch);
}

TEST_F(LobbyScene, TheOwnersStartNeedsTwoPlayersAndSaysItsRules) {
    InRoom("me", {"me"});
    config.gameMode = GameMode::CREATE_ROOM;
    config.levelMode = LevelMode::NORMAL;
    MatchRoomManager::instance->StartOrReady();
    EXPECT_TRUE(Sent().empty()) << "alone in the room";
    EXPECT_FALSE(mm.isOnMatch);
    {
        // The second player is added straight to the room's list, under its mutex, which is
        // released before StartOrReady runs again.
        std::lock_guard lock(room->mutex);
        room->info.players.push_back({"them", 0, "{}"});
    }
    MatchRoomManager::instance->StartOrReady();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(Sent().empty());
    const std::string said = Sent().back();
    ASSERT_TRUE(said.starts_with(std::string(kRoomStartText) + " ")) << said;
    // The + 1 steps over the space between the start text and the rules; the check above has made
    // sure that it is there.
    const std::optional<RoomStart> read = ReadRoomStart(said.substr(std::string(kRoomStartText).size() + 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->levelMode, LevelMode::NORMAL);
    EXPECT_EQ(mm.teamId, 1);
    EXPECT_TRUE(mm.isOnMatch);
}

}  // namespace
