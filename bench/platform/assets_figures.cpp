// 300 animated stick figures per frame: animation step, pose, world transforms and the
// draw geometry (what the battle does for every unit on screen), then the same with the
// render world drawing them at 1280x720 on the headless device. Target: 8 ms per frame.
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace {

// Builds a crowd of skeleton renderers from five parsed skeleton files and times one frame of it
// in two ways. Figures of the same kind share one immutable SkeletonData, so parsing happens five
// times per crowd and stays outside the timed loops. One benchmark steps each figure and reads its
// mesh; the other steps them all and then has a render world draw them. A skeleton that does not
// parse aborts the run.
std::shared_ptr<const platform::SkeletonData> figure(const char* kind) {
    std::ifstream file(std::string(ARDENFALL_SOURCE_DIR) + "/assets/skeletons/" + kind + ".skeleton.json");
    std::stringstream text;
    text << file.rdbuf();
    auto data = platform::parseSkeletonJson(text.str(), kind);
    if (!data) std::abort();
    return *data;
}

struct Army {
    std::vector<std::unique_ptr<platform::SkeletonRenderer>> figures;

    explicit Army(int count) {
        const char* kinds[] = {"zazevovaro", "archer", "raruzeze", "miner", "giant"};
        const char* animations[] = {"Run", "Zazevovaro-Attack1", "Stand", "Death", "Raruzeze-Attack2"};
        std::vector<std::shared_ptr<const platform::SkeletonData>> data;
        for (const char* kind : kinds) data.push_back(figure(kind));
        for (int i = 0; i < count; ++i) {
            auto r = std::make_unique<platform::SkeletonRenderer>();
            // The kind changes with every figure and the animation with every fifth, giving 25
            // pairings before they repeat: figure 7 takes kind 2 (raruzeze) and animation 1
            // (Zazevovaro-Attack1).
            r->setSkeletonData(data[i % 5]);
            r->drivenByEngine = false;
            // Sixty to a row: 300 figures fill five rows, x from -15 to 14.5 and y from -4 to 2.
            r->placement.position = {static_cast<float>(i % 60) * 0.5f - 15, static_cast<float>(i / 60) * 1.5f - 4};
            // Where the chosen animation cannot be set, Run takes its place, because track 0 needs
            // a current entry for the setTrackTime call below.
            if (!r->state().setAnimation(0, animations[(i / 5) % 5], true)) r->state().setAnimation(0, "Run", true);
            r->state().setAnimation(1, "Block", true);
            // Staggers the start times, from 0 up to about 11.06 for figure 299, so neighbours are
            // not all in the same pose.
            r->state().getCurrent(0)->setTrackTime(static_cast<float>(i) * 0.037f);
            figures.push_back(std::move(r));
        }
    }
};

void BM_Figures300_UpdateAndGeometry(benchmark::State& state) {
    Army army(300);
    size_t triangles = 0;
    for (auto _ : state) {
        for (auto& f : army.figures) {
            f->step(1.0f / 60);
            triangles += f->mesh().indices.size() / 3;
        }
    }
    benchmark::DoNotOptimize(triangles);
    state.counters["figures"] = 300;
}
BENCHMARK(BM_Figures300_UpdateAndGeometry)->Unit(benchmark::kMillisecond);

void BM_Figures300_UpdateAndRender1280x720(benchmark::State& state) {
    Army army(300);
    engine::HeadlessRenderDevice device{1280, 720};
    engine::RenderWorld world;
    engine::Camera camera;
    camera.orthographicSize = 5;
    for (auto& f : army.figures) world.add(*f);
    engine::RenderStats stats;
    for (auto _ : state) {
        // Every figure is stepped before the render, so one frame draws them all at the same step.
        for (auto& f : army.figures) f->step(1.0f / 60);
        stats = world.render(camera, device);
    }
    // The stats are overwritten each iteration, so these counters describe the last frame, not a
    // sum.
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    for (auto& f : army.figures) world.remove(*f);
}
BENCHMARK(BM_Figures300_UpdateAndRender1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
