// The battle scene that plays a named level, headless, over the build's staged content.
// Targets: the plain level ready (controller inited) within 150 ms of being picked in the
// main menu; one logic frame with 20 miners a side at the mines and the camera dragged
// across the field within 0.4 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/control/battle_scene_harness.h"

namespace {

using ardenfall::bench::BattleScene;
using ardenfall::bench::kFrame;
using Clock = std::chrono::steady_clock;

// Timed: from the level picked in the main menu (a started game: catalog open, asset cache
// filled) through the "Game" scene's load from the catalog and Level1's template from the
// level loader to GameController::inited(). The start-up before it is counted apart.
void BM_LoadPlainLevelToInited(benchmark::State& state) {
    double startupMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto cold = Clock::now();
        BattleScene scene;
        if (!scene.StartToMainMenu()) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        const auto picked = Clock::now();
        if (!scene.PlayLevel("Level1")) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        const auto ready = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ready - picked).count());
        startupMs = std::chrono::duration<double, std::milli>(picked - cold).count();
        frames = scene.framesToReady();
    }
    state.counters["frames_to_inited"] = frames;
    state.counters["startup_to_menu_ms"] = startupMs;
}
BENCHMARK(BM_LoadPlainLevelToInited)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One engine frame (world.step(1/60), no render system) of Level1 offline with 20 miners a
// side working the mines (the enemy's own AI builds on as it does in the game), the battle
// camera dragged back and forth every frame.
void BM_OfflineBattleFrame_Miners2x20_CameraScrolling(benchmark::State& state) {
    BattleScene scene;
    if (!scene.StartToMainMenu() || !scene.PlayLevel("Level1") || !scene.StaffMines(20)) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    // The miners out of the statue and at the mines, their buffers and pools grown.
    for (int i = 0; i < 600; ++i) {
        scene.DragCamera();
        scene.world().step(kFrame);
    }
    ardenfall::GameController& gc = *ardenfall::GameController::Instance;
    for (auto _ : state) {
        scene.DragCamera();
        scene.world().step(kFrame);
    }
    state.counters["friendly_miners"] = scene.MinersOf(gc.FriendlyTeam);
    state.counters["enemy_miners"] = scene.MinersOf(gc.EnemyTeam);
    state.counters["units"] = static_cast<double>(gc.FriendlyTeam->units.size() + gc.EnemyTeam->units.size());
    state.counters["ended"] = gc.WinningTeam ? 1 : 0;
}
BENCHMARK(BM_OfflineBattleFrame_Miners2x20_CameraScrolling)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
