// The chest menu's star video and the win screen's doubled gems: only a watched video pays;
// the doubled gems raise the shown count once (it ends on the balance) and each video grows the
// Summon Tul progress, whose sixth step gives one Tul and starts again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/reward_flight.h"
#include "progress/screens/ad_reward_panels.h"
#include "progress/shop_presenter.h"
#include "services/ads/rewarded_video.h"
#include "tests/progress/flight_fixture.h"

namespace {

using namespace ardenfall;

// Videos that end at once the way the test sets.
class ImmediateVideos : public RewardedVideoPort {
public:
    // What the next video reports to its callback. A test changes these between calls; the
    // defaults stand for a watched video.
    std::int32_t state = kWatched;
    std::int32_t reportedReward = 1;
    // The place each video was asked for, in order of the calls and whatever the outcome.
    std::vector<std::int32_t> places;
    bool CreateVideo(std::int32_t showid, std::int32_t, std::int32_t, AdvCallback cb, std::int32_t, const std::string&,
                     std::int32_t) override {
        places.push_back(showid);
        // The callback runs before CreateVideo returns, so the tests can check the outcome on the
        // next line without running a frame.
        cb(state, reportedReward);
        return true;
    }
};

class VideoRewardsTest : public flight_test::FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        LootBoxData::Reset();
        // An empty list inside a filled optional: the catalogue is there but offers no skins.
        LootBoxData::skinCatalogue = [] { return std::optional(std::vector<LootBoxData::SkinReward>()); };
        InstallRewardedVideoPort(&videos);
    }
    void TearDown() override {
        // The port was installed as a pointer to a member of this fixture, so it is taken out
        // before the fixture goes.
        InstallRewardedVideoPort(nullptr);
        LootBoxData::Reset();
        FlightWorld::TearDown();
    }
    ImmediateVideos videos;
};

TEST_F(VideoRewardsTest, AStarOnlyForAWatchedVideoWhateverTheNetworkReports) {
    struct Case {
        const char* name;
        std::int32_t state, reported, stars;
    };
    const Case cases[] = {{"watched", RewardedVideoPort::kWatched, 1, 1},
                          {"failed or closed", RewardedVideoPort::kFailed, 1, 0},
                          {"watched, the network claims 50", RewardedVideoPort::kWatched, 50, 1}};
    for (const Case& c : cases) {
        videos.state = c.state;
        videos.reportedReward = c.reported;
        // Stars and waiting chests are folded into one number. A difference of 1 means one more
        // star and no new chest; a star count falling from 4 to 0 for a chest would read as 96.
        const std::int32_t before =
            LootBoxData::GetCurrentStars() + 100 * LootBoxData::GetNumberOfStarChestsToCollect();
        // True also for the failed video: the result says that a video was started, not that it
        // paid.
        ASSERT_TRUE(VideoRewards::EarnStarWithAd()) << c.name;
        const std::int32_t after = LootBoxData::GetCurrentStars() + 100 * LootBoxData::GetNumberOfStarChestsToCollect();
        EXPECT_EQ(after - before, c.stars) << c.name;
    }
    // All three requests name the same place, the failed one included.
    EXPECT_EQ(videos.places, (std::vector<std::int32_t>{96, 96, 96}));
}

TEST_F(VideoRewardsTest, DoubledLevelGemsRaiseTheShownCountOnceAndStepTheTulProgress) {
    GemController::GiveGems(100);
    // Brings the shown count level with the balance of 100, so that its later climb to 140 comes
    // from the claim.
    ShopPresenter::SyncGems();
    Pad("gemsLandingPad", {60, 40, 0});
    bool claimed = false;
    ASSERT_TRUE(VideoRewards::VideoClaim(40, [&claimed](bool watched) { claimed = watched; }));
    EXPECT_TRUE(claimed);
    EXPECT_EQ(GemController::Gems(), 140);
    ASSERT_TRUE(driver.runUntil([] { return ShopPresenter::GemsToDisplay() >= 140.0f; }, 60 * 20));
    // Reaching 140 is not enough: the extra three seconds would let a second payment show itself
    // as a count above the balance.
    driver.runFor(3.0f);
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 140.0f) << "shown once, ending on the balance";

    videos.state = RewardedVideoPort::kFailed;
    // The flag is still true from the first claim, so finding it false proves that the callback
    // ran and reported an unwatched video.
    ASSERT_TRUE(VideoRewards::VideoClaim(40, [&claimed](bool watched) { claimed = watched; }));
    EXPECT_FALSE(claimed);
    EXPECT_EQ(GemController::Gems(), 140);
    EXPECT_FALSE(VideoRewards::VideoClaim(0)) << "a level that paid nothing offers nothing";

    // Five more watched videos: the sixth step of 17 % reaches the cap and gives a Tul.
    videos.state = RewardedVideoPort::kWatched;
    std::vector<float> progress;
    // The claim above already made the first step of 0.17, and the failed one added nothing. These
    // calls go on with 0.34, 0.51, 0.68 and 0.85; the fifth would be 1.02, so it gives the Tul and
    // returns 0.
    for (int i = 0; i < 5; ++i) progress.push_back(VideoRewards::DoubleLevelGems(10));
    EXPECT_NEAR(progress[3], 0.85f, 1e-4f);
    EXPECT_EQ(progress[4], 0.0f);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_TUL), 1);
    // From here the values have to come from what was saved: 140 gems plus five times 10, and one
    // Tul.
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 190);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_TUL), 1);
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(plain->getFloat(VideoRewards::kTulProgressKey, -1.0f), 0.0f);
}

}  // namespace
