// Lightning bolts: the displacement of one build alone, next to a whole build with its
// line objects, and a one-second bolt with its rebuilds (about nine builds), all drawn
// by a headless renderer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/lightning.h"

namespace {

using namespace ardenfall;

// Reads the whole file into a string. A file that cannot be opened gives an empty string and no
// error here.
std::string readTemplate(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Member order matters: render is built from world, device and font, so it is declared after them
// and destroyed before them.
struct BoltScene {
    engine::World world;
    engine::HeadlessRenderDevice device{320, 180};
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> render;
    engine::TemplateLibrary library;
    engine::TemplateRef bolt;

    BoltScene() {
        registerEffectComponents();
        world.makeCurrent();
        device.setRasterize(false);
        render = std::make_unique<engine::RenderSystem>(world, device, font);
        world.createObject("Camera").addComponent<engine::Camera>();
        // The first argument is the key that get looks up below, separate from the path
        // readTemplate opens on disk.
        library.addText("Assets/Resources_moved/lightning/LightningLine.template",
                        readTemplate("lightning/LightningLine.template"));
        library.addText("Assets/Resources_moved/lightning/Lightning.template",
                        readTemplate("lightning/Lightning.template"));
        bolt = *library.get("Assets/Resources_moved/lightning/Lightning.template");
    }
    Lightning& make() { return *engine::Object::instantiate(*bolt).getComponent<Lightning>(); }
};

// The bolt is made once before the loop, so instantiating the template stays out of the figure;
// each iteration rebuilds the same bolt between the same two ends.
void BM_LightningDisplacementOnly(benchmark::State& state) {
    BoltScene scene;
    Lightning& bolt = scene.make();
    for (auto _ : state) {
        bolt.BuildBranches({-3, 3, 0}, {0, -3, 0});
        benchmark::DoNotOptimize(bolt.molniya2.data());
    }
}
BENCHMARK(BM_LightningDisplacementOnly);

// Here instantiating, building, destroying and the clean-up step are all inside the timed loop.
void BM_LightningBuildWithLines(benchmark::State& state) {
    BoltScene scene;
    for (auto _ : state) {
        Lightning& bolt = scene.make();
        bolt.Create({-3, 3, 0}, {0, -3, 0});
        engine::Object::destroyImmediate(&bolt.gameObject());
        // A zero step advances no game time; without it, destroyed bolts would pile up from one
        // iteration to the next.
        scene.world.step(0.0f);  // frees what was destroyed
    }
}
BENCHMARK(BM_LightningBuildWithLines);

void BM_LightningOneSecondBoltRendered(benchmark::State& state) {
    BoltScene scene;
    for (auto _ : state) {
        Lightning& bolt = scene.make();
        bolt.MaxTimeLifeLightning = 1.0f;
        bolt.Create({-3, 3, 0}, {0, -3, 0});
        // 61 frames of 1/60 s make about 1.017 s, one frame past the 1 s lifetime set above, so
        // rounding in the summed steps cannot end the loop early.
        for (int frame = 0; frame < 61; ++frame) scene.world.step(1.0f / 60);
    }
}
BENCHMARK(BM_LightningOneSecondBoltRendered)->Unit(benchmark::kMillisecond);

}  // namespace
