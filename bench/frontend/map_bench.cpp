// The campaign map headless over the build's staged content: opening it from the main menu
// through the overlay (wall time from the tap until "Map" is the active scene), the trail's
// and flag's own step on a standing map, a whole frame of the standing map (logic only, and
// with the headless drawing), and a whole drawn frame while a finger drags the map sideways.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/headless_game.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "frontend/campaign_map/campaign_finished_map.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/scene_change.h"
#include "progress/campaign_data.h"

namespace {

using namespace ardenfall;

struct MapGame : bench_support::OwnRecordsGame {
    engine::Input input;
    explicit MapGame(bool drawn) : OwnRecordsGame("ardenfall-bench-map", drawn) {
        // A returning player's map: the one-time notice was closed before.
        prefs->setInt(TapToPlayAnyLevelOnlyShowOnce::kKey, 1);
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
    }
    ~MapGame() {
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }
    bool toMenu() {
        if (reach("MainMenu") < 0) return false;
        steps(120);
        return true;
    }
    // The map open with its flag standing and the overlay gone; null when it does not come.
    MapTrail* open() {
        ChangeSceneThroughOverlay("Map");
        if (reach("Map") < 0) return nullptr;
        for (int i = 0; i < 2000 && !(MapTrail::instance && MapTrail::instance->FlagShown()); ++i) step();
        steps(60);
        return MapTrail::instance;
    }
};

void Describe(benchmark::State& state, const MapTrail& trail) {
    std::size_t dots = 0;
    for (const auto& stretch : trail.trail) dots += stretch.size();
    state.counters["map_points"] = static_cast<double>(trail.campaignPoints.size());
    state.counters["dots"] = static_cast<double>(dots);
    if (trail.campaignFinishedMap)
        state.counters["level_buttons"] = static_cast<double>(trail.campaignFinishedMap->levelButtons.size());
}

void BM_OpenMapFromMainMenu(benchmark::State& state) {
    MapGame game(false);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        ChangeSceneThroughOverlay("Map");
        const int took = game.reach("Map");
        state.PauseTiming();
        if (took < 0) {
            state.SkipWithError("the map did not open");
            break;
        }
        frames += took;
        ChangeSceneThroughOverlay("MainMenu");
        game.reach("MainMenu");
        game.steps(30);
        state.ResumeTiming();
    }
    state.SetLabel("wall ms from the tap to the active map, per opening");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenMapFromMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The trail's reveal pass and the flag's step alone, on a standing map of a campaign at level 9.
void BM_MapTrailStep(benchmark::State& state) {
    MapGame game(false);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    CampaignData::level(9);
    MapTrail::levelDisplayedTo = 8;
    MapTrail::levelDisplayedSlot = CampaignData::saveSlotIndex;
    MapTrail* trail = game.open();
    if (!trail) {
        state.SkipWithError("the map did not open with its flag");
        return;
    }
    for (auto _ : state) trail->update();
    state.SetLabel("us per call of the trail's frame step");
    Describe(state, *trail);
}
BENCHMARK(BM_MapTrailStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// state.range(0): 1 with the headless drawing, 0 the frame's logic only.
void BM_MapFrame(benchmark::State& state) {
    MapGame game(state.range(0) != 0);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    CampaignData::level(9);
    MapTrail::levelDisplayedTo = 8;
    MapTrail::levelDisplayedSlot = CampaignData::saveSlotIndex;
    MapTrail* trail = game.open();
    if (!trail) {
        state.SkipWithError("the map did not open with its flag");
        return;
    }
    for (auto _ : state) game.step();
    state.SetLabel(state.range(0) != 0 ? "us per frame: update + software render" : "us per frame: update only");
    Describe(state, *trail);
    if (game.render) {
        state.counters["world_renderers"] = game.render->lastStats().renderers;
        state.counters["world_triangles"] = game.render->lastStats().triangles;
    }
}
BENCHMARK(BM_MapFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A finger held on the map and moved 6 pixels a frame, turning at the map's ends.
void BM_MapDragFrame(benchmark::State& state) {
    MapGame game(true);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    MapTrail* trail = game.open();
    if (!trail) {
        state.SkipWithError("the map did not open with its flag");
        return;
    }
    engine::Vec2 at{900, 360};
    game.input.mouseMoved(at);
    game.input.mouseButton(engine::MouseButton::Left, true);
    game.step();
    float dx = -6;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 200 == 0) dx = -dx;
        at.x += dx;
        game.input.mouseMoved(at);
        game.step();
    }
    game.input.mouseButton(engine::MouseButton::Left, false);
    game.step();
    state.SetLabel("us per drawn frame while dragging");
    Describe(state, *trail);
    state.counters["world_renderers"] = game.render->lastStats().renderers;
    state.counters["world_triangles"] = game.render->lastStats().triangles;
}
BENCHMARK(BM_MapDragFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
