// The battle frame of battle_scene_bench.cpp drawn as the game draws it: a hidden 1280x720
// window through the SDL software renderer (under Xvfb in scripts/bench), the render system
// on the world, the frame presented. Target: 8 ms per frame, logic and drawing together.
#ifdef ARDENFALL_BENCH_SDL
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/control/battle_scene_harness.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"

namespace {

using ardenfall::bench::BattleScene;
using ardenfall::bench::kFrame;

// A hidden 1280x720 window drawn by SDL's software renderer, unpaced.
auto HiddenSoftwareWindow() {
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.softwareRenderer = true;
    return engine::SdlWindow::open(settings);
}

void BM_OfflineBattleFrame_Miners2x20_CameraScrolling_SdlSoftware1280x720(benchmark::State& state) {
    auto window = HiddenSoftwareWindow();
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

// The window, font and busy battle of the HUD benchmarks; Open reports why it could not.
struct Screen {
    decltype(HiddenSoftwareWindow()) window = engine::Error{"not opened"};
    std::unique_ptr<engine::Font> font;
    std::unique_ptr<ardenfall::bench::HudBattle> battle;
    engine::RenderDevice& device() { return (*window)->device(); }
    bool Open(benchmark::State& state) {
        window = HiddenSoftwareWindow();
        if (!window) {
            state.SkipWithError(window.error().c_str());
            return false;
        }
        font = engine::openDefaultFont();
        if (!font) {
            state.SkipWithError("no font");
            return false;
        }
        battle = std::make_unique<ardenfall::bench::HudBattle>(&device(), font.get());
        if (!battle->Start()) {
            state.SkipWithError(battle->error().c_str());
            return false;
        }
        return true;
    }
};

// The busy battle of hud_bench.cpp with its HUD, drawn and presented: 2 x 50 units, 12 build
// buttons, the spell bar open. Target: 16.7 ms a frame, and never above the software
// baseline of 2,000 shapes (render_shapes_bench).
void BM_HudBattleFrame_2x50Units_SdlSoftware1280x720(benchmark::State& state) {
    Screen screen;
    if (!screen.Open(state)) return;
    ardenfall::bench::HudBattle& battle = *screen.battle;
    engine::RenderDevice& device = screen.device();
    for (auto _ : state) {
        battle.StepBattle();
        device.present();
        benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));  // waits for the frame
    }
    state.counters["units"] = static_cast<double>(battle.Units());
}
BENCHMARK(BM_HudBattleFrame_2x50Units_SdlSoftware1280x720)->Unit(benchmark::kMillisecond)->Iterations(200);

// The pause menu opened over that battle: the one frame that reads the screen back and blurs
// it (target 40 ms), then the paused frames that draw the kept picture under the menu
// (target 10 ms each).
void BM_PauseMenuBlur_SdlSoftware1280x720(benchmark::State& state) {
    Screen screen;
    if (!screen.Open(state)) return;
    ardenfall::bench::HudBattle& battle = *screen.battle;
    engine::RenderDevice& device = screen.device();
    ardenfall::GameController& gc = *ardenfall::GameController::Instance;
    ardenfall::Hud& hud = *ardenfall::Hud::Instance;
    using Clock = std::chrono::steady_clock;
    const auto frame = [&] {
        battle.world().step(kFrame);
        device.present();
        benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));
    };
    double opening = 0.0, paused = 0.0;
    long long pausedFrames = 0;
    for (auto _ : state) {
        // The blur eases in over the first 0.2 s of battle time; the battle is well past it.
        gc.OpenPauseMenu();
        const auto t0 = Clock::now();
        frame();
        opening += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        for (int i = 0; i < 20; ++i) {
            const auto t1 = Clock::now();
            frame();
            paused += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
            ++pausedFrames;
        }
        if (hud.pauseMenu) hud.pauseMenu->setActive(false);
        battle.world().time().setTimeScale(1.0f);
        for (int i = 0; i < 5; ++i) frame();
    }
    state.counters["open_ms"] = opening / static_cast<double>(state.iterations());
    state.counters["paused_ms"] = pausedFrames ? paused / static_cast<double>(pausedFrames) : 0.0;
}
BENCHMARK(BM_PauseMenuBlur_SdlSoftware1280x720)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
#endif
