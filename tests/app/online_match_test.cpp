// Two game processes play one match through the relay program: each headless, with a data
// folder of its own, matched at random, sending a script of commands and logging the state
// hash of every logic frame. Lockstep shows as identical hashes; the relay's room log shows
// each command relayed once.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/platform/temp_dir.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

namespace fs = std::filesystem;
using platform_test::TempDir;
using Clock = std::chrono::steady_clock;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// A fresh client secret per run: 64 upper-case hexadecimal digits.
std::string freshSecret() {
    std::random_device seed;
    std::string s;
    for (int i = 0; i < 64; ++i) s += "0123456789ABCDEF"[seed() % 16];
    return s;
}

// A process started by a shell line, its output in files; ended by its own id only.
struct Child {
    pid_t pid = -1;
    int status = -1;

    void start(const std::string& line) {
        pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::execl("/bin/sh", "sh", "-c", ("exec " + line).c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
    }
    // Waits until it exits or `limit` passes (then kills it). True when it exited by itself.
    bool wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        stop(SIGKILL);
        return false;
    }
    void stop(int sig) {
        if (pid <= 0 || status != -1) return;
        ::kill(pid, sig);
        ::waitpid(pid, &status, 0);
    }
    ~Child() { stop(SIGKILL); }
};

std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class OnlineMatch : public testing::Test {
protected:
    TempDir dir;
    Child relay;
    int port = 0;
    std::string secret = freshSecret();

    fs::path settingsFile() const { return dir.path() / "settings.json"; }

    void SetUp() override {
        std::ofstream(settingsFile())
            << R"({"multiplayer":{"relayAddress":"127.0.0.1:1","appId":"ardenfall-e2e","clientId":"ardenfall-e2e",)"
            << R"("clientSecret":")" << secret
            << R"(","randomMatchRule":"random","generalMatchRule":"general","roomNumberMatchRule":"roomNumber"}})";
        ::chmod(settingsFile().c_str(), 0600);
        fs::create_directories(dir.path() / "rooms");
        relay.start(quoted(ARDENFALL_RELAY_SERVER) + " --settings " + quoted(settingsFile().string()) +
                    " --port 0 --tick-ms 5 --reconnect-grace-ms 500 --room-log-dir " +
                    quoted((dir.path() / "rooms").string()) + " >" + quoted((dir.path() / "relay.out").string()) +
                    " 2>&1");
        const auto end = Clock::now() + std::chrono::seconds(20);
        const std::string said = "relay server listening on 127.0.0.1:";
        while (port == 0 && Clock::now() < end) {
            const std::string out = readFile(dir.path() / "relay.out");
            if (auto at = out.find(said); at != std::string::npos && out.find('\n', at) != std::string::npos)
                port = std::stoi(out.substr(at + said.size()));
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(port, 0) << "the relay did not start\n" << readFile(dir.path() / "relay.out");
    }
    void TearDown() override { relay.stop(SIGTERM); }

    // Starts player `name` with its own home, data folder, script and hash log.
    void startPlayer(Child& child, const std::string& name, const std::string& script, const std::string& extra) {
        const fs::path p = dir.path() / name;
        fs::create_directories(p);
        std::ofstream(p / "script.txt") << script;
        child.start("env HOME=" + quoted((p / "home").string()) +
                    " XDG_CONFIG_HOME=" + quoted((p / "config").string()) +
                    " XDG_DATA_HOME=" + quoted((p / "xdg").string()) + " " + quoted(ARDENFALL_APP) +
                    " --headless --online --log-level warn --settings " + quoted(settingsFile().string()) +
                    " --set multiplayer.relayAddress=127.0.0.1:" + std::to_string(port) + " --data-dir " +
                    quoted((p / "data").string()) + " --script " + quoted((p / "script.txt").string()) +
                    " --hash-log " + quoted((p / "hash.txt").string()) + " " + extra + " >" +
                    quoted((p / "out").string()) + " 2>" + quoted((p / "err").string()) + " </dev/null");
    }
    std::string output(const std::string& name) const {
        return readFile(dir.path() / name / "out") + readFile(dir.path() / name / "err");
    }

    // The room logs the relay wrote once the room closed.
    std::vector<nlohmann::json> roomLogs() const {
        std::vector<nlohmann::json> logs;
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (logs.empty() && Clock::now() < end) {
            for (const auto& e : fs::directory_iterator(dir.path() / "rooms"))
                if (e.path().extension() == ".json") logs.push_back(nlohmann::json::parse(readFile(e.path())));
            if (logs.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return logs;
    }
};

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
