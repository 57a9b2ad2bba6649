// The channel rewards over the main menu's own widgets and the WeChat side panel: the
// sidebar ladder on "tt" (launch, 30 gems, a video, 30 more), the texts elsewhere, the choice
// of at most two games not yet rewarded today, the red dots from the report lists, and the
// customer-service text, which is told as sent only once the report server has it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/gem_controller.h"
#include "progress/screens/channel_extra.h"
#include "progress/screens/register_screens.h"
#include "services/ads/advertisement.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/ads/share_manager.h"
#include "services/fly_text.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tests/progress/shop_fixture.h"
#include "tests/support/scene_canvases.h"

namespace {

using namespace ardenfall;

class ChannelRewards : public shop_test::ShopStores {
protected:
    void SetUp() override {
        engine::ResetAll();
        ShopStores::SetUp();
        QvCallback::Reset();
        UserData::Reset();
        world.makeCurrent();
        engine::ui::registerUiComponents();
        RegisterStoreScreenComponents();
        UserData::Load();
        QvCallback::Channel = "tt";
        QvCallback::_isSupportAdv = true;
        Gtools::clock = [this] { return now; };
        QvCallback::CreateQvAdvBg();
        ASSERT_NE(ShareManager::Instance, nullptr);
        menu = &world.createObject("MainPanel");
        auto& canvas = menu->addComponent<engine::ui::CanvasComponent>();
        testing_support::LoadCanvasOf(canvas, "scenes/MainMenu.scene", "MainPanel");
        extra = &menu->addComponent<ChannelExtra>();
        world.step(0.02f);
    }
    void TearDown() override {
        Gtools::clock = nullptr;
        ShareManager::randomBelow = nullptr;
        ROZoVadodev::navigateToSceneType = 0;
        engine::ResetAll();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
        ShopStores::TearDown();
    }
    engine::ui::Widget* W(const std::string& path) {
        const std::string popup = "Panel/ChannelExtraPopup";
        return menu->getComponent<engine::ui::CanvasComponent>()->canvas().find(path.empty() ? popup : popup + "/" + path);
    }
    std::string TextOf(const std::string& path) { return dynamic_cast<engine::ui::Text*>(W(path))->text; }
    void Open() {
        W("")->active = false;
        world.step(0.02f);
        W("")->active = true;
        world.step(0.02f);
    }
    void Tap(const std::string& path) {
        for (auto& f : dynamic_cast<engine::ui::Button*>(W(path))->onClick) f();
        world.step(0.02f);
    }

    engine::World world;
    engine::Object* menu = nullptr;
    ChannelExtra* extra = nullptr;
    LocalDateTime now{2026, 12, 31, 10, 0, 0};
};

TEST_F(ChannelRewards, TheSidebarLadderOnTt) {
    Open();
    EXPECT_EQ(TextOf("Title"), "侧边栏进入,领取奖励");
    EXPECT_EQ(TextOf("Text"), "按如下引导操作,可赢侧边栏奖励");
    EXPECT_EQ(TextOf("Cmd/Label"), "进入侧边栏");
    Tap("Cmd");
    EXPECT_EQ(UserData::UserExtratype, 0) << "the sidebar is only asked for";

    // Launched from the sidebar: the panel's next showing moves to state 1.
    ROZoVadodev::navigateToSceneType = 1;
    Open();
    EXPECT_EQ(UserData::UserExtratype, 1);
    EXPECT_EQ(TextOf("Cmd/Label"), "领取奖励");
    const std::int32_t start = GemController::Gems();
    Tap("Cmd");
    EXPECT_EQ(GemController::Gems(), start + 30);
    EXPECT_EQ(UserData::UserExtratype, 2);
    EXPECT_TRUE(W("Cmd/VideoFlag")->active);
    EXPECT_EQ(TextOf("Cmd/Label"), "再领1次");

    // The platform shows no video: it fails, nothing changes, the player may try again.
    Tap("Cmd");
    advertisement& ad = *advertisement::instance;
    ASSERT_TRUE(ad.VideoCombin);
    EXPECT_EQ(ad.VideoCombin->Showid, 108);
    EXPECT_EQ(ad.VideoCombin->Rewardnum, 2);
    EXPECT_EQ(ad.VideoCombin->Bannermode, 10);
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_FALSE(ad.VideoCombin);
    EXPECT_EQ(UserData::UserExtratype, 2);
    EXPECT_EQ(GemController::Gems(), start + 30);

    // A watched video: the platform names the ad and reports its end.
    Tap("Cmd");
    ASSERT_TRUE(ad.VideoCombin);
    ad.VideoCombin->QvState = 2;
    ad.VideoCombin->Groupserialid = 9;
    CombinQvManager::ClaimAdv(9, 1);
    world.step(0.02f);
    EXPECT_EQ(GemController::Gems(), start + 60);
    EXPECT_EQ(UserData::UserExtratype, 3);
    EXPECT_EQ(TextOf("Cmd/Label"), "已领取完成");
    EXPECT_FALSE(W("Cmd/VideoFlag")->active);
    Tap("Cmd");
    EXPECT_EQ(GemController::Gems(), start + 60);

    // The steps were saved as they happened.
    UserData::Reset();
    UserData::Load();
    EXPECT_EQ(UserData::UserExtratype, 3);
}

TEST_F(ChannelRewards, OtherChannelsOnlyShowTheWay) {
    struct Case {
        std::int32_t type;
        const char* tip;
        const char* cmd;
        bool video;
    };
    const std::vector<Case> cases = {
        {0, "打开游戏中心，从游戏中心启动游戏即可获得此奖励。", "去游戏中心启动", false},
        {1, "恭喜你获得vivo启动游戏的特权奖励,点击直接领取", "领取奖励", false},
        {2, "奖励已经发放,观看视频,再领一次", "再领1次", true},
        {3, "奖励已经发放完成", "已领取完成", false},
    };
    QvCallback::Channel = "vivo";
    const std::int32_t start = GemController::Gems();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UserData::UserExtratype = c.type;
        Open();
        EXPECT_EQ(TextOf("Text"), c.tip);
        EXPECT_EQ(TextOf("Cmd/Label"), c.cmd);
        EXPECT_EQ(W("Cmd/VideoFlag")->active, c.video);
        Tap("Cmd");
        EXPECT_EQ(UserData::UserExtratype, c.type);
        EXPECT_FALSE(advertisement::instance->VideoCombin);
    }
    EXPECT_EQ(GemController::Gems(), start);
    EXPECT_EQ(TextOf("Title"), "Gift") << "the template's title stays";
}

