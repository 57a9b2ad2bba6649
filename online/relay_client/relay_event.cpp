/*
 * Turns one text message from the relay into a typed RelayEvent, or into a short reason for
 * refusing it. Size and nesting depth are checked on the raw text before a JSON tree is built; a
 * Reader then copies the fields out while checking types and limits. A message with "re" is read
 * as a reply; otherwise "ev" names the event and so decides which fields are read. The Reader
 * keeps the first error, and the caller's event is written only when none was recorded.
 */
#include "online/relay_client/relay_event.h"

#include <map>

#include <nlohmann/json.hpp>

namespace ardenfall {

namespace {

using Json = nlohmann::json;

// Measures bracket nesting without parsing and stops once it passes cap, so a result above cap
// means too deep, not the true depth. {"a":[1]} gives 2; with a cap of 8, the ninth open level
// returns 9 at once. Whether brackets pair up is left to the parser.
int depthOf(std::string_view text, int cap) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a text do not nest, so texts are skipped. The escaped flag covers
        // exactly one character: a quote after one backslash stays inside the text, a quote after
        // two backslashes ends it.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > cap) break;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Holds the limits and the first error for one message. The readers return false on failure, so
// they can be chained with && and stop at the first bad field. Fields read before that stay
// filled, so a failed target must be thrown away.
struct Reader {
    const RelayEventLimits& limits;
    std::string error;

    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    bool text(const Json& j, const char* key, std::string& out, bool required = true) {
        auto it = j.find(key);
        // A missing optional field counts as success and leaves out as it was; a field that is
        // present must still have the right type and size.
        if (it == j.end()) return required ? fail(std::string("missing \"") + key + "\"") : true;
        if (!it->is_string()) return fail(std::string("\"") + key + "\" is not a text");
        // The size is read through a reference, so an oversized text is refused before it is
        // copied. Exactly maxTextBytes still passes.
        if (it->get_ref<const std::string&>().size() > limits.maxTextBytes)
            return fail(std::string("\"") + key + "\" too long");
        out = it->get<std::string>();
        return true;
    }
    // Accepts whole numbers from lo to hi, both included. hi must not be negative, because it is
    // converted to unsigned, and the range must fit Int, because the final cast does not check.
    // With 0 to 64, 18446744073709551615 is compared as unsigned and refused instead of wrapping
    // to -1.
    template <class Int>
    bool integer(const Json& j, const char* key, Int& out, std::int64_t lo, std::int64_t hi, bool required = true) {
        auto it = j.find(key);
        if (it == j.end()) return required ? fail(std::string("missing \"") + key + "\"") : true;
        // 3.0 is refused here too: the parser stores it as a floating-point number.
        if (!it->is_number_integer()) return fail(std::string("\"") + key + "\" is not an integer");
        // Non-negative numbers come as unsigned: both bounds hold for them too.
        const bool outside = it->is_number_unsigned()
                                 ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ||
                                       (lo > 0 && it->get<std::uint64_t>() < static_cast<std::uint64_t>(lo))
                                 : it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi;
        if (outside) return fail(std::string("\"") + key + "\" out of range");
        out = static_cast<Int>(it->get<std::int64_t>());
        return true;
    }
    bool room(const Json& j, RoomInfo& out) {
        if (!j.is_object()) return fail("\"room\" is not an object");
        if (!text(j, "id", out.roomId) || !text(j, "code", out.roomCode) || !text(j, "owner", out.ownerId) ||
            !integer(j, "status", out.roomStatus, 0, 9) || !text(j, "properties", out.customRoomProperties) ||
            !integer(j, "maxPlayers", out.maxPlayers, 0, 64))
            return false;
        auto players = j.find("players");
        if (players == j.end() || !players->is_array()) return fail("\"players\" is not a list");
        if (players->size() > limits.maxEntriesPerFrame) return fail("too many players");
        for (const Json& p : *players) {
            if (!p.is_object()) return fail("a player is not an object");
            RoomPlayer rp;
            // The seat must be present and in range but is not stored; players keep the order of
            // the list.
            int seat = 0;
            if (!text(p, "id", rp.playerId) || !integer(p, "seat", seat, 0, 63) ||
                !integer(p, "status", rp.status, 0, 9) || !text(p, "properties", rp.customPlayerProperties))
                return false;
            out.players.push_back(std::move(rp));
        }
        return true;
    }
    // Each list's count is checked before its loop starts. An empty "entries" list is accepted,
    // since empty frames are sent too, but a missing one refuses the message.
    bool frames(const Json& j, std::vector<RelayFrame>& out) {
        auto list = j.find("frames");
        if (list == j.end() || !list->is_array()) return fail("\"frames\" is not a list");
        if (list->size() > limits.maxFrames) return fail("too many frames");
        for (const Json& f : *list) {
            if (!f.is_object()) return fail("a frame is not an object");
            RelayFrame frame;
            if (!integer(f, "id", frame.frameId, 1, INT32_MAX)) return false;
            auto entries = f.find("entries");
            if (entries == f.end() || !entries->is_array()) return fail("\"entries\" is not a list");
            if (entries->size() > limits.maxEntriesPerFrame) return fail("too many entries");
            for (const Json& e : *entries) {
                if (!e.is_object()) return fail("an entry is not an object");
                RelayFrameEntry entry;
                if (!text(e, "player", entry.playerId) || !integer(e, "seat", entry.seat, 0, 63)) return false;
                auto data = e.find("data");
                if (data == e.end() || !data->is_array()) return fail("\"data\" is not a list");
                if (data->size() > limits.maxTextsPerEntry) return fail("too many texts");
                for (const Json& d : *data) {
                    if (!d.is_string()) return fail("a frame text is not a text");
                    entry.data.push_back(d.get<std::string>());
                }
                frame.entries.push_back(std::move(entry));
            }
            out.push_back(std::move(frame));
        }
        return true;
    }
};

// Reply is not in the table, so no "ev" name can select it. A new event needs an entry here and,
// if it carries fields, a case in the switch of decodeRelayEvent().
const std::map<std::string, RelayEvent::Kind, std::less<>>& kinds() {
    using K = RelayEvent::Kind;
    static const std::map<std::string, K, std::less<>> table{
        {"frames", K::Frames},           {"message", K::Message},
        {"joined", K::Joined},           {"left", K::Left},
        {"connected", K::Connected},     {"disconnected", K::Disconnected},
        {"dismissed", K::Dismissed},     {"status", K::Status},
        {"properties", K::Properties},   {"syncStarted", K::SyncStarted},
        {"syncStopped", K::SyncStopped}, {"server", K::Server}};
    return table;
}

}  // namespace

std::string decodeRelayEvent(std::string_view text, const RelayEventLimits& limits, RelayEvent& out) {
    if (text.size() > limits.maxMessageBytes)
        return "message of " + std::to_string(text.size()) + " bytes is too large";
    if (depthOf(text, limits.maxDepth) > limits.maxDepth) return "nested too deep";
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of being
    // thrown.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a JSON object";
    Reader r{limits, {}};
    // Filled locally and moved to out at the end, so a refused message leaves the caller's event
    // untouched.
    RelayEvent ev;
    if (j.contains("re")) {
        ev.kind = RelayEvent::Kind::Reply;
        // The value of the chain is dropped because r.error already records a failure. The four
        // texts are optional.
        r.integer(j, "re", ev.rid, 0, std::int64_t{1} << 53) && r.integer(j, "code", ev.code, INT32_MIN, INT32_MAX) &&
            r.text(j, "reason", ev.reason, false) && r.text(j, "token", ev.token, false) &&
            r.text(j, "playerId", ev.playerId, false) && r.text(j, "lastRoomId", ev.lastRoomId, false);
        if (r.error.empty() && j.contains("room")) ev.hasRoom = r.room(j["room"], ev.room);
        if (!r.error.empty()) return "reply: " + r.error;
        out = std::move(ev);
        return {};
    }
    auto kindIt = j.find("ev");
    if (kindIt == j.end() || !kindIt->is_string()) return "neither an answer nor an event";
    auto found = kinds().find(kindIt->get_ref<const std::string&>());
    if (found == kinds().end()) return "unknown event";
    ev.kind = found->second;
    using K = RelayEvent::Kind;
    switch (ev.kind) {
        case K::Frames: r.frames(j, ev.frames); break;
        case K::Message:
            r.text(j, "from", ev.playerId) && r.integer(j, "seat", ev.seat, 0, 63) && r.text(j, "text", ev.text);
            break;
        case K::Joined:
        case K::Left:
        case K::Connected:
        case K::Disconnected: r.text(j, "player", ev.playerId); break;
        case K::Status: r.text(j, "player", ev.playerId) && r.integer(j, "status", ev.status, 0, 9); break;
        case K::Properties: r.text(j, "properties", ev.text); break;
        case K::Server: r.text(j, "text", ev.text); break;
        default: break;
    }
    // The name was found in kinds(), so this prefix is one of the known names and not arbitrary
    // message content.
    if (!r.error.empty()) return kindIt->get<std::string>() + ": " + r.error;
    out = std::move(ev);
    return {};
}

}  // namespace ardenfall
