/*
 * Turns the text of one client message into a typed Request, or into an error text that says what
 * was wrong. decodeRequest goes from cheap checks to costly ones: size, nesting, JSON syntax, op
 * name, then the fields of that op. opName supplies the names for both the lookup table and the
 * error texts, so the two cannot drift apart. The Fields helper remembers the first error and
 * turns its later reads into no-ops, which lets each op list its fields without a check after each
 * one.
 */
#include "tools/relay_server/relay_protocol.h"

#include <map>

#include <nlohmann/json.hpp>

namespace ardenfall_tools::relay {

using Json = nlohmann::json;

// Counts brackets outside strings without parsing, so that too deep a text is refused before the
// parser builds anything from it. For {"a":[1,"[["]} the result is 2, as the brackets inside the
// text are skipped. Malformed input is not noticed here; the parser rejects it later.
int jsonDepth(std::string_view text, int cap) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped character never ends the string. In "\"[" the second quote is skipped
            // this way, so the bracket after it still counts as text.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level over the cap: with a cap of 3 the fourth open bracket
            // returns 4. Callers may rely on the result being over the cap, not on it being the
            // full depth.
            if (deepest > cap) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// These are the names clients send as "op". The switch has no default, so a compiler can warn when
// an enumerator is left out.
const char* opName(Op op) {
    switch (op) {
        case Op::Init: return "init";
        case Op::Reconnect: return "reconnect";
        case Op::Ping: return "ping";
        case Op::Match: return "match";
        case Op::CancelMatch: return "cancelMatch";
        case Op::CreateRoom: return "createRoom";
        case Op::JoinRoom: return "joinRoom";
        case Op::LeaveRoom: return "leaveRoom";
        case Op::DismissRoom: return "dismissRoom";
        case Op::Refresh: return "refresh";
        case Op::SetRoomProperties: return "setRoomProperties";
        case Op::StartSync: return "startSync";
        case Op::StopSync: return "stopSync";
        case Op::Frame: return "frame";
        case Op::Send: return "send";
        case Op::ResetFrame: return "resetFrame";
        case Op::Control: return "control";
    }
    return "?";
}

namespace {

// The table is built on the first call and is constant afterwards.
const std::map<std::string, Op, std::less<>>& ops() {
    static const std::map<std::string, Op, std::less<>> table = [] {
        std::map<std::string, Op, std::less<>> t;
        // Relies on the Op values running from 0 without gaps and on Control being the last. An op
        // added after Control would be missing from the table and refused as unknown.
        for (int i = 0; i <= static_cast<int>(Op::Control); ++i) t[opName(static_cast<Op>(i))] = static_cast<Op>(i);
        return t;
    }();
    return table;
}

// Reads the fields of one request; every getter checks the type and the size.
class Fields {
public:
    // Holds references only, so the JSON value and the limits must outlive this object.
    Fields(const Json& json, const Limits& limits) : json_(json), limits_(limits) {}
    // Empty while all is well; the first failure stays, because every getter returns at once when
    // it is set.
    std::string error;

