// Two game processes play one match through the relay program under the network's troubles
// and a misbehaving peer, one row of a table each: whatever happens on the way, both agree on
// the state hash of every logic frame both reached.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/net/websocket.h"
#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;
using Json = nlohmann::json;

const char* const kScriptA =
    "5 {\"HandType\":0,\"UnitType\":0}\n"
    "40 {\"HandType\":0,\"UnitType\":1}\n"
    "300 {\"HandType\":2,\"SpellType\":1}\n"
    "400 {\"HandType\":3,\"State\":2}\n"
    "501 {\"HandType\":5,\"Run\":true,\"PositionX\":0.5,\"PositionY\":0}\n";
const char* const kScriptB =
    "7 {\"HandType\":0,\"UnitType\":0}\n"
    "90 {\"HandType\":0,\"UnitType\":1}\n"
    "350 {\"HandType\":3,\"State\":1}\n"
    "600 {\"HandType\":3,\"State\":2}\n";
// A peer that names the other side in its commands and asks for another map.
const char* const kHostileB =
    "5 forge {\"HandType\":0,\"UnitType\":0}\n"
    "6 forge {\"HandType\":0,\"UnitType\":0}\n"
    "7 forge {\"HandType\":0,\"UnitType\":0}\n"
    "30 say map1\n"
    "31 say SET_FINISH\n"
    "350 forge {\"HandType\":3,\"State\":2}\n";
const char* const kSurrenderingB =
    "7 {\"HandType\":0,\"UnitType\":0}\n"
    "350 {\"HandType\":3,\"State\":1}\n"
    "1500 surrender\n";
const char* const kQuietA = "400 {\"HandType\":3,\"State\":1}\n";

class OnlineVariant;

