// The chest menu and the level reward panel over a player's stores, their videos asked of our
// own ad network: a watched video pays (a star; the level's gems once more and a step of the
// Summon Tul progress), a failed, empty or closed one pays nothing, and a second video waits
// for the first. The chests, stars, gems and "tulpro" read back after a restart.
#include "progress/screens/chest_menu.h"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/shop_presenter.h"
#include "services/ads/http_rewarded_video.h"
#include "services/ads/rewarded_video.h"
#include "tests/progress/flight_fixture.h"
#include "tools/ad_server/ad_server.h"

namespace ardenfall {
namespace {

// Runs ChestMenu and LevelRewardPanel against a local ad server and checks what a finished,
// failed, unfilled or closed video leaves in the player's stores. The fixture starts the server,
// points an HttpRewardedVideo at it and installs that as the rewarded video port. A test then adds
// a component, claims a video, calls Settle and compares balances, in places again after Restart.
// The world moves only when it is stepped, while the ads run in real time, so PumpUntil drains the
// main thread queue and steps a frame until its condition holds or the limit passes.
template <class Done>
bool PumpUntil(engine::World& world, Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThreadQueue::instance().drain();
        world.step(1.0f / 60.0f);
        // Ads take wall time that stepping does not advance; the pause lets it pass without a busy
        // loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ChestScreens : public flight_test::FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        RegisterChestComponents();
        server.setVideoLengthMs(30);
        ASSERT_TRUE(server.start());
        videos = std::make_unique<HttpRewardedVideo>(HttpRewardedVideo::Options{server.url()});
        InstallRewardedVideoPort(videos.get());
        // levelGems is read at each call, so a test can change the level's payout after its panel
        // exists.
        LevelRewardPanel::rewardGems = [this] { return levelGems; };
    }
    // The port holds a raw pointer into videos and rewardGems captures this fixture. The port is
    // emptied before videos is destroyed, so it does not point at a dead object.
    void TearDown() override {
        InstallRewardedVideoPort(nullptr);
        videos.reset();
        LevelRewardPanel::rewardGems = nullptr;
        FlightWorld::TearDown();
    }
    // Ends the pending video and lets every flight land.
    void Settle() {
        // The result is not checked: a video still pending after ten seconds shows up in the
        // caller's expectations. The 600 steps that follow are ten seconds of world time for the
        // flights.
        PumpUntil(world, [&] { return !videos->IsVideoPending(); });
        for (int i = 0; i < 600; ++i) world.step(1.0f / 60.0f);
    }
    float StoredTul() { return plain->getFloat(LevelRewardPanel::kTulKey, 0.0f); }

    ardenfall_tools::AdServer server{{}};
    std::unique_ptr<HttpRewardedVideo> videos;
    std::int32_t levelGems = 40;
};

TEST_F(ChestScreens, AWatchedVideoOfTheChestMenuGivesAStarAndAnythingElseNothing) {
    struct Row {
        ardenfall_tools::VideoOutcome outcome;
        bool closeEarly;
        std::int32_t stars;
    };
    // The last row would succeed if played to its end; only the early close makes it pay nothing.
    const Row rows[] = {{ardenfall_tools::VideoOutcome::Success, false, 1},
                        {ardenfall_tools::VideoOutcome::Failure, false, 0},
                        {ardenfall_tools::VideoOutcome::NoFill, false, 0},
                        {ardenfall_tools::VideoOutcome::Success, true, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.outcome) * 10 + r.closeEarly);
        Fresh();
        ShopSaveData::Load();
        LootBoxData::Load();
        // Rows compare against this count, so the test does not depend on how many stars a fresh
        // player has.
        const std::int32_t before = LootBoxData::GetCurrentStars();
        server.setOutcome(r.outcome);
        // Five seconds leaves time to close the video while it plays; 30 ms lets it end by itself
        // within Settle.
        server.setVideoLengthMs(r.closeEarly ? 5000 : 30);
        ChestMenu& menu = world.createObject("ChestMenu").addComponent<ChestMenu>();
        ASSERT_TRUE(menu.EarnStarsWithAd());
        EXPECT_FALSE(menu.EarnStarsWithAd()) << "a second video waits for the first";
        if (r.closeEarly) {
            PumpUntil(world, [&] { return server.requests().size() >= 1; });
            videos->ForceCloseHisQv(true);
        }
        Settle();
        EXPECT_EQ(LootBoxData::GetCurrentStars(), before + r.stars);
        Restart();
        // Clears the loaded data first, so the count below comes from the store and not from
        // memory.
        LootBoxData::Reset();
        LootBoxData::Load();
        EXPECT_EQ(LootBoxData::GetCurrentStars(), before + r.stars) << "after a restart";
        engine::Object::destroyImmediate(&menu.gameObject());
    }
}

