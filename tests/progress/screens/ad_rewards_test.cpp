// Rewarded videos of the hour gift and the gem shop over a set clock and a scripted ad
// network: only a watched video pays, it pays the step the window holds, once; failures,
// early closes and empty answers change nothing; one video plays at a time; the windows
// restart after 12 h (hour gift) and a day (gem shop). Outcomes are read after a restart.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/structures/statue_skin.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/screens/ad_reward_panels.h"
#include "progress/skin_shop_controller.h"
#include "services/ads/rewarded_video.h"
#include "tests/progress/shop_fixture.h"

namespace {

using namespace ardenfall;

// An ad network whose videos end when the test says so.
class ScriptedVideos : public RewardedVideoPort {
public:
    struct Request {
        std::int32_t showid;
        AdvCallback callback;
    };
    bool fill = true;
    std::vector<Request> requests;
    bool pending = false;

    bool CreateVideo(std::int32_t showid, std::int32_t, std::int32_t, AdvCallback cb, std::int32_t, const std::string&,
                     std::int32_t) override {
        if (pending) return false;
        requests.push_back({showid, cb});
        if (!fill) {
            cb(kFailed, 0);
            return true;
        }
        pending = true;
        return true;
    }
    bool IsVideoPending() const override { return pending; }
    void ForceCloseHisQv(bool) override {
        if (pending) End(kFailed);
    }
    void End(std::int32_t state) {
        pending = false;
        auto cb = requests.back().callback;
        cb(state, 1);
    }
};

std::unique_ptr<Skin> MakeSkin(UnitType kind, const std::string& name) {
    auto skin = std::make_unique<Skin>();
    skin->unitType = ToInt(kind);
    skin->name_ = name;
    return skin;
}

class AdRewards : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        AdWatchWindow::now = [this] { return clock; };
        AdWatchWindow::draw = [](std::int32_t) { return 0; };
        InstallRewardedVideoPort(&videos);
        Start();
    }
    void TearDown() override {
        InstallRewardedVideoPort(nullptr);
        AdWatchWindow::Reset();
        SkinShopController::Reset();
        ShopStores::TearDown();
    }
    void Start() {
        SkinShopController::Reset();
        Restart();
        ShopSaveData::Load();
        auto& c = SkinShopController::Instance();
        for (auto& s : skins) c.skinsByUnit[s->unitType].push_back(s.get());
        c.skinCosts = {{"archerUndead", 200}};
    }
    // A video asked for and ended with `state`; whether it was asked for at all.
    bool Watch(HourVideo& panel, std::int32_t step, std::int32_t state) {
        if (!panel.WatchAdToEarnGems(step)) return false;
        if (videos.pending) videos.End(state);
        return true;
    }
    bool Watch(GemShop& panel, std::int32_t step, std::int32_t state) {
        if (!panel.WatchAdToEarnGems(step)) return false;
        if (videos.pending) videos.End(state);
        return true;
    }

    std::int64_t clock = 1'800'000'000;
    ScriptedVideos videos;
    std::vector<std::unique_ptr<Skin>> skins = [] {
        std::vector<std::unique_ptr<Skin>> v;
        v.push_back(MakeSkin(UnitType::ARCHER, "DefaultArcher"));
        v.push_back(MakeSkin(UnitType::ARCHER, "archerUndead"));
        return v;
    }();
};

TEST_F(AdRewards, TheHourGiftsSixStepsPayInTurnEvery85Seconds) {
    HourVideo panel;
    HourVideo::StoreAdWatchTime();
    EXPECT_EQ(AdWatchWindow::Start(), clock) << "a first visit opens a window";
    struct Step {
        std::int32_t gems;
        Item item;
    };
    // The draws take the first of each list.
    const Step steps[] = {{20, Item::HEAL},
                          {40, Item::HEAL},
                          {40, Item::HEAL},
                          {0, InventoryController::CommonItem[0]},
                          {0, InventoryController::HeroItem[0]},
                          {0, Item::RODURIVU_RAIN}};
    for (std::int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::int32_t gems = GemController::Gems();
        const std::int32_t items = steps[i].gems ? 0 : InventoryController::GetNumberOfItemInInventory(steps[i].item);
        EXPECT_FALSE(Watch(panel, i + 1, RewardedVideoPort::kWatched)) << "out of turn";
        ASSERT_TRUE(Watch(panel, i, RewardedVideoPort::kWatched));
        EXPECT_EQ(GemController::Gems(), gems + steps[i].gems);
        if (!steps[i].gems) {
            EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(steps[i].item), items + 1);
        }
        EXPECT_EQ(AdWatchWindow::Id(), i + 1);
        clock += 84;
        EXPECT_FALSE(Watch(panel, i + 1, RewardedVideoPort::kWatched)) << "84 s after a video";
        clock += 1;
    }
    EXPECT_EQ(HourVideo::ComputeDisplay(false).currentStep, HourVideo::kWaitingStep);
    EXPECT_FALSE(Watch(panel, 6, RewardedVideoPort::kWatched)) << "nothing after the sixth step";
    const std::int32_t gems = GemController::Gems();
    Start();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), gems) << "the gifts are saved";
    EXPECT_EQ(AdWatchWindow::Id(), 6);
}

