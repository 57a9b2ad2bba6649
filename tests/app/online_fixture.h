// Starts our relay program and headless game processes for the online match tests: each
// player with a home, data folder, script and hash log of its own.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/platform/temp_dir.h"

#if defined(ARDENFALL_RELAY_SERVER) && defined(ARDENFALL_APP)

namespace online_test {

namespace fs = std::filesystem;
using platform_test::TempDir;
using Clock = std::chrono::steady_clock;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

// A fresh client secret per run: 64 upper-case hexadecimal digits.
inline std::string freshSecret() {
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

inline std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class OnlineMatchFixture : public testing::Test {
protected:
    TempDir dir;
    Child relay;
    int port = 0;
    std::string secret = freshSecret();

    fs::path settingsFile() const { return dir.path() / "settings.json"; }
    // The relay's frame tick; a fixture may play at another.
    virtual int RelayTickMs() const { return 5; }

    void SetUp() override {
        std::ofstream(settingsFile())
            << R"({"multiplayer":{"relayAddress":"127.0.0.1:1","appId":"ardenfall-e2e","clientId":"ardenfall-e2e",)"
            << R"("clientSecret":")" << secret
            << R"(","randomMatchRule":"random","generalMatchRule":"general","roomNumberMatchRule":"roomNumber"}})";
        ::chmod(settingsFile().c_str(), 0600);
        fs::create_directories(dir.path() / "rooms");
        relay.start(quoted(ARDENFALL_RELAY_SERVER) + " --settings " + quoted(settingsFile().string()) +
                    " --port 0 --tick-ms " + std::to_string(RelayTickMs()) + " " + relayOptions() + " --room-log-dir " +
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

    // What the relay is started with beyond the port, tick and room logs.
    virtual std::string relayOptions() const { return "--reconnect-grace-ms 500"; }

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

}  // namespace online_test

#endif
