// Scene changes through the loading overlay in a started game: the steps a scene counts,
// when the overlay hides, its time-outs, manual mode, a dropped request and a failed load.
#include <gtest/gtest.h>

#include <string>

#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "frontend/loading_screen.h"
#include "startup/cache/asset_cache.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::StartupContent;
using testing_support::StartupWorld;

// Scenes of our own that report nothing: the steps are driven by the test.
constexpr const char* kQuietGame = R"({"name": "Game", "objects": [{"name": "Main Camera", "tag": "MainCamera",
  "components": [{"type": "Camera", "fields": {}}]}]})";
constexpr const char* kQuietIntro = R"({"name": "Intro", "objects": [{"name": "Main Camera", "tag": "MainCamera",
  "components": [{"type": "Camera", "fields": {}}]}]})";

class SceneChangeTest : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("v1");
        testing_support::writeFile(content.root() / "v1/scenes/Game.scene", kQuietGame);
        testing_support::writeFile(content.root() / "v1/scenes/Intro.scene", kQuietIntro);
        content.stage("v1", "shipped");
        game = std::make_unique<StartupWorld>(content);
        game->start();
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "MainMenu"; }, 900));
        ASSERT_TRUE(game->runUntil([] { return LoadingScreen::instance != nullptr; }, 300));
        ASSERT_TRUE(game->runUntil([] { return AssetCache::unitsInited; }, 900));
    }
    void TearDown() override {
        MatchManager::instance().isOnMatch = false;
        game.reset();
    }

    static void Load(const std::string& name, bool miner = false, float minimum = 0.25f) {
        LoadingScreen::ReleaseSceneHandle();
        LoadingScreen::instance->startRoutine(LoadingScreen::LoadScene(name, miner, minimum));
    }
    LoadingScreen& overlay() { return *LoadingScreen::instance; }
    bool shown() { return LoadingScreen::instance && LoadingScreen::instance->IsShown(); }
    float now() { return game->world.time().unscaledTime(); }
    bool activating() { return LoadingScreen::instance && LoadingScreen::instance->inLoading; }

    StartupContent content;
    std::unique_ptr<StartupWorld> game;
};

// From the last step to the hide: 0.5 s for a menu, 1 s for the intro, at once for the battle
// and for any scene while a match is on (which also stops time).
TEST_F(SceneChangeTest, TheOverlayHidesAfterTheDelayOfItsScene) {
    struct Case {
        const char* scene;
        bool onMatch;
        float delay;
        float timeScale;
    };
    const Case cases[] = {
        {"Achievements", false, 0.5f, 1.0f},
        {"Intro", false, 1.0f, 1.0f},
        {"Game", false, 0.0f, 1.0f},
        {"Achievements", true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.onMatch ? " on a match" : ""));
        MatchManager::instance().isOnMatch = c.onMatch;
        game->world.time().setTimeScale(1.0f);
        Load(c.scene);
        EXPECT_EQ(LoadingScreen::previousLevel, game->activeScene());
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == c.scene && overlay().isEnd; }, 600));
        if (LoadingScreen::ReportsItsOwnStep(c.scene) && overlay().custom_totalStep == 2) {
            EXPECT_TRUE(shown()) << "the scene's own step is still to come";
            LoadingScreen::IncStep();
            game->frame();
        }
        const float done = now();
        ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 300));
        EXPECT_NEAR(now() - done, c.delay, 0.05f);
        EXPECT_EQ(game->world.time().timeScale(), c.timeScale);
        MatchManager::instance().isOnMatch = false;
        // Back to a menu for the next case (the menu's own delay passes first).
        Load("MainMenu");
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "MainMenu" && !shown(); }, 600));
    }
}

// The second of two battle loads in a row keeps a total of one step: it hides as soon as its
// activation is in, before the battle reports.
TEST_F(SceneChangeTest, TwoBattleLoadsInARowHideTheSecondOnItsActivation) {
    Load("Game", true, 0.25f);
    ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "Game" && overlay().isEnd; }, 600));
    EXPECT_EQ(overlay().custom_totalStep, 2);
    for (int i = 0; i < 30; ++i) game->frame();
    EXPECT_TRUE(shown()) << "the first load waits for the battle's own step";
    LoadingScreen::IncStep();
    game->frame();
    EXPECT_FALSE(shown());

    Load("Game", true, 0.25f);
    EXPECT_EQ(overlay().custom_totalStep, 1);
    ASSERT_TRUE(game->runUntil([&] { return activating(); }, 600));
    ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 600));
    EXPECT_EQ(overlay().custom_currentStep, 0) << "reset without the battle's step";
}

