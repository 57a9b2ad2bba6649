// The first battle's tutorial, headless, with the scripted player of the tests.
// Targets: the whole tutorial (Begin to Finish2) runs at least 300 times faster than real
// time; one run of the step machine (Tutorial::Tick) takes at most 2 us.
#include <benchmark/benchmark.h>

#include "bench/support/headless_runs.h"
#include "tests/modes/tutorial_fixture.h"

namespace {

using ardenfall::tutorial_test::TutorialRun;

// Wall time from the Fight button to the last step; the counter is game seconds per wall
// second. The argument is the frame length in ms: a headless run needs no 60 frames a second,
// the battle's fixed step (20 ms) is the same either way.
void BM_TutorialHeadless_ScriptedPlayer(benchmark::State& state) {
    ardenfall::bench_support::TimeHeadlessRuns<TutorialRun>(
        state,
        [&](TutorialRun& run) {
            run.play.frameSeconds = static_cast<float>(state.range(0)) / 1000.0f;
            return run.Start();
        },
        [](TutorialRun& run) -> const char* { return run.PlayUntil("Finish2") ? nullptr : run.error.c_str(); },
        false);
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
