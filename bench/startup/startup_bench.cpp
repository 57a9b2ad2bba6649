// Cold start-up to the main-menu scene, headless and with no content server, over the
// build's staged content; and one frame with 20 positioned sources playing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/support/headless_game.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "startup/game_start.h"
#include "startup/sound/sound_manager.h"

namespace {

using namespace ardenfall;

// The start-up's own view of the shared headless game: a small window, and the main menu as
// the end of the start.
struct HeadlessGame : bench_support::HeadlessGame {
    HeadlessGame() : bench_support::HeadlessGame(320, 180, "ardenfall-bench-startup") {}
    bool runToMainMenu(int maxFrames = 20000) { return reach("MainMenu", maxFrames) >= 0; }
};

void BM_ColdStartupToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessGame game;
        game.start();
        if (!game.runToMainMenu()) {
            state.SkipWithError("the start-up did not reach the main menu");
            return;
        }
    }
}
BENCHMARK(BM_ColdStartupToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWith20PositionedSources(benchmark::State& state) {
    HeadlessGame game;
    game.start();
    game.runToMainMenu();
    SoundManager::Init();
    for (int i = 0; i < 2000 && !SoundManager::instance(); ++i) game.world.step(1.0f / 60.0f);
    auto* manager = SoundManager::instance();
    if (!manager) {
        state.SkipWithError("no sound manager");
        return;
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "loop";
    clip->length = 1000.0f;
    int i = 0;
    for (auto* source : manager->audioSources()) {
        source->transform().setPosition({float(i++) - 10.0f, 0, 0});
        source->setClip(clip);
        source->setLoop(true);
        source->play();
    }
    for (auto _ : state) game.world.step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith20PositionedSources)->Unit(benchmark::kMicrosecond);

}  // namespace
