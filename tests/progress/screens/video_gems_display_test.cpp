// The gem shop's gems-for-a-video button as a player finds it: from the main menu's gems
// button, ready at the start with its label and its "go" mark.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "progress/screens/shop_screen.h"
#include "progress/screens/watch_video.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"
#include "tools/host_standin/host_standin.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";

class VideoGemsOnScreen : public ::testing::Test {
protected:
    std::string Active() const { return screen->world->scenes().activeScene().name(); }
    // Gives up only when 900 frames and 30 seconds have both passed, so neither very fast nor very
    // slow frames cut the wait short. The 60 extra frames let the new scene settle before anything
    // is clicked, and the scene is checked again after them.
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen->Frames(1);
        screen->Frames(60);
        return Active() == scene;
    }
    // Searches all canvases and skips a match that is hidden itself or under a hidden parent. Null
    // therefore means "not visible", which is how the tests check that a widget has gone.
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    // Declared before the screen, so it is destroyed after the game that keeps its data there.
    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(VideoGemsOnScreen, TheGemShopOffersTenGemsForAVideo) {
    screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer([&](platform::Settings& s) { s.paths.dataDir = home.path().string(); }));
    ASSERT_TRUE(Reach("MainMenu"));
    ASSERT_NE(GamePrefs::store(), nullptr);
    // Written before the shop is entered, so that the shop already finds its welcome marked as
    // seen.
    GamePrefs::store()->setInt(Shop::kSeenWelcomeKey, 1);
    // Videos come from the channel's host: our stand-in, on an Android device.
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "pairing-token-of-the-video-gems-screen";
    o.log = [](const std::string&) {};
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    platform::Settings settings;
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    ASSERT_NE(HostLink::Install(settings), nullptr);
    QvCallback::platform = "Android";
    struct Restore {
        ~Restore() {
            HostLink::Uninstall();
            QvCallback::platform = "Linux";
        }
    } restore;
    engine::ui::Widget* gems = Find("Panel/Gems");
    ASSERT_NE(gems, nullptr);
    screen->Click(*gems);
    ASSERT_TRUE(Reach("Shop"));
    ASSERT_NE(Find("GemShop/VideoGems"), nullptr) << "the button shows where ads are offered";
    auto* label = dynamic_cast<engine::ui::Text*>(Find("GemShop/VideoGems/Label"));
    ASSERT_NE(label, nullptr);
    // Compared with the function that makes the label, not with a fixed text, so a change of
    // wording does not break this test.
    EXPECT_EQ(label->text, WatchVideo::LabelText());
    EXPECT_NE(Find("GemShop/VideoGems/Go"), nullptr);
    testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + "video_gems.png",
                                     "ardenfall_video_gems.png", 5);
}

TEST_F(VideoGemsOnScreen, TheStartUpPackageOpensFromItsButtonAndPaysOnce) {
    screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer([&](platform::Settings& s) { s.paths.dataDir = home.path().string(); }));
    ASSERT_TRUE(Reach("MainMenu"));
    engine::ui::Widget* open = Find("Panel/StartFreePackage");
    ASSERT_NE(open, nullptr) << "a new player is offered the package";
    screen->Click(*open);
    // Gives the pop-up time to open before it is looked up and its picture compared.
    screen->Frames(40);
    ASSERT_NE(Find("Panel/StartFreePackagePopup"), nullptr);
    testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + "start_up_package.png",
                                     "ardenfall_start_up_package.png", 5);
    // Read after the pop-up is open and just before the claim, so the difference of 20 belongs to
    // the claim alone.
    const std::int32_t before = GemController::Gems();
    engine::ui::Widget* claim = Find("Panel/StartFreePackagePopup/Free");
    ASSERT_NE(claim, nullptr);
    screen->Click(*claim);
    screen->Frames(5);
    EXPECT_EQ(GemController::Gems(), before + 20);
    // Both the pop-up and its button must be out of sight five frames after the claim, which
    // leaves nothing to click a second time.
    EXPECT_EQ(Find("Panel/StartFreePackagePopup"), nullptr);
    EXPECT_EQ(Find("Panel/StartFreePackage"), nullptr) << "claimed, the button goes";
}

}  // namespace
}  // namespace ardenfall
