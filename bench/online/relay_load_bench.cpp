// The relay under load, as tools/relay_load plays it against the real relay process: 100 rooms
// of two clients, commands at 2/s (Poisson), a burst of 10 every 10 s, a control text every
// 5 s, at the 50 ms tick. A short run (ARDENFALL_RELAY_LOAD_SECONDS, default 10 s; the full
// check is 60 s). Reported beside the run: frames per client, commands sent and received,
// send -> receipt p50 / p99 in ms (targets 30 / 60), the relay's share of one core (target
// 0.20), its peak RSS in MB (target 150), and the time one room's tick takes inside the relay,
// p50 / p99 in microseconds (target 1 ms p99 with 100 rooms); "pass" is 1 when every check of
// the tool held.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace {

std::string Program(const char* env, const char* built) {
    if (const char* value = std::getenv(env)) return value;
    return built ? built : "";
}

void RunLoad(benchmark::State& state, const std::string& arguments) {
#ifdef ARDENFALL_RELAY_LOAD
    const std::string load = Program("ARDENFALL_RELAY_LOAD", ARDENFALL_RELAY_LOAD);
#else
    const std::string load = Program("ARDENFALL_RELAY_LOAD", nullptr);
#endif
#ifdef ARDENFALL_RELAY_SERVER
    const std::string server = Program("ARDENFALL_RELAY_SERVER", ARDENFALL_RELAY_SERVER);
#else
    const std::string server = Program("ARDENFALL_RELAY_SERVER", nullptr);
#endif
    if (load.empty() || server.empty()) {
        state.SkipWithError("relay_load or ardenfall-relay-server not built");
        return;
    }
    const std::string command = "'" + load + "' --server '" + server + "' " + arguments;
    std::map<std::string, double> figures;
    bool passed = false;
    for (auto _ : state) {
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("relay_load did not start");
            return;
        }
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            std::string text(line);
            if (text.rfind("PASS", 0) == 0) passed = true;
            const auto space = text.find(' ');
            if (space == std::string::npos || text.rfind("problem", 0) == 0) continue;
            figures[text.substr(0, space)] = std::atof(text.c_str() + space + 1);
        }
        ::pclose(out);
    }
    state.counters["rooms"] = figures["rooms"];
    state.counters["frames_per_client"] = figures["frames_per_client"];
    state.counters["commands_sent"] = figures["commands_sent"];
    state.counters["command_receipts"] = figures["command_receipts"];
    state.counters["p50_ms"] = figures["latency_p50_ms"];
    state.counters["p99_ms"] = figures["latency_p99_ms"];
    state.counters["relay_cpu_share"] = figures["relay_cpu_share"];
    state.counters["relay_rss_mb"] = figures["relay_peak_rss_mb"];
    state.counters["relay_tick_p50_us"] = figures["relay_tick_p50_us"];
    state.counters["relay_tick_p99_us"] = figures["relay_tick_p99_us"];
    state.counters["drops"] = figures["drops"];
    state.counters["reconnects"] = figures["reconnects"];
    state.counters["pass"] = passed ? 1 : 0;
}

std::string Seconds(const char* fallback) {
    const char* seconds = std::getenv("ARDENFALL_RELAY_LOAD_SECONDS");
    return seconds ? seconds : fallback;
}

void BM_RelayLoad100Rooms(benchmark::State& state) {
    RunLoad(state, "--rooms 100 --tick-ms 50 --seconds " + Seconds("10"));
}
BENCHMARK(BM_RelayLoad100Rooms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The co-operative night's load: 10 friends' rooms of two partners who both command, at the
// game's 50 ms tick; the relay's share of one core must stay within 3 % ("pass" 1 when every
// check of the tool held, the share among them).
void BM_RelayLoadCoopNight10Rooms(benchmark::State& state) {
    RunLoad(state, "--rooms 10 --tick-ms 50 --max-cpu 0.03 --seconds " + Seconds("10"));
}
BENCHMARK(BM_RelayLoadCoopNight10Rooms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The soak, short: 10 rooms, one client cut for 1 s every 4 s; every cut client must come back
// and see every frame once ("reconnects" equal to "drops", "pass" 1). The full soak is 30 min
// with a cut every 2 min (tools/relay_server/README.md).
void BM_RelaySoakShort(benchmark::State& state) {
    RunLoad(state, "--rooms 10 --tick-ms 50 --drop-every 4 --offline-ms 1000 --seconds " + Seconds("20"));
}
BENCHMARK(BM_RelaySoakShort)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
