/*
 * Runs a WebSocket relay in which players sign in, gather in rooms and exchange input as numbered
 * frames. One thread runs the io_context; each text a connection reads goes under the state mutex
 * to onMessage and handle, which change sessions and rooms and queue answers and events on
 * connections. While a room relays, its timer calls tick, which packs the members' waiting input
 * into one frame and sends it out. A second timer runs sweep for match timeouts, silent
 * connections and members away too long. The state methods expect the mutex to be held already; it
 * is not recursive, so they must not lock it again.
 */
#include "tools/relay_server/relay_server.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace ardenfall_tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using relay::Op;
using relay::Request;
namespace code = relay::code;

namespace {

// The result has two hex digits per byte, so 8 bytes give 16 characters. sodium_bin2hex also
// writes a closing zero byte, which is why the buffer has one place more and pop_back removes it.
std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

// 31 signs that are not mistaken for one another (no 0, 1, I, L, O): 31^8 is about 40 bits.
constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

std::string randomRoomCode() {
    std::string code(8, ' ');
    // randombytes_uniform gives an even spread over 0 to 30, which a plain remainder of a random
    // number would not.
    for (char& c : code) c = kCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kCodeAlphabet.size()))];
    return code;
}

// Lower-case digits are refused too: the secret must be exactly 64 characters from 0-9 and A-F.
bool isUpperHex64(const std::string& s) {
    return s.size() == 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// sodium_memcmp takes one length for both sides, so unequal lengths must be sorted out first. Its
// running time does not tell where two texts differ.
bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The quoted and escaped form of a text, ready to be spliced into a frame that tick builds by
// hand.
std::string jsonText(const std::string& s) { return Json(s).dump(); }

}  // namespace

// One client connection; its members run on the I/O thread.
class RelayServer::Conn : public std::enable_shared_from_this<Conn> {
public:
    Conn(tcp::socket socket, State& state) : ws_(std::move(socket)), state_(state) {}

    void start();
    void send(std::string text, bool frameMessage = false);
    // Can be called more than once. Closing the socket makes a pending read or write finish with
    // an error, and those handlers then reach onClosed. The connection stays in the state's set
    // until the caller or that handler takes it out.
    void abort() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
    bool closed() const { return closed_; }

    std::string playerId;  // the session's player, once initialised
    // Renewed by each message that arrives; sweep treats a connection as closed once this is too
    // old.
    Clock::time_point lastSeen = Clock::now();

private:
    void readNext();
    void queue(std::string text);
    void writeNext();

    websocket::stream<beast::tcp_stream> ws_;
    State& state_;
    beast::flat_buffer buffer_;
    // The front text is the buffer of the write in progress, so it must stay in place until that
    // write ends. Adding to the back of a deque does not move it.
    std::deque<std::string> out_;
    // A WebSocket stream allows one write at a time; while this is set, new texts only join the
    // queue.
    bool writing_ = false;
    bool closed_ = false;
    // Set once the WebSocket handshake is done. Texts queued earlier wait in out_.
    bool open_ = false;
    // The latest delivery time given out so far, which later deliveries may not undercut.
    Clock::time_point lastDue_{};
    std::optional<std::string> held_;  // reorder: a frame message waiting for the next
};

// Everything the server knows, guarded by the one mutex. Handlers on the I/O thread and the public
// methods lock it first and then call in here.
struct RelayServer::State {
    struct Member {
        std::string playerId;
        int seat = 0;
        // 0 while connected, kDisconnected while the place is kept for a player who is away.
        int status = 0;
        std::string properties;
        Clock::time_point disconnectedAt{};
        std::vector<std::string> pending;  // input for the open frame
    };
    struct Room {
        std::string id, code, ownerId;
        int maxPlayers = 2;
        int version = 0;
        // 1 while the room relays frames, 0 before the start and after a stop.
        int status = 0;
        // Ticks go on while this is set but close no frame, so the frame number stands still and
        // input keeps waiting in the members.
        bool paused = false;
        std::string properties;
        std::vector<Member> members;  // seat order
        // Filled on joining, so it holds present members as well as those who left; it decides who
        // may join by room id.
        std::set<std::string> formerMembers;
        std::deque<std::string> history;  // encoded frames, the last is frame nextFrame-1
        std::int64_t nextFrame = 1;
        std::unique_ptr<asio::steady_timer> timer;
        Clock::time_point tickStart{};
        // Handed over to closedLogs when the room is deleted.
        RoomLog log;
    };
    // A match request still waiting for its answer. The rid is kept because the answer comes
    // later, from tryMatch, sweep or a cancel.
    struct PendingMatch {
        std::string rule, text;
        int version = 0;
        int places = 2;  // the room matched: two players, or four (two a side)
        std::int64_t score = 0;
        std::int64_t rid = 0;
        std::string properties;
        Clock::time_point started{};
    };
    struct Session {
        std::string playerId, token, openId;
        // roomId is empty while the player is in no room. lastRoomId survives leaving, and init
        // reports it to the client.
        std::string roomId, lastRoomId;
        // Weak, because conns owns the connection; a session outlives it and can be taken up again
        // by token.
        std::weak_ptr<Conn> conn;
        // Times of recent wrong room codes and control texts, oldest first. Old entries are
        // dropped only when the next one is checked.
        std::deque<Clock::time_point> wrongCodes, controls;
        std::optional<PendingMatch> match;
        std::int64_t matchOrder = 0;
    };

    Options options;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer sweepTimer{io};
    mutable std::mutex mutex;
    // Map entries stay where they are when others are added or removed, so pointers and references
    // to a Session or Room hold until that very entry is erased.
    std::map<std::string, Session> sessions;    // by player id
    std::map<std::string, std::string> tokens;  // token -> player id
    std::map<std::string, Room> rooms;          // by room id
    // Changes together with rooms: makeRoom adds to both and deleteRoom removes from both, so a
    // code found here has its room.
    std::map<std::string, std::string> codes;   // room code -> room id
    std::set<std::shared_ptr<Conn>> conns;
    std::vector<RequestRecord> records;
    Counters counters;
    std::map<std::string, RoomLog> closedLogs;
    // The ids in closedLogs in the order the rooms closed, so the oldest log can be dropped first.
    std::deque<std::string> closedOrder;
    std::vector<float> tickMicros;  // a ring of the last ticks' durations
    std::size_t tickNext = 0;
    Faults faults;
    // A dropped player kept away: its reconnects are refused until then.
    std::string keptAway;
    Clock::time_point keptAwayUntil{};
    std::int64_t matchCounter = 0;
    bool stopped = false;
    std::function<void()> acceptLoop, sweepLoop;

    Counters measured() const;
    void log(const std::string& line) {
        if (options.log) options.log(line);
        else std::fprintf(stderr, "relay: %s\n", line.c_str());
    }
    // Once the list is full, later requests go unrecorded; the earliest ones are kept.
    void record(const std::string& op, const std::string& player, int c, std::size_t bytes, std::string reason = {}) {
        if (records.size() < options.maxRecordedRequests) records.push_back({op, player, c, bytes, std::move(reason)});
    }

