// The main menu as the game starts it: the work spread over its first 60 frames of the run
// (counted across visits), the sound batches a player's finished battles call for, the
// intro fetched ahead once for a new player, the mode panel opened at once for a screen
// that returns to it, and the login record of the menu's start.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/render/animation.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "modes/tournament/tournament_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/screens/shop_screen.h"
#include "services/gconfig_data.h"
#include "services/user_data.h"
#include "startup/sound/sound_manager.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::CapturedLog;
using testing_support::StartupContent;
using testing_support::StartupWorld;

class MainMenuStart : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("v1");
        // One clip per menu batch, so each batch shows when it arrived.
        const auto sounds = content.root() / "v1/sounds";
        for (const char* clip : {"menu_one_1.wav", "menu_two_1.wav", "menu_three_1.wav"})
            testing_support::writeFile(sounds / clip, testing_support::waveBytes());
        testing_support::writeFile(sounds / "clips.json", R"([
          {"file": "click_1.wav", "label": "preload"}, {"file": "click_2.wav", "label": "preload"},
          {"file": "menu_one_1.wav", "label": "sounds1"}, {"file": "menu_two_1.wav", "label": "sounds2"},
          {"file": "menu_three_1.wav", "label": "sounds3"},
          {"file": "EnteringTheStronghold.mp3", "address": "Assets/Resources_moved/music/EnteringTheStronghold.mp3",
           "bundle": "music_assets_assets"}])");
        content.stage("v1", "shipped");
        prefsFile = content.root() / "prefs.db";
    }
    // A player's store as an earlier run left it.
    std::unique_ptr<platform::PreferencesStore> Player(int finishedBattles) {
        auto prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(prefsFile));
        if (finishedBattles > 0) {
            prefs->setString("qvcalldata", nlohmann::json{{"FinishBattleNum", finishedBattles}}.dump());
            EXPECT_TRUE(prefs->save().ok());
        }
        return prefs;
    }
    static bool InMenu(StartupWorld& game) { return game.activeScene() == "MainMenu" && MainMenu::instance; }
    // Frames until the schedule reached `frame` (or gave up).
    static bool ToFrame(StartupWorld& game, int frame) {
        return game.runUntil([&] { return MainMenu::FrameCount >= frame; }, 3000) && MainMenu::FrameCount == frame;
    }
    static engine::Animator* AnimatorOf(const char* object) {
        engine::Object* o = engine::Object::find(object);
        return o ? o->getComponent<engine::Animator>() : nullptr;
    }

    StartupContent content;
    std::filesystem::path prefsFile;
};

TEST_F(MainMenuStart, TheScheduleAndTheSoundBatchesFollowTheFinishedBattles) {
    struct Case {
        int battles;
        bool second, third, tournament, intro;
    } cases[] = {{0, false, false, false, true}, {1, true, false, false, true}, {3, true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("finished battles " + std::to_string(c.battles));
        std::filesystem::remove(prefsFile);
        auto prefs = Player(c.battles);
        CapturedLog log;
        StartupWorld game(content);
        game.options.prefs = prefs.get();
        game.start();
        // The manager frame 2 asks for is made from a template off the main thread; asked
        // for early here, it is surely in place for the batches.
        SoundManager::Init();
        ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && SoundManager::instance(); }));
        ASSERT_LT(MainMenu::FrameCount, 12);
        ASSERT_TRUE(ToFrame(game, 12));
        EXPECT_FALSE(SoundManager::SoundExistsAndIsLoaded("menu_one")) << "the first batch starts at frame 13";
        ASSERT_TRUE(ToFrame(game, 19));
        EXPECT_FALSE(TournamentData::SpDataRequested());
        ASSERT_TRUE(ToFrame(game, 20));
        EXPECT_EQ(TournamentData::SpDataRequested(), c.tournament);
        ASSERT_TRUE(ToFrame(game, 35));
        EXPECT_FALSE(MainMenu::delayloaded);
        ASSERT_TRUE(ToFrame(game, 36));
        EXPECT_TRUE(MainMenu::delayloaded);
        ASSERT_TRUE(ToFrame(game, 39));
        EXPECT_FALSE(TournamentData::LoadRequested());
        ASSERT_TRUE(ToFrame(game, 40));
        EXPECT_EQ(TournamentData::LoadRequested(), c.tournament);
        ASSERT_TRUE(ToFrame(game, 60));
        for (int i = 0; i < 120; ++i) game.frame();
        EXPECT_EQ(MainMenu::FrameCount, 60) << "the schedule ends at 60";

        EXPECT_TRUE(SoundManager::SoundExistsAndIsLoaded("menu_one"));
        EXPECT_EQ(SoundManager::SoundExistsAndIsLoaded("menu_two"), c.second);
        EXPECT_EQ(SoundManager::SoundExistsAndIsLoaded("menu_three"), c.third);
        const std::string lines = log.atLeast(spdlog::level::debug);
        std::size_t intros = 0;
        for (std::size_t at = lines.find("the intro is fetched ahead"); at != std::string::npos;
             at = lines.find("the intro is fetched ahead", at + 1))
            ++intros;
        EXPECT_EQ(intros, c.intro ? 1u : 0u);
    }
}

