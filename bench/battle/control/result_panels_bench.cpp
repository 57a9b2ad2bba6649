// Opening the battle's panels in the second campaign battle, drawn into a 1280 x 720
// headless frame: the pause panel (the HUD's pause, the panel's switches and sub-panels
// filled) and the victory panel (shown by the battle controller, its counts reset), each
// timed from the call that shows it to the end of the first frame that draws it (target: at
// most 30 ms each). Beside it, the same battle's plain frame measured in the same run (the
// baseline), the share the opening adds, and the panel's own work (showing it and filling
// it, before anything is drawn). The panel is hidden again, untimed, before the
// next iteration.
#include <chrono>

#include <benchmark/benchmark.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "bench/battle/control/battle_scene_harness.h"
#include "engine/core/object.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"

namespace {

using ardenfall::GameController;
using ardenfall::Hud;
using ardenfall::bench::BattleScene;
using ardenfall::bench::kFrame;
using Clock = std::chrono::steady_clock;

enum class Panel { Pause, Victory };

void OpenPanel(benchmark::State& state, Panel panel) {
    engine::HeadlessRenderDevice device(1280, 720);
    engine::BoxFont font;
    BattleScene scene(&device, &font);
    if (!scene.StartToMainMenu() || !scene.PlayLevel("Level2")) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    GameController& gc = *GameController::Instance;
    Hud* hud = Hud::Instance;
    engine::Object* shown = hud ? (panel == Panel::Pause ? hud->pauseMenu : hud->winScreen) : nullptr;
    if (!shown) {
        state.SkipWithError("the battle scene's HUD has no such panel");
        return;
    }
    for (int i = 0; i < 30; ++i) scene.world().step(kFrame);
    double plain = 0.0, opening = 0.0, shows = 0.0;
    for (auto _ : state) {
        const auto p0 = Clock::now();
        scene.world().step(kFrame);
        plain += std::chrono::duration<double>(Clock::now() - p0).count();
        const auto t0 = Clock::now();
        if (panel == Panel::Pause) gc.OpenPauseMenu();
        else shown->setActive(true);
        shows += std::chrono::duration<double>(Clock::now() - t0).count();
        scene.world().step(kFrame);
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        opening += took;
        state.SetIterationTime(took);
        if (panel == Panel::Pause) hud->ClosePauseMenu();
        else shown->setActive(false);
        scene.world().step(kFrame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_frame_ms"] = plain / n * 1e3;
    state.counters["open_over_plain"] = plain > 0.0 ? opening / plain : 0.0;
    state.counters["show_and_fill_us"] = shows / n * 1e6;
}

void BM_PauseMenuOpen_Level2_1280x720(benchmark::State& state) { OpenPanel(state, Panel::Pause); }
BENCHMARK(BM_PauseMenuOpen_Level2_1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_VictoryPanelOpen_Level2_1280x720(benchmark::State& state) { OpenPanel(state, Panel::Victory); }
BENCHMARK(BM_VictoryPanelOpen_Level2_1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
