// A new best of the endless mode reaches our publisher server as a ranking change, through
// the game's own wiring: the profile's ranking record, the queue in the store, the session
// the server issues, and retries while the server refuses; the night is never waited on.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/ports/social_port.h"
#include "engine/core/main_thread.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "social/user_data_changes.h"
#include "tests/platform/temp_dir.h"
#include "tools/publisher_server/publisher_server.h"

using namespace ardenfall;
using ardenfall_tools::PublisherFault;
using ardenfall_tools::PublisherServer;

namespace {

// Runs the game's own sender of profile changes against a publisher server started inside the
// test. The fixture keeps the preferences file and the server's run directory under one temporary
// home, so either side can be reopened on the data it left. A lost run queues a change, Frames
// pumps the sender until a condition holds, and the tests read the outcome from the server. The
// sender, match data and store pointer are global, so setup points them at this fixture.
class EndlessRanking : public ::testing::Test {
protected:
    void SetUp() override {
        InstallGameWiring();
        OpenStore();
        PublisherServer::Options o;
        o.runDir = (home.path() / "server").string();
        server = std::make_unique<PublisherServer>(o);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        GameUserDataChanges().Configure("https://" + server->hostSetting(), server->caFile());
        MatchData::Instance().userId = "player-7";
    }
    void TearDown() override {
        // The sender is global and outlives the fixture, so its address is cleared before the
        // server goes away.
        GameUserDataChanges().Configure("", "");
        server.reset();
        CampaignData::Reset();
        AchievementsData::Reset();
        GamePrefs::setStore(nullptr);
    }
    void OpenStore() {
        // The global pointer is cleared before the old store is destroyed, so it never dangles.
        // The old store is also gone before the same file is opened again, as in a real restart.
        GamePrefs::setStore(nullptr);
        store.reset();
        store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        GamePrefs::setStore(store.get());
    }
    // Frames beside the sender until `done`, up to `seconds` of real time (`now` steps on).
    template <class Done>
    bool Frames(Done done, double seconds, double& now, double step) {
        // Two clocks run here: the deadline is real time, while the sender sees now. With a step
        // of 0.5 and a 2 ms sleep, ten passes move the sender on by 5 s in little more than 20 ms,
        // so waits between retries pass quickly.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine::MainThreadQueue::instance().drain();
            GameUserDataChanges().Pump(now);
            // The caller's clock is advanced by reference, so a second call goes on from where the
            // first stopped and time never runs backwards for the sender.
            now += step;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // A run lost at night index 4 at NORMAL after a best of 4.
    static void LoseAtNight5() {
        EndlessGhoulsData::SetDifficulty(Difficulty::NORMAL);
        EndlessGhoulsData::BestDaysSurvived(4);
        EndlessGhoulsData::CurrentDay(4);
        // Starting the next campaign is what closes the old run and reports it. Day index 4 counts
        // as 5 days, which beats the stored best of 4.
        EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::NORMAL);
    }

    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> store;
    std::unique_ptr<PublisherServer> server;
};

TEST_F(EndlessRanking, TheGameInstallsTheSenderAndTheReport) {
    EXPECT_EQ(&Social(), static_cast<SocialPort*>(&GameUserDataChanges()));
    EXPECT_TRUE(static_cast<bool>(EndlessGhoulsController::reportBestDays));
}

TEST_F(EndlessRanking, ANewBestReachesTheServerAndIsRetriedWhileItRefuses) {
    server->setFault("userdata", {PublisherFault::Refuse, 0, ""});
    const auto before = std::chrono::steady_clock::now();
    LoseAtNight5();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "nothing waits on the server";
    EXPECT_EQ(MatchData::Instance().singleRankData["timeDays_NORMAL"], 5);
    EXPECT_EQ(GameUserDataChanges().Pending(), 1u);

    double now = 100.0;
    // Three requests for one queued change show that the sender tries again after a refusal.
    ASSERT_TRUE(Frames([&] { return server->requests("userdata").size() >= 3; }, 20.0, now, 0.5));
    EXPECT_TRUE(server->userDataChanges().empty());
    EXPECT_EQ(GameUserDataChanges().Pending(), 1u) << "a refused change stays queued";

    // A restart in between: the queue is in the store.
    OpenStore();
    server->clearFaults();
    ASSERT_TRUE(Frames([&] { return GameUserDataChanges().Pending() == 0; }, 20.0, now, 0.5));
    const auto changes = server->userDataChanges();
    // Several attempts were made, yet the server must hold the change once.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].userId, "player-7") << "the server names the sender from its session";
    EXPECT_EQ(changes[0].type, 14);
    // Comparing parsed JSON keeps the check independent of key order and spacing.
    EXPECT_EQ(nlohmann::json::parse(changes[0].data),
              (nlohmann::json{{"rankType", "survivedDays"}, {"singleRankData", 5}}));
}

TEST_F(EndlessRanking, TheServerRefusesChangesWithoutItsSessionOrOfTheWrongShape) {
    struct Case {
        const char* name;
        std::string token;
        std::string body;
        int status;
    };
    PublisherServer::Record record;
    const auto session = server->handle("POST", "/social/session", R"({"userId":"player-7"})", "", record);
    ASSERT_EQ(session.status, 200);
    const std::string token = nlohmann::json::parse(session.body)["token"].get<std::string>();
    // The made-up token below has this same length, so its 401 can't come from a wrong length.
    EXPECT_EQ(token.size(), 32u);
    // The cases share one server and run in order. The first two fail on the session and give 401,
    // the next three carry a valid token but a bad body and give 400, and the last is accepted.
    const std::vector<Case> cases = {
        {"no session", "", R"({"type":14,"data":{"rankType":"survivedDays","singleRankData":5}})", 401},
        {"a made-up session", std::string(32, 'a'), R"({"type":14,"data":{"rankType":"survivedDays","singleRankData":5}})", 401},
        {"not JSON", token, "{cut", 400},
        {"a sender field", token, R"({"type":14,"userId":"other","data":{"rankType":"survivedDays","singleRankData":5}})", 400},
        {"a ranking without its number", token, R"({"type":14,"data":{"rankType":"survivedDays"}})", 400},
        {"a good change", token, R"({"type":14,"data":{"rankType":"survivedDays","singleRankData":6}})", 200},
    };
    for (const Case& c : cases) {
        PublisherServer::Record r;
        EXPECT_EQ(server->handle("POST", "/social/userdata", c.body, "", r, c.token).status, c.status) << c.name;
    }
    ASSERT_EQ(server->userDataChanges().size(), 1u);
    // What the server stored survives its restart.
    PublisherServer::Options o;
    o.runDir = (home.path() / "server").string();
    // The old server is destroyed before a new one is built on the same run directory, so the two
    // never share its files.
    server.reset();
    server = std::make_unique<PublisherServer>(o);
    ASSERT_TRUE(server->start());
    EXPECT_EQ(server->userDataChanges().size(), 1u);
}

}  // namespace
