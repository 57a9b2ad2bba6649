// The endless nights' menu, intro and end screen, as the shipped scenes hold them: the first
// visit goes to the intro, which has no skip the first time and marks itself seen at 3 s; the
// continue control and the resume prices by the lost run's night; a resume restores the run
// before it spends (one commit, nothing spent when it cannot come back); a new run by
// difficulty; the storm and the double tap; the nights survived at the end.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "modes/endless/endless_alerts.h"
#include "modes/screens/endless/endless_ghouls_menu.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "modes/screens/endless/register_endless_screens.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_entry.h"
#include "services/gconfig_data.h"
#include "tests/progress/shop_fixture.h"

namespace ardenfall {
namespace {

using Menu = EndlessGhoulsMenu;

// Loads the shipped endless scenes one at a time into a headless world, presses their widgets and
// compares what the screens show with what they store. A test first writes days, difficulty or
// gems to the preferences, then opens a scene, which reads them as it starts. Scene changes are
// not followed but read from the last request, and each test opens the next screen itself. Sounds
// are collected through a hook. That hook, the current input, the save slot and the last request
// are static, so they are set up and put back around each test.
class EndlessScreens : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        world.makeCurrent();
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        RegisterEndlessScreens();
        // The shipped texts (a term in two tables fails the load).
        ASSERT_TRUE(platform::Localizer::global().reloadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts").ok());
        // The last request and the shop flag are static, so a value left by another test would
        // look like this one's result.
        MenuSceneChange::Reset();
        ShopEntry::shouldOpenGemShop = false;
        EndlessGhoulsData::DaysSurvivedInLastRun = 0;
        // The hook holds this fixture's address, so it must be removed before the fixture goes.
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
    }
    void TearDown() override {
        GConfigdata::playInterfaceSound = nullptr;
        engine::Input::setCurrent(nullptr);
        // The input is declared after the world and is destroyed before it, so the world has to
        // drop its pointer here.
        world.removeFrameHooks(&input);
        MenuSceneChange::Reset();
        ShopEntry::shouldOpenGemShop = false;
        CampaignData::SetSaveSlot(0);
        ShopStores::TearDown();
    }
    // Writes straight to the store and saves, so the value is there for the next scene opened and
    // also survives a Restart. The check inside ends only this helper, not the calling test.
    void Set(const char* key, int v) {
        plain->setInt(key, v);
        ASSERT_TRUE(plain->save().ok());
    }
    // Without this mark the menu asks for the intro as soon as it opens.
    void IntroSeen() { Set(PlayMenu::kEndlessIntroSeenKey, 1); }