TEST_F(MainMenuStart, LeavingEarlyResumesTheScheduleOnTheNextVisit) {
    auto prefs = Player(0);
    StartupWorld game(content);
    game.options.prefs = prefs.get();
    game.start();
    SoundManager::Init();  // as frame 2 would, early enough to be in place by frame 15
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && SoundManager::instance(); }));
    ASSERT_LT(MainMenu::FrameCount, 15);
    ASSERT_TRUE(ToFrame(game, 15));
    SoundManager* sounds = SoundManager::instance();
    ASSERT_NE(sounds, nullptr);

    MenuSceneChange::Load("Achievements", false);
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "Achievements"; }));
    const int left = MainMenu::FrameCount;  // the menu ran on behind the overlay
    EXPECT_LT(left, 60);
    for (int i = 0; i < 90; ++i) game.frame();
    EXPECT_EQ(MainMenu::FrameCount, left) << "other scenes do not count";

    MenuSceneChange::Load("MainMenu", false);
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game); }));
    // The first frame of the new visit is the one after the last of the old.
    EXPECT_LE(MainMenu::FrameCount, left + 1);
    ASSERT_TRUE(game.runUntil([&] { return MainMenu::FrameCount > left; }, 5));
    EXPECT_EQ(MainMenu::FrameCount, left + 1) << "it goes on where it stopped";
    EXPECT_EQ(SoundManager::instance(), sounds) << "frame 2 is not repeated";
    ASSERT_TRUE(game.runUntil([] { return MainMenu::instance->isSetUp; }));
    EXPECT_EQ(MainMenu::Showtimes, 2);
}

// Each of the menu's four store buttons opens the shop scene on its own tab.
TEST_F(MainMenuStart, TheStoreButtonsOpenTheShopOnTheirTabs) {
    auto prefs = Player(0);
    StartupWorld game(content);
    game.options.prefs = prefs.get();
    game.start();
    struct Case {
        const char* name;
        void (MainMenu::*button)();
        bool items, skins, chests, gems;
    };
    const Case cases[] = {
        {"shop", &MainMenu::StoreButton, true, false, false, false},
        {"gems", &MainMenu::PurchaseMenuButton, true, false, false, true},
        {"skins", &MainMenu::SkinButton, false, true, false, false},
        {"chests", &MainMenu::OpenChestMenu, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && MainMenu::instance->isSetUp; }));
        (MainMenu::instance->*c.button)();
        ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "Shop" && Shop::instance; }));
        for (int i = 0; i < 5; ++i) game.frame();
        ASSERT_NE(Shop::instance, nullptr);
        EXPECT_EQ(Shop::instance->itemMenu->active, c.items);
        EXPECT_EQ(Shop::instance->skinMenu->active, c.skins);
        EXPECT_EQ(Shop::instance->chestsMenu->active, c.chests);
        EXPECT_EQ(Shop::instance->gemShop->active, c.gems);
        MenuSceneChange::Load("MainMenu", false);
    }
}