    void onMessage(const std::shared_ptr<Conn>& conn, const std::string& text);
    void onClosed(const std::shared_ptr<Conn>& conn);
    void handle(const std::shared_ptr<Conn>& conn, Session* session, const Request& r, std::size_t bytes);
    void reply(Conn& conn, std::int64_t rid, int c, Json extra = Json::object());
    // For answers that come later than their request. If the connection has gone meanwhile, the
    // answer is dropped.
    void replyTo(Session& s, std::int64_t rid, int c, Json extra = Json::object()) {
        if (auto conn = s.conn.lock()) reply(*conn, rid, c, std::move(extra));
    }
    void sendTo(const std::string& playerId, const std::string& text, bool frame = false) {
        auto it = sessions.find(playerId);
        if (it == sessions.end()) return;
        if (auto conn = it->second.conn.lock()) conn->send(text, frame);
    }
    // Encodes the event once for all receivers. Members marked as disconnected are passed over, as
    // is the player named in except.
    void event(Room& room, const Json& ev, const std::string& except = {}) {
        std::string text = ev.dump();
        for (const Member& m : room.members)
            if (m.playerId != except && m.status != kDisconnected) sendTo(m.playerId, text);
    }
    Json roomJson(const Room& room) const;
    // The pointer leads into the members vector, so adding or removing a member makes it stale.
    Member* member(Room& room, const std::string& playerId) {
        for (Member& m : room.members)
            if (m.playerId == playerId) return &m;
        return nullptr;
    }
    // A session in no room has an empty roomId, which matches no room, so the result is null.
    Room* roomOf(Session& s) {
        auto it = rooms.find(s.roomId);
        return it == rooms.end() ? nullptr : &it->second;
    }
    Room& makeRoom(int maxPlayers, int version);
    void addMember(Room& room, Session& s, const std::string& properties);
    void removeMember(Room& room, const std::string& playerId);
    void deleteRoom(const std::string& id);
    void writeLog(const Room& room);
    void startTicks(Room& room);
    void tick(const std::string& roomId);
    void sweep();
    void tryMatch();
    void disconnect(Session& s);

    static constexpr int kDisconnected = 3;
};

// --- connection ---------------------------------------------------------------------------

void RelayServer::Conn::start() {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // A longer message makes the read fail with message_too_big, which readNext counts and logs
    // before closing.
    ws_.read_message_max(state_.options.limits.maxMessageBytes);
    // The handler holds a shared pointer to the connection, so it lives at least until the handler
    // has run. The reads, writes and delayed sends do the same.
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
        if (ec) {
            // No session can belong to the connection yet, so it is enough to take it out of the
            // set, without onClosed.
            std::lock_guard lock(self->state_.mutex);
            self->closed_ = true;
            self->state_.conns.erase(self);
            return;
        }
        self->open_ = true;
        self->readNext();
        // Texts queued during the handshake were not sent, as open_ was still false, so the first
        // write starts here.
        if (!self->out_.empty() && !self->writing_) self->writeNext();
    });
}

// One read runs at a time and the next starts only after the message was handled, so the requests
// of one connection take effect in the order they came.
void RelayServer::Conn::readNext() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        // An orderly close by the client also arrives here as an error and takes the same way
        // through onClosed.
        if (ec) {
            std::lock_guard lock(self->state_.mutex);
            if (ec == websocket::error::message_too_big) {
                ++self->state_.counters.badMessages;
                self->state_.log("refused a message over " +
                                 std::to_string(self->state_.options.limits.maxMessageBytes) + " bytes (code " +
                                 std::to_string(code::kBadMessage) + "); connection closed");
            }
            self->state_.onClosed(self);
            return;
        }
        std::string text = beast::buffers_to_string(self->buffer_.data());
        // Without this the next message would be appended to the old one.
        self->buffer_.consume(self->buffer_.size());
        {
            std::lock_guard lock(self->state_.mutex);
            if (self->closed_) return;
            self->lastSeen = Clock::now();
            self->state_.onMessage(self, text);
        }
        if (!self->closed_) self->readNext();
    });
}

// Hands a text to the queue, at once or after the injected delay. frameMessage marks the live
// frames from tick; the reorder and duplicate faults touch only those.
void RelayServer::Conn::send(std::string text, bool frameMessage) {
    if (closed_) return;
    const Faults& f = state_.faults;
    if (frameMessage && f.reorder) {
        // With reorder on, frames 7 and 8 go out as 8, 7: frame 7 is held, and the arrival of 8
        // releases both. A held frame waits as long as no other follows.
        if (!held_) {
            held_ = std::move(text);
            return;
        }
        std::string earlier = std::move(*held_);
        held_.reset();
        // Passing false keeps the two texts from being held or doubled again; they still go
        // through the delay below.
        send(std::move(text), false);
        send(std::move(earlier), false);
        return;
    }
    if (frameMessage && f.duplicate) send(text, false);
    // The check of lastDue_ matters just after the delay was switched off: texts may still wait on
    // timers, and a direct one would overtake them.
    if (f.latencyMs <= 0 && f.jitterMs <= 0 && lastDue_ <= Clock::now()) return queue(std::move(text));
    // The upper bound is exclusive, so a jitter of 30 needs 31 and gives 0 to 30 ms.
    int extra = f.jitterMs > 0 ? static_cast<int>(randombytes_uniform(static_cast<std::uint32_t>(f.jitterMs) + 1)) : 0;
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(f.latencyMs + extra);
    // Deliveries keep their order: a later one never overtakes an earlier one.
    if (due <= lastDue_) due = lastDue_ + std::chrono::microseconds(1);
    // With 100 ms latency and up to 50 ms jitter, a text sent at 0 with 50 extra is due at 150 ms.
    // One sent at 10 with no extra would be due at 110 and is moved to just after 150.
    lastDue_ = due;
    auto timer = std::make_shared<asio::steady_timer>(state_.io, due);
    // The handler holds the timer as well, since nothing else keeps it alive. It is mutable so
    // that the text can be moved out of it.
    timer->async_wait([self = shared_from_this(), timer, text = std::move(text)](beast::error_code ec) mutable {
        if (ec) return;
        std::lock_guard lock(self->state_.mutex);
        self->queue(std::move(text));
    });
}

void RelayServer::Conn::queue(std::string text) {
    if (closed_) return;
    out_.push_back(std::move(text));
    // While a write runs, its handler picks up the new text, so starting another here would break
    // the rule of one write at a time.
    if (open_ && !writing_) writeNext();
}

// Sends the front text and, from its own handler, goes on until the queue is empty. Call it only
// with a text in out_ and no write running.
void RelayServer::Conn::writeNext() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        std::lock_guard lock(self->state_.mutex);
        self->writing_ = false;
        if (ec) {
            self->state_.onClosed(self);
            return;
        }
        // Only now is the buffer free, so the text may go.
        self->out_.pop_front();
        if (!self->out_.empty() && !self->closed_) self->writeNext();
    });
}

// --- state --------------------------------------------------------------------------------

