// The showcase's scripted clips of giants, undead and casters, and of missiles, on the
// shipped stage in a world of their own: starting a clip (the player's SetAnimation with the
// clip's Init), one frame of a playing clip's logic, and one frame drawn by the headless
// device's software renderer. Each reports wall time per iteration ("us" or "ms"), the
// frames or starts measured ("iterations") and, for the drawn frame, what the camera drew
// ("renderers", "triangles"). Targets: start <= 2 ms, frame <= 0.5 ms, drawn <= 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "tests/frontend/showcase_stage.h"

namespace {

using namespace ardenfall;
using Name = BaseAnimation::AnimationName;

// The clips by family: giants, undead and casters first, then the missiles.
constexpr Name kClips[] = {Name::GIANT_ATTACK, Name::DEAD_TO_SPAWN, Name::DORURURU_SPAWN, Name::VOLTAIC,
                           Name::ARCHER_SHOT,  Name::VESPARO_PARRY, Name::NOKTARIS_SHOT,  Name::ASHEN_GIANT_SHOT,
                           Name::ZOZODO_SHOT};
constexpr const char* kObjects[] = {"GiantAttack", "DeadToSpawn", "DorururuSpawn", "Voltaic", "ArcherShot",
                                    "VesparoParry", "NoktarisShot", "AshenGiantShot", "ZozodoShot"};

struct Stage {
    engine::World world;
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> render;
    engine::TemplateLibrary library;
    engine::TemplateRef stageTemplate;
    BaseAnimation* player = nullptr;

    explicit Stage(bool drawn) {
        world.makeCurrent();
        testing_support::UseShowcaseSkeletons();
        if (drawn) render = std::make_unique<engine::RenderSystem>(world, device, font);
        world.createObject("Camera").addComponent<engine::Camera>().orthographicSize = 3;
        auto loaded = testing_support::LoadShowcaseStage(library);
        if (!loaded) return;
        stageTemplate = *loaded;
        player = world.instantiate(*stageTemplate).getComponent<BaseAnimation>();
    }
    ~Stage() { platform::SkeletonRenderer::setDataSource(nullptr); }
    // Starts the clip in REPEAT and plays `frames` frames; false when it is not showing.
    bool play(Name clip, int frames) {
        if (!player) return false;
        player->playMode = BaseAnimation::AnimationPlayMode::REPEAT;
        player->SetAnimation(clip);
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
        return player->ShownClip() != nullptr;
    }
};

void Label(benchmark::State& state, const char* what) {
    state.SetLabel(std::string(kObjects[state.range(0)]) + ", " + what);
}

void BM_ShowcaseClipStart(benchmark::State& state) {
    Stage stage(false);
    const Name clip = kClips[state.range(0)];
    // The figures set themselves up on their first showing; the starts measured come after.
    if (!stage.play(clip, 5)) {
        state.SkipWithError("the clip did not show");
        return;
    }
    for (auto _ : state) stage.player->SetAnimation(clip);
    Label(state, "SetAnimation with the clip's Init");
}
BENCHMARK(BM_ShowcaseClipStart)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

void BM_ShowcaseClipFrame(benchmark::State& state) {
    Stage stage(state.range(1) != 0);
    if (!stage.play(kClips[state.range(0)], 60)) {
        state.SkipWithError("the clip did not show");
        return;
    }
    // A REPEAT clip plays on over the iterations: the frames measured cover its whole script.
    std::vector<std::string> record;
    stage.player->ShownClip()->trace = &record;
    for (auto _ : state) stage.world.step(1.0f / 60.0f);
    stage.player->ShownClip()->trace = nullptr;
    // What the clip did meanwhile: starts, sounds and closes.
    state.counters["script_lines"] = static_cast<double>(record.size());
    Label(state, state.range(1) != 0 ? "frame + software render" : "frame logic");
    if (stage.render) {
        state.counters["renderers"] = stage.render->lastStats().renderers;
        state.counters["triangles"] = stage.render->lastStats().triangles;
    }
}
BENCHMARK(BM_ShowcaseClipFrame)
    ->ArgNames({"clip", "drawn"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