TEST_F(ChannelRewards, TheCrossPromotionOffersTwoGamesNotRewardedToday) {
    const std::string three =
        R"([{"wxid":"wxa","name":"A","tip":"a","id":1},{"wxid":"wxb","name":"B","tip":"b","id":2},)"
        R"({"wxid":"wxc","name":"C","tip":"c","id":3}])";
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::int32_t> rewardedToday;
        std::uint32_t start;
        std::vector<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {"one entry from position 1 wraps round", R"([{"wxid":"wxa","name":"A","tip":"","id":1}])", {}, 1, {"A"}},
        {"three, the first two rewarded", three, {1, 2}, 0, {"C"}},
        {"three from the last, wrapping", three, {}, 2, {"C", "A"}},
        {"three from the first", three, {}, 0, {"A", "B"}},
        {"all rewarded", three, {1, 2, 3}, 1, {}},
        {"none offered", "[]", {}, 0, {}},
    };
    ShareManager& panel = *ShareManager::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::JumpGameInfoList = c.list;
        UserData::NoRepeatDay.clear();
        for (std::int32_t id : c.rewardedToday) UserData::AddReportId(UserData::NoRepeatDay, ShareManager::GetJumpReportid(id));
        ShareManager::randomBelow = [&](std::uint32_t) { return c.start; };
        panel.CloseJumpWindows();
        panel.JumpNewGame();
        std::vector<std::string> names;
        for (const auto& g : panel.ChoicedApplist) names.push_back(g.value("name", ""));
        EXPECT_EQ(names, c.chosen);
        EXPECT_EQ(panel.Detailgo->active, !c.chosen.empty());
        EXPECT_EQ(panel.tipmanager->rootbg->active, c.chosen.empty());
        if (c.chosen.empty()) {
            EXPECT_EQ(panel.tipmanager->content, "活动暂不开放");
            continue;
        }
        EXPECT_EQ(panel.newGame.NameArr[0]->text, c.chosen[0]);
        EXPECT_EQ(panel.newGame.NameArr[1]->parent()->active, c.chosen.size() > 1);
    }
    EXPECT_EQ(ShareManager::GetJumpReportid(7), 8888807);
}

TEST_F(ChannelRewards, RedDotsFollowTheReportLists) {
    struct Case {
        const char* what;
        bool shareRewarded, gameRewarded, forceHidden;
        bool share, jump, main;
    };
    const std::vector<Case> cases = {
        {"nothing taken today", false, false, false, true, true, true},
        {"the share taken", true, false, false, false, true, true},
        {"both taken", true, true, false, false, false, false},
        {"the row open hides the main dot", false, false, true, true, true, false},
    };
    QvCallback::JumpGameInfoList = R"([{"wxid":"wxa","name":"A","tip":"","id":4}])";
    ShareManager& panel = *ShareManager::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::NoRepeatDay.clear();
        if (c.shareRewarded) UserData::AddReportId(UserData::NoRepeatDay, ShareManager::SHARE_REPORTID);
        if (c.gameRewarded) UserData::AddReportId(UserData::NoRepeatDay, ShareManager::GetJumpReportid(4));
        panel.SetJumpData();
        engine::ui::Widget* jumpDot = panel.NewGamego->find("newtip");
        jumpDot->active = false;  // as an earlier refresh left it
        panel.UpdateRedtipShowState(c.forceHidden);
        EXPECT_EQ(panel.Sharego->find("newtip")->active, c.share);
        EXPECT_EQ(panel.MainBtnGo->find("newtip")->active, c.main);
        // With the share dot on, the cross-promotion dot is not looked at again.
        EXPECT_EQ(jumpDot->active, !c.share && c.jump);
        EXPECT_EQ(panel.UpdateJumpRedtipShowState(), c.jump);
        EXPECT_EQ(jumpDot->active, c.jump);
    }
}

TEST_F(ChannelRewards, TheStoreInstallsTheSidePanelsGems) {
    ASSERT_TRUE(ShareManager::giveGems);
    const std::int32_t start = GemController::Gems();
    ShareManager::giveGems(30);
    EXPECT_EQ(GemController::Gems(), start + 30);
}

}  // namespace
