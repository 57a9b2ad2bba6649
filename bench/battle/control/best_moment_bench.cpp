// The best-moment screenshot's costs in a busy battle (2 x 50 units on the field, the HUD's
// own scene): one rating of the moment (target: at most 20 us), and one capture of the
// middle of the lower half of a 1920 x 1080 screen into the card's texture, read back and
// uploaded as the capture routine does (target: at most 10 ms; it runs only when a rating
// beats the best so far).
#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/control/hud/best_moment.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "engine/headless/headless_render_device.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/texture2d.h"

namespace {

using ardenfall::ScreenshotAtBestMomentOfGame;
using ardenfall::bench::HudBattle;
using Clock = std::chrono::steady_clock;

void BM_BestMomentRating_2x50Units(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    // Nothing is drawn here, so the battle camera is found among the scene's objects.
    ScreenshotAtBestMomentOfGame* scorer = ScreenshotAtBestMomentOfGame::Instance;
    engine::Camera* camera = engine::World::current().findObjectOfType<engine::Camera>();
    if (!scorer || !camera) {
        state.SkipWithError("the battle scene has no best-moment scorer or no camera");
        return;
    }
    scorer->_camera = camera;
    float sum = 0.0f;
    for (auto _ : state) {
        battle.StepBattle();
        const auto t0 = Clock::now();
        sum += scorer->CurrentMomentScore();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    benchmark::DoNotOptimize(sum);
    state.counters["units"] = static_cast<double>(battle.Units());
}
BENCHMARK(BM_BestMomentRating_2x50Units)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BestMomentCapture_1920x1080(benchmark::State& state) {
    engine::HeadlessRenderDevice device(1920, 1080);
    engine::BoxFont font;
    HudBattle battle(&device, &font);
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    ScreenshotAtBestMomentOfGame* scorer = ScreenshotAtBestMomentOfGame::Instance;
    engine::Texture2D* capture = scorer ? scorer->CaptureTexture() : nullptr;
    if (!capture) {
        state.SkipWithError("the battle scene has no best-moment scorer with a texture");
        return;
    }
    engine::Texture2D& texture = *capture;
    const engine::RectI r = ScreenshotAtBestMomentOfGame::GetScreenShotRect(1920, 1080);
    for (auto _ : state) {
        battle.StepBattle();
        battle.HudFrame();
        const auto t0 = Clock::now();
        texture.readPixels({r.x, 1080 - r.y - r.h, r.w, r.h}, 0, 0);
        texture.apply();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["pixels"] = static_cast<double>(r.w) * r.h;
}
BENCHMARK(BM_BestMomentCapture_1920x1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
