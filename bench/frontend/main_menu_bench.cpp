// The main menu once the game reached it headless: one steady frame after its 60-frame
// schedule (logic and headless drawing), the same with the mode panel animating, and one
// mode panel refresh (`ShowMode`: the open rule of five modes and their marks).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "bench/support/headless_game.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "frontend/main_menu.h"
#include "frontend/play_menu.h"
#include "platform/prefs/game_prefs.h"
#include "startup/game_start.h"

namespace {

using namespace ardenfall;

struct MenuGame : bench_support::HeadlessGame {
    MenuGame() : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-menu") { start(); }
    // The main menu with its schedule run out.
    bool settle() {
        for (int i = 0; i < 20000; ++i) {
            if (world.scenes().activeScene().name() == "MainMenu" && MainMenu::instance && MainMenu::FrameCount >= 60 &&
                MainMenu::instance->isSetUp)
                return true;
            step();
            std::this_thread::yield();
        }
        return false;
    }
};

// Argument 1: the frame is drawn (by the headless software rasteriser, 1280x720); 0: the
// update alone.
void BM_MainMenuSteadyFrame(benchmark::State& state) {
    MenuGame game;
    if (!game.settle()) {
        state.SkipWithError("the game did not settle in the main menu");
        return;
    }
    game.render->setDrawing(state.range(0) != 0);
    for (auto _ : state) game.world.step(1.0f / 60.0f);
    state.SetLabel(state.range(0) ? "one frame: update and headless drawing" : "one frame: update only");
}
BENCHMARK(BM_MainMenuSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameWithTheModePanelAnimating(benchmark::State& state) {
    MenuGame game;
    if (!game.settle()) {
        state.SkipWithError("the game did not settle in the main menu");
        return;
    }
    game.render->setDrawing(state.range(0) != 0);
    bool open = false;
    int frame = 0;
    for (auto _ : state) {
        // The panels swap every 20 frames, so most frames play an in or out clip.
        if (frame++ % 20 == 0) {
            state.PauseTiming();
            if (open) MainMenu::instance->MainMenuButton();
            else MainMenu::instance->PlayMenuButton();
            open = !open;
            state.ResumeTiming();
        }
        game.world.step(1.0f / 60.0f);
    }
    state.SetLabel(state.range(0) ? "one frame, panels scaling, with headless drawing"
                                  : "one frame, panels scaling, update only");
}
BENCHMARK(BM_MainMenuFrameWithTheModePanelAnimating)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ShowMode(benchmark::State& state) {
    MenuGame game;
    if (!game.settle() || !PlayMenu::instance) {
        state.SkipWithError("no mode panel");
        return;
    }
    // A returning player, so every mode's open rule runs.
    if (auto* prefs = GamePrefs::store()) prefs->setInt(PlayMenu::kEntriesKey, 1);
    for (auto _ : state) PlayMenu::instance->ShowMode();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("one ShowMode call");
}
BENCHMARK(BM_ShowMode)->Unit(benchmark::kMicrosecond);

}  // namespace
