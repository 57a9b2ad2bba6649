// The showcase's clip families of charges and close combat, of commanders and of elementals,
// headless over the build's staged content, in the unlock panel's showcase as a player sees
// them: one frame while a clip of the family plays (its logic alone, and with the headless
// device's software drawing), each clip of the family in turn for 5 s of its script, and the
// start of a clip (the player's SetAnimation: hiding the others, placing and starting it).
// Figures are wall time per frame or per start; the label names what was measured and the
// "frames" or "starts" counter how many.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/headless_game.h"
#include "frontend/scene_change.h"
#include "engine/core/object.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"

namespace {

using namespace ardenfall;
using Name = BaseAnimation::AnimationName;

struct Family {
    const char* name;
    std::vector<Name> clips;
};

const Family kFamilies[] = {
    {"charges and close combat",
     {Name::RARUZEZE_SPEAR, Name::BRAMM_CHARGE, Name::CRAWLER, Name::BOOMER_BOOM, Name::RIPPRIDER_ATTACK}},
    {"commanders", {Name::KORUVES_COMMAND, Name::DERAROV_COMMAND}},
    {"elementals and casters",
     {Name::VELSHARA, Name::ELEMENT_AIR_ATTACK, Name::ELEMENT_FIRE_ATTACK, Name::ELEMENT_FIRE_STORM}},
};

constexpr int kFramesPerClip = 300;  // 5 s at the game's 60 frames a second

struct ShowcaseGame : bench_support::OwnRecordsGame {
    ShowcaseGame() : OwnRecordsGame("ardenfall-bench-showcase", true) {}
    // The unlock panel through the overlay, its showcase in REPEAT; null when it does not come.
    BaseAnimation* open() {
        if (reach("MainMenu", 20000) < 0) return nullptr;
        steps(120);
        ChangeSceneThroughOverlay("UnitUnlockPanel");
        if (reach("UnitUnlockPanel") < 0) return nullptr;
        steps(60);
        BaseAnimation* showcase = BaseAnimation::ins;
        // The panel shows its showcase only while it is open.
        if (!showcase || !showcase->gameObject().activeInHierarchy()) return nullptr;
        showcase->playMode = BaseAnimation::AnimationPlayMode::REPEAT;
        return showcase;
    }
};

void BM_ShowcaseClipFrame(benchmark::State& state) {
    const Family& family = kFamilies[state.range(0)];
    const bool drawn = state.range(1) != 0;
    ShowcaseGame game;
    BaseAnimation* showcase = game.open();
    if (!showcase) return state.SkipWithError("the unlock panel's showcase did not open");
    game.render->setDrawing(drawn);
    std::size_t clip = 0;
    int frame = 0;
    std::int64_t frames = 0;
    showcase->SetAnimation(family.clips[clip]);
    for (auto _ : state) {
        if (frame++ == kFramesPerClip) {
            state.PauseTiming();
            frame = 1;
            clip = (clip + 1) % family.clips.size();
            showcase->SetAnimation(family.clips[clip]);
            state.ResumeTiming();
        }
        game.step();
        ++frames;
    }
    game.render->setDrawing(true);
    if (!showcase->ShownClip() || !showcase->ShownClip()->gameObject().activeInHierarchy())
        return state.SkipWithError("the clip was not playing");
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel(std::string(family.name) + (drawn ? ": update + render per frame" : ": update per frame"));
}
BENCHMARK(BM_ShowcaseClipFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6 * kFramesPerClip);

void BM_ShowcaseClipStart(benchmark::State& state) {
    const Family& family = kFamilies[state.range(0)];
    ShowcaseGame game;
    BaseAnimation* showcase = game.open();
    if (!showcase) return state.SkipWithError("the unlock panel's showcase did not open");
    std::size_t clip = 0;
    std::int64_t starts = 0;
    for (auto _ : state) {
        showcase->SetAnimation(family.clips[clip]);
        ++starts;
        state.PauseTiming();
        game.step();  // its first frame, so that the next start finds a clip under way
        clip = (clip + 1) % family.clips.size();
        state.ResumeTiming();
    }
    state.counters["starts"] = static_cast<double>(starts);
    state.SetLabel(std::string(family.name) + ": one clip start (SetAnimation)");
}
BENCHMARK(BM_ShowcaseClipStart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