void RelayServer::State::reply(Conn& conn, std::int64_t rid, int c, Json extra) {
    // Some callers pass {} for extra, which is JSON null; indexing it by name turns it into an
    // object. Both fields are set last, so they win over fields of the same name in extra.
    extra["re"] = rid;
    extra["code"] = c;
    conn.send(extra.dump());
}

// The view of a room that clients get, with the players in seat order.
Json RelayServer::State::roomJson(const Room& room) const {
    Json players = Json::array();
    for (const Member& m : room.members)
        players.push_back({{"id", m.playerId}, {"seat", m.seat}, {"status", m.status}, {"properties", m.properties}});
    return {{"id", room.id},
            {"code", room.code},
            {"owner", room.ownerId},
            {"status", room.status},
            {"properties", room.properties},
            {"maxPlayers", room.maxPlayers},
            {"players", players}};
}

// Draws ids and codes until one is unused among the open rooms. The new room has no members and no
// owner, so the caller has to add someone at once; only the removal of a last member or a
// dismissal deletes a room.
RelayServer::State::Room& RelayServer::State::makeRoom(int maxPlayers, int version) {
    std::string id;
    do id = randomHex(8);
    while (rooms.count(id));
    std::string c;
    do c = randomRoomCode();
    while (codes.count(c));
    Room& room = rooms[id];
    room.id = id;
    room.code = c;
    room.maxPlayers = maxPlayers;
    room.version = version;
    codes[c] = id;
    return room;
}

// The caller has checked that the room has a free place and that the session is in no other room.
void RelayServer::State::addMember(Room& room, Session& s, const std::string& properties) {
    int seat = 0;
    // Finds the lowest free seat. With seats 0 and 2 taken, the newcomer gets 1.
    while (std::any_of(room.members.begin(), room.members.end(), [&](const Member& m) { return m.seat == seat; }))
        ++seat;
    Member m;
    m.playerId = s.playerId;
    m.seat = seat;
    m.properties = properties;
    // Inserting before the first higher seat keeps the list in seat order, on which the order of
    // entries in a frame rests.
    auto at = std::find_if(room.members.begin(), room.members.end(), [&](const Member& o) { return o.seat > seat; });
    room.members.insert(at, std::move(m));
    // The first to enter a room owns it.
    if (room.ownerId.empty()) room.ownerId = s.playerId;
    room.formerMembers.insert(s.playerId);
    s.roomId = room.id;
    s.lastRoomId = room.id;
}

// May delete the room, so the caller must not use its reference afterwards. playerId must not
// refer to the text inside the member being erased, as it is still read after the erase.
void RelayServer::State::removeMember(Room& room, const std::string& playerId) {
    room.members.erase(std::remove_if(room.members.begin(), room.members.end(),
                                      [&](const Member& m) { return m.playerId == playerId; }),
                       room.members.end());
    if (auto it = sessions.find(playerId); it != sessions.end() && it->second.roomId == room.id)
        it->second.roomId.clear();
    // Ownership passes to the member with the lowest seat.
    if (room.ownerId == playerId) room.ownerId = room.members.empty() ? "" : room.members.front().playerId;
    // With nobody left there is no one to tell, and the room goes as well.
    if (room.members.empty()) return deleteRoom(room.id);
    event(room, {{"ev", "left"}, {"player", playerId}});
}

// Runs when relaying stops and again when the room is deleted, both times under the same file
// name. Without a log directory it does nothing.
void RelayServer::State::writeLog(const Room& room) {
    if (options.roomLogDir.empty()) return;
    Json frames = Json::array(), commands = Json::array(), controls = Json::array();
    for (const LoggedFrame& f : room.log.frames) {
        Json entries = Json::array();
        for (const LoggedEntry& e : f.entries)
            entries.push_back({{"player", e.playerId}, {"seat", e.seat}, {"data", e.data}});
        frames.push_back({{"id", f.id}, {"entries", entries}});
    }
    for (const LoggedCommand& c : room.log.commands)
        commands.push_back({{"player", c.playerId}, {"text", c.text}, {"closingFrame", c.closingFrame}});
    // For a control text the stored number is the frame open when it came, or 0 if the room was
    // not relaying, hence the other field name.
    for (const LoggedCommand& c : room.log.controls)
        controls.push_back({{"player", c.playerId}, {"text", c.text}, {"openFrame", c.closingFrame}});
    // Written aside and renamed, so a reader never sees half a log.
    const std::string file = options.roomLogDir + "/room-" + room.id + ".json";
    const std::string part = file + ".part";
    bool written = false;
    if (std::FILE* out = std::fopen(part.c_str(), "w")) {
        const std::string text =
            Json{{"room", room.id}, {"frames", frames}, {"commands", commands}, {"controls", controls}}.dump();
        written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // fclose stands first in the condition so the file is closed even after a short write. It
        // can also be the first to report that buffered data did not reach the disk.
        written = std::fclose(out) == 0 && written;
    }
    if (!written || std::rename(part.c_str(), file.c_str()) != 0) {
        std::remove(part.c_str());
        log("cannot write the room log " + file);
    }
}

// id may refer to the id inside the room itself, as some callers pass it so. Therefore the room is
// erased last and id is not read after that.
void RelayServer::State::deleteRoom(const std::string& id) {
    auto it = rooms.find(id);
    if (it == rooms.end()) return;
    writeLog(it->second);
    // Moves the log out, so it must come after writeLog, which still reads it.
    closedLogs[id] = std::move(it->second.log);
    closedOrder.push_back(id);
    while (closedOrder.size() > options.keptClosedRoomLogs) {
        closedLogs.erase(closedOrder.front());
        closedOrder.pop_front();
    }
    // A timer handler that is already queued may still run after this; it looks the room up by id,
    // finds none and returns.
    if (it->second.timer) it->second.timer->cancel();
    for (const Member& m : it->second.members)
        if (auto s = sessions.find(m.playerId); s != sessions.end() && s->second.roomId == id) s->second.roomId.clear();
    codes.erase(it->second.code);
    rooms.erase(it);
}

// Keeps the seat, the properties and the waiting input, so the player can come back within the
// grace time. A second call changes nothing, so the time away counts from the first.
void RelayServer::State::disconnect(Session& s) {
    Room* room = roomOf(s);
    if (!room) return;
    Member* m = member(*room, s.playerId);
    if (!m || m->status == kDisconnected) return;
    // Set before the events go out, which makes event skip the player who has just gone.
    m->status = kDisconnected;
    m->disconnectedAt = Clock::now();
    event(*room, {{"ev", "status"}, {"player", s.playerId}, {"status", kDisconnected}});
    event(*room, {{"ev", "disconnected"}, {"player", s.playerId}});
}

// Reached from failed reads and writes, from sweep and from the injected drop, so it may run more
// than once for a connection.
void RelayServer::State::onClosed(const std::shared_ptr<Conn>& conn) {
    bool wasOpen = !conn->closed();
    conn->abort();
    // On a later visit the connection is neither open nor in the set, and the session was dealt
    // with the first time.
    if (conns.erase(conn) == 0 && !wasOpen) return;
    if (conn->playerId.empty()) return;
    auto it = sessions.find(conn->playerId);
    if (it == sessions.end()) return;
    Session& s = it->second;
    if (s.conn.lock() != conn) return;  // the session already moved to a newer connection
    s.conn.reset();
    // Nobody is left to receive the answer, so the player stops waiting for a match. The session
    // and its token stay.
    if (s.match) s.match.reset();
    disconnect(s);
}

