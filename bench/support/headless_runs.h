#pragma once
// Whole headless battles timed from their first frame, for the benchmarks of the modes that
// play one end to end: the wall time of each run goes to the manual timer, and the counters
// give game seconds per wall second and game seconds per run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace ardenfall::bench_support {

// Each iteration makes a Run from args, readies it with start (false: the run's error is
// reported) and plays it with play, which returns null or what went wrong. Run is a test
// fixture with `play.world` and `error`.
template <class Run, class Start, class Play, class... Args>
void TimeHeadlessRuns(benchmark::State& state, Start start, Play play, Args&&... args) {
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        Run run(std::forward<Args>(args)...);
        if (!start(run)) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const float begin = run.play.world.time().time();
        const auto t0 = Clock::now();
        if (const char* failure = play(run)) {
            state.SkipWithError(failure);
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

}  // namespace ardenfall::bench_support
