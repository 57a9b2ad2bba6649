#pragma once
// What the relay sends a client: answers to requests (carrying "re") and room events
// (carrying "ev"), decoded with caps on size, depth and the type of every field before the
// client looks at them. tools/relay_server/README.md describes the messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/service/multiplayer_service.h"

namespace ardenfall {

struct RelayEvent {
    enum class Kind {
        Reply,
        Frames,
        Message,
        Joined,
        Left,
        Connected,
        Disconnected,
        Dismissed,
        Status,
        Properties,
        SyncStarted,
        SyncStopped,
        Server,
    };
    Kind kind = Kind::Reply;
    // Reply
    std::int64_t rid = 0;
    int code = 0;
    std::string reason;
    std::string token;  // init: the session token
    std::string lastRoomId;
    bool hasRoom = false;
    RoomInfo room;
    // Events (and the init and reconnect answers' player id)
    std::string playerId;
    int seat = 0;
    int status = 0;
    std::string text;  // message text, properties, server text
    std::vector<RelayFrame> frames;
};

struct RelayEventLimits {
    std::size_t maxMessageBytes = 4u * 1024 * 1024;
    int maxDepth = 8;
    std::size_t maxTextBytes = 64 * 1024;
    std::size_t maxFrames = 1000;         // per message
    std::size_t maxEntriesPerFrame = 16;  // players of a room, with room to spare
    std::size_t maxTextsPerEntry = 64;
};

// "" or why the message is refused (never its content).
std::string decodeRelayEvent(std::string_view text, const RelayEventLimits& limits, RelayEvent& out);

}  // namespace ardenfall
