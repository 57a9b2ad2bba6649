// The saga menu in the running game (no window).
// Headless frames spin while the scene's assets load on their thread, so a frame count is
// no measure of its own; the figures are wall time per open or start (manual time).
// Targets: "SagaMenu" opened warm (its scene read before) with its 400 cards built and set up
// in at most 350 ms; a mission tap to the first frame of "Game" in at most 400 ms net of the
// loading overlay's minimum time (headless frames advance game time, not wall time, so the
// overlay's 0.25 s costs 15 frames, not 250 ms).
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "battle/control/game_controller.h"
#include "battle/control/level_loader.h"
#include "engine/core/headless_driver.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "frontend/scene_change.h"
#include "modes/screens/saga/missions_start_panel.h"
#include "modes/screens/saga/saga_menu.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "startup/aa.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ardenfall;

struct Game {
    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<engine::World> world;
    engine::Input input;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
    int frames = 0;

    Game() {
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        options.prefs = prefs.get();
        session = startGame(*world, options);
        // Until the saga's own levels are in, every mission plays the first campaign level.
        LevelLoader::source = [](const std::string& path) -> std::shared_ptr<const engine::Template> {
            const bool saga = path.rfind("levels/saga/", 0) == 0;
            return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(saga ? "levels/Level1" : path));
        };
    }
    ~Game() {
        LevelLoader::source = nullptr;
        session.reset();
        GamePrefs::setStore(nullptr);
        prefs.reset();
        engine::Input::setCurrent(nullptr);
        world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
    }
    std::string Active() const { return world->scenes().activeScene().name(); }
    template <class Done>
    bool Until(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < deadline) {
            driver->run(1);
            ++frames;
        }
        return done();
    }
    bool Reach(const std::string& scene) {
        return ChangeSceneThroughOverlay(scene) && Until([&] { return Active() == scene; });
    }
    static bool MenuReady() {
        return SagaMenu::instance && SagaMenu::instance->MissionCards.size() == 400 &&
               !SagaMenu::instance->activeCards.empty();
    }
};

void BM_SagaMenuOpen_Warm400Cards(benchmark::State& state) {
    Game game;
    if (!game.Until([&] { return game.Active() == "MainMenu"; }) || !game.Reach("SagaMenu") ||
        !game.Until(Game::MenuReady) || !game.Reach("MainMenu")) {
        state.SkipWithError("the saga menu did not open");
        return;
    }
    int frames = 0;
    std::size_t cards = 0;
    for (auto _ : state) {
        game.frames = 0;
        const auto t0 = Clock::now();
        if (!game.Reach("SagaMenu") || !game.Until(Game::MenuReady)) {
            state.SkipWithError("the saga menu did not open");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        frames += game.frames;
        cards = SagaMenu::instance->MissionCards.size();
        state.PauseTiming();
        game.Reach("MainMenu");
        game.driver->run(5);
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["frames_per_open"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SagaMenuOpen_Warm400Cards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SagaMissionTap_ToGameFirstFrame(benchmark::State& state) {
    Game game;
    if (!game.Until([&] { return game.Active() == "MainMenu"; })) {
        state.SkipWithError("no main menu");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.Reach("SagaMenu") || !game.Until(Game::MenuReady)) {
            state.SkipWithError("the saga menu did not open");
            return;
        }
        game.driver->run(5);
        SagaMenu& menu = *SagaMenu::instance;
        MissionCard& card = *menu.activeCards.back();
        game.frames = 0;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        card.Click();
        const bool started = menu.missionStartPanel->StartNormal();
        const bool reached =
            started && game.Until([&] { return game.Active() == "Game" && GameController::Instance != nullptr; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!reached) {
            state.SkipWithError("the mission's battle did not come");
            return;
        }
        frames += game.frames;
        state.PauseTiming();
        CampaignData::SetSaveSlot(0);
        game.Reach("MainMenu");
        state.ResumeTiming();
    }
    state.counters["frames_to_game"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SagaMissionTap_ToGameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