    // The shipped scene, alone in the world (the bolt's template left out: the bolts are counted).
    template <class C>
    C& Open(const std::string& scene) {
        // The scene's document is changed in memory before it is registered, so the shipped file
        // stays as it is.
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/" + scene + ".scene");
        auto doc = nlohmann::json::parse(in);
        for (auto& o : doc["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "EndlessGhoulsMenu") c["fields"].erase("lightningPrefab");
        // The counter gives each opening its own name, such as TestEndlessGhoulsPlay1 and then
        // TestEndlessGhoulsPlay2, so one scene can be opened many times in a test.
        const std::string name = "Test" + scene + std::to_string(++opened);
        doc["name"] = name;
        // The loader keeps its own copy of the document, since it may be called after this
        // function has returned.
        world.scenes().registerScene(name, "Assets/_Scenes/" + name + ".scene",
                                     [doc]() -> engine::Result<nlohmann::json> { return doc; });
        auto loaded = world.scenes().loadScene(name);
        EXPECT_TRUE(loaded) << loaded.error();
        // One frame lets the screen start and fill its widgets before a test reads them.
        driver.run(1);
        auto found = world.findObjectsOfType<C>();
        EXPECT_EQ(found.size(), 1u) << scene;
        // Good until the next Open, whose scene takes this one's place.
        return *found.front();
    }
    // Gives null for a path that is not in the canvas; the object itself must carry a canvas.
    template <class C>
    static engine::ui::Widget* W(const C& c, const char* path) {
        return c.template getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
    }
    template <class C>
    static std::string T(const C& c, const char* path) {
        auto* t = dynamic_cast<engine::ui::Text*>(W(c, path));
        // A missing text yields a string naming its path, so the comparison fails with a readable
        // message instead of a crash.
        return t ? t->text : "<no text " + std::string(path) + ">";
    }
    // Runs copies of the click handlers without asking whether the button is active or visible, so
    // a test must check visibility separately.
    template <class C>
    static void Press(const C& c, const char* path) {
        auto* b = dynamic_cast<engine::ui::Button*>(W(c, path));
        ASSERT_NE(b, nullptr) << path;
        for (auto& f : std::vector(b->onClick)) f();
    }
    // A stored slot 11 backup from the last won night, with points left to spend.
    void SlotBackup(int upgradePoints) {
        // The points serve as a mark: finding the same number in slot 11 later shows that the slot
        // came from this backup.
        plain->setString("campaign11_bk", nlohmann::json{{"level", 12}, {"upgradePoints", upgradePoints}}.dump());
        ASSERT_TRUE(plain->save().ok());
    }

    engine::World world;
    // Must stay alive while the world holds it as a frame hook and the engine as the current
    // input.
    engine::Input input;
    engine::HeadlessDriver driver{world};
    std::vector<std::string> sounds;
    int opened = 0;
};

TEST_F(EndlessScreens, AFreshPlayerSeesTheWholeIntroOnceAndTheMenuAfterwards) {
    // The first visit goes straight on into the intro.
    Open<Menu>("EndlessGhoulsPlay");
    EXPECT_EQ(MenuSceneChange::lastRequested, EndlessGhoulsIntro::kScene);

    auto& intro = Open<EndlessGhoulsIntro>("EndlessGhoulsIntro");
    ASSERT_NE(intro.skipButton, nullptr);
    // Stops at 2.9 s, and the next step goes on to 3.1 s, so the mark has to be written between
    // the two.
    driver.runFor(2.9f);
    EXPECT_FALSE(intro.skipButton->active);
    EXPECT_EQ(plain->getInt(PlayMenu::kEndlessIntroSeenKey, 0), 0) << "not seen before 3 s";
    driver.runFor(0.2f);
    EXPECT_FALSE(intro.skipButton->active) << "the first viewing has no skip";
    EXPECT_EQ(plain->getInt(PlayMenu::kEndlessIntroSeenKey, 0), 1);
    // Drops whatever was not saved, so a mark that was only held in memory would be lost here.
    Restart();
    EXPECT_EQ(plain->getInt(PlayMenu::kEndlessIntroSeenKey, 0), 1) << "saved at once";

    // The next visit stays on the menu, and the intro of a new run may be skipped.
    MenuSceneChange::Reset();
    Open<Menu>("EndlessGhoulsPlay");
    EXPECT_EQ(MenuSceneChange::lastRequested, "");
    // The same 3.1 s as in the first viewing, but the seen mark now makes the button appear.
    auto& again = Open<EndlessGhoulsIntro>("EndlessGhoulsIntro");
    driver.runFor(3.1f);
    EXPECT_TRUE(again.skipButton->active);
}

TEST_F(EndlessScreens, TheContinueControlShowsForARunOrALossFromTheThirdNightOn) {
    IntroSeen();
    // Days count from 0, so a last run's day of 2 means the third night. A loss at day 1 offers
    // nothing, while a run at day 1 shows the control whatever the last run reached.
    struct Case {
        int currentDay, preCurrentDay;
        bool shown;
    } cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {3, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        Set(EndlessGhoulsData::kCurrentDayKey, c.currentDay);
        Set(EndlessGhoulsData::kPreCurrentDayKey, c.preCurrentDay);
        auto& menu = Open<Menu>("EndlessGhoulsPlay");
        EXPECT_EQ(W(menu, Menu::Widgets::continueButton)->active, c.shown)
            << "day " << c.currentDay << ", last run's day " << c.preCurrentDay;
        EXPECT_FALSE(W(menu, Menu::Widgets::replayPanel)->active);
    }
}

TEST_F(EndlessScreens, TheMenuShowsTheComingNightTheDifficultyTheKillsAndTheBest) {
    IntroSeen();
    // The stored day is the number of nights done and the text names the coming one: day 3 reads
    // Night 4. The best is shown as stored, so 7 reads 7 nights.
    struct Case {
        int day, difficulty, killed, best;
        const char *night, *difficultyText, *bestText;
    } cases[] = {{0, 0, 0, 0, "Night 1", "Normal", "0 nights"}, {3, 1, 250, 7, "Night 4", "Hard", "7 nights"},
                 {11, 2, 9, 12, "Night 12", "Insane", "12 nights"}};
    for (const Case& c : cases) {
        Set(EndlessGhoulsData::kCurrentDayKey, c.day);
        Set(EndlessGhoulsData::kDifficultyKey, c.difficulty);
        Set(EndlessGhoulsData::kTotalZombiesKilledKey, c.killed);
        Set(EndlessGhoulsData::kBestDaysSurvivedKey, c.best);
        auto& menu = Open<Menu>("EndlessGhoulsPlay");
        EXPECT_EQ(T(menu, Menu::Widgets::currentDay), c.night);
        EXPECT_EQ(T(menu, Menu::Widgets::difficulty), c.difficultyText);
        EXPECT_EQ(T(menu, Menu::Widgets::totalKilled), std::to_string(c.killed));
        EXPECT_EQ(T(menu, Menu::Widgets::bestDays), c.bestText);
    }
}

TEST_F(EndlessScreens, TheResumePanelAsksThePriceOfTheLostRunsNight) {
    IntroSeen();
    // The pairs sit on both sides of each price change: 4 costs 30 and 5 costs 40, 17 still costs
    // 40 and 18 is back at 30.
    struct Case {
        int preCurrentDay, price;
    } cases[] = {{2, 30}, {4, 30}, {5, 40}, {17, 40}, {18, 30}, {40, 30}};
    for (const Case& c : cases) {
        // No run is going on, so the continue control leads to the resume panel.
        Set(EndlessGhoulsData::kCurrentDayKey, 0);
        Set(EndlessGhoulsData::kPreCurrentDayKey, c.preCurrentDay);
        EXPECT_EQ(EndlessGhoulsData::GetReplayGemnum(), c.price) << c.preCurrentDay;
        auto& menu = Open<Menu>("EndlessGhoulsPlay");
        Press(menu, Menu::Widgets::continueButton);
        EXPECT_TRUE(W(menu, Menu::Widgets::replayPanel)->active);
        EXPECT_EQ(T(menu, Menu::Widgets::replayGems), std::to_string(c.price)) << c.preCurrentDay;
        // The sentence carries the stored day as it is, without adding one: 2 gives 第2 夜.
        EXPECT_NE(T(menu, Menu::Widgets::replayText).find("第" + std::to_string(c.preCurrentDay) + " 夜"),
                  std::string::npos);
    }
}

TEST_F(EndlessScreens, AResumeRestoresTheRunBeforeItSpendsAndBothLandInOneCommit) {
    // Day 6 costs 40 gems. With 50 and a backup, 10 are left and the run is back at day 6; without
    // a backup all 50 stay and a tip shows; with 39, one short, nothing changes and the gem shop
    // is asked for. An empty scene name means that no change was requested.
    struct Case {
        const char* name;
        int gems;
        bool backup;
        int gemsAfter, dayAfter;
        const char* scene;
        bool gemShop, tip;
    } cases[] = {
        {"restored", 50, true, 10, 6, "Armory", false, false},
        {"no slot backup", 50, false, 50, 0, "", false, true},
        {"too few gems", 39, true, 39, 0, "Shop", true, false},
    };
    for (const Case& c : cases) {
        // Each case starts with new stores, so gems and backups do not carry over.
        Fresh();
        IntroSeen();
        MenuSceneChange::Reset();
        ShopEntry::shouldOpenGemShop = false;
        // The shop's data is loaded before the gems are given, so that they are added to this
        // case's data.
        ShopSaveData::Load();
        ASSERT_TRUE(GemController::GiveGems(c.gems));
        Set(EndlessGhoulsData::kCurrentDayKey, 0);
        Set(EndlessGhoulsData::kPreCurrentDayKey, 6);
        if (c.backup) SlotBackup(2);
        auto& menu = Open<Menu>("EndlessGhoulsPlay");
        Press(menu, Menu::Widgets::continueButton);
        Press(menu, Menu::Widgets::replayResume);
        EXPECT_EQ(MenuSceneChange::lastRequested, c.scene) << c.name;
        EXPECT_EQ(ShopEntry::shouldOpenGemShop, c.gemShop) << c.name;
        EXPECT_EQ(W(menu, Menu::Widgets::tip)->active, c.tip) << c.name;
        // What the next start reads: the gems and the run agree.
        Restart();
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), c.gemsAfter) << c.name;
        EXPECT_EQ(plain->getInt(EndlessGhoulsData::kCurrentDayKey, 0), c.dayAfter) << c.name;
        // Only the restored case has a day to come back to, so the slot is looked at there alone.
        if (c.dayAfter) {
            EXPECT_EQ(CampaignData::GetData(CampaignData::ENDLESS_GHOULS_SLOT)->upgradePoints, 2)
                << "slot 11 came back from its backup";
        }
    }
}

TEST_F(EndlessScreens, ANewRunByDifficultyWithdrawsTheResumeAndGoesThroughTheIntro) {
    IntroSeen();
    struct Case {
        const char* button;
        int difficulty;
    } cases[] = {{Menu::Widgets::normal, 0}, {Menu::Widgets::hard, 1}, {Menu::Widgets::insane, 2}};
    for (const Case& c : cases) {
        MenuSceneChange::Reset();
        // A run at day 3 with an announced kind, so that everything a new run clears starts out
        // set.
        Set(EndlessGhoulsData::kCurrentDayKey, 3);
        Set(EndlessGhoulsData::kPreCurrentDayKey, 3);
        Set(EndlessGhoulsData::kDifficultyKey, 0);
        Set(EndlessDeadAlertManager::DiscoveredKey(UnitType::ZOMBIE_RUNNER).c_str(), 1);
        auto& menu = Open<Menu>("EndlessGhoulsPlay");
        // A run is going on: the new game asks first.
        Press(menu, Menu::Widgets::newGame);
        EXPECT_TRUE(W(menu, Menu::Widgets::areYouSure)->active);
        EXPECT_FALSE(W(menu, Menu::Widgets::difficultySelect)->active);
        Press(menu, Menu::Widgets::sure);
        EXPECT_TRUE(W(menu, Menu::Widgets::difficultySelect)->active);
        Press(menu, c.button);
        EXPECT_EQ(MenuSceneChange::lastRequested, EndlessGhoulsIntro::kScene) << c.button;
        // The choice is already stored while the intro is only requested, so the intro can read
        // it.
        EXPECT_EQ(static_cast<std::int32_t>(EndlessGhoulsData::GetDifficulty()), c.difficulty);
        EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
        EXPECT_EQ(EndlessGhoulsData::PreCurrentDay(), 0) << "the lost run can no longer be resumed";
        // The run given up at day 3 counts as 4, one more than its stored day.
        EXPECT_EQ(EndlessGhoulsData::DaysSurvivedInLastRun, 4);
        EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(UnitType::ZOMBIE_RUNNER), 1), 0);
        EXPECT_TRUE(CampaignData::IsInEndlessGhoulsMode());

