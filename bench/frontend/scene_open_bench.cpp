// Opening the guide from the main menu through the loading overlay, headless over the
// build's staged content: the wall time from the tap (the scene change asked for) until the
// guide is the active scene, with the frames that took at 60 frames a second of game time.
// The overlay's minimum is counted in game time, so the frames it holds cost only their own
// work here; "frames" says how many there were.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/headless_game.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "frontend/scene_change.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;

struct MenuGame : bench_support::HeadlessGame {
    platform_test::TempDir home;
    MenuGame() : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-guide") {
        data = home.path();
        start();
    }
    // The session goes before its folder does.
    ~MenuGame() { session.reset(); }
};

void BM_OpenGuideFromMainMenu(benchmark::State& state) {
    MenuGame game;
    if (game.reach("MainMenu", 20000) < 0) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    game.steps(120);  // the overlay lets go of the main menu
    std::int64_t frames = 0;
    for (auto _ : state) {
        ChangeSceneThroughOverlay("GameGuide");
        const int took = game.reach("GameGuide");
        state.PauseTiming();
        if (took < 0) {
            state.SkipWithError("the guide did not open");
            break;
        }
        frames += took;
        ChangeSceneThroughOverlay("MainMenu");
        game.reach("MainMenu");
        game.steps(30);
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenGuideFromMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