TEST_F(ChestScreens, OpeningAChestNeedsOne) {
    ChestMenu& menu = world.createObject("ChestMenu").addComponent<ChestMenu>();
    // With no chest owned the call is refused, and the count stays at 0 instead of going negative.
    EXPECT_FALSE(menu.OpenLootBox());
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 0);
}

TEST_F(ChestScreens, TheSummonTulProgressStepsByAVideoAndGivesTheKnightAtItsTop) {
    struct Row {
        float stored;
        float after;
        std::int32_t knights;
        const char* shown;
    };
    // A video adds 0.17. From 0.85 that makes 1.02, which reaches the top: one knight is given and
    // the progress returns to 0, the extra 0.02 not carried over. From 0.82 it makes 0.99, just
    // short, so no knight.
    const Row rows[] = {{0.0f, 0.17f, 0, "17%"}, {0.85f, 0.0f, 1, "0%"}, {0.82f, 0.99f, 0, "99%"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        Fresh();
        ShopSaveData::Load();
        ASSERT_TRUE(GemController::GiveGems(100));
        plain->setFloat(LevelRewardPanel::kTulKey, r.stored);
        ASSERT_TRUE(plain->save().ok());
        LevelRewardPanel& panel = world.createObject("Reward").addComponent<LevelRewardPanel>();
        world.step(1.0f / 60.0f);
        ASSERT_TRUE(panel.VideoClaim());
        Settle();
        EXPECT_NEAR(StoredTul(), r.after, 1e-5f);
        EXPECT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(GemController::Gems()))
            << "the shown count is the balance, not raised twice";
        Restart();
        ShopSaveData::Load();
        // 100 gems given above plus the level's 40 make 140.
        EXPECT_EQ(GemController::Gems(), 140) << "the level's 40 gems once more";
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_TUL), r.knights);
        engine::Object::destroyImmediate(&panel.gameObject());
    }
}

TEST_F(ChestScreens, ALevelThatPaidNoGemsOrAVideoThatFailedClaimsNothing) {
    levelGems = 0;
    ShopSaveData::Load();
    LevelRewardPanel& panel = world.createObject("Reward").addComponent<LevelRewardPanel>();
    world.step(1.0f / 60.0f);
    // Refused before any video is asked for. The same panel accepts once levelGems is 40, so the
    // amount is read at the claim and not kept from the opening.
    EXPECT_FALSE(panel.VideoClaim());
    levelGems = 40;
    server.setOutcome(ardenfall_tools::VideoOutcome::Failure);
    // True means only that the video was started; the failed outcome arrives during Settle and
    // pays nothing.
    ASSERT_TRUE(panel.VideoClaim());
    Settle();
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_FLOAT_EQ(StoredTul(), 0.0f);
}

TEST_F(ChestScreens, AStoredProgressAtItsTopGivesTheKnightWhenThePanelOpens) {
    // A progress already at 1.0 is settled without a video: opening the panel gives the knight and
    // stores 0 again.
    plain->setFloat(LevelRewardPanel::kTulKey, 1.0f);
    ASSERT_TRUE(plain->save().ok());
    ShopSaveData::Load();
    world.createObject("Reward").addComponent<LevelRewardPanel>();
    world.step(1.0f / 60.0f);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_TUL), 1);
    EXPECT_FLOAT_EQ(StoredTul(), 0.0f);
}

}  // namespace
}  // namespace ardenfall