void RelayServer::State::onMessage(const std::shared_ptr<Conn>& conn, const std::string& text) {
    Request r;
    if (std::string error = relay::decodeRequest(text, options.limits, r); !error.empty()) {
        ++counters.badMessages;
        log("refused a message of " + std::to_string(text.size()) + " bytes (code " +
            std::to_string(code::kBadMessage) + "): " + error);
        record("?", conn->playerId, code::kBadMessage, text.size(), error);
        // The request number, when it can be read, so the client knows which call failed.
        std::int64_t rid = 0;
        // The text was refused, so size and depth are checked again before parsing. On bad JSON
        // this form of parse throws nothing and gives a value that is no object, so rid stays 0.
        if (text.size() <= options.limits.maxMessageBytes && relay::jsonDepth(text, 8) <= 8) {
            Json j = Json::parse(text, nullptr, false);
            if (j.is_object() && j.contains("rid") && j["rid"].is_number_integer()) rid = j["rid"].get<std::int64_t>();
        }
        reply(*conn, rid, code::kBadMessage, {{"reason", error}});
        return;
    }
    // Stays null until init or reconnect has given the connection a player id.
    Session* session = nullptr;
    if (!conn->playerId.empty())
        if (auto it = sessions.find(conn->playerId); it != sessions.end()) session = &it->second;
    handle(conn, session, r, text.size());
}

