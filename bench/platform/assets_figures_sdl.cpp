// 300 animated figures updated and drawn at 1280x720 through the SDL renderer (software
// renderer under Xvfb in scripts/bench). Target: 8 ms per frame, update and drawing together.
#ifdef ARDENFALL_BENCH_SDL
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/sdl/sdl_window.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace {

// Loads five skeletons, spreads 300 figures built from them over a grid in one render world, then
// times frames that step every figure and draw the world into an offscreen texture. Reading back
// one pixel closes each frame, so drawing that is still queued is counted too. The figures stay
// owned by a local vector while the world is handed references to them.
void BM_Figures300_UpdateAndRenderSdl1280x720(benchmark::State& state) {
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.softwareRenderer = state.range(0) != 0;
    auto window = engine::SdlWindow::open(settings);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    engine::RenderDevice& device = (*window)->device();
    const char* kinds[] = {"zazevovaro", "archer", "raruzeze", "miner", "giant"};
    std::vector<std::shared_ptr<const platform::SkeletonData>> data;
    for (const char* kind : kinds) {
        std::ifstream file(std::string(ARDENFALL_SOURCE_DIR) + "/assets/skeletons/" + kind + ".skeleton.json");
        std::stringstream text;
        text << file.rdbuf();
        auto parsed = platform::parseSkeletonJson(text.str(), kind);
        // A missing file reaches the parser as empty text, so this is the one place where a load
        // problem stops the run.
        if (!parsed) std::abort();
        data.push_back(*parsed);
    }
    std::vector<std::unique_ptr<platform::SkeletonRenderer>> figures;
    engine::RenderWorld world;
    for (int i = 0; i < 300; ++i) {
        auto r = std::make_unique<platform::SkeletonRenderer>();
        r->setSkeletonData(data[i % 5]);
        // The timed loop calls step itself with a fixed 1/60 s.
        r->drivenByEngine = false;
        // Sixty figures to a row, five rows: figure 61 stands at x = -14.5, y = -2.5.
        r->placement.position = {static_cast<float>(i % 60) * 0.5f - 15, static_cast<float>(i / 60) * 1.5f - 4};
        // Five skeletons against three animations, so all 15 pairings occur.
        r->state().setAnimation(0, i % 3 == 0 ? "Run" : (i % 3 == 1 ? "Stand" : "Death"), true);
        // Staggered start times keep figures with the same animation out of step.
        r->state().getCurrent(0)->setTrackTime(static_cast<float>(i) * 0.037f);
        world.add(*r);
        figures.push_back(std::move(r));
    }
    engine::Camera camera;
    camera.orthographicSize = 5;
    camera.targetTexture = device.createRenderTarget(1280, 720);
    engine::RenderStats stats;
    for (auto _ : state) {
        for (auto& f : figures) f->step(1.0f / 60);
        stats = world.render(camera, device);
        device.setRenderTarget(camera.targetTexture);
        benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));  // waits for the frame
        device.setRenderTarget(engine::kNoTexture);
    }
    // Both counters describe the last frame only.
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    for (auto& f : figures) world.remove(*f);
    device.destroyTexture(camera.targetTexture);
}
BENCHMARK(BM_Figures300_UpdateAndRenderSdl1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
