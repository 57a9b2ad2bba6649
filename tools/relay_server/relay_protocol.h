#pragma once
// The relay's wire format: one JSON object per WebSocket text message. Requests carry "op"
// and a request number "rid" that the answer repeats; events carry "ev". The decoder checks
// size, nesting depth and the type of every field before anything else looks at a request,
// so no state changes on a malformed one. tools/relay_server/README.md lists every message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ardenfall_tools::relay {

// Result codes (0 = success). Shared with the client by documentation only.
namespace code {
inline constexpr int kOk = 0;
inline constexpr int kBadMessage = 10001;         // not a request the relay understands
inline constexpr int kFrameGap = 10002;           // the asked frame is beyond the history
inline constexpr int kNotInitialised = 10003;     // the connection has no session yet
inline constexpr int kBadCredentials = 10004;     // application id, client id or secret wrong
inline constexpr int kCommandTooLarge = 10010;    // one command text over its cap
inline constexpr int kTooManyCommands = 10011;    // over the commands of one player in one frame
inline constexpr int kControlTooLarge = 10012;    // one control text over its cap
inline constexpr int kControlRate = 10013;        // over the control texts of one player per second
inline constexpr int kSyncNotRunning = 10014;     // frame input while the room does not relay
inline constexpr int kReconnectRoomGone = 90002;  // room gone or grace time over
inline constexpr int kNetworkFailure = 91001;     // injected failure
inline constexpr int kNotInRoom = 101105;
inline constexpr int kPlayerInRoom = 101106;
inline constexpr int kRoomFull = 101107;
inline constexpr int kNoSuchRoom = 101108;  // unknown id or code
inline constexpr int kVersionMismatch = 101109;
inline constexpr int kWrongCodeLockout = 101110;  // too many wrong room codes lately
inline constexpr int kNotOwner = 101111;
inline constexpr int kPropertiesTooLarge = 101112;
inline constexpr int kNotFormerMember = 101113;
inline constexpr int kBadRoomSize = 101114;
inline constexpr int kPropertiesRefused = 101115;  // injected refusal
inline constexpr int kUnknownRule = 104201;
inline constexpr int kMatchPending = 104202;
inline constexpr int kMatchTimeout = 104203;
inline constexpr int kMatchCancelled = 104205;
}  // namespace code

struct Limits {
    // A whole request: room for a frame of 16 commands at their cap, escaped.
    std::size_t maxMessageBytes = 256 * 1024;
    int maxDepth = 8;
    std::size_t maxCommandBytes = 4 * 1024;
    int maxCommandsPerFrame = 16;
    std::size_t maxControlBytes = 1024;
    int maxControlsPerSecond = 20;
    std::size_t maxPlayerPropertiesBytes = 16 * 1024;
    std::size_t maxRoomPropertiesBytes = 8 * 1024;
    std::size_t maxIdBytes = 128;  // ids, codes, rule codes, match parameters
};

enum class Op {
    Init,
    Reconnect,
    Ping,
    Match,
    CancelMatch,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    DismissRoom,
    Refresh,
    SetRoomProperties,
    StartSync,
    StopSync,
    Frame,
    Send,
    ResetFrame,
    Control,  // test controls: loopback only, with the run's control token
};

// One decoded request; only the fields of its op are set.
struct Request {
    Op op = Op::Ping;
    std::int64_t rid = 0;
    std::string appId, clientId, clientSecret, openId;
    std::string token;  // init (optional, an earlier session) and reconnect
    int version = 0;    // the client's protocol version
    std::string rule;
    std::string rankLevel;
    std::string playerProperties;
    int maxPlayers = 0;
    std::string roomId, roomCode;
    std::string properties, ownerId;
    std::vector<std::string> data;  // frame input
    std::string text;               // control text
    std::int64_t frame = 0;         // reset-frame-id
    std::string control;            // the control settings, as JSON
};

// Decodes one request; "" or the reason it is refused (never the content).
std::string decodeRequest(std::string_view text, const Limits& limits, Request& out);

// Deepest nesting of objects and arrays, counted without parsing; stops counting past `cap`.
int jsonDepth(std::string_view text, int cap);

const char* opName(Op op);

}  // namespace ardenfall_tools::relay
