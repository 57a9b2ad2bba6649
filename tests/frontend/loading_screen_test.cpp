// The loading overlay's steps: the battle scene reports its preparation and its readiness,
// and what waits for the overlay runs after the last of them, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reset_registry.h"
#include "frontend/loading_screen.h"

namespace ardenfall {
namespace {

class LoadingStepsTest : public testing::Test {
protected:
    void SetUp() override { engine::ResetAll(); }
    void TearDown() override { engine::ResetAll(); }
};

TEST_F(LoadingStepsTest, TheBattleSceneFinishesOnItsSecondStep) {
    LoadingScreen::stepsNeeded = LoadingScreen::StepsOf("Game");
    ASSERT_EQ(LoadingScreen::stepsNeeded, 2);
    std::vector<std::string> log;
    LoadingScreen::LoadingResources("game prepare start", [&] { log.push_back("action"); },
                                    [&] { log.push_back("finished"); });
    EXPECT_EQ(LoadingScreen::details, "game prepare start");
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
    EXPECT_TRUE(LoadingScreen::IsWaitingForSteps());
    LoadingScreen::IncStep();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "finished"}));
    EXPECT_FALSE(LoadingScreen::IsWaitingForSteps());
    // A late step does not call back a second time.
    LoadingScreen::IncStep();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(LoadingStepsTest, OtherScenesWaitForNoStepAndActionsStillRun) {
    EXPECT_EQ(LoadingScreen::StepsOf("MainMenu"), 0);
    LoadingScreen::stepsNeeded = 0;
    int ran = 0, finished = 0;
    LoadingScreen::LoadingResources("menu", [&] { ++ran; }, [&] { ++finished; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(finished, 1);
    // No action and no callback is not an error.
    LoadingScreen::LoadingResources("nothing", {}, {});
    EXPECT_FALSE(LoadingScreen::IsWaitingForSteps());
}

}  // namespace
}  // namespace ardenfall
