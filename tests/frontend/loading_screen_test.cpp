// The loading overlay's steps: the battle scene reports its preparation and its readiness,
// and what waits for the overlay runs when the steps are complete right after its action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "frontend/loading_screen.h"

namespace ardenfall {
namespace {

class LoadingStepsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world.makeCurrent();
        world.createObject("LoadingScreen").addComponent<LoadingScreen>();
        ASSERT_NE(LoadingScreen::instance, nullptr);
        overlay = LoadingScreen::instance;
    }
    void TearDown() override { engine::ResetAll(); }

    engine::World world;
    LoadingScreen* overlay = nullptr;
};

TEST_F(LoadingStepsTest, TheBattleSceneFinishesOnItsSecondStep) {
    // A first load of the battle scene: two steps, its activation already counted.
    overlay->custom_totalStep = 2;
    overlay->custom_currentStep = 1;
    std::vector<std::string> log;
    LoadingScreen::LoadingResources("game prepare start", [&] { log.push_back("action"); },
                                    [&] { log.push_back("finished"); });
    EXPECT_EQ(overlay->progressDetailsTxt, "game prepare start");
    // Steps are outstanding: no step is added and nothing is finished yet.
    EXPECT_EQ(overlay->custom_totalStep, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
    LoadingScreen::IncStep();
    EXPECT_EQ(overlay->custom_currentStep, overlay->custom_totalStep);
}

TEST_F(LoadingStepsTest, AnActionThatCompletesTheStepsIsFollowedByTheCallbackOnce) {
    overlay->custom_totalStep = 2;
    overlay->custom_currentStep = 1;
    int finished = 0;
    LoadingScreen::LoadingResources("game prepare start", [] { LoadingScreen::IncStep(); }, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // A late step does not call back a second time.
    LoadingScreen::IncStep();
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingStepsTest, WithNoStepOutstandingOneIsAddedForTheNextIncStep) {
    overlay->custom_totalStep = 1;
    overlay->custom_currentStep = 1;
    int ran = 0, finished = 0;
    LoadingScreen::LoadingResources("menu", [&] { ++ran; }, [&] { ++finished; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(overlay->custom_totalStep, 2);
    LoadingScreen::IncStep();
    EXPECT_EQ(overlay->custom_currentStep, overlay->custom_totalStep);
    // No action and no callback is not an error.
    LoadingScreen::LoadingResources("nothing", {}, {});
    EXPECT_EQ(overlay->custom_totalStep, 3);
}

TEST(LoadingWithoutOverlay, TheActionStillRuns) {
    engine::ResetAll();
    engine::World world;
    world.makeCurrent();
    ASSERT_EQ(LoadingScreen::instance, nullptr);
    int ran = 0;
    LoadingScreen::LoadingResources("game prepare start", [&] { ++ran; }, {});
    LoadingScreen::IncStep();
    EXPECT_EQ(ran, 1);
    engine::ResetAll();
}

// Only the shown overlay's two states, played out, count as animated in.
TEST_F(LoadingStepsTest, HasFinishedAnimatingInReadsTheShownStatesOnceTheyHavePlayedOut) {
    EXPECT_FALSE(overlay->HasFinishedAnimatingIn());  // no animator
    auto& animator = overlay->gameObject().addComponent<engine::Animator>();
    animator.clips = {{"Hidden", 0.1f, false, {}, {}}, {"In", 0.2f, false, {}, {}}};
    animator.states = {{"Hidden", "Hidden", 1, ""}, {"LoadingScreen", "In", 1, ""}, {"LoadingScreenBlack", "In", 1, ""}};
    animator.transitions = {{"", "start", "LoadingScreen"}, {"", "startBlack", "LoadingScreenBlack"}};
    overlay->animator = &animator;
    struct Case {
        const char* trigger;
        float seconds;
        bool expected;
    };
    const Case cases[] = {
        {"", 0.5f, false},            // the hidden state, played out
        {"start", 0.05f, false},      // miner overlay still coming in
        {"start", 0.5f, true},        // miner overlay in
        {"startBlack", 0.5f, true},   // plain overlay in
    };
    for (const Case& c : cases) {
        animator.Play("Hidden");
        if (*c.trigger) animator.SetTrigger(c.trigger);
        for (float t = 0; t < c.seconds; t += 1.0f / 60.0f) world.step(1.0f / 60.0f);
        EXPECT_EQ(overlay->HasFinishedAnimatingIn(), c.expected) << c.trigger << " " << c.seconds;
    }
}

}  // namespace
}  // namespace ardenfall
