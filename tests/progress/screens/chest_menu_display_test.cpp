// The chest menu as a player meets it from the main menu's "Chests" button, over a clock the
// test sets: the daily chest is ready on a fresh install, unlocks, is skipped for gems and
// collected; the chest it gave is opened from the menu. After a restart over the same data
// folder the chest's state and times, the gems and the chests read back. A picture of each
// state. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/screens/chest_menu.h"
#include "progress/screens/daily_chest.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";
using State = DailyChest::DailyChestData::DAILY_CHEST_STATE;
constexpr DailyChest::Ticks kHour = 3600 * DailyChest::kTicksPerSecond;

class ChestMenuOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        clock = DailyChest::kUnixEpochTicks + 1798675200LL * DailyChest::kTicksPerSecond;
        DailyChest::now = [this] { return clock; };
    }
    void TearDown() override {
        screen.reset();
        DailyChest::now = nullptr;
    }
    bool StartGame() {
        screen = std::make_unique<testing_support::BattleOnScreen>();
        if (!screen->opened) return false;
        if (!screen->StartAsThePlayer([&](platform::Settings& s) { s.paths.dataDir = home.path().string(); }))
            return false;
        return Reach("MainMenu");
    }
    std::string Active() const { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen->Frames(1);
        screen->Frames(60);
        return Active() == scene;
    }
    engine::ui::Widget& Find(const std::string& path) {
        // A widget on screen first: a scene on its way out may still hold one of the same name.
        engine::ui::Widget* found = nullptr;
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path)) {
                if (w->activeInHierarchy()) return *w;
                if (!found) found = w;
            }
        if (found) return *found;
        ADD_FAILURE() << "no widget " << path;
        static engine::ui::Widget none;
        return none;
    }
    void Tap(const std::string& path) {
        screen->Click(Find(path));
        screen->Frames(20);
    }
    void Look(const char* name) {
        testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + name,
                                         std::string("ardenfall_") + name, 5);
    }
    DailyChest& Chest() {
        auto all = screen->world->findObjectsOfType<DailyChest>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    static std::int32_t Boxes() { return InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX); }

    DailyChest::Ticks clock = 0;
    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(ChestMenuOnScreen, TheDailyChestUnlocksIsSkippedAndCollectedAndItsChestOpens) {
    ASSERT_TRUE(StartGame());
    // The shop's welcome gift is another test's: seen already, so the gems here stay this test's.
    ASSERT_NE(GamePrefs::store(), nullptr);
    GamePrefs::store()->setInt(Shop::kSeenWelcomeKey, 1);
    Tap("Panel/Chests");
    ASSERT_TRUE(Reach("Shop"));
    Tap("ChestsMenu/More");
    ASSERT_TRUE(Reach("ChestMenu"));
    ASSERT_TRUE(Chest().dailyChestData);
    EXPECT_EQ(Chest().dailyChestData->currentState, State::READY) << "a fresh install has a chest ready";
    EXPECT_FALSE(Find("ChestMenu/OpenButton").interactable) << "no chest to open yet";
    Look("chest_menu_ready.png");

    Tap("DailyChest/Ready/StartButton");
    EXPECT_EQ(Chest().dailyChestData->currentState, State::UNLOCKING);
    clock += kHour;
    screen->Frames(2);
    EXPECT_EQ(static_cast<engine::ui::Text&>(Find("DailyChest/Unlocking/SkipButton/Cost")).text, "1800");
    EXPECT_EQ(static_cast<engine::ui::Text&>(Find("DailyChest/Unlocking/TimeLeft")).text,
              "5 Hours until Chest unlocked");
    Look("chest_menu_unlocking.png");

    // Not enough gems: nothing; enough: the chest is unlocked.
    Tap("DailyChest/Unlocking/SkipButton");
    EXPECT_EQ(Chest().dailyChestData->currentState, State::UNLOCKING);
    ASSERT_TRUE(GemController::GiveGems(2000));
    Tap("DailyChest/Unlocking/SkipButton");
    EXPECT_EQ(GemController::Gems(), 200);
    EXPECT_EQ(Chest().dailyChestData->currentState, State::COLLECT);
    Look("chest_menu_collect.png");

    Tap("DailyChest/Collect/CollectButton");
    EXPECT_EQ(Chest().dailyChestData->currentState, State::WAITING);
    EXPECT_EQ(Boxes(), 1);
    screen->Frames(60);
    EXPECT_TRUE(Find("ChestMenu/OpenButton").interactable);
    EXPECT_EQ(static_cast<engine::ui::Text&>(Find("DailyChest/Waiting/TimeLeft")).text,
              "12 Hours until next Chest available");
    Look("chest_menu_waiting.png");
    const DailyChest::Ticks collected = clock;

    Tap("ChestMenu/OpenButton");
    const std::int32_t afterOpen = Boxes();
    EXPECT_EQ(afterOpen, 0) << "the menu opened the chest";
    // The opened box shows its cards over the menu; its close button comes after they have.
    ASSERT_TRUE(OpenLootBoxScreen::IsShowing());
    for (int i = 0; i < 600 && !Find("OpenMenu/Close").activeInHierarchy(); ++i) screen->Frames(1);
    Tap("OpenMenu/Close");
    screen->Frames(30);
    EXPECT_FALSE(OpenLootBoxScreen::IsShowing());

    // The game's own wiring: the win screen's panel reads the battle's reward, and the menu
    // leaves through the loading screen.
    ASSERT_TRUE(LevelRewardPanel::rewardGems);
    GameController::rewardgems() = 17;
    EXPECT_EQ(LevelRewardPanel::rewardGems(), 17);
    GameController::rewardgems() = 0;
    Tap("Header/BackButton");
    ASSERT_TRUE(Reach("MainMenu"));

    // The next start reads it all back.
    screen.reset();
    clock += kHour;
    ASSERT_TRUE(StartGame());
    ShopSaveData::Load();
    EXPECT_GE(GemController::Gems(), 200) << "the chest may have held gems";
    EXPECT_EQ(Boxes(), afterOpen);
    auto data = DailyChest::DailyChestData::Load();
    EXPECT_EQ(data.currentState, State::WAITING);
    EXPECT_EQ(data.timeOfLastUnlock, collected);
    EXPECT_EQ(data.GetCurrentState(), State::WAITING);
    clock = collected + 12 * kHour + 1;
    EXPECT_EQ(data.GetCurrentState(), State::READY);
}

}  // namespace
}  // namespace ardenfall
