// The game's own wiring of the lobby's replay list: the play action opens the battle through
// the loading overlay, and a developer build shares replays over the chat socket its settings
// name, where another player's chat receives them.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "online/lobby/fight_back_chat.h"
#include "online/lobby/match_fight_back.h"
#include "platform/settings/settings.h"
#include "startup/game_settings.h"
#include "tests/platform/temp_dir.h"
#include "tools/chat_server/chat_server.h"

namespace ardenfall {
namespace {

// Runs the wiring end to end against a chat server inside the test process. The wiring is
// installed first, then settings that name the server's port are applied, and only then is a
// replay sent through the installed hook. A second client on the same server has to receive it, so
// the check covers the whole path and not just that the hooks are set.
TEST(LobbyCardsWiring, TheGameInstallsReplayPlayAndTheDevelopmentChat) {
    InstallGameWiring();
    EXPECT_TRUE(lobby::MatchFightBack::loadScene);
    ardenfall_tools::ChatServer server({});
    // An empty string means the server started. It has to be up before the settings are filled in,
    // because they take their port from it.
    ASSERT_EQ(server.start(), "");
    platform_test::TempDir home;
    platform::Settings settings;
    settings.paths.assetsDir = std::string(ARDENFALL_SOURCE_DIR) + "/assets";
    settings.paths.dataDir = home.path().string();
    settings.channel.developerBuild = true;
    settings.publisher.devWebSocketHost = "127.0.0.1";
    settings.publisher.devWebSocketPort = server.port();
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    ASSERT_TRUE(lobby::MatchFightBack::sendChat) << "a developer build shares over its chat socket";
    std::unique_ptr<lobby::FightBackChat> ann = lobby::FightBackChat::Open();
    ASSERT_NE(ann, nullptr);

    lobby::FightBackChat bob("ws://127.0.0.1:" + std::to_string(server.port()) + "/wss/v1", "bob");
    std::string received;
    bob.onReplay = [&received](const std::string& message) {
        received = message;
        return true;
    };
    const std::string message = R"({"userID":"ann","toUserID":"bob","msg":{"type":"fightBack","info":"x"}})";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sends again on each pass until bob has the message or five seconds are gone.
    while (received.empty() && std::chrono::steady_clock::now() < until) {
        // Nothing is sent before bob's socket is open, since he could miss a message sent earlier.
        if (bob.IsOpen()) {
            ASSERT_TRUE(lobby::MatchFightBack::sendChat(message));
        }
        // Both ends are pumped on this thread, for up to 50 rounds of 2 ms, so about 100 ms pass
        // before the next send.
        for (int i = 0; i < 50 && received.empty(); ++i) {
            bob.Pump();
            lobby::FightBackChat::PumpCurrent();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_NE(received.find("\"info\":\"x\""), std::string::npos) << received;
    lobby::FightBackChat::Configure("");
    server.stop();
}

}  // namespace
}  // namespace ardenfall
