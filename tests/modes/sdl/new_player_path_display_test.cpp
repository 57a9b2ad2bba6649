// A new player's first session in the window, from an empty profile and started as the app
// starts the game: the menus, the intro, the map, the tutorial battle, the victory panel, the
// armory, the shop and the map again. A picture of every stop is written to the temporary
// folder ("ardenfall_new_player_*.png"); the saved game is checked afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/sdl_png.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_menu.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/modes/new_player_path.h"

namespace ardenfall {
namespace {

TEST(NewPlayerOnScreen, FromTheFirstStartThroughTheTutorialToTheSecondLevelOnTheMap) {
    auto screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer([](platform::Settings& s) { s.test.tutorialFriendlyAi = true; }))
        << screen->error;
    std::vector<std::string> pictures;
    new_player::Walk walk({
        [&]() -> engine::World& { return *screen->world; },
        [&] { screen->Frames(1); },
        [&](const engine::ui::Widget& w) { screen->Click(w); },
        [&](const std::string& name) {
            screen->Frames(1);
            const auto path = std::filesystem::temp_directory_path() / ("ardenfall_new_player_" + name + ".png");
            EXPECT_TRUE(engine::savePng(screen->device().readPixels({0, 0, 1280, 720}), path.string()));
            pictures.push_back(name);
        },
    });
    const bool through = walk.Run();
    for (const std::string& f : walk.failures) ADD_FAILURE() << f;
    ASSERT_TRUE(through);
    EXPECT_EQ(walk.steps.front(), "BuildMiner");
    for (const char* stop : {"main_menu", "mode_panel", "difficulty_choice", "intro", "map_level1", "victory_panel",
                             "armory", "shop", "map_level2"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), stop), pictures.end()) << stop;

    const nlohmann::json slot = walk.Slot();
    EXPECT_EQ(slot.value("level", 0), 2);
    EXPECT_EQ(slot.value("upgradePoints", -1), 0);
    auto* prefs = GamePrefs::store();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->getInt(Tutorial::kSeenKey, 0), 1);
    EXPECT_EQ(prefs->getInt(CampaignMenu::HasSelectedGameModeBeforeKey, 0), 1);
    EXPECT_EQ(MapTrail::levelDisplayedTo, 1);
}

}  // namespace
}  // namespace ardenfall