TEST_F(MainMenuStart, AScreenReturningToTheModePanelOpensItOnce) {
    auto prefs = Player(3);
    StartupWorld game(content);
    game.options.prefs = prefs.get();
    MainMenu::StartWithPlayMenuOpen = true;
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && MainMenu::instance->isSetUp; }));
    for (int i = 0; i < 30; ++i) game.frame();
    EXPECT_FALSE(MainMenu::StartWithPlayMenuOpen);
    ASSERT_NE(AnimatorOf("MainPanel"), nullptr);
    ASSERT_NE(AnimatorOf("PlayMenu"), nullptr);
    EXPECT_EQ(AnimatorOf("MainPanel")->currentState(), "Closed") << "\"startClosed\" on the main panel";
    EXPECT_EQ(AnimatorOf("PlayMenu")->currentState(), "Open");
    EXPECT_FALSE(MainMenu::instance->CanShowMainBtn());

    // The next visit starts on the main panel.
    MenuSceneChange::Load("Achievements", false);
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "Achievements"; }));
    MenuSceneChange::Load("MainMenu", false);
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && MainMenu::instance->isSetUp; }));
    for (int i = 0; i < 30; ++i) game.frame();
    EXPECT_EQ(AnimatorOf("MainPanel")->currentState(), "Open");
    EXPECT_EQ(AnimatorOf("PlayMenu")->currentState(), "Closed");
    EXPECT_TRUE(MainMenu::instance->CanShowMainBtn());
}

TEST_F(MainMenuStart, TheGameWiresTheMenusSetUpAndTheirSounds) {
    auto prefs = Player(0);
    StartupWorld game(content);
    game.options.prefs = prefs.get();
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && MainMenu::instance->isSetUp; }));
    EXPECT_TRUE(GConfigdata::playInterfaceSound);
    EXPECT_TRUE(GConfigdata::setupAtGameOpen);
    // The overlay is made from its template on the catalog's threads: it may come a few frames later.
    EXPECT_TRUE(LoadingScreen::instance || LoadingScreen::IsBeingCreated()) << "the once-per-process set-up makes the overlay";
    EXPECT_TRUE(game.runUntil([] { return LoadingScreen::instance != nullptr; }));
    // The first login day is counted and kept with its date.
    EXPECT_EQ(UserData::LoginNums, 1);
    const auto record = nlohmann::json::parse(prefs->getString("qvcalldata"));
    EXPECT_EQ(record.value("LoginNums", 0), 1);
    EXPECT_EQ(record.value("LastLoginDate", std::string()).size(), 8u);

    // The mode panel opens from the play button and the player is marked as having seen it.
    MainMenu::instance->PlayMenuButton();
    for (int i = 0; i < 40; ++i) game.frame();
    EXPECT_EQ(UserData::HasLogined, 1);
    EXPECT_EQ(engine::Object::find("PlayMenu")->getComponent<engine::Animator>()->currentState(), "Open");
    EXPECT_FALSE(MainMenu::instance->CanShowMainBtn());
    MainMenu::instance->MainMenuButton();
    for (int i = 0; i < 40; ++i) game.frame();
    EXPECT_TRUE(MainMenu::instance->CanShowMainBtn());
}

// A new player's hero preview plays the showcase's play list; of its clips, the ones with a
// new hero name it, the others leave the caption as it was.
TEST_F(MainMenuStart, TheHeroPreviewPlaysTheShowcaseAndNamesTheNewHero) {
    auto prefs = Player(0);
    StartupWorld game(content);
    game.options.prefs = prefs.get();
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return InMenu(game) && MainMenu::instance->isSetUp; }));
    for (int i = 0; i < 30; ++i) game.frame();
    engine::Object* preview = engine::Object::find("RolePreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->activeSelf()) << "shown to a player in their first login";
    auto* showcase = preview->getComponentInChildren<BaseAnimation>(true);
    ASSERT_NE(showcase, nullptr);
    ASSERT_NE(showcase->ShownClip(), nullptr) << "the play list's turn is playing";
    auto* caption = preview->getComponent<engine::ui::CanvasComponent>()->canvas().findAs<engine::ui::Text>("Panel/RoleName");
    ASSERT_NE(caption, nullptr);
    caption->text = "";
    showcase->SetAnimation(BaseAnimation::AnimationName::ARCHER_SHOT);
    EXPECT_EQ(caption->text, "");
    showcase->SetAnimation(BaseAnimation::AnimationName::BOOMER_BOOM);
    EXPECT_NE(caption->text.find(UnitLockData::GetRoleName(UnitType::BOMBER, false)), std::string::npos) << caption->text;
}

}  // namespace
}  // namespace ardenfall
