// The online lobby, headless over the build's staged content: the wall time from asking for
// "MatchScene" in the main menu to its first frame (target 250 ms; "frames" = frames the
// overlay held), one steady lobby frame drawn (target 6 ms), and two game processes tapping
// Match against our relay on loopback until both run the battle's first logic frame (target
// 3 s, the overlay's minimum included; "ms_tap_to_battle" per match).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "bench/support/headless_game.h"
#include "frontend/scene_change.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct LobbyGame : bench_support::HeadlessGame {
    platform_test::TempDir home;
    LobbyGame() : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-lobby") {
        data = home.path();
        start();
    }
    ~LobbyGame() { session.reset(); }
};

void BM_LobbyOpensToItsFirstFrame(benchmark::State& state) {
    LobbyGame game;
    if (game.reach("MainMenu", 20000) < 0) return state.SkipWithError("the start-up did not reach the main menu");
    game.steps(120);
    std::int64_t frames = 0;
    for (auto _ : state) {
        ChangeSceneThroughOverlay("MatchScene");
        const int took = game.reach("MatchScene");
        game.step();  // the lobby's first frame
        state.PauseTiming();
        if (took < 0) {
            state.SkipWithError("the lobby did not open");
            break;
        }
        frames += took + 1;
        ChangeSceneThroughOverlay("MainMenu");
        game.reach("MainMenu");
        game.steps(30);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LobbyOpensToItsFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Past the display schedule and the score animation: what every later lobby frame costs.
void BM_SteadyLobbyFrame(benchmark::State& state) {
    LobbyGame game;
    if (game.reach("MainMenu", 20000) < 0) return state.SkipWithError("the start-up did not reach the main menu");
    game.steps(120);
    ChangeSceneThroughOverlay("MatchScene");
    if (game.reach("MatchScene") < 0) return state.SkipWithError("the lobby did not open");
    game.steps(200);
    for (auto _ : state) game.step();
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SteadyLobbyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// ---------------------------------------------------------------- two processes

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t Spawn(const std::string& line) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", ("exec " + line).c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The number after `said` in a process's output, -1 until it is there.
long long Stamp(const fs::path& out, const std::string& said) {
    const std::string text = ReadAll(out);
    const auto at = text.find(said);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos) return -1;
    return std::atoll(text.c_str() + at + said.size());
}

void BM_BothTapMatchToTheBattlesFirstLogicFrame(benchmark::State& state) {
#if defined(ARDENFALL_RELAY_SERVER) && defined(ARDENFALL_APP)
    if (!fs::exists(ARDENFALL_APP)) return state.SkipWithError("the game is not built");
    platform_test::TempDir dir;
    std::random_device seed;
    std::string secret;
    for (int i = 0; i < 64; ++i) secret += "0123456789ABCDEF"[seed() % 16];
    const fs::path settings = dir.path() / "settings.json";
    std::ofstream(settings) << R"({"multiplayer":{"relayAddress":"127.0.0.1:1","appId":"bench","clientId":"bench",)"
                            << R"("clientSecret":")" << secret
                            << R"(","randomMatchRule":"random","generalMatchRule":"general","roomNumberMatchRule":"roomNumber"}})";
    const fs::path relayOut = dir.path() / "relay.out";
    const pid_t relay = Spawn(std::string("'") + ARDENFALL_RELAY_SERVER + "' --settings '" + settings.string() +
                              "' --port 0 >'" + relayOut.string() + "' 2>&1");
    int port = 0;
    for (auto end = Clock::now() + std::chrono::seconds(20); port == 0 && Clock::now() < end;) {
        const std::string out = ReadAll(relayOut);
        const std::string said = "listening on 127.0.0.1:";
        if (auto at = out.find(said); at != std::string::npos && out.find('\n', at) != std::string::npos)
            port = std::atoi(out.c_str() + at + said.size());
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (port == 0) {
        Stop(relay);
        return state.SkipWithError("the relay did not start");
    }
    std::ofstream(dir.path() / "lobby.txt") << "MatchScene 30 tap MatchButton\n";
    int round = 0;
    double total = 0;
    for (auto _ : state) {
        pid_t players[2];
        fs::path outs[2];
        for (int p = 0; p < 2; ++p) {
            const fs::path home = dir.path() / ("r" + std::to_string(round) + "p" + std::to_string(p));
            fs::create_directories(home);
            outs[p] = home / "out";
            players[p] = Spawn("env HOME='" + home.string() + "' XDG_DATA_HOME='" + home.string() + "' '" +
                               ARDENFALL_APP + "' --headless --log-level warn --settings '" + settings.string() +
                               "' --set multiplayer.relayAddress=127.0.0.1:" + std::to_string(port) +
                               " --data-dir '" + (home / "data").string() + "' --scene MatchScene --lobby-script '" +
                               (dir.path() / "lobby.txt").string() + "' >'" + outs[p].string() + "' 2>/dev/null");
        }
        long long taps[2] = {-1, -1}, firsts[2] = {-1, -1};
        for (auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end;) {
            for (int p = 0; p < 2; ++p) {
                taps[p] = Stamp(outs[p], "tapped MatchButton in MatchScene at ");
                firsts[p] = Stamp(outs[p], "first logic frame at ");
            }
            if (firsts[0] >= 0 && firsts[1] >= 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (pid_t p : players) Stop(p);
        ++round;
        if (firsts[0] < 0 || firsts[1] < 0 || taps[0] < 0 || taps[1] < 0) {
            state.SkipWithError("the two did not reach the battle");
            break;
        }
        const double seconds = static_cast<double>(std::max(firsts[0], firsts[1]) - std::max(taps[0], taps[1])) / 1000.0;
        total += seconds;
        state.SetIterationTime(seconds);
    }
    Stop(relay);
    state.counters["ms_tap_to_battle"] =
        benchmark::Counter(total * 1000.0 / std::max(1, round), benchmark::Counter::kDefaults);
#else
    state.SkipWithError("the game or the relay program is not built");
#endif
}
BENCHMARK(BM_BothTapMatchToTheBattlesFirstLogicFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
