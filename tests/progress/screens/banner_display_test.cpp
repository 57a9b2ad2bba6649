// A banner as a player on the mini-game host meets it: the start-up package opens from the
// main menu with a banner in the top right corner, framed by its stand background, with the
// game's close button beside it; a tap on the button closes the banner.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "platform/settings/settings.h"
#include "services/ads/advertisement.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";

class BannerOnScreen : public ::testing::Test {
protected:
    void TearDown() override {
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
    }
    std::string Active() const { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen->Frames(1);
        screen->Frames(60);
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(BannerOnScreen, TheStartUpPackagesBannerClosesOnItsButton) {
    screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer([&](platform::Settings& s) {
        s.paths.dataDir = home.path().string();
        // The WeChat host: nothing listens there, so no message ever comes.
        s.host.mode = "mini-game";
        s.host.address = "ws://127.0.0.1:9";
    }));
    ASSERT_TRUE(Reach("MainMenu"));
    ASSERT_TRUE(QvCallback::IsWeixin());
    ASSERT_NE(advertisement::instance, nullptr);
    engine::ui::Widget* open = Find("Panel/StartFreePackage");
    ASSERT_NE(open, nullptr) << "a new player is offered the package";
    screen->Click(*open);
    // The banner waits 0.6 to 0.9 s before it asks the host.
    screen->Frames(90);
    advertisement& ad = *advertisement::instance;
    ASSERT_TRUE(ad.BannerCombin);
    EXPECT_EQ(ad.BannerCombin->Placeid, 119);
    ASSERT_NE(ad.AdvClostBtn, nullptr);
    ASSERT_TRUE(ad.AdvClostBtn->activeInHierarchy()) << "the game's close button shows on the mini-game host";
    EXPECT_TRUE(ad.StandAdvlist[0]->activeInHierarchy());
    testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + "banner_close_button.png",
                                     "ardenfall_banner_close_button.png", 5);
    screen->Click(*ad.AdvClostBtn);
    screen->Frames(3);
    EXPECT_FALSE(ad.BannerCombin);
    EXPECT_FALSE(ad.bannercanvas->activeInHierarchy());
    EXPECT_NE(Find("Panel/StartFreePackagePopup"), nullptr) << "the package stays open";
}

}  // namespace
}  // namespace ardenfall
