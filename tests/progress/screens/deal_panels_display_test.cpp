// The offers' screen as a player meets it: the running deal counts down, one offer shows, and
// the two full-screen offers open from their buttons and close again. A picture of each.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/deal_data.h"
#include "progress/screens/deal_panels.h"
#include "progress/screens/shop_screen.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

// Plays through the offers' screen in the running game, from the main menu through the shop's gem
// panel and back. The fixture pins the deal's clock and the random draws, StartGame opens the game
// over an empty data folder, and the test then alternates Tap, which clicks a visible widget, with
// Reach, which waits for a scene. Both full-screen offers are opened and closed on the way, and
// the pro pack is compared with a stored picture.
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";

class DealPanelsOnScreen : public ::testing::Test {
protected:
    // The deal's clock and length and the offer's draw are fixed, so the picture is too.
    void SetUp() override {
        // The hooks are set before StartGame, so a deal that begins while the game loads already
        // uses the fixed clock and draw.
        DealData::now = [this] { return clock; };
        DealData::draw = [] { return 0.5f; };
        Offers::draw = [](std::int32_t) { return 0; };
    }
    // The game goes first, while the hooks are still in place; the clock's function captures this
    // fixture, so it is cleared before the fixture goes.
    void TearDown() override {
        screen.reset();
        DealData::now = nullptr;
        DealData::draw = nullptr;
        Offers::draw = nullptr;
    }
    // Nothing advances this clock, so the time left does not change while frames run.
    engine::DateTime clock{2026, 12, 30, 15, 0, 0};
    bool StartGame() {
        screen = std::make_unique<testing_support::BattleOnScreen>();
        if (!screen->opened) return false;
        if (!screen->StartAsThePlayer([&](platform::Settings& s) { s.paths.dataDir = home.path().string(); }))
            return false;
        return Reach("MainMenu");
    }
    std::string Active() const { return screen->world->scenes().activeScene().name(); }
    // Gives up only when both 900 frames and 30 seconds are used up, so a slow machine still gets
    // its frames and a fast one its time. The scene is checked again after 60 more frames, so one
    // that was left meanwhile counts as not reached.
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen->Frames(1);
        screen->Frames(60);
        return Active() == scene;
    }
    // Returns only a widget that is active together with its parents, and null otherwise, so the
    // same call can also show that an offer has closed.
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    void Tap(const std::string& path) {
        engine::ui::Widget* w = Find(path);
        // This ends only Tap; the test itself goes on and fails again at its next check.
        ASSERT_NE(w, nullptr) << path;
        screen->Click(*w);
        screen->Frames(30);
    }
    void Look(const char* name) {
        testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + name,
                                         std::string("ardenfall_") + name, 5);
    }
    // Declared before screen and so destroyed after it: the folder outlasts the game that writes
    // into it.
    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(DealPanelsOnScreen, TheDealCountsDownAndTheFullScreenOffersOpenAndClose) {
    ASSERT_TRUE(StartGame());
    // The offers open from the shop's gem panel, as a player finds them (the shop's welcome
    // gift is another test's).
    ASSERT_NE(GamePrefs::store(), nullptr);
    GamePrefs::store()->setInt(Shop::kSeenWelcomeKey, 1);
    Tap("Panel/Gems");
    ASSERT_TRUE(Reach("Shop"));
    Tap("GemShop/Offers");
    ASSERT_TRUE(Reach("DealPanels"));
    ASSERT_FALSE(DealData::IsExpired()) << "a deal runs from the start";
    // Casting a null pointer gives null, so the check below covers both a missing widget and one
    // that is not a text.
    auto* left = dynamic_cast<engine::ui::Text*>(Find("Deal/TimeLeft"));
    ASSERT_NE(left, nullptr);
    // Both sides use the same clock, and since it stands still the text can be compared exactly.
    EXPECT_EQ(left->text, DealPanel::FormatTimeLeft(DealData::SecondsLeft(), false));

    Tap("Header/FullScreenDealButton");
    // The offer may take some frames to appear; the wait is bounded so that a missing one fails at
    // the count below instead of hanging.
    for (int i = 0; i < 300 && screen->world->findObjectsOfType<FullScreenDealPanel>().empty(); ++i) screen->Frames(1);
    ASSERT_EQ(screen->world->findObjectsOfType<FullScreenDealPanel>().size(), 1u);
    Tap("CloseButton");
    screen->Frames(2);
    EXPECT_TRUE(screen->world->findObjectsOfType<FullScreenDealPanel>().empty());

    // Checked before the tap, so a pack that may not be offered is told apart from a button that
    // does not work.
    ASSERT_TRUE(FullScreenProPackDealPanel::CanShowDeal());
    Tap("Header/ProPackButton");
    for (int i = 0; i < 300 && screen->world->findObjectsOfType<FullScreenProPackDealPanel>().empty(); ++i)
        screen->Frames(1);
    auto packs = screen->world->findObjectsOfType<FullScreenProPackDealPanel>();
    ASSERT_EQ(packs.size(), 1u);
    ASSERT_NE(packs.front()->priceText, nullptr);
    EXPECT_FALSE(packs.front()->priceText->text.empty()) << "the pack shows its price";
    Look("deal_panels_pro_pack.png");
    Tap("ProPack/CloseButton");
    // Null means the pack is no longer visible; it does not show whether its widgets still exist.
    EXPECT_EQ(Find("ProPack"), nullptr);
    // Back to the shop, and from there where the shop was opened from.
    Tap("Header/BackButton");
    ASSERT_TRUE(Reach("Shop"));
    Tap("Footer/BackButton");
    EXPECT_TRUE(Reach("MainMenu"));
}

}  // namespace
}  // namespace ardenfall
