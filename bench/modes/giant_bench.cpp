// The giant boss level, headless.
// Targets: the whole level won by the computer on the player's side (Fight to the
// end-of-campaign screen, the closing scene's press held) runs at least 300 times faster than
// real time; one drawn frame of the closing scene at 1280 x 720 takes at most 12 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "tests/modes/giant_boss_level_fixture.h"

namespace {

using ardenfall::giant_test::GiantRun;
using ardenfall::giant_test::kSecond;
using Clock = std::chrono::steady_clock;

bool Asked(const GiantRun& run, const char* scene) {
    const auto& asked = run.play.scenes.asked;
    return std::find(asked.begin(), asked.end(), scene) != asked.end();
}

// Wall time from the Fight button to the end-of-campaign screen; the counter is game seconds
// per wall second. The argument is the frame length in ms: the game's own 60 frames a second,
// as the tests play it, and 100 ms frames (the battle's fixed step is the same; the frame's
// own work, the HUD and the closing scene's per-frame easing, runs less often).
void BM_GiantLevelHeadless_ComputerOnBothSides(benchmark::State& state) {
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        GiantRun run;
        ardenfall::Level::computerPlaysBothSides = true;
        run.play.frameSeconds = static_cast<float>(state.range(0)) / 1000.0f;
        // As the game's own headless mode runs: nothing drawn.
        run.play.render.setDrawing(false);
        if (!run.Start()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        ardenfall::GiantBossLevel* level = run.level();
        const float begin = run.now();
        const auto t0 = Clock::now();
        const int frames = static_cast<int>(15 * 60 / run.play.frameSeconds);
        if (!run.play.RunUntil([&] { return level->StepName() == "WaitForAnimationToPlayOut"; }, frames)) {
            state.SkipWithError("the giant was not beaten");
            return;
        }
        run.Press(1, static_cast<int>(30 / run.play.frameSeconds));
        float end = begin;
        run.play.RunUntil(
            [&] {
                if (level && level->StepName() == "Finish") end = run.now(), level = nullptr;
                return Asked(run, "EndOfGame");
            },
            static_cast<int>(40 / run.play.frameSeconds));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!Asked(run, "EndOfGame")) {
            state.SkipWithError("no end-of-campaign screen");
            return;
        }
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += end - begin;
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GiantLevelHeadless_ComputerOnBothSides)
    ->ArgName("frame_ms")
    ->Arg(16)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One drawn frame in the lift, the player holding on, the camera closing in: the frame's logic
// and its drawing (the figures' meshes, the sorted draw calls handed to the device). Argument
// 0: the device takes the calls as a GPU would, off this thread's clock; 1: the headless
// device also fills every pixel on the CPU (its test rasteriser, no part of the game's own
// renderer; for reference).
void BM_GiantClosingScene_DrawnFrame(benchmark::State& state) {
    GiantRun run;
    if (!run.Start() || !run.ToTheLift()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    run.Press(1, 60 * kSecond);
    run.play.RunUntil([&] { return run.elapsed() > 5.0f; }, 10 * kSecond);
    run.play.device.setRasterize(state.range(0) != 0);
    for (auto _ : state) {
        run.play.Frame();
        if (run.level()->StepName() != "WaitForAnimationToPlayOut") {
            state.SkipWithError("the scene left the lift");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_GiantClosingScene_DrawnFrame)
    ->ArgName("cpu_pixels")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
