// The main menu's version notes and privacy notice in a window, their texts from our host
// stand-in over the loopback link, as an Android player with the Chinese edition sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "services/version_info.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"
#include "tools/host_standin/host_standin.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

// Finds a widget by its path on the MainPanel canvas. Tests call it again after each tap instead
// of keeping the reference.
engine::ui::Widget& Find(const std::string& path) {
    engine::Object* o = engine::Object::find("MainPanel");
    EXPECT_NE(o, nullptr);
    auto* canvas = o->getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* w = canvas ? canvas->canvas().find(path) : nullptr;
    EXPECT_NE(w, nullptr) << path;
    return *w;
}

// The cast is to a reference, so a path that leads to another kind of widget throws std::bad_cast
// and fails the test.
std::string TextOf(const std::string& path) { return dynamic_cast<engine::ui::Text&>(Find(path)).text; }

TEST(VersionAndPrivacyOnScreen, TheHostsNotesAndNoticesShowInTheirPanels) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    screen.Start();
    // The scene's name alone is not enough: the menu must also exist and report itself set up. The
    // instance is tested before isSetUp is read through it.
    for (int i = 0; i < 900 && !(world.scenes().activeScene().name() == "MainMenu" && MainMenu::instance &&
                                  MainMenu::instance->isSetUp);
         ++i)
        screen.Frames(1);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");

    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "pairing-token-of-the-menu-panels";
    // The part before the first # is the version that the checks below expect back, in the heading
    // and in CurVersionid.
    o.versionInfo = "2026.12.0#新的模式：无尽之夜与夺塔之战#战役地图上的新关卡与奖励";
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    platform::Settings settings;
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    HostLink::Install(settings);
    QvCallback::platform = "Android";
    struct Restore {
        ~Restore() {
            HostLink::Uninstall();
            QvCallback::platform = "Linux";
        }
    } restore;
    screen.Frames(30);

    screen.Click(Find(MainMenu::Widgets::version));
    screen.Frames(10);
    ASSERT_TRUE(Find(MainMenu::Widgets::versionPopup).active);
    // rfind with position 0 matches only at the very start, so this is a prefix test: 0 when the
    // text opens with the heading, npos otherwise. The notes after it are left to the picture.
    EXPECT_EQ(TextOf(MainMenu::Widgets::versionText).rfind("<color=#0000FF><size=20>V2026.12.0:</size></color>\n", 0), 0u);
    // The stored id is the bare number, without the heading's V and colon.
    EXPECT_EQ(QvCallback::CurVersionid, "2026.12.0");
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "version_notes.png",
                                     "ardenfall_version_notes.png", 5);
    // The popup itself takes the tap that closes it.
    screen.Click(Find(MainMenu::Widgets::versionPopup));
    screen.Frames(5);
    EXPECT_FALSE(Find(MainMenu::Widgets::versionPopup).active);

    // The privacy button belongs to the Chinese edition; the panel opens on the first notice.
    MainMenu::instance->ShowPrivacy();
    screen.Frames(5);
    ASSERT_TRUE(Find(MainMenu::Widgets::privacyPopup).active);
    EXPECT_EQ(TextOf(MainMenu::Widgets::privacyTitle), "隐私政策");
    EXPECT_FALSE(TextOf(MainMenu::Widgets::privacyText).empty());
    // Tab paths end in a number, and tab 2 must change the title from the first notice's to the
    // second's. The picture below is therefore of the second notice.
    screen.Click(Find(std::string(MainMenu::Widgets::privacyTab) + "2"));
    screen.Frames(5);
    EXPECT_EQ(TextOf(MainMenu::Widgets::privacyTitle), "个人信息收集清单");
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "privacy_notice.png",
                                     "ardenfall_privacy_notice.png", 5);
    screen.Click(Find(MainMenu::Widgets::privacyClose));
    screen.Frames(5);
    EXPECT_FALSE(Find(MainMenu::Widgets::privacyPopup).active);
}

}  // namespace
}  // namespace ardenfall
