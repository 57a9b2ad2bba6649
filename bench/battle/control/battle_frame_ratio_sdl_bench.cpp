// A battle frame with its HUD and about 100 units drawn by SDL's software renderer, against
// the floor of that backend: a bare clear and present of a window of the same size, measured
// in the same run with the two kinds of frame taking turns (so both see the same machine
// load). Budget: the median frame at most 1.3 times the median bare frame, the 99th
// percentile at most 1.6 times, at 1280 x 720 and at 1920 x 1080. Run under Xvfb with a
// screen at least 1920 x 1080 (scripts/bench).
#ifdef ARDENFALL_BENCH_SDL
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/battle/control/hud_bench_scene.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// The one-minute load average, so a reader can tell a busy machine's figures.
double LoadAverage() {
    double load = -1.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
        std::fclose(f);
    }
    return load;
}

void BM_BattleFrameOverBareFrame_HudAnd2x50Units_SdlSoftware(benchmark::State& state) {
    engine::WindowSettings settings;
    // Shown: a hidden window's present never reaches the screen, which is no floor at all.
    settings.hidden = false;
    settings.vsync = false;
    settings.softwareRenderer = true;
    settings.width = static_cast<int>(state.range(0));
    settings.height = static_cast<int>(state.range(1));
    auto window = engine::SdlWindow::open(settings);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    engine::RenderDevice& device = (*window)->device();
    const engine::Vec2 size = device.targetSize();
    if (static_cast<int>(size.x) != settings.width || static_cast<int>(size.y) != settings.height) {
        state.SkipWithError("the window did not get the asked size (is the X screen large enough?)");
        return;
    }
    auto font = engine::openDefaultFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    ardenfall::bench::HudBattle battle(&device, font.get());
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    // SDL queues the draws and runs them when the frame is presented; reading a pixel back
    // waits until the picture is out.
    const auto finish = [&] {
        device.present();
        benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));
    };
    const auto bare = [&] {
        device.clear(engine::Color::black());
        finish();
    };
    const auto frame = [&] {
        battle.StepBattle();
        finish();
    };
    for (int i = 0; i < 60; ++i) {
        bare();
        frame();
    }
    std::vector<double> bareMs, frameMs;
    double units = 0.0, peakUnits = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare();
        const auto t1 = Clock::now();
        frame();
        const auto t2 = Clock::now();
        bareMs.push_back(Millis(t1 - t0));
        frameMs.push_back(Millis(t2 - t1));
        const double alive = static_cast<double>(battle.Units());
        units += alive;
        peakUnits = std::max(peakUnits, alive);
    }
    const double bareMedian = Percentile(bareMs, 0.5);
    const double frameMedian = Percentile(frameMs, 0.5);
    const double frameP99 = Percentile(frameMs, 0.99);
    state.counters["bare_ms"] = bareMedian;
    state.counters["frame_ms"] = frameMedian;
    state.counters["frame_p99_ms"] = frameP99;
    state.counters["ratio"] = bareMedian > 0 ? frameMedian / bareMedian : 0.0;
    state.counters["p99_ratio"] = bareMedian > 0 ? frameP99 / bareMedian : 0.0;
    state.counters["units_avg"] = units / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["units_peak"] = peakUnits;
    state.counters["triangles"] = battle.render() ? battle.render()->lastStats().triangles : 0;
    // Frames whose painted layers came from the kept picture.
    state.counters["backdrop_copies"] = battle.render() ? battle.render()->renderWorld().backdropCopies() : 0;
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_BattleFrameOverBareFrame_HudAnd2x50Units_SdlSoftware)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
#endif
