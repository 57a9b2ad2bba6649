// The main menu's start-up package, giant package and daily-sale bubble over the menu's own
// widgets, and the gem shop's promotion line: what each claim pays (by the first start's
// delay), that a claim is taken once even across a restart, and the texts by language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "platform/loc/localizer.h"
#include "progress/gem_controller.h"
#include "progress/screens/offer_panels.h"
#include "services/ads/rewarded_video.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tests/progress/shop_fixture.h"
#include "tests/services/languages_fixture.h"
#include "tests/support/scene_canvases.h"

namespace {

using namespace ardenfall;

// Videos that end at once the way the test sets.
class ImmediateVideos : public RewardedVideoPort {
public:
    // The result given to each caller; a test sets it before the claim.
    std::int32_t state = kWatched;
    std::vector<std::int32_t> places;
    // Calls back before it returns, so a claim by video is settled as soon as ClaimVideo comes
    // back and the tests need not wait.
    bool CreateVideo(std::int32_t showid, std::int32_t, std::int32_t, AdvCallback cb, std::int32_t, const std::string&,
                     std::int32_t) override {
        places.push_back(showid);
        cb(state, 1);
        return true;
    }
};

// Puts the package panel on the widgets of the real menu scene, over fresh stores and the
// immediate videos. Platform, channel data and the start delay are global, so TearDown sets them
// back.
class OfferPanels : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        QvCallback::Reset();
        world.makeCurrent();
        engine::ui::registerUiComponents();
        InstallRewardedVideoPort(&videos);
        Reopen();
    }
    void TearDown() override {
        // Taken out first, as the port is a member of this fixture and must not be used once it is
        // gone.
        InstallRewardedVideoPort(nullptr);
        QvCallback::platform = "Linux";
        QvCallback::Reset();
        UserData::FSceneDelayed = -1.0f;
        ShopStores::TearDown();
    }
    // The main menu's panel afresh (a new object over the same stores).
    void Reopen() {
        menu = &world.createObject("MainPanel");
        auto& canvas = menu->addComponent<engine::ui::CanvasComponent>();
        // The widgets are loaded before the package component is added, so it finds them when the
        // step below runs it for the first time.
        testing_support::LoadCanvasOf(canvas, "scenes/MainMenu.scene", "MainPanel");
        package = &menu->addComponent<ShowStartFreePackage>();
        world.step(0.02f);
    }
    // Looks in the panel made last, since Reopen moves menu to a new object; null if the path
    // names nothing.
    engine::ui::Widget* W(const std::string& path) {
        return menu->getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
    }
    std::string TextOf(const std::string& path) { return dynamic_cast<engine::ui::Text*>(W(path))->text; }

    engine::World world;
    ImmediateVideos videos;
    engine::Object* menu = nullptr;
    ShowStartFreePackage* package = nullptr;
};

