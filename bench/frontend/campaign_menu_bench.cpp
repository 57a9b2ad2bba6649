// Opening the campaign menu from the main menu through the loading overlay, headless over the
// build's staged content. The overlay holds every change for its minimum (game time), so the
// frames of a change are many and cheap: the opening is measured without drawing (the wall
// time from the tap until "CampaignMenu" is active and its slots have drawn their cards), and
// one drawn frame of the open menu beside it. Target: 150 ms for the opening with its first
// drawn frame.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/headless_game.h"
#include "frontend/campaign_menu.h"
#include "frontend/scene_change.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;

struct CampaignGame : bench_support::HeadlessGame {
    platform_test::TempDir home;
    explicit CampaignGame(bool drawn) : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-campaign-menu") {
        if (!drawn) render.reset();
        data = home.path();
        start();
    }
    ~CampaignGame() { session.reset(); }
};

void BM_OpenCampaignMenuFromMainMenu(benchmark::State& state) {
    CampaignGame game(false);
    if (game.reach("MainMenu", 20000) < 0) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    game.steps(120);
    std::int64_t frames = 0;
    for (auto _ : state) {
        ChangeSceneThroughOverlay(CampaignMenu::kScene);
        const int took = game.reach(CampaignMenu::kScene);
        game.steps(1);  // the slots draw their cards in their first frame
        state.PauseTiming();
        if (took < 0 || !CampaignMenu::instance) {
            state.SkipWithError("the campaign menu did not open");
            break;
        }
        frames += took + 1;
        ChangeSceneThroughOverlay("MainMenu");
        game.reach("MainMenu");
        game.steps(30);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetLabel("wall ms per opening, tap to the menu's first frame, not drawn");
}
BENCHMARK(BM_OpenCampaignMenuFromMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CampaignMenuDrawnFrame(benchmark::State& state) {
    CampaignGame game(true);
    if (game.reach("MainMenu", 20000) < 0) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    game.steps(60);
    ChangeSceneThroughOverlay(CampaignMenu::kScene);
    if (game.reach(CampaignMenu::kScene) < 0) {
        state.SkipWithError("the campaign menu did not open");
        return;
    }
    game.steps(60);  // the overlay has gone
    for (auto _ : state) game.step();
    state.SetLabel("wall ms per drawn 1280x720 frame of the open menu (software raster)");
}
BENCHMARK(BM_CampaignMenuDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

}  // namespace