TEST_F(AdRewards, FailedClosedAndEmptyVideosChangeNothing) {
    HourVideo hour;
    HourVideo::StoreAdWatchTime();
    struct Case {
        const char* name;
        bool fill;
        std::int32_t state;
    };
    const Case cases[] = {{"the video failed or was left early", true, RewardedVideoPort::kFailed},
                          {"the network had nothing to show", false, RewardedVideoPort::kFailed},
                          {"an unknown state", true, 2}};
    for (const Case& c : cases) {
        videos.fill = c.fill;
        const std::int32_t gems = GemController::Gems();
        Watch(hour, 0, c.state);
        EXPECT_EQ(GemController::Gems(), gems) << c.name;
        EXPECT_EQ(AdWatchWindow::Id(), 0) << c.name;
        EXPECT_EQ(AdWatchWindow::Watched(), 0) << c.name << ": no cool-down starts";
    }
    // A pending video blocks a second one; closing it pays nothing.
    videos.fill = true;
    ASSERT_TRUE(hour.WatchAdToEarnGems(0));
    EXPECT_FALSE(hour.WatchAdToEarnGems(0));
    EXPECT_EQ(videos.requests.size(), 4u);
    videos.ForceCloseHisQv(true);
    EXPECT_EQ(GemController::Gems(), 0);
    // A late second success report for the same video pays once (the step moved on).
    ASSERT_TRUE(Watch(hour, 0, RewardedVideoPort::kWatched));
    EXPECT_EQ(GemController::Gems(), 20);
}

TEST_F(AdRewards, TheHourGiftWaitsAfterEightHoursAndRestartsAfterTwelve) {
    HourVideo panel;
    HourVideo::StoreAdWatchTime();
    const std::int64_t opened = clock;
    struct Case {
        std::int64_t since;
        std::int32_t step;
        const char* text;
    };
    const Case cases[] = {
        {7 * 3600 + 59 * 60, 0, "Hour Gift,Remain:00:01:00"},
        {8 * 3600 + 1, HourVideo::kWaitingStep, "Hour Gift,Next Time:03:59:59"},
        {12 * 3600, HourVideo::kWaitingStep, "Hour Gift,Next Time:00:00:00"},
        {12 * 3600 + 1, 0, "Hour Gift,Remain:08:00:00"},
    };
    for (const Case& c : cases) {
        clock = opened + c.since;
        const HourVideo::Display d = HourVideo::ComputeDisplay(false);
        EXPECT_EQ(d.currentStep, c.step) << c.since;
        EXPECT_EQ(d.windowText, c.text) << c.since;
    }
    EXPECT_EQ(AdWatchWindow::Start(), opened + 12 * 3600 + 1) << "the window restarted now";
    clock = AdWatchWindow::Start() + 8 * 3600 + 5;
    EXPECT_FALSE(Watch(panel, 0, RewardedVideoPort::kWatched)) << "a waiting window offers nothing";
    EXPECT_EQ(GemController::Gems(), 0);
}

TEST_F(AdRewards, TheGemShopPaysEvery300SecondsAndItsSixthVideoGivesTheArcherSkin) {
    GemShop panel;
    GemShop::KeepWindow();
    EXPECT_EQ(AdWatchWindow::Start(), clock - 720) << "a day-old window starts 0.2 h back";
    const std::int32_t gems[] = {10, 20, 30};
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t before = GemController::Gems();
        ASSERT_TRUE(Watch(panel, i, RewardedVideoPort::kWatched)) << i;
        EXPECT_EQ(GemController::Gems(), before + gems[i]);
        clock += 299;
        EXPECT_FALSE(Watch(panel, i + 1, RewardedVideoPort::kWatched)) << "299 s later";
        EXPECT_EQ(GemShop::Text(), "Next ad available in 00:01");
        clock += 1;
    }
    EXPECT_EQ(GemShop::Text(), "Watch An Ad To Earn Gems");
    for (std::int32_t i = 3; i < 6; ++i) {
        ASSERT_TRUE(Watch(panel, i, RewardedVideoPort::kWatched)) << i;
        clock += 300;
    }
    auto& skinsShop = SkinShopController::Instance();
    EXPECT_TRUE(skinsShop.IsPurchased(UnitType::ARCHER, "archerUndead"));
    ASSERT_NE(skinsShop.GetCurrentSkin(UnitType::ARCHER), nullptr);
    EXPECT_EQ(skinsShop.GetCurrentSkin(UnitType::ARCHER)->name_, "archerUndead");
    EXPECT_FALSE(Watch(panel, 6, RewardedVideoPort::kWatched)) << "a seventh video is not offered";
    EXPECT_EQ(videos.requests.size(), 6u);
    Start();
    EXPECT_TRUE(SkinShopController::Instance().IsPurchased(UnitType::ARCHER, "archerUndead")) << "after a restart";
}

}  // namespace