// Carries out one decoded request. s is null before a session exists, so control, init and
// reconnect come first and everything after them can rely on it.
void RelayServer::State::handle(const std::shared_ptr<Conn>& conn, Session* s, const Request& r, std::size_t bytes) {
    const std::string op = relay::opName(r.op);
    // Records the request, logs a refusal that has a reason, and replies. It sees s by reference,
    // so once init or reconnect has set s, the record carries the new player's id.
    auto answer = [&](int c, Json extra = Json::object(), std::string reason = {}) {
        record(op, s ? s->playerId : "", c, bytes, reason);
        if (c != 0 && !reason.empty())
            log(op + " refused (code " + std::to_string(c) + ", " + std::to_string(bytes) + " bytes): " + reason);
        reply(*conn, r.rid, c, std::move(extra));
    };
    // Needs no session, only its own token; with no control token configured it is always refused.
    if (r.op == Op::Control) {
        if (options.controlToken.empty() || !sameSecret(r.token, options.controlToken))
            return answer(code::kBadCredentials, {}, "control token wrong");
        Json set = Json::parse(r.control, nullptr, false);
        // A setting that is absent or of another type leaves the present value alone, so a request
        // can change one fault without resetting the rest.
        auto num = [&](const char* k, int& v) {
            if (set.contains(k) && set[k].is_number_integer()) v = set[k].get<int>();
        };
        auto flag = [&](const char* k, bool& v) {
            if (set.contains(k) && set[k].is_boolean()) v = set[k].get<bool>();
        };
        num("latencyMs", faults.latencyMs);
        num("jitterMs", faults.jitterMs);
        flag("duplicate", faults.duplicate);
        flag("reorder", faults.reorder);
        flag("refuseProperties", faults.refuseProperties);
        num("reconnectCode", faults.reconnectCode);
        num("reconnectTimes", faults.reconnectTimes);
        if (set.contains("dropPlayer") && set["dropPlayer"].is_string()) faults.dropPlayer = set["dropPlayer"];
        if (set.contains("dropAtFrame") && set["dropAtFrame"].is_number_integer())
            faults.dropAtFrame = set["dropAtFrame"];
        num("dropForMs", faults.dropForMs);
        if (set.contains("pauseRoom") && set["pauseRoom"].is_string())
            if (auto it = rooms.find(set["pauseRoom"].get<std::string>()); it != rooms.end())
                it->second.paused = set.value("paused", true);
        Json stats = Json::object();
        if (set.value("stats", false)) {
            const Counters m = measured();
            stats = {{"framesClosed", m.framesClosed},       {"commandsRelayed", m.commandsRelayed},
                     {"badMessages", m.badMessages},         {"refusedCommands", m.refusedCommands},
                     {"refusedControls", m.refusedControls}, {"tickP50Micros", m.tickP50Micros},
                     {"tickP99Micros", m.tickP99Micros},     {"ticksMeasured", m.ticksMeasured}};
        }
        answer(code::kOk, stats.empty() ? Json::object() : Json{{"stats", stats}});
        // Ends the process at once with status 3, running neither destructors nor stop().
        if (set.value("crash", false)) std::_Exit(3);
        return;
    }
    if (r.op == Op::Init) {
        // One connection serves one session for its whole life.
        if (s) return answer(code::kBadMessage, {}, "already initialised");
        if (r.appId != options.appId || r.clientId != options.clientId || !isUpperHex64(r.clientSecret) ||
            !sameSecret(r.clientSecret, options.clientSecret))
            return answer(code::kBadCredentials, {}, "application id, client id or client secret wrong");
        Session* session = nullptr;
        // An unknown token, or one whose session has another openId, is no error: the client
        // simply gets a new session.
        if (!r.token.empty())
            if (auto t = tokens.find(r.token); t != tokens.end()) session = &sessions[t->second];
        if (session && session->openId != r.openId) session = nullptr;
        if (!session) {
            std::string id;
            do id = randomHex(8);
            while (sessions.count(id));
            session = &sessions[id];
            session->playerId = id;
            session->openId = r.openId;
            session->token = randomHex(16);
            tokens[session->token] = id;
        } else if (auto old = session->conn.lock(); old && old != conn) {
            // Cleared before the abort, so that the old connection's onClosed stops early and does
            // not mark the player as disconnected.
            old->playerId.clear();
            old->abort();
        }
        session->conn = conn;
        conn->playerId = session->playerId;
        s = session;
        return answer(
            code::kOk,
            {{"playerId", session->playerId}, {"token", session->token}, {"lastRoomId", session->lastRoomId}});
    }
    if (r.op == Op::Reconnect) {
        if (faults.reconnectTimes > 0) {
            // Each refused try uses up one: with 2 set, two reconnects fail and the third is
            // judged normally.
            --faults.reconnectTimes;
            return answer(faults.reconnectCode, {}, "injected");
        }
        auto t = tokens.find(r.token);
        if (t == tokens.end()) return answer(code::kReconnectRoomGone, {}, "unknown token");
        if (t->second == keptAway && Clock::now() < keptAwayUntil)
            return answer(code::kNetworkFailure, {}, "injected: kept away after a drop");
        Session& session = sessions[t->second];
        // A known token is not enough; the player must still be a member. After leaving, or once
        // sweep has removed the player, the answer is that the room is gone.
        Room* room = roomOf(session);
        Member* m = room ? member(*room, session.playerId) : nullptr;
        if (!m) return answer(code::kReconnectRoomGone, {}, "room gone or grace over");
        if (auto old = session.conn.lock(); old && old != conn) {
            old->playerId.clear();
            old->abort();
        }
        session.conn = conn;
        conn->playerId = session.playerId;
        s = &session;
        // If the new connection came before the loss of the old one was noticed, the others were
        // never told of a disconnect and need not hear of a return.
        bool wasDown = m->status == kDisconnected;
        m->status = 0;
        answer(code::kOk, {{"playerId", session.playerId}, {"room", roomJson(*room)}, {"nextFrame", room->nextFrame}});
        if (wasDown) {
            event(*room, {{"ev", "status"}, {"player", session.playerId}, {"status", 0}}, session.playerId);
            event(*room, {{"ev", "connected"}, {"player", session.playerId}}, session.playerId);
        }
        return;
    }
    if (!s) return answer(code::kNotInitialised, {}, "no session");
    if (r.op == Op::Ping) return;  // refreshes lastSeen only; not recorded

    // Null when the player is in no room; each case below checks for that itself.
    Room* room = roomOf(*s);
    switch (r.op) {
        // On success nothing is answered here. The answer with this request's rid follows when a
        // group is complete, on timeout or on cancel.
        case Op::Match: {
            if (room) return answer(code::kPlayerInRoom, {}, "still in a room");
            if (s->match) return answer(code::kMatchPending, {}, "a match is pending");
            if (r.rule != options.randomMatchRule && r.rule != options.generalMatchRule &&
                r.rule != options.roomNumberMatchRule)
                return answer(code::kUnknownRule, {}, "unknown rule");
            if (r.playerProperties.size() > options.limits.maxPlayerPropertiesBytes)
                return answer(code::kPropertiesTooLarge, {}, "player properties too large");
            if (r.maxPlayers != 0 && r.maxPlayers != 2 && r.maxPlayers != 4)
                return answer(code::kBadRoomSize, {}, "rooms have 2 or 4 places");
            PendingMatch m;
            m.places = r.maxPlayers == 0 ? 2 : r.maxPlayers;
            m.rule = r.rule;
            m.text = r.rankLevel;
            m.version = r.version;
            m.rid = r.rid;
            m.properties = r.playerProperties;
            m.started = Clock::now();
            if (r.rule == options.randomMatchRule) {
                // At most 18 digits always fit into 64 bits, so stoll below cannot overflow, and a
                // sign or space is refused.
                if (r.rankLevel.empty() || r.rankLevel.size() > 18 ||
                    r.rankLevel.find_first_not_of("0123456789") != std::string::npos)
                    return answer(code::kBadMessage, {}, "rankLevel is not a decimal number");
                // Only the last five digits count: 7301500 gives the score 1500.
                m.score = std::stoll(r.rankLevel) % 100000;
            }
            s->match = std::move(m);
            s->matchOrder = ++matchCounter;
            record(op, s->playerId, 0, bytes);
            // Tries at once, so that a fitting partner who already waits is not kept until the
            // next sweep.
            tryMatch();
            return;
        }
        // Gives two answers when a match is pending: kMatchCancelled to the match request and kOk
        // to this one. With none pending it still answers kOk.
        case Op::CancelMatch:
            if (s->match) {
                replyTo(*s, s->match->rid, code::kMatchCancelled);
                s->match.reset();
            }
            return answer(code::kOk);
        case Op::CreateRoom: {
            if (room) return answer(code::kPlayerInRoom, {}, "still in a room");
            // A pending match would put the player in a second room.
            if (s->match) return answer(code::kMatchPending, {}, "a match is pending");
            // Unlike a match request, 0 is refused here instead of standing for two places.
            if (r.maxPlayers != 2 && r.maxPlayers != 4)
                return answer(code::kBadRoomSize, {}, "rooms have 2 or 4 places");
            if (r.playerProperties.size() > options.limits.maxPlayerPropertiesBytes)
                return answer(code::kPropertiesTooLarge, {}, "player properties too large");
            Room& made = makeRoom(r.maxPlayers, r.version);
            addMember(made, *s, r.playerProperties);
            return answer(code::kOk, {{"room", roomJson(made)}});
        }
        case Op::JoinRoom: {
            if (room) return answer(code::kPlayerInRoom, {}, "still in a room");
            if (s->match) return answer(code::kMatchPending, {}, "a match is pending");
            Room* target = nullptr;
            // A room code is looked up if there is one; otherwise the room id counts.
            if (!r.roomCode.empty()) {
                const auto now = Clock::now();
                while (!s->wrongCodes.empty() && now - s->wrongCodes.front() > std::chrono::minutes(1))
                    s->wrongCodes.pop_front();
                // Checked before the lookup, so even a right code is refused during the lockout.
                // Refused tries are not added: with a limit of 5 and wrong codes at 0, 10, 20, 30
                // and 40 s, the next try is let through just after 60 s.
                if (static_cast<int>(s->wrongCodes.size()) >= options.wrongCodesPerMinute)
                    return answer(code::kWrongCodeLockout, {}, "too many wrong room codes");
                auto c = codes.find(r.roomCode);
                if (c == codes.end()) {
                    s->wrongCodes.push_back(now);
                    return answer(code::kNoSuchRoom, {}, "unknown room code");
                }
                target = &rooms[c->second];
            } else {
                auto it = rooms.find(r.roomId);
                if (it == rooms.end()) return answer(code::kNoSuchRoom, {}, "unknown room id");
                // An unguarded join by id would go round the wrong-code limit, so it is kept for
                // players who were in this room before.
                if (!it->second.formerMembers.count(s->playerId))
                    return answer(code::kNotFormerMember, {}, "join by id is for former members");
                target = &it->second;
            }
            if (target->version != r.version) return answer(code::kVersionMismatch, {}, "other protocol version");
            if (static_cast<int>(target->members.size()) >= target->maxPlayers)
                return answer(code::kRoomFull, {}, "room full");
            if (r.playerProperties.size() > options.limits.maxPlayerPropertiesBytes)
                return answer(code::kPropertiesTooLarge, {}, "player properties too large");
            addMember(*target, *s, r.playerProperties);
            // Sent after addMember, so the joiner finds itself in the player list; the others then
            // hear of it by event.
            answer(code::kOk, {{"room", roomJson(*target)}});
            event(*target, {{"ev", "joined"}, {"player", s->playerId}}, s->playerId);
            return;
        }
        case Op::LeaveRoom:
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            // Answered first, because removeMember may delete the room and leave the pointer
            // stale.
            answer(code::kOk);
            removeMember(*room, s->playerId);
            return;
        case Op::DismissRoom: {
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            if (room->ownerId != s->playerId) return answer(code::kNotOwner, {}, "only the owner dismisses");
            answer(code::kOk);
            // Must come before deleteRoom, which drops the member list the event is sent to. The
            // owner gets it too.
            event(*room, {{"ev", "dismissed"}});
            deleteRoom(room->id);
            return;
        }
        case Op::Refresh:
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            return answer(code::kOk, {{"room", roomJson(*room)}});
        case Op::SetRoomProperties:
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            if (faults.refuseProperties) return answer(code::kPropertiesRefused, {}, "injected");
            // The owner named in the request must be the sender's own session.
            if (room->ownerId != s->playerId || r.ownerId != s->playerId)
                return answer(code::kNotOwner, {}, "only the owner writes room properties");
            if (r.properties.size() > options.limits.maxRoomPropertiesBytes)
                return answer(code::kPropertiesTooLarge, {}, "room properties too large");
            room->properties = r.properties;
            answer(code::kOk);
            event(*room, {{"ev", "properties"}, {"properties", room->properties}});
            return;
        case Op::StartSync:
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            answer(code::kOk);
            // A second start is answered with kOk but does not reset a running match.
            if (room->status == 1) return;
            room->status = 1;
            room->history.clear();
            room->nextFrame = 1;
            // The texts of the start (before any frame) stay with the match they started.
            room->log.frames.clear();
            room->log.commands.clear();
            // A stop leaves input that no frame took; it must not slip into frame 1 of the new
            // run.
            for (Member& m : room->members) m.pending.clear();
            event(*room, {{"ev", "syncStarted"}});
            startTicks(*room);
            return;
        case Op::StopSync:
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            answer(code::kOk);
            if (room->status == 0) return;
            // Input still waiting gets no frame any more. The history stays, so frames can be
            // asked for after the stop as well.
            room->status = 0;
            if (room->timer) room->timer->cancel();
            writeLog(*room);
            event(*room, {{"ev", "syncStopped"}});
            return;
        // Takes all commands of a request or none: sizes and count are checked before the first
        // one is stored.
        case Op::Frame: {
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            if (room->status != 1) return answer(code::kSyncNotRunning, {}, "frame sync not running");
            // Never null here, because addMember and removeMember keep the session's roomId and
            // the member list in step.
            Member* m = member(*room, s->playerId);
            for (const std::string& d : r.data)
                if (d.size() > options.limits.maxCommandBytes) {
                    ++counters.refusedCommands;
                    return answer(code::kCommandTooLarge, {}, "command of " + std::to_string(d.size()) + " bytes");
                }
            // Counts what earlier requests brought for the same open frame: with a cap of 16 and
            // 10 waiting, a request with 7 more is refused whole and the 10 remain.
            if (static_cast<int>(m->pending.size() + r.data.size()) > options.limits.maxCommandsPerFrame) {
                ++counters.refusedCommands;
                return answer(code::kTooManyCommands, {}, "over the commands of one frame");
            }
            for (const std::string& d : r.data) {
                m->pending.push_back(d);
                // nextFrame is the number of the open frame, the one whose tick will carry this
                // command.
                room->log.commands.push_back({s->playerId, d, room->nextFrame});
            }
            record(op, s->playerId, 0, bytes);
            return;  // no answer: the frame itself confirms
        }
        case Op::Send: {
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            if (r.text.size() > options.limits.maxControlBytes) {
                ++counters.refusedControls;
                return answer(code::kControlTooLarge, {},
                              "control text of " + std::to_string(r.text.size()) + " bytes");
            }
            const auto now = Clock::now();
            // A sliding window: with a cap of 20, the next text passes once the oldest of the last
            // 20 is a full second old. Refused texts do not count.
            while (!s->controls.empty() && now - s->controls.front() >= std::chrono::seconds(1))
                s->controls.pop_front();
            if (static_cast<int>(s->controls.size()) >= options.limits.maxControlsPerSecond) {
                ++counters.refusedControls;
                return answer(code::kControlRate, {}, "over the control texts of one second");
            }
            s->controls.push_back(now);
            Member* m = member(*room, s->playerId);
            room->log.controls.push_back({s->playerId, r.text, room->status == 1 ? room->nextFrame : 0});
            // A text that is passed on is recorded but not answered; only refusals get an answer.
            record(op, s->playerId, 0, bytes);
            event(*room, {{"ev", "message"}, {"from", s->playerId}, {"seat", m->seat}, {"text", r.text}}, s->playerId);
            return;
        }
        case Op::ResetFrame: {
            if (!room) return answer(code::kNotInRoom, {}, "not in a room");
            // With nextFrame 501 and 300 frames kept, the oldest is 201, and frames 201 to 500 can
            // be sent.
            const std::int64_t oldest = room->nextFrame - static_cast<std::int64_t>(room->history.size());
            // Asking for nextFrame itself is allowed: the client has everything, gets kOk and no
            // frames.
            if (r.frame < oldest || r.frame > room->nextFrame)
                return answer(code::kFrameGap, {{"frame", r.frame}}, "frame beyond the history");
            answer(code::kOk);
            // Resent in batches, so one message stays well under a client's message cap (a single
            // frame is at most a few hundred KiB even with every player at the command limits).
            constexpr std::size_t kBatchFrames = 200, kBatchBytes = 256 * 1024;
            // The history holds encoded frames, so a batch is put together as text without
            // encoding anything again.
            const std::string head = "{\"ev\":\"frames\",\"frames\":[";
            std::string text = head;
            std::size_t inBatch = 0;
            for (std::int64_t f = r.frame; f < room->nextFrame; ++f) {
                if (inBatch) text += ',';
                text += room->history[static_cast<std::size_t>(f - oldest)];
                // Both limits are tested after adding, so a batch can pass the byte limit by part
                // of one frame. 450 small frames go out as 200, 200 and 50.
                if (++inBatch == kBatchFrames || text.size() >= kBatchBytes) {
                    conn->send(text + "]}");
                    text = head;
                    inBatch = 0;
                }
            }
            if (inBatch) conn->send(text + "]}");
            return;
        }
        default: return answer(code::kBadMessage, {}, "unexpected op");
    }
}

