// The first battle's tutorial, headless, with the scripted player of the tests.
// Targets: the whole tutorial (Begin to Finish2) runs at least 300 times faster than real
// time; one run of the step machine (Tutorial::Tick) takes at most 2 us.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/modes/tutorial_fixture.h"

namespace {

using ardenfall::tutorial_test::TutorialRun;
using Clock = std::chrono::steady_clock;

// Wall time from the Fight button to the last step; the counter is game seconds per wall
// second. The argument is the frame length in ms: a headless run needs no 60 frames a second,
// the battle's fixed step (20 ms) is the same either way.
void BM_TutorialHeadless_ScriptedPlayer(benchmark::State& state) {
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        TutorialRun run(false);
        run.play.frameSeconds = static_cast<float>(state.range(0)) / 1000.0f;
        if (!run.Start()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const float begin = run.play.world.time().time();
        const auto t0 = Clock::now();
        if (!run.PlayUntil("Finish2")) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += run.play.world.time().time() - begin;
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TutorialHeadless_ScriptedPlayer)
    ->ArgName("frame_ms")
    ->Arg(16)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One tick of the step machine in the step that does the most (the mining lesson: the
// nearest mine, the arrow, the selection), the battle standing between ticks.
void BM_TutorialStepMachine_TickInMineGold(benchmark::State& state) {
    TutorialRun run(false);
    if (!run.Start() || !run.PlayUntil("MineGold")) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    ardenfall::Tutorial& level = *run.level();
    run.Seconds(1.2f);  // past the step's delay: every part of it runs
    for (auto _ : state) level.Tick();
    state.counters["step_is_MineGold"] = level.StepName() == "MineGold" ? 1 : 0;
}
BENCHMARK(BM_TutorialStepMachine_TickInMineGold)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
