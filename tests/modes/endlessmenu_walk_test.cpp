// The endless nights' screens in the real game, headless: the same walk as in the window.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/endlessmenu_walk.h"

namespace ardenfall {
namespace {

// Plays the whole scripted walk once in a headless battle fixture, then checks what it recorded.
// The fixture starts on a fresh preferences store, ReturningPlayer writes its progress through the
// global store, and the walk drives frames and taps through callbacks that borrow the fixture.
TEST(EndlessWalk, FromTheModePanelThroughTheIntroMenuAlertsAndEndScreen) {
    play_test::PlayedBattle play;
    play.frameSeconds = 1.0f / 60.0f;
    auto database = platform::PrefsDatabase::open(play.home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    play.Start("", play.home.path().string(), &prefs);
    endless_walk::ReturningPlayer();
    endless_walk::Walk walk({
        [&]() -> engine::World& { return play.world; },
        [&] { play.Frame(); },
        [&](const engine::ui::Widget& w) { play.Clicked(w); },
        [](const std::string&) {},
    });
    // Run stops at its first failure and leaves later fields at their starting values, such as -1,
    // so one break can also trip the checks below.
    const bool through = walk.Run();
    for (const std::string& f : walk.failures) ADD_FAILURE() << f;
    EXPECT_TRUE(through);
    EXPECT_EQ(walk.seenKeyAt3s, 1);
    EXPECT_FALSE(walk.skipShownOnFirstViewing);
    EXPECT_GE(walk.boltsAtFirstStorm, 1);
    EXPECT_TRUE(walk.doubleTapStormed);
    EXPECT_EQ(walk.difficultyOfNewRun, 1);
    EXPECT_EQ(walk.timeScaleWithPanel, 0.0f);
    EXPECT_GT(walk.panelScaleEarly, 0.0f);
    EXPECT_LT(walk.panelScaleEarly, 1.0f);
    EXPECT_FLOAT_EQ(walk.panelScaleLate, 1.0f);
    EXPECT_TRUE(walk.battleTimeStood);
    EXPECT_EQ(walk.endText, "You have survived for 5 nights!");
    // The global store pointer must not outlive prefs, a local of this test.
    GamePrefs::setStore(nullptr);
}

}  // namespace
}  // namespace ardenfall