// Arms the first tick, so frame 1 closes one tick length after the start and not at once. The
// timer is made on the first start and used again later.
void RelayServer::State::startTicks(Room& room) {
    if (!room.timer) room.timer = std::make_unique<asio::steady_timer>(io);
    room.tickStart = Clock::now();
    const std::string id = room.id;
    const std::int64_t n = room.nextFrame;
    room.timer->expires_at(room.tickStart + std::chrono::milliseconds(options.tickMs));
    // The room may be gone or stopped when the wait ends, so the handler keeps its id instead of a
    // reference. It goes on only if the room relays and the same frame is still open.
    room.timer->async_wait([this, id, n](beast::error_code ec) {
        if (ec) return;
        std::lock_guard lock(mutex);
        auto it = rooms.find(id);
        if (it == rooms.end() || it->second.status != 1 || it->second.nextFrame != n) return;
        tick(id);
    });
}

// Closes the open frame and arms the timer for the next. The room must exist, which the timer
// handlers check just before.
void RelayServer::State::tick(const std::string& roomId) {
    Room& room = rooms.at(roomId);
    const auto began = Clock::now();
    if (!room.paused) {
        // From here on new input belongs to the next number.
        const std::int64_t id = room.nextFrame++;
        // A frame is sent even without input, with an empty entries list, so the numbers have no
        // gaps and clients can keep time by them.
        std::string frame = "{\"id\":" + std::to_string(id) + ",\"entries\":[";
        LoggedFrame logged{id, {}};
        bool first = true;
        for (Member& m : room.members) {
            // A disconnected member is not skipped: input that arrived before the loss still goes
            // into this frame.
            if (m.pending.empty()) continue;
            if (!first) frame += ',';
            first = false;
            frame += "{\"player\":" + jsonText(m.playerId) + ",\"seat\":" + std::to_string(m.seat) + ",\"data\":[";
            for (std::size_t i = 0; i < m.pending.size(); ++i) {
                if (i) frame += ',';
                frame += jsonText(m.pending[i]);
            }
            frame += "]}";
            counters.commandsRelayed += static_cast<std::int64_t>(m.pending.size());
            // The log takes the texts over, after they were encoded above. A moved-from vector has
            // no promised content, so it is cleared for the next frame.
            logged.entries.push_back({m.playerId, m.seat, std::move(m.pending)});
            m.pending.clear();
        }
        frame += "]}";
        room.history.push_back(frame);
        while (static_cast<int>(room.history.size()) > options.historyFrames) room.history.pop_front();
        room.log.frames.push_back(std::move(logged));
        ++counters.framesClosed;
        // Receivers all get the same text, and so the same entries in the same order.
        const std::string text = "{\"ev\":\"frames\",\"frames\":[" + frame + "]}";
        for (const Member& m : room.members)
            if (m.status != kDisconnected) sendTo(m.playerId, text, true);
        // The injected drop comes after the frame was sent. The player's name is cleared, so it
        // happens once, at the first tick of any room that closes this frame number.
        if (!faults.dropPlayer.empty() && faults.dropAtFrame == id) {
            auto s = sessions.find(faults.dropPlayer);
            keptAway = faults.dropPlayer;
            keptAwayUntil = Clock::now() + std::chrono::milliseconds(std::max(0, faults.dropForMs));
            faults.dropPlayer.clear();
            if (s != sessions.end())
                if (auto conn = s->second.conn.lock()) onClosed(conn);
        }
        constexpr std::size_t kRing = 1 << 16;
        const float micros = std::chrono::duration<float, std::micro>(Clock::now() - began).count();
        // Fills up to 65536 values first; after that tickNext starts at 0 and overwrites the
        // oldest.
        if (tickMicros.size() < kRing) tickMicros.push_back(micros);
        else tickMicros[tickNext++ % kRing] = micros;
        ++counters.ticksMeasured;
    }
    // Ticks keep to the room's own schedule, so a late one does not push every later frame.
    auto& r = rooms.at(roomId);
    const std::int64_t n = r.nextFrame;
    // With 50 ms ticks, one due at 1000 that runs at 1012 is followed by one due at 1050, not
    // 1062. After a longer delay the missed ticks run one after another until the schedule is met.
    r.timer->expires_at(r.timer->expiry() + std::chrono::milliseconds(options.tickMs));
    r.timer->async_wait([this, roomId, n](beast::error_code ec) {
        if (ec) return;
        std::lock_guard lock(mutex);
        auto it = rooms.find(roomId);
        if (it == rooms.end() || it->second.status != 1 || it->second.nextFrame != n) return;
        tick(roomId);
    });
}

