// The star award popup and the awarded-chest popup: when stars launch and land, what the bar
// and its text show on the way to a full chest, that the popup stays only in the battle
// scene, and that chests earned while one shows are shown one after another.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/loot_box_data.h"
#include "tests/progress/flight_fixture.h"

using namespace ardenfall;

namespace {

TEST(StarBar, FillsOneStarAndEmptiesAtAFullChest) {
    struct Case {
        std::int32_t before, step;
        float p, fill;
    };
    const Case cases[] = {
        {18, 0, 1.0f, 0.9f},  {18, 1, 0.0f, 0.9f}, {18, 1, 1.0f, 0.95f},
        {19, 1, 0.5f, 0.975f}, {19, 1, 1.0f, 0.0f}, {20, 1, 1.0f, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AwardStarsPopup::BarFill(c.before, c.step, 20, c.p), c.fill, 1e-5f) << c.before << "+" << c.step;
}

class StarPopup : public flight_test::FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        AwardStarsPopup::playSound = [this](const std::string& s) { sounds.push_back(s); };
        ASSERT_EQ(AwardStarsPopup::StarsPerChest(), 20);
    }
    void TearDown() override {
        if (AwardStarsPopup::instance) engine::Object::destroyImmediate(&AwardStarsPopup::instance->gameObject());
        AwardStarsPopup::playSound = nullptr;
        FlightWorld::TearDown();
    }
    void EnterScene(const std::string& name) {
        world.scenes().registerScene(name, "Assets/_Scenes/" + name + ".scene",
                                     [name]() -> engine::Result<nlohmann::json> {
                                         return nlohmann::json{{"name", name}, {"objects", nlohmann::json::array()}};
                                     });
        ASSERT_TRUE(world.scenes().loadScene(name));
    }
    std::string Text() const {
        AwardStarsPopup* p = AwardStarsPopup::instance;
        return p && p->progressText ? p->progressText->text : "";
    }
    float Fill() const {
        AwardStarsPopup* p = AwardStarsPopup::instance;
        return p && p->progressBar ? p->progressBar->fillAmount : -1.0f;
    }
    // Steps until the star count reaches `stars`, and one frame more for the popup to redraw.
    bool UntilLanded(std::int32_t stars) {
        const bool landed = driver.runUntil(
            [&] { return AwardStarsPopup::instance && AwardStarsPopup::instance->currentStars >= stars; }, 600);
        driver.run(1);
        return landed;
    }
    std::vector<std::string> sounds;
};

TEST_F(StarPopup, ThreeStarsFromEighteenFillTheChestAndStartTheNextBar) {
    EnterScene("Game");
    AwardStarsPopup::Init(18, 3);
    ASSERT_NE(AwardStarsPopup::instance, nullptr);
    EXPECT_EQ(Text(), "18/20");
    EXPECT_NEAR(Fill(), 0.9f, 1e-5f);
    // The first star leaves after 1.5 to 1.7 s and lands half a second later.
    driver.runFor(1.45f);
    EXPECT_EQ(Live<StarEffect>(), 1u);  // only the hidden template
    const float launched = world.time().realtimeSinceStartup();
    ASSERT_TRUE(UntilLanded(19));
    const float firstLanding = world.time().realtimeSinceStartup() - launched + 1.45f;
    EXPECT_GT(firstLanding, 2.0f);
    EXPECT_LT(firstLanding, 2.3f);
    EXPECT_EQ(Text(), "19/20");
    ASSERT_TRUE(UntilLanded(20));
    EXPECT_EQ(Text(), "0/20");
    EXPECT_EQ(loads["AwardedChest"], 1);
    EXPECT_EQ(AwardedChestPopup::Instance != nullptr, true);
    driver.runFor(0.35f);
    EXPECT_NEAR(Fill(), 0.0f, 1e-5f);  // emptied at the full chest
    ASSERT_TRUE(UntilLanded(21));
    EXPECT_EQ(Text(), "1/20");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Star_Lands"), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Star_Chest_Full"), 1);
    // Up to 3 s after the last star the popup goes by itself.
    EXPECT_TRUE(driver.runUntil([] { return AwardStarsPopup::instance == nullptr; }, 4 * 60));
}

TEST_F(StarPopup, OutsideTheBattleThePopupGoesAtItsFirstUpdate) {
    EnterScene("MainMenu");
    AwardStarsPopup::Init(3, 2);
    EXPECT_EQ(AwardStarsPopup::instance, nullptr);
    driver.runFor(3.0f);
    EXPECT_EQ(Live<StarEffect>(), 0u);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(StarPopup, ASecondAwardWhileOneShowsEndsItAndShowsNothing) {
    EnterScene("Game");
    AwardStarsPopup::Init(0, 2);
    ASSERT_NE(AwardStarsPopup::instance, nullptr);
    AwardStarsPopup::Init(2, 1);
    EXPECT_EQ(AwardStarsPopup::instance, nullptr);
    EXPECT_EQ(loads["AwardStars"], 1);
    driver.runFor(3.0f);
    EXPECT_EQ(Live<StarEffect>(), 0u);
}

TEST_F(StarPopup, ChestsEarnedWhileOneShowsPlayOneAfterAnother) {
    AwardedChestPopup::AwardedChest(false);
    ASSERT_NE(AwardedChestPopup::Instance, nullptr);
    AwardedChestPopup::AwardedChest(false);
    AwardedChestPopup::AwardedChest(false);
    EXPECT_EQ(AwardedChestPopup::chestsInQueue, 2);
    EXPECT_EQ(loads["AwardedChest"], 1);
    ASSERT_TRUE(RunUntilGone<AwardedChestPopup>());
    EXPECT_EQ(loads["AwardedChest"], 3);
    EXPECT_EQ(AwardedChestPopup::chestsInQueue, 0);
    EXPECT_EQ(AwardedChestPopup::Instance, nullptr);
}

}  // namespace
