// Sharing a replay through our chat socket: another process, named as the chat partner,
// receives the message (stamped with the sender's name by the server) and plays the replay;
// a foreign share arriving over the socket is refused and plays nothing; the game's chat
// address comes from the development settings.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/lobby/fight_back_chat.h"
#include "platform/settings/settings.h"
#include "services/qv_callback.h"
#include "tests/online/lobbycards/replay_list_fixture.h"
#include "tools/chat_server/chat_server.h"

namespace lobby_cards_test {
namespace {

using lobby::FightBackChat;
using Steady = std::chrono::steady_clock;

class ReplayChat : public ReplayList {
protected:
    void SetUp() override {
        ReplayList::SetUp();
        ASSERT_EQ(server.start(), "");
        url = "ws://127.0.0.1:" + std::to_string(server.port()) + "/wss/v1";
    }
    void TearDown() override {
        FightBackChat::Configure("");
        server.stop();
        ReplayList::TearDown();
    }
    // Pumps until `done` or a bound of a few seconds; whether it came.
    template <class Done>
    static bool PumpUntil(FightBackChat& chat, Done done) {
        const auto until = Steady::now() + std::chrono::seconds(5);
        while (Steady::now() < until) {
            chat.Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    ardenfall_tools::ChatServer server{{}};
    std::string url;
};

// The receiving device: connects as `name`, plays what comes and reports the sender's name,
// the replay's id and the level it loaded.
[[noreturn]] void Receive(const std::string& url, const std::string& name, int out) {
    FightBackChat chat(url, name);
    std::string sender;
    chat.onReplay = [&sender](const std::string& message) {
        sender = nlohmann::json::parse(message).value("userID", "");
        return lobby::FightBackShare::PlayReceived(message);
    };
    const auto until = Steady::now() + std::chrono::seconds(8);
    bool ready = false;
    while (Steady::now() < until && chat.playedReplays == 0) {
        chat.Pump();
        if (!ready && chat.IsOpen()) {
            ready = true;
            if (write(out, "r", 1) != 1) _exit(3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (chat.playedReplays == 0) _exit(4);
    const std::string report = sender + " " + FightBackMatchLevel::fightBack->id + " " + MatchFightBack::lastLevel;
    if (write(out, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(3);
    _exit(0);
}

TEST_F(ReplayChat, AnotherProcessReceivesTheSharedReplayAndPlaysIt) {
    Keep("shared", LevelMode::NORMAL, 1);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Receive(url, "bob", fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);

    MatchData::Instance().userId = "ann";
    FightBackChat::Configure(url);
    std::unique_ptr<FightBackChat> ann = FightBackChat::Open();
    partner = "bob";
    MatchFightBack* row = RowOf(Panel(), "shared");
    ASSERT_NE(row, nullptr);
    // The partner names itself as its socket opens: the share is sent until it is received.
    std::string report;
    const auto until = Steady::now() + std::chrono::seconds(8);
    while (report.empty() && Steady::now() < until) {
        ASSERT_TRUE(row->ShareFight());
        PumpUntil(*ann, [&] { return server.forwarded() > 0; });
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            char buffer[256] = {};
            const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
            report.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(fds[0]);
    if (report.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(report, "ann shared fightBack/FightBackNormalMatchLevel");
}

TEST_F(ReplayChat, AForeignShareOverTheSocketIsRefused) {
    FightBackChat bob(url, "bob");
    FightBackChat eve(url, "eve");
    ASSERT_TRUE(PumpUntil(bob, [&] { return bob.IsOpen(); }));
    ASSERT_TRUE(PumpUntil(eve, [&] { return eve.IsOpen(); }));
    bob.Pump();
    eve.Pump();
    FightBack foreign;
    foreign.id = "foreign";
    foreign.version = QvCallback::onlineVesion - 1;
    const std::string message = lobby::FightBackShare::Message(lobby::FightBackShare::Compress(foreign.ToText()), "bob");
    // Sent until bob has named itself at the server.
    const auto until = Steady::now() + std::chrono::seconds(5);
    while (bob.refusedReplays == 0 && Steady::now() < until) {
        ASSERT_TRUE(eve.Send(message));
        PumpUntil(bob, [&] { return bob.refusedReplays > 0; });
    }
    EXPECT_EQ(bob.refusedReplays, 1);
    EXPECT_EQ(bob.playedReplays, 0);
    EXPECT_TRUE(scenes.empty());
}

TEST(ReplayChatAddress, IsTheDevelopmentSocketOfADeveloperBuildOnly) {
    platform::Settings settings;
    settings.publisher.devWebSocketHost = "127.0.0.1";
    settings.publisher.devWebSocketPort = 7690;
    EXPECT_EQ(FightBackChat::UrlOf(settings), "");
    settings.channel.developerBuild = true;
    EXPECT_EQ(FightBackChat::UrlOf(settings), "ws://127.0.0.1:7690/wss/v1");
}

}  // namespace
}  // namespace lobby_cards_test