// Forms as many groups as it can. It runs on each new match request and on each sweep, since the
// score windows widen with time even when nobody new arrives.
void RelayServer::State::tryMatch() {
    const auto now = Clock::now();
    // The score gap a player accepts grows while waiting: with a start of 100 and 50 per second,
    // it is 225 after 2.5 s.
    auto window = [&](const PendingMatch& m) {
        const double waited = std::chrono::duration<double>(now - m.started).count();
        return options.ladderWindow + static_cast<std::int64_t>(waited * options.ladderWindowPerSecond);
    };
    // Oldest first, so nobody waits behind later arrivals.
    std::vector<Session*> waiting;
    for (auto& [id, s] : sessions)
        if (s.match && !s.conn.expired()) waiting.push_back(&s);
    std::sort(waiting.begin(), waiting.end(), [](Session* a, Session* b) { return a->matchOrder < b->matchOrder; });
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Session* a = waiting[i];
        // An earlier round of this loop may already have placed this player.
        if (!a->match) continue;
        // Who may share a room with a: its rule, version and room size; the same text under the
        // room-number rule, a near enough score under the random one.
        auto fits = [&](const Session* b, std::int64_t& distance) {
            if (!b->match || b->match->rule != a->match->rule || b->match->version != a->match->version ||
                b->match->places != a->match->places)
                return false;
            if (a->match->rule == options.roomNumberMatchRule) return b->match->text == a->match->text;
            if (a->match->rule == options.generalMatchRule) return true;
            // Set only under the random rule; under the others it stays 0, so the callers see no
            // difference between candidates.
            distance = std::llabs(a->match->score - b->match->score);
            // The wider of the two windows decides, so a player who has waited long can be paired
            // with one who has just come.
            return distance <= std::max(window(*a->match), window(*b->match));
        };
        std::vector<Session*> group{a};
        if (a->match->places == 2) {
            Session* best = nullptr;
            std::int64_t bestDistance = 0;
            for (std::size_t j = i + 1; j < waiting.size(); ++j) {
                std::int64_t d = 0;
                if (!fits(waiting[j], d)) continue;
                // The strict comparison leaves a tie with the one who came earlier.
                if (!best || d < bestDistance) best = waiting[j], bestDistance = d;
                // Only the random rule has to look at everyone for the nearest score; otherwise
                // the first that fits is taken.
                if (a->match->rule != options.randomMatchRule) break;
            }
            if (best) group.push_back(best);
        } else {
            // Four places: the earliest waiters that fit, in the order they came.
            for (std::size_t j = i + 1; j < waiting.size() && group.size() < 4; ++j) {
                std::int64_t d = 0;
                // Each is compared with the first player only: around a score of 500 with windows
                // of 100, players at 420 and 590 both fit, though they are 170 apart.
                if (fits(waiting[j], d)) group.push_back(waiting[j]);
            }
        }
        // Too few players for now: they keep waiting, and the loop goes on with the next one.
        if (static_cast<int>(group.size()) != a->match->places) continue;
        Room& room = makeRoom(a->match->places, a->match->version);
        // All are added before the room is described, so each gets the full player list. The
        // longest waiting player comes first and so has seat 0 and the ownership.
        for (Session* s : group) addMember(room, *s, s->match->properties);
        const Json info = roomJson(room);
        for (Session* s : group) {
            replyTo(*s, s->match->rid, code::kOk, {{"room", info}});
            // Only after the reply, which still needs the rid of the match.
            s->match.reset();
        }
    }
}

