// One frame of the battlefield's worst case for the 2D renderer: 2,000 vector-shape
// sprites of 20 triangles each spread over 6 sorting layers, drawn at 1280 x 720. The
// SDL runs need a display (scripts/bench starts Xvfb); the headless run with rasterising
// off is the baseline: sorting, placing, colouring and batching without any drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/headless/headless_render_device.h"
#include "engine/render/render_world.h"
#include "engine/render/shape_renderer.h"
#include "engine/sdl/sdl_window.h"

namespace {

using namespace engine;

struct Field {
    RenderWorld world;
    std::vector<std::unique_ptr<ShapeRenderer>> shapes;
    Camera camera;

    explicit Field(int count) {
        SortingLayers::global().add("Effects");  // the sixth layer
        const auto& layers = SortingLayers::global().names();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-6.5f, 6.5f), y(-3.5f, 3.5f), hue(0.2f, 1.0f);
        camera.orthographicSize = 3.6f;
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<ShapeRenderer>();
            s->setMesh(tessellateCircle({0, 0}, 0.18f, {hue(rng), hue(rng), hue(rng), 1}, 20));
            s->setSortingLayer(layers[static_cast<size_t>(i) % 6]);
            s->placement.position = {x(rng), y(rng)};
            s->placement.z = s->placement.position.y;
            world.add(*s);
            shapes.push_back(std::move(s));
        }
    }
    // Everything walks a little each frame, so nothing about placement can be cached.
    void move(int frame) {
        float dx = (frame % 2 ? 0.01f : -0.01f);
        for (auto& s : shapes) {
            s->placement.position.x += dx;
            s->placement.z = s->placement.position.y;
        }
    }
};

void renderFrames(benchmark::State& state, RenderDevice& device, Field& field) {
    int frame = 0;
    int drawCalls = 0, triangles = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        field.move(frame++);
        RenderStats stats = field.world.render(field.camera, device);
        device.present();
        drawCalls = stats.drawCalls;
        triangles = stats.triangles;
    }
    // Wall time: the display server draws on its own clock, so CPU time alone would flatter.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = ms / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["triangles"] = triangles;
    state.counters["draw_calls"] = drawCalls;
}

void BM_Shapes2000_Headless_NoRaster(benchmark::State& state) {
    HeadlessRenderDevice device(1280, 720);
    device.setRasterize(false);
    Field field(2000);
    renderFrames(state, device, field);
}
BENCHMARK(BM_Shapes2000_Headless_NoRaster)->Unit(benchmark::kMillisecond);

void BM_Shapes2000_Sdl(benchmark::State& state, bool software) {
    WindowSettings settings;
    settings.softwareRenderer = software;
    settings.vsync = false;
    auto window = SdlWindow::open(settings);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    Field field(2000);
    renderFrames(state, (*window)->device(), field);
}
BENCHMARK_CAPTURE(BM_Shapes2000_Sdl, accelerated, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Shapes2000_Sdl, software, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
