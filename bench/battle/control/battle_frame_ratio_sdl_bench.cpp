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
#include <memory>
#include <string>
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

// A shown software window of the asked size with the HUD battle running in it.
struct BattleWindow {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Font> font;
    std::unique_ptr<ardenfall::bench::HudBattle> battle;
    std::string error;
};

BattleWindow OpenBattleWindow(int width, int height) {
    BattleWindow out;
    engine::WindowSettings settings;
    // Shown: a hidden window's present never reaches the screen, which is no floor at all.
    settings.hidden = false;
    settings.vsync = false;
    settings.softwareRenderer = true;
    settings.width = width;
    settings.height = height;
    auto window = engine::SdlWindow::open(settings);
    if (!window) {
        out.error = window.error();
        return out;
    }
    out.window = std::move(*window);
    const engine::Vec2 size = out.window->device().targetSize();
    if (static_cast<int>(size.x) != width || static_cast<int>(size.y) != height) {
        out.error = "the window did not get the asked size (is the X screen large enough?)";
        return out;
    }
    out.font = engine::openDefaultFont();
    if (!out.font) {
        out.error = "no font";
        return out;
    }
    out.battle = std::make_unique<ardenfall::bench::HudBattle>(&out.window->device(), out.font.get());
    if (!out.battle->Start()) out.error = out.battle->error();
    return out;
}

// SDL queues the draws and runs them when the frame is presented; reading a pixel back
// waits until the picture is out.
void Finish(engine::RenderDevice& device) {
    device.present();
    benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));
}

void BM_BattleFrameOverBareFrame_HudAnd2x50Units_SdlSoftware(benchmark::State& state) {
    BattleWindow w = OpenBattleWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    engine::RenderDevice& device = w.window->device();
    ardenfall::bench::HudBattle& battle = *w.battle;
    const auto bare = [&] {
        device.clear(engine::Color::black());
        Finish(device);
    };
    const auto frame = [&] {
        battle.StepBattle();
        Finish(device);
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


// The HUD's share of that frame: the same battle drawn with and without its canvases, the two
// taking turns. What the HUD costs is the difference of the medians.
void BM_HudShareOfBattleFrame_SdlSoftware(benchmark::State& state) {
    BattleWindow w = OpenBattleWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    engine::RenderDevice& device = w.window->device();
    ardenfall::bench::HudBattle& battle = *w.battle;
    engine::RenderSystem* render = battle.render();
    if (!render) {
        state.SkipWithError("the battle draws nothing");
        return;
    }
    const auto frame = [&](bool hud) {
        for (engine::ui::Canvas* c : render->canvases()) c->active = hud;
        battle.StepBattle();
        Finish(device);
    };
    for (int i = 0; i < 60; ++i) {
        frame(false);
        frame(true);
    }
    std::vector<double> withMs, withoutMs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame(false);
        const auto t1 = Clock::now();
        frame(true);
        const auto t2 = Clock::now();
        withoutMs.push_back(Millis(t1 - t0));
        withMs.push_back(Millis(t2 - t1));
    }
    const double with = Percentile(withMs, 0.5), without = Percentile(withoutMs, 0.5);
    state.counters["frame_ms"] = with;
    state.counters["no_hud_ms"] = without;
    state.counters["hud_ms"] = with - without;
    state.counters["canvases"] = static_cast<double>(render->canvases().size());
    state.counters["units"] = static_cast<double>(battle.Units());
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_HudShareOfBattleFrame_SdlSoftware)->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
#endif