        // The intro starts the run at the chosen difficulty, once however often it is asked.
        auto& intro = Open<EndlessGhoulsIntro>("EndlessGhoulsIntro");
        intro.StartNewGame();
        // Moving the day to 1 makes a second start visible, because starting sets it back to 0.
        // The repeated call and the back key must both leave it at 1.
        Set(EndlessGhoulsData::kCurrentDayKey, 1);
        intro.StartNewGame();
        input.keyDown(engine::kBackKey);
        driver.run(1);
        EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 1) << "the run was started only once";
        EXPECT_EQ(static_cast<std::int32_t>(EndlessGhoulsData::GetDifficulty()), c.difficulty);
    }
}

TEST_F(EndlessScreens, TheIntroStartsTheRunWhenItHasPlayedOut) {
    IntroSeen();
    // A day other than 0, so that the reset at the end proves the run was started.
    Set(EndlessGhoulsData::kCurrentDayKey, 2);
    auto& intro = Open<EndlessGhoulsIntro>("EndlessGhoulsIntro");
    ASSERT_NE(intro.introAnimation, nullptr);
    const float length = intro.introAnimation->length();
    // The animation has to outlast the 3 s after which the intro marks itself as seen.
    ASSERT_GT(length, 3.0f);
    // Checks at 90 and then 110 percent of the length, so the start must fall around the
    // animation's end. A clip of 10 s would be looked at after 9 s and 11 s.
    driver.runFor(length * 0.9f);
    EXPECT_FALSE(intro.StartNewGameFlag);
    driver.runFor(length * 0.2f);
    EXPECT_TRUE(intro.StartNewGameFlag);
    EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
    // This game has no night level to load: the player is taken to the menu, not left here.
    EXPECT_EQ(MenuSceneChange::lastRequested, Menu::kScene);
}

