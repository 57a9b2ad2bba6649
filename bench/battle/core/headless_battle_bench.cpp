// A whole match of 2 × 100 base units, from the first build to the fall of a statue, with
// no rendering: how fast the core simulates, and how big its replay is.
#include <benchmark/benchmark.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "battle/core/match/status_synchronization.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

void BM_HeadlessMatchBattle(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, replayBytes = 0.0, minutes = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<HeadlessBattle>(BattleMode::Match, seed++, 100);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const BattleOutcome o = battle->Run(20 * 60 * 20);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        simulated += o.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        // The replay keeps each relay frame's command list under "frameid" + frame.
        nlohmann::json record = nlohmann::json::object();
        for (const auto& [frame, texts] : battle->script.commands) {
            if (frame < o.frames) record["frameid" + std::to_string(frame)] = texts;
        }
        replayBytes += static_cast<double>(StatusSynchronization::GZipCompressString(record.dump()).size());
        minutes += o.seconds / 60.0;
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["replay_bytes_per_min"] = minutes > 0 ? replayBytes / minutes : 0.0;
}
BENCHMARK(BM_HeadlessMatchBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
