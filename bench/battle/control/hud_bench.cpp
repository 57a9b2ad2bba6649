// The HUD's own work in one frame of a busy battle: 2 x 50 units on the field, 12 build
// buttons (the six fixed ones and six of a unit team), the spell bar open with 10 cards
// showing counts. Target: at most 0.15 ms per frame, and no heap allocation per frame once
// warmed up (frame_alloc_bench.cpp counts those). The battle itself is stepped between the
// measured frames, so the purse and the queues keep changing as they do in play.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/control/hud_bench_scene.h"

namespace {

using ardenfall::bench::HudBattle;

void BM_HudFrame_2x50Units_12Buttons_10Cards(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        battle.StepBattle();
        const auto t0 = Clock::now();
        battle.HudFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["buttons"] = static_cast<double>(battle.Buttons());
    state.counters["cards"] = static_cast<double>(battle.Cards());
    state.counters["units"] = static_cast<double>(battle.Units());
}
BENCHMARK(BM_HudFrame_2x50Units_12Buttons_10Cards)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
