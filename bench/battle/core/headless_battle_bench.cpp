// A whole match of 2 × 100 base units, from the first build to the fall of a statue, with
// no rendering: how fast the core simulates, and how big its replay is. The sides have the
// gold and the build times to field all hundred (with the script's own purses and queues
// only a dozen or so stood at once), and the units alive are reported beside each figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "battle/control/battle_simulation.h"
#include "battle/control/level.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/team/team.h"
#include "bench/support/match_report.h"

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

// The scripted match with every queued unit affordable and out of the queue at once.
std::unique_ptr<BattleSimulation> FullMatch(std::uint32_t seed, bool hashFrames) {
    auto battle = std::make_unique<BattleSimulation>(Match(seed, hashFrames));
    BattleSimulation::Scope running(*battle);
    battle->level->hasReallyImmediateNoWaitBuildTime = true;
    for (Team* side : {battle->friendly.get(), battle->enemy.get()}) side->Gold(400000);
    return battle;
}

void CountUnits(BattleSimulation& battle, bench_support::UnitsAlive& units) {
    battle.onFrame = [&battle, &units](int) {
        units.Sample(battle.friendly->units.size() + battle.enemy->units.size());
    };
}

void BM_HeadlessMatchBattle(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, replayBytes = 0.0, minutes = 0.0;
    std::uint32_t seed = 1;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = FullMatch(seed++, true);
        CountUnits(*battle, units);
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
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_HeadlessMatchBattle)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The same matches without the check of the state hash after every logic frame, which
// costs more than the frames themselves: the match loop alone, as a replay or a second
// device runs it. Each match must end where the checked run of the same seed does.
void BM_HeadlessMatchSimulation(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    std::uint32_t seed = 1;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        BattleOutcome checked;
        {
            auto battle = FullMatch(seed, true);
            checked = battle->Run(20 * 60 * 20);
        }
        auto battle = FullMatch(seed++, false);
        CountUnits(*battle, units);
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
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_HeadlessMatchSimulation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
