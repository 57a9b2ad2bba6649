// The menus' screen-shape and ambient behaviours: one frame of 200 of them (a mix of aspect
// scalers, view-angle fitters, rect scalers, safe areas, language switches, glows and spins)
// over a headless camera. Reports wall time per frame of all 200 ("ns" per iteration), the
// time per component ("ns_per_component") and the heap allocations per frame after a warm-up
// ("allocs_per_frame", target 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "frontend/ambient_motion.h"
#include "frontend/screen_shape.h"

namespace ardenfall::bench_support {
// Defined in allocation_count.cpp, which includes the counting allocator once for the whole
// binary; this declaration gives access to the count without pulling that header in here as well.
long long AllocationCount();
}

namespace {

using namespace ardenfall;
using ardenfall::bench_support::AllocationCount;

// Builds and warms up the whole scene in its constructor, so a benchmark that makes one before its
// loop times and counts only Frame().
struct Behaviours {
    engine::World world;
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    // Declared after world, device and font, so it is destroyed before the three objects it was
    // built from.
    std::unique_ptr<engine::RenderSystem> render;
    // Borrowed pointers: the components belong to objects in world, so none of those objects may
    // be destroyed while Frame() is still being called.
    std::vector<engine::Component*> components;

    Behaviours() {
        world.makeCurrent();
        render = std::make_unique<engine::RenderSystem>(world, device, font);
        world.createObject("Camera").addComponent<engine::Camera>();
        engine::Object& english = world.createObject("English");
        engine::Object& alternate = world.createObject("Alternate");
        for (int i = 0; i < 200; ++i) {
            engine::Object& o = world.createObject("Behaviour");
            // The remainder deals out eight kinds in turn, 25 of each for 200 objects; i = 10
            // gives 2, a RectScaler, and i = 15 gives 7, the default case.
            switch (i % 8) {
                case 0: {
                    auto& c = o.addComponent<AspectRatioScaler>();
                    c.groups = {{1.5f, 0.9f}, {1.9f, 0.8f}};
                    components.push_back(&c);
                    break;
                }
                case 1: components.push_back(&o.addComponent<CameraSetConstantWidth>()); break;
                case 2: components.push_back(&o.addComponent<RectScaler>()); break;
                case 3: {
                    // The widget's name has to match the target set below. The canvas component
                    // itself is not put in the list, so its own update is not measured.
                    o.addComponent<engine::ui::CanvasComponent>().canvas().add<engine::ui::Widget>("Safe");
                    auto& c = o.addComponent<SafeAreaRect>();
                    c.target = "Safe";
                    components.push_back(&c);
                    break;
                }
                case 4: {
                    auto& c = o.addComponent<ShowOrHideEnglish>();
                    // All 25 switches share these two objects, and the 25 disablers in the default
                    // case target english too.
                    c.english = &english;
                    c.alternate = &alternate;
                    components.push_back(&c);
                    break;
                }
                case 5: {
                    o.addComponent<engine::ShapeRenderer>();
                    auto& c = o.addComponent<RandomGlowForSprite>();
                    c.minOpacity = 0.2f;
                    c.maxOpacity = 0.8f;
                    components.push_back(&c);
                    break;
                }
                case 6: {
                    auto& c = o.addComponent<SimpleSpinRandomized>();
                    c.minSpeed = 1;
                    c.maxSpeed = 2;
                    c.constantlyRandom = true;
                    components.push_back(&c);
                    break;
                }
                default: {
                    auto& c = o.addComponent<AspectRatioDisabler>();
                    c.aspectRatio = 1.6f;
                    c.target = &english;
                    components.push_back(&c);
                    break;
                }
            }
        }
        world.step(1.0f / 60);  // every behaviour has started
        // Ten unmeasured frames let buffers that grow on first use do so before allocations are
        // counted.
        for (int i = 0; i < 10; ++i) Frame();
    }
    // Calls the updates directly instead of stepping the world, which keeps rendering and the
    // world's own bookkeeping out of the figure.
    void Frame() {
        for (engine::Component* c : components) c->update();
    }
};

void BM_TwoHundredBehavioursOneFrame(benchmark::State& state) {
    Behaviours b;
    long long allocs = 0;
    for (auto _ : state) {
        // The count is a running total, so each frame adds only the difference across its own
        // call.
        const long long before = AllocationCount();
        b.Frame();
        allocs += AllocationCount() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / frames);
    // Inverting the rate gives seconds per component: a 10 us frame is 200 / 10 us = 20 million a
    // second, inverted 50 ns. The 200 must match the constructor's loop.
    state.counters["ns_per_component"] =
        benchmark::Counter(200.0 * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoHundredBehavioursOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
