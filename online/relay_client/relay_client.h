#pragma once
// The multiplayer service over our relay (tools/relay_server): JSON requests and events on
// the platform's WebSocket client. The socket lives on a thread of this client, and every
// result and room event is raised on that thread; the match configuration hands them to the
// main thread. The session token the relay issues is kept as a Secret and never logged.
#include <cstddef>
#include <memory>
#include <string>

#include "online/service/multiplayer_service.h"

namespace platform {
struct Settings;
}

namespace ardenfall {

struct RelayClientOptions {
    std::string url;  // ws://host:port/ (or wss://)
    ServiceClientConfig account;
    int heartbeatMs = 2000;  // a ping when nothing else was sent for this long
    int connectTimeoutMs = 5000;
    std::size_t maxMessageBytes = 4u * 1024 * 1024;
};

class RelayClient final : public ServiceClient {
public:
    explicit RelayClient(RelayClientOptions options);
    ~RelayClient() override;
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    void Init(std::function<void(int code)> done) override;
    std::string PlayerId() const override;
    std::string RoomId() const override;
    std::string LastRoomId() const override;
    std::shared_ptr<ServiceRoom> Room() const override;
    void MatchPlayer(const MatchPlayerConfig& match, const PlayerConfig& player,
                     std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)> done) override;
    void CancelMatch() override;
    void CreateRoom(int maxPlayers, const PlayerConfig& player,
                    std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) override;
    void JoinRoom(const JoinRoomConfig& join, const PlayerConfig& player,
                  std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) override;
    int LeaveRoom() override;
    int DismissRoom() override;
    void Reconnect(std::function<void(int code)> done) override;
    void Destroy() override;

    // Cuts the socket without a closing handshake, as a lost network would (tests).
    void DropConnection();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// The relay address of the settings ("host:port" or a ws:// or wss:// address) as a WebSocket
// address: plain ws:// for a loopback host, wss:// otherwise.
std::string relayUrlOf(const std::string& address);

// The client the game uses, from the multiplayer settings.
std::unique_ptr<ServiceClient> makeRelayClient(const platform::Settings& settings, const std::string& openId);
// The same as a factory for the match configuration: the account of `config` with the
// relay address and limits of `settings`.
ServiceClientFactory relayClientFactory(const platform::Settings& settings);

}  // namespace ardenfall
