// Two game processes play one match through the relay program: each headless, with a data
// folder of its own, matched at random, sending a script of commands and logging the state
// hash of every logic frame. Lockstep shows as identical hashes; the relay's room log shows
// each command relayed once.
#include <algorithm>
#include <map>
#include <utility>

#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;
using OnlineMatch = OnlineMatchFixture;

// Build, stance, spell and direct-control commands at fixed logic frames, for each side.
const char* const kScriptA =
    "5 {\"HandType\":0,\"UnitType\":0}\n"
    "40 {\"HandType\":0,\"UnitType\":1}\n"
    "41 {\"HandType\":0,\"UnitType\":1}\n"
    "300 {\"HandType\":2,\"SpellType\":1}\n"
    "400 {\"HandType\":3,\"State\":2}\n"
    "500 {\"HandType\":4,\"Role\":0}\n"
    "501 {\"HandType\":5,\"Run\":true,\"PositionX\":0.5,\"PositionY\":0}\n";
const char* const kScriptB =
    "7 {\"HandType\":0,\"UnitType\":0}\n"
    "90 {\"HandType\":0,\"UnitType\":1}\n"
    "350 {\"HandType\":3,\"State\":1}\n"
    "600 {\"HandType\":3,\"State\":2}\n";

TEST_F(OnlineMatch, TwoProcessesPlayInLockstepThroughTheRelay) {
    constexpr int kFrames = 900;
    Child a, b;
    startPlayer(a, "a", kScriptA, "--logic-frames " + std::to_string(kFrames));
    startPlayer(b, "b", kScriptB, "--logic-frames " + std::to_string(kFrames));
    const bool aEnded = a.wait(std::chrono::seconds(150));
    const bool bEnded = b.wait(std::chrono::seconds(30));
    ASSERT_TRUE(aEnded && bEnded) << "a player did not finish\nA:\n" << output("a") << "\nB:\n" << output("b");
    for (const char* name : {"a", "b"}) {
        const Child& c = std::string(name) == "a" ? a : b;
        ASSERT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << name << ":\n" << output(name);
        EXPECT_NE(output(name).find("online: matched in room"), std::string::npos) << output(name);
    }
    // One owner, one guest: opposite teams.
    const bool aFirstTeam = output("a").find("as team 1,") != std::string::npos;
    const bool bFirstTeam = output("b").find("as team 1,") != std::string::npos;
    EXPECT_NE(aFirstTeam, bFirstTeam) << output("a") << output("b");

    const std::vector<std::string> hashA = lines(dir.path() / "a" / "hash.txt");
    const std::vector<std::string> hashB = lines(dir.path() / "b" / "hash.txt");
    ASSERT_GE(hashA.size(), static_cast<std::size_t>(kFrames));
    ASSERT_GE(hashB.size(), static_cast<std::size_t>(kFrames));
    for (std::size_t i = 0; i < std::min(hashA.size(), hashB.size()); ++i)
        ASSERT_EQ(hashA[i], hashB[i]) << "logic frame " << i + 1;

    // The room closes once both have left and the reconnect grace is over; its log is written then.
    const std::vector<nlohmann::json> logs = roomLogs();
    ASSERT_EQ(logs.size(), 1u) << "one room for the match";
    const nlohmann::json& log = logs.front();
    // Each scripted build is relayed once (the battle sends more of its own), in the frame its
    // log entry names as the first one closed after it arrived.
    std::map<std::string, int> relayed;
    std::map<std::pair<std::string, std::string>, std::vector<std::int64_t>> arrived, inFrame;
    for (const auto& c : log.at("commands")) {
        const std::string text = c.at("text").get<std::string>();
        const nlohmann::json command = nlohmann::json::parse(text);
        if (command.contains("HandType") && command.at("HandType") == 0) ++relayed[c.at("player").get<std::string>()];
        arrived[{c.at("player"), text}].push_back(c.at("closingFrame").get<std::int64_t>());
    }
    for (const auto& f : log.at("frames"))
        for (const auto& e : f.at("entries"))
            for (const auto& d : e.at("data")) inFrame[{e.at("player"), d}].push_back(f.at("id").get<std::int64_t>());
    EXPECT_EQ(inFrame, arrived) << "each command in the first frame closed after it arrived";
    ASSERT_EQ(relayed.size(), 2u) << log.at("commands").dump();
    std::vector<int> builds;
    for (const auto& [player, n] : relayed) builds.push_back(n);
    std::sort(builds.begin(), builds.end());
    EXPECT_EQ(builds, (std::vector<int>{2, 3})) << "each build command once";
    std::size_t inFrames = 0;
    for (const auto& f : log.at("frames"))
        for (const auto& e : f.at("entries")) inFrames += e.at("data").size();
    EXPECT_EQ(inFrames, log.at("commands").size()) << "no command relayed twice";
}

// A player whose process dies mid-match: the other plays on through the relay's frames to
// its end, and both agree on every logic frame the dead one reached.
TEST_F(OnlineMatch, AKilledOpponentLeavesTheOtherPlayingOn) {
    constexpr int kFrames = 900;
    constexpr std::size_t kKillAt = 300;
    Child a, b;
    startPlayer(a, "a", kScriptA, "--logic-frames " + std::to_string(kFrames));
    startPlayer(b, "b", kScriptB, "--logic-frames " + std::to_string(kFrames));
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (lines(dir.path() / "b" / "hash.txt").size() < kKillAt && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    b.stop(SIGKILL);
    ASSERT_TRUE(a.wait(std::chrono::seconds(150))) << "A did not play on\n" << output("a") << "\nB:\n" << output("b");
    ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << output("a");
    const std::vector<std::string> hashA = lines(dir.path() / "a" / "hash.txt");
    const std::vector<std::string> hashB = lines(dir.path() / "b" / "hash.txt");
    ASSERT_GE(hashB.size(), kKillAt) << "A:\n" << output("a") << "\nB:\n" << output("b");
    ASSERT_GE(hashA.size(), static_cast<std::size_t>(kFrames));
    // The last line of the killed process may be cut.
    for (std::size_t i = 0; i + 1 < hashB.size(); ++i) ASSERT_EQ(hashA[i], hashB[i]) << "logic frame " << i + 1;
}

}  // namespace

#endif