// The regular upkeep. Timeouts come before tryMatch, so a request whose time is over is not
// matched any more.
void RelayServer::State::sweep() {
    const auto now = Clock::now();
    for (auto& [id, s] : sessions)
        if (s.match && now - s.match->started >= std::chrono::milliseconds(options.matchTimeoutMs)) {
            replyTo(s, s.match->rid, code::kMatchTimeout);
            s.match.reset();
        }
    tryMatch();
    // Silent connections count as closed.
    std::vector<std::shared_ptr<Conn>> silent;
    for (const auto& c : conns)
        if (now - c->lastSeen > std::chrono::milliseconds(options.heartbeatTimeoutMs)) silent.push_back(c);
    // Works on a copied list, because onClosed takes connections out of conns, which must not
    // change while it is being walked.
    for (const auto& c : silent) onClosed(c);
    // Players away longer than the grace time leave their rooms.
    std::vector<std::pair<std::string, std::string>> gone;
    for (auto& [rid, room] : rooms)
        for (const Member& m : room.members)
            if (m.status == kDisconnected &&
                now - m.disconnectedAt > std::chrono::milliseconds(options.reconnectGraceMs))
                gone.emplace_back(rid, m.playerId);
    // The pairs were copied first, as removeMember changes the member list and can erase the room
    // from the map.
    for (const auto& [rid, pid] : gone)
        if (auto it = rooms.find(rid); it != rooms.end()) removeMember(it->second, pid);
}

// --- server -------------------------------------------------------------------------------

RelayServer::RelayServer(Options options) : options_(std::move(options)) {}

// The I/O thread uses the state, so it has to end before the state is destroyed.
RelayServer::~RelayServer() { stop(); }

// Returns an empty text on success, otherwise the reason. Each step with ec runs only if the ones
// before it succeeded, so the message names the first failure.
std::string RelayServer::start() {
    // sodium_init gives 1 when the library was already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) return "no secure random source";
    state_ = std::make_unique<State>();
    state_->options = options_;
    beast::error_code ec;
    const auto address = asio::ip::make_address(options_.host, ec);
    if (ec) return "bad host " + options_.host;
    tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    State& st = *state_;
    st.acceptor.open(endpoint.protocol(), ec);
    if (!ec) st.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) st.acceptor.bind(endpoint, ec);
    if (!ec) st.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " + ec.message();
    // Read back from the socket, because with port 0 the system picks a free one.
    port_ = st.acceptor.local_endpoint().port();

    // The loops are members of the state: they live as long as it, with no self-reference.
    st.acceptLoop = [&st] {
        st.acceptor.async_accept([&st](beast::error_code ec, tcp::socket socket) {
            // stop() closes the acceptor, which ends the pending accept with an error and with it
            // the loop.
            if (ec) return;
            beast::error_code ignored;
            // Frames are small and frequent; without this option TCP may hold them back to gather
            // more data.
            socket.set_option(tcp::no_delay(true), ignored);
            {
                std::lock_guard lock(st.mutex);
                auto conn = std::make_shared<Conn>(std::move(socket), st);
                // Put in the set before start(), so that a failed handshake finds it there to
                // remove.
                st.conns.insert(conn);
                conn->start();
            }
            st.acceptLoop();
        });
    };
    st.acceptLoop();
    // Follows the tick length but stays within 5 to 50 ms: a tick of 66 gives 50, a tick of 2
    // gives 5.
    const int sweepMs = std::max(5, std::min(50, options_.tickMs));
    st.sweepLoop = [&st, sweepMs] {
        st.sweepTimer.expires_after(std::chrono::milliseconds(sweepMs));
        st.sweepTimer.async_wait([&st](beast::error_code ec) {
            if (ec) return;
            {
                std::lock_guard lock(st.mutex);
                if (st.stopped) return;
                st.sweep();
            }
            st.sweepLoop();
        });
    };
    st.sweepLoop();
    // Started last: io.run() returns when there is no work, and by now an accept and a sweep are
    // pending.
    thread_ = std::thread([&st] { st.io.run(); });
    return {};
}

// Does nothing if the server never ran or its thread was already joined, so it can be called
// again.
void RelayServer::stop() {
    if (!state_ || !thread_.joinable()) return;
    State& st = *state_;
    // Posted, so that sockets and timers are closed on the thread that uses them.
    asio::post(st.io, [&st] {
        std::lock_guard lock(st.mutex);
        st.stopped = true;
        beast::error_code ignored;
        st.acceptor.close(ignored);
        st.sweepTimer.cancel();
        for (auto& [id, room] : st.rooms)
            if (room.timer) room.timer->cancel();
        for (const auto& c : st.conns) c->abort();
        st.conns.clear();
    });
    // Give the closing work a moment, then end the loop whatever is still pending.
    asio::post(st.io, [&st] { st.io.stop(); });
    // The mutex must not be held here, as the handlers the thread still runs need it.
    thread_.join();
    // Handlers still queued hold connections; drop them with the context.
    std::lock_guard lock(st.mutex);
    // These rooms do not pass through deleteRoom, so no log file is written for them and roomLog
    // no longer finds them. Logs of rooms closed earlier, the records and the counters stay
    // readable.
    st.rooms.clear();
    st.sessions.clear();
}

// Blocks until the I/O thread ends.
void RelayServer::wait() {
    if (thread_.joinable()) thread_.join();
}

// Forgets sessions and tokens before stopping, so no client could take up its session again. The
// lock ends before stop(), which takes the same mutex and would otherwise block.
void RelayServer::crash() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->sessions.clear();
        state_->tokens.clear();
    }
    stop();
}

// Replaces the whole set of faults, unlike the control request, which changes single values. Needs
// a start() before it, as do the methods below that lock the state.
void RelayServer::setFaults(const Faults& faults) {
    std::lock_guard lock(state_->mutex);
    state_->faults = faults;
}

RelayServer::Faults RelayServer::faults() const {
    std::lock_guard lock(state_->mutex);
    return state_->faults;
}

void RelayServer::pauseRoom(const std::string& roomId, bool paused) {
    std::lock_guard lock(state_->mutex);
    // An unknown room id is ignored.
    if (auto it = state_->rooms.find(roomId); it != state_->rooms.end()) it->second.paused = paused;
}

// Returns a copy, from the open room or else from the closed ones still kept. An unknown or
// already dropped id gives an empty log.
RelayServer::RoomLog RelayServer::roomLog(const std::string& roomId) const {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->rooms.find(roomId); it != state_->rooms.end()) return it->second.log;
    auto closed = state_->closedLogs.find(roomId);
    return closed == state_->closedLogs.end() ? RoomLog{} : closed->second;
}

std::vector<RelayServer::RequestRecord> RelayServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->records;
}

// Expects the mutex to be held. It sorts a copy, because the ring must keep its order for the next
// overwrite.
RelayServer::Counters RelayServer::State::measured() const {
    Counters out = counters;
    if (tickMicros.empty()) return out;
    std::vector<float> sorted = tickMicros;
    std::sort(sorted.begin(), sorted.end());
    out.tickP50Micros = sorted[sorted.size() / 2];
    // With 100 values this is index 98 and the median above is index 50; with a single value both
    // are index 0.
    out.tickP99Micros = sorted[(sorted.size() - 1) * 99 / 100];
    return out;
}

RelayServer::Counters RelayServer::counters() const {
    std::lock_guard lock(state_->mutex);
    return state_->measured();
}

std::vector<std::string> RelayServer::roomIds() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> ids;
    // The order is that of the random ids, not the order in which the rooms were made.
    for (const auto& [id, room] : state_->rooms) ids.push_back(id);
    return ids;
}

}  // namespace ardenfall_tools
