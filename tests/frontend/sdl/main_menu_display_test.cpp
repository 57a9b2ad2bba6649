// The main menu in a window as a new player meets it: its buttons, the mode panel opened by
// a tap on "Play" (only the campaign pointed at, the other modes answering with an error
// and no lock panel), a returning player's lock marks and unlock condition, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/object.h"
#include "engine/render/animation.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "frontend/play_menu.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

engine::ui::Widget& Find(const char* object, const char* path) {
    engine::Object* o = engine::Object::find(object);
    EXPECT_NE(o, nullptr) << object;
    auto* canvas = o->getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* w = canvas ? canvas->canvas().find(path) : nullptr;
    EXPECT_NE(w, nullptr) << object << "/" << path;
    return *w;
}

std::string StateOf(const char* object) {
    return engine::Object::find(object)->getComponent<engine::Animator>()->currentState();
}

TEST(MainMenuOnScreen, PlayOpensTheModePanelAndBackClosesIt) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    engine::RenderDevice& device = screen.device();
    screen.Start();
    for (int i = 0; i < 900 && !(world.scenes().activeScene().name() == "MainMenu" && MainMenu::instance &&
                                  MainMenu::instance->isSetUp);
         ++i)
        screen.Frames(1);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    screen.Frames(90);
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "main_menu.png",
                                     "ardenfall_main_menu.png", 5);

    // A new player: the panel points at the campaign only.
    screen.Click(Find("MainPanel", MainMenu::Widgets::play));
    screen.Frames(40);
    EXPECT_EQ(StateOf("PlayMenu"), "Open");
    EXPECT_EQ(StateOf("MainPanel"), "Closed");
    EXPECT_TRUE(Find("PlayMenu", PlayMenu::Widgets::campaignPointer).active);
    screen.Click(Find("PlayMenu", PlayMenu::Widgets::tower));
    screen.Frames(5);
    EXPECT_FALSE(Find("PlayMenu", PlayMenu::Widgets::lockedTip).active);
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "mode_panel_first_time.png",
                                     "ardenfall_mode_panel_first_time.png", 5);

    screen.Click(Find("PlayMenu", PlayMenu::Widgets::back));
    screen.Frames(40);
    EXPECT_EQ(StateOf("PlayMenu"), "Closed");
    EXPECT_EQ(StateOf("MainPanel"), "Open");

    // A returning player: the marks of the closed modes and what a closed mode asks for.
    // (The window's start keeps no records: this player's live in a store of the test.)
    const auto file = std::filesystem::temp_directory_path() / ("menu_display_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
    GamePrefs::setStore(&prefs);
    prefs.setInt(PlayMenu::kEntriesKey, 1);
    screen.Click(Find("MainPanel", MainMenu::Widgets::play));
    screen.Frames(40);
    EXPECT_TRUE(Find("PlayMenu", PlayMenu::Widgets::towerLocked).active);
    EXPECT_FALSE(Find("PlayMenu", PlayMenu::Widgets::campaignPointer).active);
    screen.Click(Find("PlayMenu", PlayMenu::Widgets::tower));
    screen.Frames(5);
    ASSERT_TRUE(Find("PlayMenu", PlayMenu::Widgets::lockedTip).active);
    EXPECT_EQ(dynamic_cast<engine::ui::Text&>(Find("PlayMenu", PlayMenu::Widgets::lockedTipText)).text,
              "Complete Campaign Level 6 to unlock");
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "mode_panel_locked_tip.png",
                                     "ardenfall_mode_panel_locked_tip.png", 5);
    screen.Click(Find("PlayMenu", PlayMenu::Widgets::lockedTipClose));
    screen.Frames(2);
    EXPECT_FALSE(Find("PlayMenu", PlayMenu::Widgets::lockedTip).active);
    GamePrefs::setStore(nullptr);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
}  // namespace ardenfall