TEST_F(EndlessScreens, TheFirstStormComesAfterThreeSecondsAndADoubleTapCallsOneUp) {
    IntroSeen();
    auto& menu = Open<Menu>("EndlessGhoulsPlay");
    // At 2.8 s there is no bolt yet, and 0.3 s later, at 3.1 s, there must be one.
    driver.runFor(2.8f);
    EXPECT_EQ(menu.boltsStruck, 0);
    driver.runFor(0.3f);
    ASSERT_GE(menu.boltsStruck, 1) << "the first storm after 3 s";
    // The next storm is drawn 4 to 14 s after the last bolt; the range is checked because the
    // exact time is not fixed.
    EXPECT_GE(menu.nextLightningStrike, menu.timeOfLastLightningStrike + 4.0f);
    EXPECT_LE(menu.nextLightningStrike, menu.timeOfLastLightningStrike + 14.0f);
    // One storm may strike several bolts, and each must have its own thunder.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Thunder"), menu.boltsStruck);
    // The flash lights the background and fades.
    ASSERT_FALSE(menu.backgroundRenderers.empty());
    EXPECT_GT(menu.currentLightningColorAdd.r, 0.0f);
    driver.runFor(1.0f);
    EXPECT_LT(menu.currentLightningColorAdd.r, 0.05f);

    // Taps on the sky: a double tap within the spacing after a bolt calls up nothing; later it does.
    menu.nextLightningStrike = 1e9f;
    // Each time counts from the tap before. The taps at 0 and 0.7 s call nothing, and the one at
    // 1.0 s, 0.3 s after its forerunner, strikes. The tap at 1.2 s is quick enough but too close
    // to that bolt. The one at 3.2 s stands alone, and 0.4 s later the pair is complete and
    // strikes again.
    struct Tap {
        float after;
        bool storm;
    } taps[] = {{0.0f, false}, {0.7f, false}, {0.3f, true}, {0.2f, false}, {2.0f, false}, {0.4f, true}};
    // Treats this moment as the last bolt, so the spacing is measured from the first tap.
    menu.timeOfLastLightningStrike = world.time().time();
    for (const Tap& t : taps) {
        driver.runFor(t.after);
        const int before = menu.boltsStruck;
        Press(menu, Menu::Widgets::background);
        EXPECT_EQ(menu.boltsStruck > before, t.storm) << "tap after " << t.after << " s";
    }
}

