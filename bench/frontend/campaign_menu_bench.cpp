// Opening the campaign menu from the main menu through the loading overlay, headless over the
// build's staged content: the wall time from the tap (the scene change asked for) until
// "CampaignMenu" is the active scene and its slots have drawn themselves, with the frames that
// took at 60 frames a second of game time (the overlay's minimum is game time, so its frames
// cost only their own work). Target: 150 ms a opening.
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
    CampaignGame() : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-campaign-menu") {
        data = home.path();
        start();
    }
    ~CampaignGame() { session.reset(); }
};

void BM_OpenCampaignMenuFromMainMenu(benchmark::State& state) {
    CampaignGame game;
    if (game.reach("MainMenu", 20000) < 0) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    game.steps(120);
    std::int64_t frames = 0;
    for (auto _ : state) {
        ChangeSceneThroughOverlay(CampaignMenu::kScene);
        const int took = game.reach(CampaignMenu::kScene);
        game.steps(1);  // the slots draw in their first frame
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
    state.SetLabel("wall ms from the tap to the drawn menu, per opening; target 150 ms");
}
BENCHMARK(BM_OpenCampaignMenuFromMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
