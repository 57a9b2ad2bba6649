// The endless nights' screens in the window, started as the app starts the game: the mode
// panel, the intro, the stormy menu, a new HARD run, a battle's alert and the kind's panel
// opening while the battle stands still, and the end screen. A picture of every stop is
// written to the temporary folder ("ardenfall_endless_*.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/sdl_png.h"
#include "platform/prefs/game_prefs.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/modes/endlessmenu_walk.h"

namespace ardenfall {
namespace {

TEST(EndlessNightsOnScreen, FromTheModePanelThroughTheIntroMenuAlertsAndEndScreen) {
    auto screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer()) << screen->error;
    endless_walk::ReturningPlayer();
    std::vector<std::string> pictures;
    endless_walk::Walk walk({
        [&]() -> engine::World& { return *screen->world; },
        [&] { screen->Frames(1); },
        [&](const engine::ui::Widget& w) { screen->Click(w); },
        [&](const std::string& name) {
            screen->Frames(1);
            const auto path = std::filesystem::temp_directory_path() / ("ardenfall_endless_" + name + ".png");
            EXPECT_TRUE(engine::savePng(screen->device().readPixels({0, 0, 1280, 720}), path.string()));
            pictures.push_back(name);
        },
    });
    const bool through = walk.Run();
    for (const std::string& f : walk.failures) ADD_FAILURE() << f;
    ASSERT_TRUE(through);
    for (const char* stop : {"intro", "menu", "storm", "difficulty", "intro_skip", "alert", "panel_opening", "panel",
                             "end"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), stop), pictures.end()) << stop;
    EXPECT_FALSE(walk.skipShownOnFirstViewing);
    EXPECT_EQ(walk.seenKeyAt3s, 1);
    EXPECT_EQ(walk.difficultyOfNewRun, 1);
    EXPECT_EQ(walk.timeScaleWithPanel, 0.0f);
    EXPECT_GT(walk.panelScaleEarly, 0.0f);
    EXPECT_LT(walk.panelScaleEarly, 1.0f);
    EXPECT_FLOAT_EQ(walk.panelScaleLate, 1.0f);
    EXPECT_TRUE(walk.battleTimeStood);
    EXPECT_EQ(walk.endText, "You have survived for 5 nights!");
}

}  // namespace
}  // namespace ardenfall
