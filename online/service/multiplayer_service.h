#pragma once
// What the game passes to the multiplayer service and relies on. Every operation reports an
// integer result code, 0 = success. Results and events may arrive on the service's own
// threads (relay frames on a worker thread); the match configuration hands them to the main
// thread in order, so nothing here may touch game state directly.
//
// Two implementations: the relay client (online/relay_client, our relay over WebSocket) and,
// in tests of the layers above, whatever the test installs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/secret.h"

namespace ardenfall {

// Result codes the game reacts to. The service may answer others; they are reported as is.
namespace service_code {
inline constexpr int kOk = 0;
inline constexpr int kFrameGap = 10002;             // a requested frame is beyond the history
inline constexpr int kReconnectRoomGone = 90002;    // room gone or the grace time is over
inline constexpr int kNetworkFailure = 91001;       // no connection to the service
inline constexpr int kPlayerInRoom = 101106;        // matchmaking while still in a room
inline constexpr int kMatchTimeout = 104203;        // matchmaking found no one in time
inline constexpr int kMatchCancelled = 104205;      // matchmaking cancelled by the player
// Refusals of our relay (tools/relay_server/README.md lists them all).
inline constexpr int kBadMessage = 10001;
inline constexpr int kBadCredentials = 10004;
inline constexpr int kCommandTooLarge = 10010;
inline constexpr int kTooManyCommands = 10011;
inline constexpr int kControlTooLarge = 10012;
inline constexpr int kControlRate = 10013;
inline constexpr int kRoomFull = 101107;
inline constexpr int kNoSuchRoom = 101108;
inline constexpr int kVersionMismatch = 101109;
inline constexpr int kWrongCodeLockout = 101110;
inline constexpr int kNotOwner = 101111;
inline constexpr int kPropertiesTooLarge = 101112;
inline constexpr int kNotFormerMember = 101113;
}  // namespace service_code

// Room status of a player, as the room reports it.
inline constexpr int kPlayerDisconnected = 3;
// Room status of a room whose frame sync runs.
inline constexpr int kRoomFrameSyncRunning = 1;

struct ServiceClientConfig {
    std::string appId;
    std::string clientId;
    platform::Secret clientSecret;  // 64 upper-case hexadecimal digits
    std::string openId;             // the online user id
    int protocolVersion = 0;        // rooms are never shared across versions
};

struct PlayerConfig {
    std::string customPlayerProperties;  // the player's loadout JSON
    int customPlayerStatus = 0;
    // The client's protocol version, sent with every match, create and join request, so that
    // rooms reached by number or code never mix two versions.
    int protocolVersion = 0;
};

struct MatchPlayerConfig {
    std::string matchCode;  // the matching-rule code
    std::string playerId;
    std::map<std::string, std::string> matchParams;  // the one key "rankLevel"
    // The client's protocol version, sent as its own field so that the room-number rule can
    // refuse rooms across versions.
    int protocolVersion = 0;
    // The places of the room to match into: 2 (one a side) or 4 (two a side).
    int maxPlayers = 2;
};

struct JoinRoomConfig {
    std::string roomId;    // join by id: only a former member
    std::string roomCode;  // join by the 8-character code
};

struct RoomPlayer {
    std::string playerId;
    int status = 0;  // kPlayerDisconnected after missed heartbeats or a closed socket
    std::string customPlayerProperties;
};

struct RoomInfo {
    std::string roomId;
    std::string roomCode;
    std::string ownerId;
    int roomStatus = 0;  // kRoomFrameSyncRunning while frames are relayed
    std::string customRoomProperties;
    int maxPlayers = 0;
    std::vector<RoomPlayer> players;  // in seat order
};

// One player's input in a relay frame, stamped by the relay with the sender: the side of a
// command is its sender's seat, never what the command's own text says.
struct RelayFrameEntry {
    std::string playerId;
    int seat = 0;
    std::vector<std::string> data;
};

struct RelayFrame {
    std::int32_t frameId = 0;  // numbered from 1, consecutive, empty frames included
    std::vector<RelayFrameEntry> entries;
};

struct MatchResult {
    int code = 0;
    std::string message;
    std::string roomId;
};

struct RoomResult {
    int code = 0;
    std::string message;
    RoomInfo room;
};

// The room's events. Unset handlers are skipped.
struct RoomEvents {
    std::function<void()> onFrameSyncStarted;
    std::function<void()> onFrameSyncStopped;
    std::function<void(const std::vector<RelayFrame>&)> onRelayFrames;
    std::function<void(const std::string& senderId, const std::string& text)> onClientMessage;
    std::function<void(const std::string& text)> onServerMessage;
    std::function<void(const std::string& playerId)> onPlayerJoined;
    std::function<void(const std::string& playerId)> onPlayerLeft;
    std::function<void(const std::string& playerId)> onConnected;
    std::function<void(const std::string& playerId)> onDisconnected;
    std::function<void()> onRoomDismissed;
    std::function<void(const std::string& requestId, int code, const std::string& message)> onFrameRequestError;
    std::function<void(const std::string& playerId, int status)> onPlayerStatusChanged;
    std::function<void(const std::string& properties)> onRoomPropertiesChanged;
    std::function<void(const std::string& requestId, int code, const std::string& message)> onSendToClientsFailed;
    std::function<void(const std::string& requestId, int code, const std::string& message)> onSendToServerFailed;
};

// The room a client is in.
class ServiceRoom {
public:
    virtual ~ServiceRoom() = default;
    virtual std::string RoomId() const = 0;
    // The room as last refreshed (or as joined).
    virtual RoomInfo Info() const = 0;
    // Replaces the event handlers.
    virtual void SetEvents(RoomEvents events) = 0;
    virtual void Refresh(std::function<void(const RoomResult&)> done) = 0;
    // Only the owner may write; `ownerId` is checked against the session by the service.
    virtual void UpdateProperties(const std::string& properties, const std::string& ownerId,
                                  std::function<void(int code)> done) = 0;
    virtual int StartFrameSync() = 0;
    virtual int StopFrameSync() = 0;
    virtual int SendFrame(const std::vector<std::string>& texts) = 0;
    // Recipient kind 1: everyone in the room but the sender. Failures come as an event.
    virtual int SendToClients(const std::string& text) = 0;
    // Relaying restarts from frame `frameId` for this client.
    virtual int ResetRoomFrameId(std::int32_t frameId) = 0;
};

class ServiceClient {
public:
    virtual ~ServiceClient() = default;
    virtual void Init(std::function<void(int code)> done) = 0;
    virtual std::string PlayerId() const = 0;
    virtual std::string RoomId() const = 0;      // "" outside a room
    virtual std::string LastRoomId() const = 0;  // the room of an earlier run, or ""
    virtual std::shared_ptr<ServiceRoom> Room() const = 0;
    virtual void MatchPlayer(const MatchPlayerConfig& match, const PlayerConfig& player,
                             std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)> done) = 0;
    virtual void CancelMatch() = 0;
    virtual void CreateRoom(int maxPlayers, const PlayerConfig& player,
                            std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) = 0;
    virtual void JoinRoom(const JoinRoomConfig& join, const PlayerConfig& player,
                          std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) = 0;
    virtual int LeaveRoom() = 0;
    virtual int DismissRoom() = 0;
    // 0 once back in the room; kReconnectRoomGone, kNetworkFailure or another code otherwise.
    virtual void Reconnect(std::function<void(int code)> done) = 0;
    // Called at application quit.
    virtual void Destroy() = 0;
};

// Makes the client the game uses (the relay client at the address in settings).
using ServiceClientFactory = std::function<std::unique_ptr<ServiceClient>(const ServiceClientConfig&)>;

}  // namespace ardenfall
