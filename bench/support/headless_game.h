#pragma once
// The game as the app composes it, started headless over the build's staged content, for the
// benchmarks of the start-up and the menus: a world with a headless audio and render device,
// and its saves in a temporary folder of the benchmark's own.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/root/game_wiring.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall::bench_support {

struct HeadlessGame {
    engine::World world;
    engine::AudioSystem audio{std::make_unique<engine::HeadlessAudioDevice>()};
    engine::HeadlessRenderDevice device;
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<GameSession> session;
    std::filesystem::path data;

    HeadlessGame(int width, int height, const std::string& dataName)
        : device(width, height), data(std::filesystem::temp_directory_path() / dataName) {
        InstallGameWiring();
        engine::ResetAll();
        world.makeCurrent();
        engine::AudioSystem::setCurrent(&audio);
        world.addFrameHooks(&audio);
        render = std::make_unique<engine::RenderSystem>(world, device, font);
    }
    ~HeadlessGame() {
        session.reset();
        world.removeFrameHooks(&audio);
        engine::AudioSystem::setCurrent(nullptr);
        engine::ResetAll();
    }
    void start() {
        GameStartOptions options;
        options.dataDir = data.string();
        options.analyticsEnabled = false;
        session = startGame(world, options);
    }
    void step() { world.step(1.0f / 60.0f); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // Frames stepped until `scene` is active, -1 when it does not come within the bound. The
    // catalog reads on its own threads: each frame gives them a turn.
    int reach(const std::string& scene, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (world.scenes().activeScene().name() == scene) return i;
            step();
            std::this_thread::yield();
        }
        return -1;
    }
};

// The game started at once with its records in a preferences database of its own, in a
// fresh folder, so that a benchmark's purchases and upgrades start from nothing each time.
struct OwnRecordsGame : HeadlessGame {
    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> prefs;
    OwnRecordsGame(const std::string& dataName, bool drawn) : HeadlessGame(1280, 720, dataName) {
        if (!drawn) render.reset();
        data = home.path();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        GameStartOptions options;
        options.dataDir = data.string();
        options.analyticsEnabled = false;
        options.prefs = prefs.get();
        session = startGame(world, options);
    }
    ~OwnRecordsGame() {
        session.reset();
        GamePrefs::setStore(nullptr);
    }
};

}  // namespace ardenfall::bench_support
