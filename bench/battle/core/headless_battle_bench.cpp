// A whole match of 2 × 100 base units, from the first build to the fall of a statue, with
// no rendering: how fast the core simulates, and how big its replay is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/status_synchronization.h"

using namespace ardenfall;

namespace {

BattleSimulation::Options Match(std::uint32_t seed, bool hashFrames) {
    BattleSimulation::Options options;
    options.match = true;
    options.physicsScene = true;
    options.seed = seed;
    options.unitsPerSide = 100;
    options.hashFrames = hashFrames;
    return options;
}

void BM_HeadlessMatchBattle(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, replayBytes = 0.0, minutes = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<BattleSimulation>(Match(seed++, true));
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

// The same matches without the check of the state hash after every logic frame, which
// costs more than the frames themselves: the match loop alone, as a replay or a second
// device runs it. Each match must end where the checked run of the same seed does.
void BM_HeadlessMatchSimulation(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        BattleOutcome checked;
        {
            auto battle = std::make_unique<BattleSimulation>(Match(seed, true));
            checked = battle->Run(20 * 60 * 20);
        }
        auto battle = std::make_unique<BattleSimulation>(Match(seed++, false));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const BattleOutcome e = battle->Run(20 * 60 * 20);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (e.frames != checked.frames || e.seconds != checked.seconds || e.loserDirection != checked.loserDirection) {
            state.SkipWithError("the unchecked match ended elsewhere than the checked one");
        }
        simulated += e.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessMatchSimulation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