// Tries each start delay with the three ways to claim, then checks after a restart that nothing
// more is paid.
TEST_F(OfferPanels, TheStartUpPackagePaysByTheFirstStartsDelayOnce) {
    struct Case {
        float delayed;
        std::int32_t plain, video;  // delay gems
        std::int32_t free, watched, noAds;
    };
    // The payments are fixed sums plus the delay gems: 20 + plain when free, 120 + video when
    // watched, 40 + plain without ads. For 7.5 that is 20 + 18 = 38, 120 + 40 = 160 and 40 + 18 =
    // 58. The other rows hold the edges: -1 and 5.6 add nothing, 5.6001 already adds 1 or 3, and
    // 100 gives 30 or 80.
    const std::vector<Case> cases = {{7.5f, 18, 40, 38, 160, 58}, {-1.0f, 0, 0, 20, 120, 40}, {5.6f, 0, 0, 20, 120, 40},
                                     {5.6001f, 1, 3, 21, 123, 41}, {100.0f, 30, 80, 50, 200, 70}};
    for (const Case& c : cases) {
        UserData::FSceneDelayed = c.delayed;
        EXPECT_EQ(package->GetDelayedGems(false), c.plain) << c.delayed;
        EXPECT_EQ(package->GetDelayedGems(true), c.video) << c.delayed;
        struct Claim {
            const char* how;
            bool ads;
            std::int32_t pays;
        };
        for (const Claim claim : {Claim{"free", true, c.free}, Claim{"video", true, c.watched}, Claim{"no ads", false, c.noAds}}) {
            // Opens the package again for the next claim; otherwise only the first of the loop
            // would pay.
            GamePrefs::store()->deleteKey(ShowStartFreePackage::kClaimedKey);
            QvCallback::platform = claim.ads ? "WindowsEditor" : "Linux";  // the editor offers every ad
            // The balance grows over the loop, so only the difference counts.
            const std::int32_t before = GemController::Gems();
            if (std::string(claim.how) == "free") package->ClaimFree();
            else package->ClaimVideo();
            EXPECT_EQ(GemController::Gems() - before, claim.pays) << c.delayed << " " << claim.how;
            EXPECT_FALSE(ShowStartFreePackage::CanClaim());
        }
    }
    // Claimed, the package pays nothing more, also in the next run.
    Restart();
    // A new panel has no memory of the claim, so only the stored key can refuse it.
    Reopen();
    const std::int32_t before = GemController::Gems();
    package->ClaimFree();
    package->ClaimVideo();
    EXPECT_EQ(GemController::Gems(), before);
}

TEST_F(OfferPanels, AFailedVideoLeavesThePackageToClaim) {
    QvCallback::platform = "WindowsEditor";
    videos.state = RewardedVideoPort::kFailed;
    const std::int32_t before = GemController::Gems();
    package->ClaimVideo();
    EXPECT_EQ(GemController::Gems(), before);
    EXPECT_TRUE(ShowStartFreePackage::CanClaim());
    // The video was asked for exactly once, and at the package's own place; its failure neither
    // paid nor used up the claim.
    EXPECT_EQ(videos.places, (std::vector<std::int32_t>{ShowStartFreePackage::kVideoShowId}));
}

TEST_F(OfferPanels, ThePanelShowsItsAmountsAndTheDelayLine) {
    UserData::FSceneDelayed = 7.5f;
    QvCallback::platform = "WindowsEditor";
    // Both are switched on by hand, so the step has a visible panel to fill and the end of the
    // test can see them go.
    W(package->openButton)->active = true;
    W(package->panel)->active = true;
    world.step(0.02f);
    // The video's fixed sum only: the gems for the delay stand in their own line, though a claim
    // would pay 160 in all.
    EXPECT_EQ(TextOf(package->numtext), "120");
    // The 18 is the plain amount for a delay of 7.5, as in the table of the claim test.
    EXPECT_EQ(TextOf(package->DelayedText), "启动超时2.0秒,补偿钻石18,观看视频X3倍");
    EXPECT_TRUE(W(package->videoicongo)->active);
    package->ClaimFree();
    // The claim hides the panel at once, with no step in between.
    EXPECT_FALSE(W(package->panel)->active);
    EXPECT_FALSE(W(package->openButton)->active) << "a claimed package's button goes too";
}

TEST_F(OfferPanels, GiantPackageAndBubbleTextsByLanguage) {
    services_test::LoadLanguages();
    auto& giant = menu->addComponent<ShowGiantPackage>();
    auto& bubble = menu->addComponent<ShowBonusOfToday>();
    for (const auto& [language, title, price, sale] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"English", "Summon Giant Package", "$4.99", "Off Sale"}, {"Chinese (Simplified)", "巨灵召唤礼包", "8元", "今日促销"}}) {
        platform::Localizer::global().setCurrentLanguage(language);
        // The texts are written when Trans runs, so it is called after each change of language.
        giant.Trans();
        bubble.Trans();
        EXPECT_EQ(TextOf(giant.title), title) << language;
        EXPECT_EQ(TextOf(giant.price), price) << language;
        EXPECT_EQ(TextOf(bubble.title), sale) << language;
    }
    // The localizer is shared by the whole process, so the language is set back for the tests that
    // follow.
    platform::Localizer::global().setCurrentLanguage("English");
}

}  // namespace
