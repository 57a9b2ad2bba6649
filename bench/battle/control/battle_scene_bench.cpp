// The battle scene that plays a named level, headless, over the build's staged content.
// Targets: the plain level ready (controller inited) within 150 ms from an empty world;
// one logic frame with 20 miners a side at the mines and the camera dragged across the
// field within 0.4 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/control/battle_scene_harness.h"

namespace {

using ardenfall::bench::BattleScene;
using ardenfall::bench::kFrame;
using Clock = std::chrono::steady_clock;

// Timed: from an empty world to GameController::inited() for OpenField, the way the game's
// --level start plays it: the start-up over the staged content (catalog, asset cache, main
// menu), the level picked at once, the "Game" scene loaded from the catalog with its
// controller, camera, screen edges, HUD and interface, OpenField's template from the level
// loader, both sides, mines and AI. The counters split it at the main menu.
void BM_LoadPlainLevelToInited(benchmark::State& state) {
    double toMenuMs = 0.0;
    double menuToInitedMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto cold = Clock::now();
        BattleScene scene;
        if (!scene.StartToMainMenu()) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        const auto menu = Clock::now();
        if (!scene.PlayLevel("OpenField")) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        const auto ready = Clock::now();
        if (BattleScene::LevelTitle() != "The Open Field") {
            state.SkipWithError(("the battle plays \"" + BattleScene::LevelTitle() + "\", not OpenField").c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ready - cold).count());
        toMenuMs = std::chrono::duration<double, std::milli>(menu - cold).count();
        menuToInitedMs = std::chrono::duration<double, std::milli>(ready - menu).count();
        frames = scene.framesToReady();
    }
    state.counters["to_menu_ms"] = toMenuMs;
    state.counters["menu_to_inited_ms"] = menuToInitedMs;
    state.counters["frames_menu_to_inited"] = frames;
}
BENCHMARK(BM_LoadPlainLevelToInited)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// One engine frame (world.step(1/60), no render system) of OpenField offline with 20 miners a
// side working the mines under their own AI, both armies holding their ground, the battle
// camera dragged back and forth every frame. The counters show how many miners are left.
void BM_OfflineBattleFrame_Miners2x20_CameraScrolling(benchmark::State& state) {
    BattleScene scene;
    if (!scene.StartMinerBattle(20)) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    // The miners out of the statue and at the mines, their buffers and pools grown.
    for (int i = 0; i < 600; ++i) {
        scene.DragCamera();
        scene.world().step(kFrame);
    }
    ardenfall::GameController& gc = *ardenfall::GameController::Instance;
    const double unitsBefore = static_cast<double>(gc.FriendlyTeam->units.size() + gc.EnemyTeam->units.size());
    for (auto _ : state) {
        scene.DragCamera();
        scene.world().step(kFrame);
    }
    state.counters["friendly_miners"] = scene.MinersOf(gc.FriendlyTeam);
    state.counters["enemy_miners"] = scene.MinersOf(gc.EnemyTeam);
    state.counters["units_before"] = unitsBefore;
    state.counters["units_after"] = static_cast<double>(gc.FriendlyTeam->units.size() + gc.EnemyTeam->units.size());
    state.counters["ended"] = gc.WinningTeam ? 1 : 0;
}
BENCHMARK(BM_OfflineBattleFrame_Miners2x20_CameraScrolling)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