struct Variant {
    const char* name;
    const char* scriptA;
    const char* scriptB;
    int logicFrames;
    int graceMs;         // the relay's reconnect grace
    bool ownerB = false;  // B waits first, so B owns the room
    // Before the players start: the faults they meet.
    std::function<void(OnlineVariant&)> before;
    // After both were started: faults set while they play.
    std::function<void(OnlineVariant&)> during;
    // After both ended, beyond the checks every row makes.
    std::function<void(OnlineVariant&)> check;
    std::size_t framesB = 0;  // logic frames B reaches at least (0: all of them)
    int players = 2;          // 4: two a side, C and D the partners of A and B
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class OnlineVariant : public OnlineMatchFixture, public testing::WithParamInterface<Variant> {
public:
    Child a, b, c, d;
    Child& player(const std::string& name) { return name == "a" ? a : name == "b" ? b : name == "c" ? c : d; }
    using OnlineMatchFixture::output;
    using OnlineMatchFixture::roomLogs;

    fs::path tokenFile() const { return dir.path() / "control.token"; }
    std::string relayOptions() const override {
        return "--reconnect-grace-ms " + std::to_string(GetParam().graceMs) + " --control-token-file " +
               quoted(tokenFile().string());
    }

    // Sends the relay one control message; its answer's code (-1: none in time).
    int control(const Json& set) {
        std::mutex mutex;
        std::condition_variable woken;
        bool activity = false;
        platform::WebSocketOptions o;
        o.onActivity = [&] {
            {
                std::lock_guard lock(mutex);
                activity = true;
            }
            woken.notify_one();
        };
        int code = -1;
        platform::WebSocket ws("ws://127.0.0.1:" + std::to_string(port) + "/", o);
        ws.onMessage = [&](const std::string& text) {
            const Json j = Json::parse(text, nullptr, false);
            if (j.is_object() && j.value("re", 0) == 1) code = j.value("code", -1);
        };
        ws.connect();
        bool sent = false;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (code == -1 && Clock::now() < end && ws.state() != platform::WebSocket::State::Closed) {
            if (!sent && ws.state() == platform::WebSocket::State::Open) {
                sent = ws.send(Json{{"op", "control"}, {"rid", 1}, {"token", readFile(tokenFile())}, {"set", set}}
                                   .dump());
            }
            ws.dispatchMessageQueue();
            std::unique_lock lock(mutex);
            woken.wait_for(lock, std::chrono::milliseconds(10), [&] { return activity; });
            activity = false;
        }
        return code;
    }

    // Waits until `name`'s output holds `text`; false after `limit`.
    bool awaitOutput(const std::string& name, const std::string& text, std::chrono::seconds limit) const {
        const auto end = Clock::now() + limit;
        while (output(name).find(text) == std::string::npos) {
            if (Clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // The relay's player id of `name`, once its session is up.
    std::string sessionOf(const std::string& name) const {
        const std::string said = "online: session ";
        if (!awaitOutput(name, said, std::chrono::seconds(30))) return {};
        const std::string out = output(name);
        const auto at = out.find(said) + said.size();
        return out.substr(at, out.find(',', at) - at);
    }
    // The side `name` played: 1 or -1 (0: it never said).
    int teamOf(const std::string& name) const {
        const std::string out = output(name);
        if (out.find("as team 1,") != std::string::npos) return 1;
        if (out.find("as team -1,") != std::string::npos) return -1;
        return 0;
    }
    // The units of `team` as `name` saw them at its end (-1: not said).
    int unitsOf(const std::string& name, int team) const {
        const std::string out = output(name);
        const auto at = out.find("sides: team 1 units ");
        if (at == std::string::npos) return -1;
        int units[2] = {-1, -1}, gold[2] = {-1, -1};
        if (std::sscanf(out.c_str() + at, "sides: team 1 units %d gold %d, team -1 units %d gold %d", &units[0],
                        &gold[0], &units[1], &gold[1]) != 4)
            return -1;
        return team == 1 ? units[0] : units[1];
    }
    // The winning side a "result:" line of `name` names (0: none).
    int winnerOf(const std::string& name) const {
        const std::string out = output(name);
        const auto at = out.find("result: team ");
        if (at == std::string::npos) return 0;
        return out.compare(at, 16, "result: team -1 ") == 0 ? -1 : 1;
    }
    std::vector<std::string> hashes(const std::string& name) const { return lines(dir.path() / name / "hash.txt"); }
};

const Variant kVariants[] = {
    {"Clean", kScriptA, kScriptB, 900, 500, false, nullptr, nullptr, nullptr},
    // 80 ms on average, 40 either way.
    {"Latency80Jitter40", kScriptA, kScriptB, 900, 500, false,
     [](OnlineVariant& v) { EXPECT_EQ(v.control({{"latencyMs", 40}, {"jitterMs", 80}}), 0); }, nullptr, nullptr},
    // Every frame message twice, and each pair of them swapped: the first copy of a frame counts.
    {"DuplicatedAndReorderedFrames", kScriptA, kScriptB, 900, 500, false,
     [](OnlineVariant& v) { EXPECT_EQ(v.control({{"duplicate", true}, {"reorder", true}}), 0); }, nullptr, nullptr},
    // B's socket cut when relay frame 900 closes and its reconnects refused for 8 s: B comes
    // back with its token, asks for the frames it missed and catches up.
    {"DroppedForEightSeconds", kScriptA, kScriptB, 2400, 60000, false, nullptr,
     [](OnlineVariant& v) {
         const std::string id = v.sessionOf("b");
         ASSERT_FALSE(id.empty()) << v.output("b");
         EXPECT_EQ(v.control({{"dropPlayer", id}, {"dropAtFrame", 900}, {"dropForMs", 8000}}), 0);
     },
     [](OnlineVariant& v) {
         EXPECT_NE(v.output("b").find("你已掉线,重连中..."), std::string::npos) << v.output("b");
     }},
    {"BSurrenders", kScriptA, kSurrenderingB, 6000, 500, false, nullptr, nullptr,
     [](OnlineVariant& v) {
         const int teamA = v.teamOf("a");
         EXPECT_EQ(v.winnerOf("a"), teamA) << "A wins\n" << v.output("a");
         EXPECT_EQ(v.winnerOf("b"), teamA) << "B loses\n" << v.output("b");
         EXPECT_NE(v.output("b").find("(surrendered)"), std::string::npos) << v.output("b");
     },
     1500},
    // B waits first and owns the room; its property writes are refused for a while, so the
    // guest reads none, asks again, and both still play one match.
    {"StartRace", kScriptA, kScriptB, 600, 500, true,
     [](OnlineVariant& v) { EXPECT_EQ(v.control({{"refuseProperties", true}}), 0); },
     [](OnlineVariant& v) {
         ASSERT_FALSE(v.sessionOf("a").empty()) << v.output("a");
         std::this_thread::sleep_for(std::chrono::seconds(3));
         EXPECT_EQ(v.control({{"refuseProperties", false}}), 0);
     },
     [](OnlineVariant& v) {
         const std::string guest = v.sessionOf("a");
         const std::vector<Json> logs = v.roomLogs();
         ASSERT_EQ(logs.size(), 1u) << "one room, one match";
         bool askedAgain = false;
         std::vector<std::string> starters;  // who said "start", in order
         for (const Json& c : logs.front().at("controls")) {
             askedAgain = askedAgain || (c.at("player") == guest && c.at("text") == "SET_AGAIN");
             if (c.at("text") == "start") starters.push_back(c.at("player").get<std::string>());
         }
         EXPECT_TRUE(askedAgain) << logs.front().at("controls").dump();
         // Each says "start" once its battle is loaded, whichever is first, and the match
         // starts once.
         ASSERT_GE(starters.size(), 2u) << logs.front().at("controls").dump();
         EXPECT_NE(std::find(starters.begin(), starters.end(), v.sessionOf("a")), starters.end());
         EXPECT_NE(std::find(starters.begin(), starters.end(), v.sessionOf("b")), starters.end());
     }},
    // B forges A's side and player into its commands and asks for map 1: its units are still
    // its own, and the owner's rules stand.
    {"HostilePeer", kQuietA, kHostileB, 600, 500, false, nullptr, nullptr,
     [](OnlineVariant& v) {
         const int teamB = v.teamOf("b");
         // B's three builds stand on B's side; A's side only has what the rules give both.
         for (const char* name : {"a", "b"}) {
             EXPECT_EQ(v.unitsOf(name, teamB), v.unitsOf(name, -teamB) + 3)
                 << "the forged builds are B's\n" << v.output(name);
         }
         const std::string level = "playing match/";
         const std::string outA = v.output("a"), outB = v.output("b");
         EXPECT_EQ(outA.substr(outA.find(level), 40), outB.substr(outB.find(level), 40));
         const std::string idB = v.sessionOf("b");
         const std::vector<Json> logs = v.roomLogs();
         ASSERT_EQ(logs.size(), 1u);
         std::size_t forged = 0;
         for (const Json& f : logs.front().at("frames"))
             for (const Json& e : f.at("entries"))
                 for (const Json& d : e.at("data"))
                     if (Json::parse(d.get<std::string>()).value("playerid", "") != e.at("player")) {
                         EXPECT_EQ(e.at("player"), idB) << "stamped with its sender";
                         ++forged;
                     }
         EXPECT_EQ(forged, 4u) << "each forged command relayed once";
     }},
    // Four processes matched into one room of four: seats 0 and 2 play the left side, 1 and 3
    // the right, and all four agree on every logic frame.
    {"FourPlayersTwoASide", kScriptA, kScriptB, 600, 500, false, nullptr, nullptr,
     [](OnlineVariant& v) {
         const std::vector<Json> logs = v.roomLogs();
         ASSERT_EQ(logs.size(), 1u) << "one room for the four";
         std::map<std::string, int> seatOf;
         for (const Json& f : logs.front().at("frames"))
             for (const Json& e : f.at("entries")) seatOf[e.at("player").get<std::string>()] = e.at("seat").get<int>();
         for (const char* name : {"a", "b", "c", "d"}) {
             const std::string id = v.sessionOf(name);
             ASSERT_TRUE(seatOf.count(id)) << name << " sent nothing\n" << v.output(name);
             EXPECT_EQ(v.teamOf(name), seatOf[id] % 2 == 0 ? 1 : -1) << name << " in seat " << seatOf[id];
         }
     },
     0, 4},
};

TEST_P(OnlineVariant, BothPlayersAgreeOnEveryLogicFrame) {
    const Variant& row = GetParam();
    std::string extra = "--logic-frames " + std::to_string(row.logicFrames);
    if (row.players == 4) extra += " --online-players 4";
    if (row.before) row.before(*this);
    if (row.ownerB) {
        startPlayer(b, "b", row.scriptB, extra);
        ASSERT_FALSE(sessionOf("b").empty()) << output("b");
        // The relay pairs the earlier waiter as owner: B's match request goes first.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        startPlayer(a, "a", row.scriptA, extra);
    } else {
        startPlayer(a, "a", row.scriptA, extra);
        startPlayer(b, "b", row.scriptB, extra);
    }
    // The partners of a two-a-side match play A's and B's scripts too.
    if (row.players == 4) {
        startPlayer(c, "c", row.scriptA, extra);
        startPlayer(d, "d", row.scriptB, extra);
    }
    if (row.during) row.during(*this);
    const std::vector<std::string> names =
        row.players == 4 ? std::vector<std::string>{"a", "b", "c", "d"} : std::vector<std::string>{"a", "b"};
    bool ended = true;
    for (const std::string& name : names) ended = player(name).wait(std::chrono::seconds(120)) && ended;
    std::string all;  // every output, for a failure
    for (const std::string& name : names) all += "\n" + name + ":\n" + output(name);
    ASSERT_TRUE(ended) << "a player did not finish" << all;
    for (const std::string& name : names) {
        const Child& p = player(name);
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << name << ":\n" << output(name);
        EXPECT_NE(output(name).find("online: matched in room"), std::string::npos) << output(name);
        ASSERT_NE(teamOf(name), 0) << output(name);
    }
    if (row.players == 2) {
        EXPECT_EQ(teamOf("a"), -teamOf("b")) << "one owner, one guest";
    }
    if (row.ownerB) {
        EXPECT_EQ(teamOf("b"), 1) << "B owns the room";
    }

    const std::vector<std::string> hashA = hashes("a");
    const std::size_t wantB = row.framesB ? row.framesB : static_cast<std::size_t>(row.logicFrames);
    ASSERT_GE(hashA.size(), std::min(wantB, static_cast<std::size_t>(row.logicFrames))) << output("a");
    for (const std::string& name : names) {
        if (name == "a") continue;
        const std::vector<std::string> other = hashes(name);
        ASSERT_GE(other.size(), name == "b" ? wantB : static_cast<std::size_t>(row.logicFrames)) << output(name);
        // A row whose B leaves early (a surrender: a control text each device meets in its own
        // frame) is alike up to B's last scripted frame.
        const std::size_t alike = std::min({hashA.size(), other.size(), row.framesB ? row.framesB : other.size()});
        for (std::size_t i = 0; i < alike; ++i)
            ASSERT_EQ(hashA[i], other[i]) << "A and " << name << " at logic frame " << i + 1;
    }
    if (row.check) row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Relay, OnlineVariant, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace

#endif