TEST_F(EndlessScreens, TheEndScreenCountsTheNightsAndLeadsToTheMainMenu) {
    for (int nights : {1, 5, 23}) {
        MenuSceneChange::Reset();
        // The list is compared as a whole below, so the sounds of the pass before must be gone.
        sounds.clear();
        // Set before the scene opens, because the screen fills its text as it starts.
        EndlessGhoulsData::DaysSurvivedInLastRun = nights;
        auto& end = Open<EndOfGhoulsMenu>("EndOfGhouls");
        EXPECT_EQ(T(end, "Panel/Survived"), "You have survived for " + std::to_string(nights) + " nights!");
        driver.runFor(3.2f);
        // Both sounds must have played by 3.2 s, in this order, once each and with nothing
        // between.
        EXPECT_EQ(sounds, (std::vector<std::string>{"NightTrumpet", "NightDirge"}));
        Press(end, "Panel/MainMenuButton");
        EXPECT_EQ(MenuSceneChange::lastRequested, "MainMenu");
    }
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

TEST_F(EndlessScreens, TheArmorysBarricadeShowsInTheEndlessModeFullOnceBought) {
    // Two fills, one at the top and one nested in a row, show that the search goes below the first
    // level. The frame has another name and must be left alone.
    const nlohmann::json widgets = nlohmann::json::array(
        {{{"type", "Image"}, {"name", "UpgradeFill0"}, {"fillMethod", "horizontal"}},
         {{"type", "Widget"}, {"name", "Row"}, {"children", {{{"type", "Image"}, {"name", "UpgradeFill1"}}}}},
         {{"type", "Image"}, {"name", "Frame"}}});
    // The mode decides whether the object shows and the purchase how full it is. In slot 0 the
    // object stays hidden even with the barricade bought.
    struct Case {
        int slot;
        int barricade;
        bool shown;
        float fill;
    } cases[] = {{CampaignData::ENDLESS_GHOULS_SLOT, 1, true, 1.0f}, {CampaignData::ENDLESS_GHOULS_SLOT, 0, true, 0.0f},
                 {0, 1, false, 1.0f}};
    for (const Case& c : cases) {
        // Purchase and slot are both set before the scene loads, since the component settles
        // during its first frame.
        Set(EndlessGhoulsData::kHasBarricadeKey, c.barricade);
        CampaignData::SetSaveSlot(c.slot);
        const std::string name = "Barricade" + std::to_string(++opened);
        const nlohmann::json doc{
            {"name", name},
            {"objects",
             {{{"name", "Widget"},
               {"components",
                {{{"type", "Canvas"}, {"fields", {{"widgets", widgets}}}}, {{"type", "EndlessGhoulsBarricadeUpgrade"}}}}}}}};
        world.scenes().registerScene(name, "Assets/_Scenes/" + name + ".scene",
                                     [doc]() -> engine::Result<nlohmann::json> { return doc; });
        auto loaded = world.scenes().loadScene(name);
        ASSERT_TRUE(loaded) << loaded.error();
        driver.run(1);
        // The flag takes in inactive objects; without it the hidden case would find nothing.
        auto widgets = world.findObjectsOfType<EndlessGhoulsBarricadeUpgrade>(true);
        ASSERT_EQ(widgets.size(), 1u);
        engine::Object* o = &widgets.front()->gameObject();
        EXPECT_EQ(o->activeSelf(), c.shown) << "slot " << c.slot;
        // The fills of a hidden object are not part of the rule.
        if (!c.shown) continue;
        auto& canvas = o->getComponent<engine::ui::CanvasComponent>()->canvas();
        for (const char* path : {"UpgradeFill0", "Row/UpgradeFill1"})
            EXPECT_EQ(canvas.findAs<engine::ui::Image>(path)->fillAmount, c.fill) << path;
        EXPECT_EQ(canvas.findAs<engine::ui::Image>("Frame")->fillAmount, 1.0f) << "not a fill";
    }
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

// Every widget the screens bind is in their shipped scenes: a renamed widget fails here.
TEST_F(EndlessScreens, TheShippedScenesHoldEveryWidgetTheScreensBind) {
    IntroSeen();
    auto& menu = Open<Menu>("EndlessGhoulsPlay");
    // Paths are looked up as text, so a missing one is not caught by the compiler. A null here
    // names the path instead of failing later inside some other test.
    for (const char* path :
         {Menu::Widgets::background, Menu::Widgets::continueButton, Menu::Widgets::newGame, Menu::Widgets::mainMenu,
          Menu::Widgets::currentDay, Menu::Widgets::difficulty, Menu::Widgets::totalKilled, Menu::Widgets::bestDays,
          Menu::Widgets::areYouSure, Menu::Widgets::sure, Menu::Widgets::notSure, Menu::Widgets::difficultySelect,
          Menu::Widgets::normal, Menu::Widgets::hard, Menu::Widgets::insane, Menu::Widgets::difficultyClose,
          Menu::Widgets::replayPanel, Menu::Widgets::replayText, Menu::Widgets::replayGems,
          Menu::Widgets::replayResume, Menu::Widgets::replayClose, Menu::Widgets::tip})
        EXPECT_NE(W(menu, path), nullptr) << path;
    // The menu's widgets must be checked before this line, because opening the intro replaces its
    // scene.
    auto& intro = Open<EndlessGhoulsIntro>("EndlessGhoulsIntro");
    EXPECT_NE(W(intro, EndlessGhoulsIntro::kSkipButton), nullptr);
    auto& end = Open<EndOfGhoulsMenu>("EndOfGhouls");
    for (const char* path : {"Panel/Survived", "Panel/MainMenuButton"}) EXPECT_NE(W(end, path), nullptr) << path;
}

}  // namespace
}  // namespace ardenfall
