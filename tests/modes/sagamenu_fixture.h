#pragma once
// The shipped "SagaMenu" scene in the running game (no window), over the saga's clock set by
// the test and a calendar of 400 missions from 3 December 2026: a week index c is reached by
// putting the clock just after that week's opening.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "battle/control/level_loader.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/scene_change.h"
#include "modes/screens/saga/missions_start_panel.h"
#include "modes/saga/missions_controller.h"
#include "modes/screens/saga/saga_menu.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "startup/aa.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall::saga_test {

constexpr std::int64_t kDay = 24 * 3600;

class SagaMenuScreen : public ::testing::Test {
protected:
    void SetUp() override {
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
        ASSERT_TRUE(ReachScene("MainMenu"));
        auto data = std::make_shared<MissionsData>();
        data->startDate = "3 December 2026";
        data->numLevels = 400;
        Missions().initData(std::move(data));
        // Every mission's level is the first campaign level, as far as a start can tell.
        LevelLoader::source = [](const std::string& path) -> std::shared_ptr<const engine::Template> {
            if (path.rfind("levels/saga/", 0) != 0)
                return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(path));
            const int n = std::atoi(path.c_str() + 12);
            if (n < 1 || n > 400) return nullptr;
            return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath("levels/Level1"));
        };
    }
    void TearDown() override {
        MissionsController::clock = nullptr;
        LevelLoader::source = nullptr;
        session.reset();
        GamePrefs::setStore(nullptr);
        prefs.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
    }

    static MissionsController& Missions() { return MissionsController::Instance(); }
    // The clock an hour after week c's opening (c even), less `early` seconds.
    static void ClockAtWeek(std::int32_t c, std::int64_t early = 0) {
        ClockAt(AddDays(Missions().GetUnlockTime(c), static_cast<double>(3600 - early) / kDay));
    }
    static void ClockAt(engine::DateTime at) {
        MissionsController::clock = [at] { return at; };
    }
    // A win of mission `n` at `d`, as the battle records it.
    static void Win(std::int32_t n, Difficulty d) {
        Missions().StartLevel(n, d);
        Missions().LevelCompleted();
    }

    std::string Active() const { return world->scenes().activeScene().name(); }
    bool ReachScene(const std::string& name) {
        if (!RunUntil([&] { return Active() == name; })) return false;
        driver->run(5);
        return true;
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            if (i >= frames / 4) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // Frames of 1/60 s for `seconds`.
    void RunSeconds(float seconds) { driver->run(static_cast<int>(seconds * 60.0f + 0.5f)); }
    SagaMenu& OpenMenu() {
        // The menu reads the clock when it is built: a fresh one each time.
        if (Active() != "MainMenu") {
            EXPECT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
            EXPECT_TRUE(ReachScene("MainMenu"));
        }
        EXPECT_TRUE(ChangeSceneThroughOverlay("SagaMenu"));
        EXPECT_TRUE(ReachScene("SagaMenu"));
        auto menus = world->findObjectsOfType<SagaMenu>();
        EXPECT_EQ(menus.size(), 1u);
        return *menus.at(0);
    }
    static engine::ui::Widget& Root(engine::Component& c) {
        return c.getComponent<engine::ui::CanvasComponent>()->canvas();
    }
    static void Press(engine::ui::Widget* w) {
        auto* b = dynamic_cast<engine::ui::Button*>(w);
        ASSERT_NE(b, nullptr);
        for (auto& f : std::vector(b->onClick)) f();
    }
    static bool On(engine::Object* o) { return o && o->activeSelf(); }

    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<engine::World> world;
    engine::Input input;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
};

}  // namespace ardenfall::saga_test