    // Writes out only on success, so an absent optional field keeps its default. A null value
    // counts as present and fails the type check. The cap is in bytes, and a text of exactly that
    // size passes.
    void text(const char* key, std::string& out, std::size_t cap, bool required = true) {
        if (!error.empty()) return;
        auto it = json_.find(key);
        if (it == json_.end()) {
            if (required) error = std::string("missing \"") + key + "\"";
            return;
        }
        if (!it->is_string()) {
            error = std::string("\"") + key + "\" is not a text";
            return;
        }
        const auto& s = it->get_ref<const std::string&>();
        if (s.size() > cap) {
            error =
                std::string("\"") + key + "\" is " + std::to_string(s.size()) + " bytes, over " + std::to_string(cap);
            return;
        }
        out = s;
    }
    void id(const char* key, std::string& out, bool required = true) { text(key, out, limits_.maxIdBytes, required); }
    // Both bounds are inclusive, and out keeps its value on any failure. A number written as 1.0
    // is a float to the parser and is refused.
    void integer(const char* key, std::int64_t& out, std::int64_t lo, std::int64_t hi, bool required = true) {
        if (!error.empty()) return;
        auto it = json_.find(key);
        if (it == json_.end()) {
            if (required) error = std::string("missing \"") + key + "\"";
            return;
        }
        if (!it->is_number_integer()) {
            error = std::string("\"") + key + "\" is not an integer";
            return;
        }
        // An unsigned value above the signed range would turn negative in the conversion, so
        // anything over hi becomes hi + 1 and fails the range test. With hi 64,
        // 18446744073709551615 becomes 65. This needs a hi that is not negative and is below the
        // largest 64-bit value.
        std::int64_t v = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                             ? hi + 1
                             : it->get<std::int64_t>();
        if (v < lo || v > hi) {
            error = std::string("\"") + key + "\" is out of range";
            return;
        }
        out = v;
    }
    // v starts from out, so a failed or absent read writes the old value back. The bounds are
    // ints, so the cast loses nothing.
    void integer(const char* key, int& out, int lo, int hi, bool required = true) {
        std::int64_t v = out;
        integer(key, v, lo, hi, required);
        out = static_cast<int>(v);
    }

private:
    const Json& json_;
    const Limits& limits_;
};

}  // namespace

// Returns an empty string on success, and only then is out assigned. Once the op is known, errors
// start with its name, as in: match: missing "rule".
std::string decodeRequest(std::string_view text, const Limits& limits, Request& out) {
    if (text.size() > limits.maxMessageBytes)
        return "message of " + std::to_string(text.size()) + " bytes is over " + std::to_string(limits.maxMessageBytes);
    if (int depth = jsonDepth(text, limits.maxDepth); depth > limits.maxDepth) return "nested deeper than allowed";
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return "not JSON";
    if (!json.is_object()) return "not an object";
    auto opIt = json.find("op");
    if (opIt == json.end() || !opIt->is_string()) return "no \"op\" text";
    auto found = ops().find(opIt->get_ref<const std::string&>());
    if (found == ops().end()) return "unknown op";
    Request r;
    r.op = found->second;
    Fields f(json, limits);
    // Read before the op's own fields, so a bad rid is reported ahead of any problem there.
    f.integer("rid", r.rid, 0, (std::int64_t{1} << 53), false);
    switch (r.op) {
        case Op::Init:
            f.id("appId", r.appId);
            f.id("clientId", r.clientId);
            f.id("clientSecret", r.clientSecret);
            f.id("openId", r.openId);
            f.id("token", r.token, false);
            f.integer("version", r.version, 0, 1'000'000, false);
            break;
        case Op::Reconnect: f.id("token", r.token); break;
        case Op::Match:
            f.id("rule", r.rule);
            f.id("rankLevel", r.rankLevel);
            f.integer("version", r.version, 0, 1'000'000);
            f.integer("maxPlayers", r.maxPlayers, 0, 64, false);
            f.text("playerProperties", r.playerProperties, limits.maxMessageBytes, false);
            break;
        case Op::CreateRoom:
            f.integer("maxPlayers", r.maxPlayers, 0, 64);
            f.integer("version", r.version, 0, 1'000'000);
            f.text("playerProperties", r.playerProperties, limits.maxMessageBytes, false);
            break;
        case Op::JoinRoom:
            f.id("roomId", r.roomId, false);
            f.id("roomCode", r.roomCode, false);
            f.integer("version", r.version, 0, 1'000'000);
            f.text("playerProperties", r.playerProperties, limits.maxMessageBytes, false);
            // The two emptiness tests are equal when both are given or neither is. An empty text
            // counts as not given, so an empty roomId beside a filled roomCode passes.
            if (f.error.empty() && r.roomId.empty() == r.roomCode.empty())
                f.error = "needs exactly one of roomId, roomCode";
            break;
        case Op::SetRoomProperties:
            f.text("properties", r.properties, limits.maxMessageBytes);
            f.id("ownerId", r.ownerId);
            break;
        case Op::Frame: {
            auto it = json.find("data");
            if (it == json.end() || !it->is_array()) {
                f.error = "\"data\" is not a list";
                break;
            }
            // More than the per-frame limit is refused with its own code by the relay; keep a
            // few past it so the relay can tell, but never an unbounded list.
            if (it->size() > static_cast<std::size_t>(limits.maxCommandsPerFrame) * 4) {
                f.error = "\"data\" has too many texts";
                break;
            }
            for (const Json& item : *it) {
                if (!item.is_string()) {
                    f.error = "\"data\" holds a non-text";
                    break;
                }
                r.data.push_back(item.get<std::string>());
            }
            break;
        }
        case Op::Send: f.text("text", r.text, limits.maxMessageBytes); break;
        case Op::ResetFrame: f.integer("frame", r.frame, 1, std::int64_t{1} << 31); break;
        case Op::Control: {
            f.id("token", r.token);
            auto it = json.find("set");
            // An earlier error is kept rather than overwritten. The next line may use the iterator
            // because an empty error proves that "set" was found.
            if (f.error.empty() && (it == json.end() || !it->is_object())) f.error = "\"set\" is not an object";
            if (f.error.empty()) r.control = it->dump();
            break;
        }
        // These ops carry no fields of their own. Extra keys are ignored here, as they are for the
        // other ops.
        case Op::Ping:
        case Op::CancelMatch:
        case Op::LeaveRoom:
        case Op::DismissRoom:
        case Op::Refresh:
        case Op::StartSync:
        case Op::StopSync: break;
    }
    if (!f.error.empty()) return std::string(opName(r.op)) + ": " + f.error;
    out = std::move(r);
    return {};
}

}  // namespace ardenfall_tools::relay
