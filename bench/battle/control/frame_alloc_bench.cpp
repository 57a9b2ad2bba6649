// Heap allocations per logic frame of a running battle, after a warm-up that fills the pools
// and the per-frame buffers. The target is none: a frame that allocates pays the allocator
// on every device and every replay. Counted by replacing the global allocation functions in
// this benchmark binary only.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/control/battle_simulation.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "bench/support/counting_allocator.h"

using ardenfall::bench_support::allocations;

namespace {

using ardenfall::BattleOutcome;
using ardenfall::BattleSimulation;

// Arg 0: offline (engine clock, Box2D), 1: a lockstep match without the per-frame hash.
void BM_BattleFrameAllocations(benchmark::State& state) {
    BattleSimulation::Options options;
    options.match = state.range(0) != 0;
    options.hashFrames = false;
    options.unitsPerSide = 20;
    options.seed = 7;
    auto battle = std::make_unique<BattleSimulation>(options);
    BattleSimulation::Scope running(*battle);
    BattleOutcome out;
    // Warm-up: the first units out, the pools and buffers grown.
    for (int i = 0; i < 500; ++i)
        if (!battle->Step(out)) break;
    long long frames = 0;
    const long long before = allocations.load();
    {
        ardenfall::bench_support::TraceWindow traced;  // ARDENFALL_ALLOC_TRACE=N names the sites
        for (auto _ : state) {
            if (!battle->Step(out)) {
                state.SkipWithError("the battle ended before the measurement");
                break;
            }
            ++frames;
        }
    }
    const long long counted = allocations.load() - before;
    ardenfall::bench_support::PrintTopAllocationSites(stdout, options.match ? "match" : "offline");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / static_cast<double>(frames) : 0.0;
    state.counters["frames_measured"] = static_cast<double>(frames);
    ardenfall::bench_support::FailIfAllocated(state, counted, frames);
}
BENCHMARK(BM_BattleFrameAllocations)->Arg(0)->Arg(1)->Iterations(200);


// The HUD's share of a busy offline frame (hud_bench.cpp): texts are rewritten only when
// their number changes, into buffers kept from the last time.
void BM_HudFrameAllocations(benchmark::State& state) {
    ardenfall::bench::HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    long long frames = 0, counted = 0;
    for (auto _ : state) {
        battle.StepBattle();
        const long long before = allocations.load();
        battle.HudFrame();
        counted += allocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(counted) / static_cast<double>(frames) : 0.0;
    ardenfall::bench_support::FailIfAllocated(state, counted, frames);
}
BENCHMARK(BM_HudFrameAllocations)->Iterations(300);

}  // namespace
