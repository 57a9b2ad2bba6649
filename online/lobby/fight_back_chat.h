#pragma once
// The chat socket replays are shared over, until the social service brings the real chat:
// our local chat server (tools/chat_server) on the development WebSocket address. It connects
// on first use, names itself with the profile's user id, sends shared replays as chat
// messages and plays the replays it receives, after FightBackShare has checked them. The
// socket runs on its own thread; Pump hands out what arrived, on the caller's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class WebSocket;
struct Settings;
}  // namespace platform

namespace ardenfall::lobby {

class FightBackChat {
public:
    FightBackChat(std::string url, std::string userId);
    ~FightBackChat();
    FightBackChat(const FightBackChat&) = delete;
    FightBackChat& operator=(const FightBackChat&) = delete;

    // Queues a chat message (sent once the socket is open); false when the socket has closed.
    bool Send(const std::string& chatMessage);
    // Names this connection once it is open, sends what waits and handles what arrived;
    // returns how many messages arrived.
    int Pump();
    bool IsOpen() const;
    bool IsClosed() const;

    // What a received replay message goes to; unset: FightBackShare::PlayReceived.
    std::function<bool(const std::string& chatMessage)> onReplay;
    std::int32_t playedReplays = 0;
    std::int32_t refusedReplays = 0;

    // The development chat address of the settings ("" outside a developer build).
    static std::string UrlOf(const platform::Settings& settings);
    // The game's chat at `url` ("" = none): installs the share delivery.
    static void Configure(std::string url);
    // A chat on the configured address for a screen that shares or receives replays (null
    // without one); it is the current chat while it lives. Owned by the screen, so the socket
    // closes with it and never outlives the game's logging.
    static std::unique_ptr<FightBackChat> Open();
    // The chat of the screen shown, or null.
    static FightBackChat* Current();
    static void PumpCurrent();

private:
    std::string userId_;
    std::unique_ptr<platform::WebSocket> socket_;
    std::vector<std::string> waiting_;
    bool named_ = false;
};

}  // namespace ardenfall::lobby
