#pragma once
// Our relay for online battles, standing in for the vendor's multiplayer service: sessions,
// matchmaking, rooms and the frame relay, over JSON on a WebSocket (Boost.Beast). Binds
// 127.0.0.1 only. Every request is checked against the relay's own state and answered with a
// result code; nothing "always succeeds". One I/O thread runs everything; the test controls
// and records may be used from any thread. The protocol is in tools/relay_server/README.md.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/relay_server/relay_protocol.h"

namespace ardenfall_tools {

class RelayServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        int tickMs = 50;
        std::string appId;
        std::string clientId;
        std::string clientSecret;  // 64 upper-case hexadecimal digits
        std::string randomMatchRule = "random";
        std::string generalMatchRule = "general";
        std::string roomNumberMatchRule = "roomNumber";
        int matchTimeoutMs = 30000;
        int ladderWindow = 100;           // score distance accepted at once ...
        int ladderWindowPerSecond = 100;  // ... and how it widens per second of waiting
        int heartbeatTimeoutMs = 15000;   // no message for this long: the player is disconnected
        int reconnectGraceMs = 60000;
        int historyFrames = 12000;
        int wrongCodesPerMinute = 10;
        relay::Limits limits;
        std::string controlToken;  // "" = the control message is refused
        // Where each room's log is written as JSON (room-<id>.json) when its frame sync stops
        // and when the room closes; "" = kept in memory only.
        std::string roomLogDir;
        std::size_t keptClosedRoomLogs = 100;  // logs of closed rooms kept for roomLog()
        std::size_t maxRecordedRequests = 200000;
        // Where refusals are reported (code, size and reason, never content); unset = stderr.
        std::function<void(const std::string&)> log;
    };

    // Test controls.
    struct Faults {
        int latencyMs = 0;       // added to every delivery ...
        int jitterMs = 0;        // ... plus up to this much more, order kept
        bool duplicate = false;  // every relay frame message sent twice
        bool reorder = false;    // consecutive relay frame messages swapped
        bool refuseProperties = false;
        int reconnectCode = 0;         // answer reconnect with this code ...
        int reconnectTimes = 0;        // ... this many times
        std::string dropPlayer;        // close this player's socket ...
        std::int64_t dropAtFrame = 0;  // ... when this frame closes ...
        int dropForMs = 0;             // ... and answer its reconnects 91001 for this long
    };

    struct LoggedEntry {
        std::string playerId;
        int seat = 0;
        std::vector<std::string> data;
    };
    struct LoggedFrame {
        std::int64_t id = 0;
        std::vector<LoggedEntry> entries;
    };
    struct LoggedCommand {
        std::string playerId;
        std::string text;
        std::int64_t closingFrame = 0;  // the first frame closed after its arrival
    };
    struct RoomLog {
        std::vector<LoggedFrame> frames;
        std::vector<LoggedCommand> commands;
        // closingFrame: the frame open at the time, 0 before the sync; the texts that led to
        // a start are kept with the match.
        std::vector<LoggedCommand> controls;
    };
    struct RequestRecord {
        std::string op;
        std::string playerId;
        int code = 0;
        std::size_t bytes = 0;
        std::string reason;  // why it was refused
    };
    struct Counters {
        std::int64_t badMessages = 0;
        std::int64_t refusedCommands = 0;
        std::int64_t refusedControls = 0;
        std::int64_t framesClosed = 0;
        std::int64_t commandsRelayed = 0;
        // Time one room's tick takes (closing the frame and handing it to every member), over
        // the last ticks: microseconds.
        double tickP50Micros = 0;
        double tickP99Micros = 0;
        std::int64_t ticksMeasured = 0;
    };

    explicit RelayServer(Options options);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Binds and serves on a thread of its own; "" or what went wrong.
    std::string start();
    void stop();
    int port() const { return port_; }
    // Blocks until stop() (the command-line program).
    void wait();

    void setFaults(const Faults& faults);
    Faults faults() const;
    void pauseRoom(const std::string& roomId, bool paused);
    // Every socket cut without a closing handshake, all state lost, nothing served any more.
    void crash();

    // The log of a room, open or among the last closed ones.
    RoomLog roomLog(const std::string& roomId) const;
    std::vector<RequestRecord> requests() const;
    Counters counters() const;
    std::vector<std::string> roomIds() const;

    struct State;
    class Conn;

private:
    Options options_;
    std::unique_ptr<State> state_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace ardenfall_tools
