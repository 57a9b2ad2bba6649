// The armory in a window, reached as a player reaches it after the start-up: the card roster
// with its page arrow, the statue's and the units' upgrade buttons with their gauges (one
// full), the next page of cards with their own buttons, a point spent, and on the last page
// the video offer that earns a point from the local ad network.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "progress/campaign_data.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"
#include "tools/ad_server/ad_server.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/armory/sdl/data/";

class ArmoryOnScreen : public ::testing::Test {
protected:
    std::string Active() const { return screen.world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen.Frames(1);
        screen.Frames(90);
        EXPECT_FALSE(LoadingScreen::instance && LoadingScreen::instance->IsShown()) << "the overlay let go";
        return Active() == scene;
    }
    void Look(const char* name) {
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + name,
                                         std::string("ardenfall_") + name, 5);
    }
    engine::ui::Widget& Find(ArmoryMenu& menu, const char* path) {
        engine::ui::Widget* w = menu.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }

    testing_support::BattleOnScreen screen;
    ardenfall_tools::AdServer ads{{}};
};

TEST_F(ArmoryOnScreen, TheRosterItsPagesAndAFullGauge) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ads.setVideoLengthMs(200);
    ASSERT_TRUE(ads.start());
    ASSERT_TRUE(screen.StartAsThePlayer([&](platform::Settings& s) { s.ads.serverUrl = ads.url(); })) << screen.error;
    ASSERT_TRUE(Reach("MainMenu"));
    // A player with a finished sword upgrade and two points to spend.
    CampaignData::SetUpgradeLevel("zazevovaro_sword", CampaignData::GetUpgradeMaxLevel("zazevovaro_sword"));
    CampaignData::upgradePoints(2);
    CampaignData::Save();
    ASSERT_TRUE(ChangeSceneThroughOverlay("Armory"));
    ASSERT_TRUE(Reach("Armory"));
    auto menus = screen.world->findObjectsOfType<ArmoryMenu>();
    ASSERT_EQ(menus.size(), 1u);
    ArmoryMenu& menu = *menus.front();
    EXPECT_GE(menu.unitAllPages, 2);
    EXPECT_TRUE(menu.rightButton->active);
    Look("armory_roster.png");

    // A point on the miner's bag: its gauge takes a third.
    screen.Click(Find(menu, "UpgradeRow/miner_bag"));
    screen.Frames(2);
    screen.Click(Find(menu, "UpgradeButton"));
    screen.Frames(10);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 1);
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    Look("armory_upgraded.png");

    screen.Click(*menu.rightButton);
    screen.Frames(10);
    EXPECT_EQ(menu.unitNowPage, 2);
    Look("armory_page2.png");

    // The last page: the last point goes on the statue, and a press without points brings out
    // the video offer.
    while (menu.unitNowPage < menu.unitAllPages) {
        screen.Click(*menu.rightButton);
        screen.Frames(2);
    }
    screen.Click(Find(menu, "StatueUpgrades/statue_health"));
    screen.Frames(2);
    screen.Click(Find(menu, "UpgradeButton"));
    screen.Frames(2);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("statue_health"), 1);
    screen.Click(Find(menu, "UpgradeButton"));
    screen.Frames(10);
    EXPECT_EQ(CampaignData::upgradePoints(), 0);
    ASSERT_TRUE(Find(menu, "VideoOffer").active);
    Look("armory_video_offer.png");
    screen.Click(Find(menu, "VideoOffer"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CampaignData::upgradePoints() == 0 && std::chrono::steady_clock::now() < deadline) screen.Frames(1);
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    EXPECT_EQ(ads.videosRewarded(), 1);
}

}  // namespace
}  // namespace ardenfall