// The scene is let in no sooner than the minimum time; with the miner that is 0.5 s
// whatever the caller passed.
TEST_F(SceneChangeTest, TheMinerAnimationHoldsTheOverlayAtLeastHalfASecond) {
    for (float passed : {0.1f, 1.0f}) {
        const float asked = now();
        Load("Achievements", true, passed);
        EXPECT_EQ(overlay().minimumLoadingTime, 0.5f) << passed;
        EXPECT_TRUE(overlay().showMinerLoadingForLongerLoadTimes);
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "Achievements"; }, 600));
        EXPECT_NEAR(now() - asked, 0.5f, 0.05f) << passed;
        ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 600));
        Load("MainMenu");
        EXPECT_FALSE(overlay().showMinerLoadingForLongerLoadTimes);
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "MainMenu" && !shown(); }, 600));
    }
}

TEST_F(SceneChangeTest, ManualModeIsTheOnlyOneHideLoadingScreenEnds) {
    LoadingScreen::Show();
    LoadingScreen::HideLoadingScreen();
    EXPECT_TRUE(shown()) << "outside manual mode nothing happens";
    LoadingScreen::Hide();

    LoadingScreen::ShowLoadingScreen();
    EXPECT_TRUE(LoadingScreen::isManualMode);
    EXPECT_TRUE(shown());
    LoadingScreen::HideLoadingScreen();
    EXPECT_FALSE(LoadingScreen::isManualMode);
    EXPECT_FALSE(shown());

    // A load during manual mode takes over and hides by itself.
    LoadingScreen::ShowLoadingScreen();
    Load("Achievements");
    EXPECT_FALSE(LoadingScreen::isManualMode);
    ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "Achievements" && !shown(); }, 600));
}

TEST_F(SceneChangeTest, ADifferentSceneAskedWhileALoadIsPendingIsDropped) {
    Load("Achievements");
    // Not released: the screen that asked is still waiting for its scene.
    LoadingScreen::instance->startRoutine(LoadingScreen::LoadScene("Intro", false, 0.25f));
    EXPECT_EQ(LoadingScreen::lastLevelName, "Achievements");
    ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "Achievements" && !shown(); }, 600));
    for (int i = 0; i < 60; ++i) game->frame();
    EXPECT_EQ(game->activeScene(), "Achievements");
}

// An intro that never reports its step is let go 10 s after its activation.
TEST_F(SceneChangeTest, AStepNeverReportedIsResetAfterTenSeconds) {
    Load("Intro");
    ASSERT_TRUE(game->runUntil([&] { return activating(); }, 600));
    const float mark = overlay().isResetTime;
    ASSERT_TRUE(game->runUntil([&] { return overlay().isEnd; }, 600));
    game->runUntil([&] { return now() - mark > 9.5f; }, 1200);
    EXPECT_TRUE(shown());
    ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 60));
    EXPECT_NEAR(now() - mark, LoadingScreen::kStuckTimeout, 0.05f);
    EXPECT_EQ(game->activeScene(), "Intro");
}

// A hide scheduled on scaled time still happens when the new scene stops time.
TEST_F(SceneChangeTest, AScheduledHideAtTimeScaleZeroHappensAfterTwoSeconds) {
    Load("Achievements");
    ASSERT_TRUE(game->runUntil([&] { return overlay().isReset; }, 600));
    const float mark = overlay().isResetTime;
    game->world.time().setTimeScale(0.0f);
    game->runUntil([&] { return now() - mark > 1.5f; }, 200);
    EXPECT_TRUE(shown()) << "the delayed hide waits on scaled time";
    ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 60));
    EXPECT_NEAR(now() - mark, LoadingScreen::kHideTimeout, 0.05f);
    game->world.time().setTimeScale(1.0f);
}

// A scene that cannot be loaded leaves the player where they were, with the overlay gone.
TEST_F(SceneChangeTest, AFailedLoadHidesTheOverlayAndStaysInTheSceneItCameFrom) {
    testing_support::CapturedLog log;
    const float asked = now();
    Load("NoSuchScene");
    ASSERT_TRUE(game->runUntil([&] { return !shown(); }, 60));
    EXPECT_LT(now() - asked, 1.0f);
    EXPECT_EQ(game->activeScene(), "MainMenu");
    EXPECT_NE(log.atLeast(spdlog::level::err).find("scene NoSuchScene did not load"), std::string::npos);
    // The next request is not held back by the failed one.
    Load("Achievements");
    ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "Achievements" && !shown(); }, 600));
}

// A second Init while the first creation is on its way makes no second overlay.
TEST_F(SceneChangeTest, InitWhileTheOverlayIsBeingCreatedMakesOnlyOne) {
    engine::Object::destroyImmediate(&overlay().gameObject());
    ASSERT_EQ(LoadingScreen::instance, nullptr);
    LoadingScreen::Init();
    LoadingScreen::Init();
    ASSERT_TRUE(game->runUntil([] { return LoadingScreen::instance != nullptr && !LoadingScreen::IsBeingCreated(); }, 300));
    for (int i = 0; i < 10; ++i) game->frame();
    int overlays = 0;
    for (engine::Object* o : game->world.objects())
        if (o->getComponent<LoadingScreen>()) ++overlays;
    EXPECT_EQ(overlays, 1);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace ardenfall
