// A new player's first session headless, from an empty profile: the same walk and the same
// saved game as in the window.
#include <gtest/gtest.h>

#include <string>

#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_menu.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/new_player_path.h"

namespace ardenfall {
namespace {

TEST(NewPlayer, FromTheFirstStartThroughTheTutorialToTheSecondLevelOnTheMap) {
    play_test::PlayedBattle play;
    play.frameSeconds = 1.0f / 60.0f;
    // The database lives in the play's own home folder, so the walk starts without saved progress.
    auto database = platform::PrefsDatabase::open(play.home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    Tutorial::friendlyAiAfterFinish = true;
    play.Start("", play.home.path().string(), &prefs);
    new_player::Walk walk({
        [&]() -> engine::World& { return play.world; },
        [&] { play.Frame(); },
        [&](const engine::ui::Widget& w) { play.Clicked(w); },
        [](const std::string&) {},
    });
    // The result is kept instead of asserted at once, so that the static switch is reset and the
    // walk's failures are listed before ASSERT_TRUE can leave the test.
    const bool through = walk.Run();
    Tutorial::friendlyAiAfterFinish = false;
    for (const std::string& f : walk.failures) ADD_FAILURE() << f;
    ASSERT_TRUE(through);
    const nlohmann::json slot = walk.Slot();
    EXPECT_EQ(slot.value("level", 0), 2);
    // The default of -1 makes a missing entry fail; 0 means that both points were spent in the
    // armory.
    EXPECT_EQ(slot.value("upgradePoints", -1), 0);
    EXPECT_EQ(prefs.getInt(Tutorial::kSeenKey, 0), 1);
    EXPECT_EQ(prefs.getInt(CampaignMenu::HasSelectedGameModeBeforeKey, 0), 1);
    EXPECT_EQ(MapTrail::levelDisplayedTo, 1);
    // `prefs` is a local object, so the global store must let go of it before the test returns.
    GamePrefs::setStore(nullptr);
}

}  // namespace
}  // namespace ardenfall
