// The battle frame of battle_scene_bench.cpp drawn as the game draws it: a hidden 1280x720
// window through the SDL software renderer (under Xvfb in scripts/bench), the render system
// on the world, the frame presented. Target: 8 ms per frame, logic and drawing together.
#ifdef ARDENFALL_BENCH_SDL
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/control/battle_scene_harness.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"

namespace {

using ardenfall::bench::BattleScene;
using ardenfall::bench::kFrame;

void BM_OfflineBattleFrame_Miners2x20_CameraScrolling_SdlSoftware1280x720(benchmark::State& state) {
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.softwareRenderer = true;
    auto window = engine::SdlWindow::open(settings);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    engine::RenderDevice& device = (*window)->device();
    auto font = engine::openDefaultFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    {
        BattleScene scene(&device, font.get());
        if (!scene.StartMinerBattle(20)) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        for (int i = 0; i < 600; ++i) {
            scene.DragCamera();
            scene.world().step(kFrame);
            device.present();
        }
        // SDL queues the draws; the software rasteriser runs them when the frame is presented.
        using Clock = std::chrono::steady_clock;
        Clock::duration step{}, present{};
        for (auto _ : state) {
            const auto t0 = Clock::now();
            scene.DragCamera();
            scene.world().step(kFrame);
            const auto t1 = Clock::now();
            device.present();
            benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));  // waits for the frame
            step += t1 - t0;
            present += Clock::now() - t1;
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["step_ms"] = std::chrono::duration<double, std::milli>(step).count() / frames;
        state.counters["present_ms"] = std::chrono::duration<double, std::milli>(present).count() / frames;
        const engine::RenderStats& stats = scene.render()->lastStats();
        state.counters["triangles"] = stats.triangles;
        state.counters["drawCalls"] = stats.drawCalls;
    }
}
BENCHMARK(BM_OfflineBattleFrame_Miners2x20_CameraScrolling_SdlSoftware1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
#endif
