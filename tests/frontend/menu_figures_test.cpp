// The menu-figures scene as the game opens it (no window): its figures idle and freeze, its
// sun glows and its star spins, and the captions follow the interface language; so the
// behaviours the scene names are the ones the game registers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "frontend/ambient_motion.h"
#include "frontend/scene_change.h"
#include "frontend/screen_shape.h"
#include "platform/loc/localizer.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

class MenuFigures : public ::testing::Test {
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
        session = startGame(*world, options);
        ASSERT_TRUE(Reach("MainMenu"));
    }
    void TearDown() override {
        session.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
    }
    // The catalog reads scenes on its own threads: the bound is in wall time as well as frames.
    bool Reach(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; world->scenes().activeScene().name() != name && (i < 600 || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            if (i >= 150) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (world->scenes().activeScene().name() != name) return false;
        driver->run(5);
        return true;
    }
    template <class T>
    T* On(const char* object) {
        engine::Object* o = world->find(object);
        return o ? o->getComponent<T>() : nullptr;
    }

    platform_test::TempDir home;
    std::unique_ptr<engine::World> world;
    engine::Input input;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
};

TEST_F(MenuFigures, TheScenesBehavioursRunInTheGame) {
    ASSERT_TRUE(ChangeSceneThroughOverlay("MenuFigures"));
    ASSERT_TRUE(Reach("MenuFigures"));
    driver->run(200);

    auto* giant = On<platform::SkeletonRenderer>("Giant");
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(giant->state().getCurrent(0), nullptr);
    EXPECT_EQ(giant->state().getCurrent(0)->name(), "Giant-Attack");
    // No camera draws a headless game: the figure is seen by none and keeps playing.
    EXPECT_EQ(giant->state().timeScale, 1.0f);

    auto* randomator = On<SkeletalAnimationRandomator>("Swordsman");
    ASSERT_NE(randomator, nullptr);
    EXPECT_FLOAT_EQ(randomator->total, 5.0f);

    auto* star = On<SimpleSpinRandomized>("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_GE(std::abs(star->speed), 1.0f);

    auto* width = On<CameraSetConstantWidth>("Main Camera");
    ASSERT_NE(width, nullptr);
    EXPECT_GT(width->fieldOfView, 12.9f);
    EXPECT_LT(width->fieldOfView, 16.8f);

    // One caption at a time, and the other after a change of language.
    engine::Object* english = nullptr;
    engine::Object* chinese = nullptr;
    for (engine::Object* o : world->scenes().activeScene().rootObjects()) {
        if (o->name() == "EnglishCaption") english = o;
        if (o->name() == "ChineseCaption") chinese = o;
    }
    ASSERT_NE(english, nullptr);
    ASSERT_NE(chinese, nullptr);
    EXPECT_NE(english->activeSelf(), chinese->activeSelf());
    const bool wasEnglish = english->activeSelf();
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage(wasEnglish ? "Chinese (Simplified)" : "English"));
    driver->run(2);
    EXPECT_EQ(english->activeSelf(), !wasEnglish);
    EXPECT_EQ(chinese->activeSelf(), wasEnglish);
}

}  // namespace
}  // namespace ardenfall
