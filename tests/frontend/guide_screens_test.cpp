// The guide, the credits, the language panel and the toast as the game runs them (no
// window): the guide opens on its first page and shows one page at a time, its paged panel
// keeps within its pages, the credits lead back to the guide and the guide to the main menu,
// a language card relocalises every visible text at once, and a toast goes after 10 s. The
// scenes are the shipped ones: every button and label they bind is there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/level.h"
#include "battle/ai/personality.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/credits.h"
#include "frontend/game_guide.h"
#include "frontend/pointer_behaviours.h"
#include "frontend/info_message.h"
#include "frontend/info_pages.h"
#include "frontend/language_select_menu.h"
#include "frontend/menu_controller.h"
#include "frontend/menu_sounds.h"
#include "frontend/main_menu.h"
#include "frontend/personality_message.h"
#include "frontend/rate_menu.h"
#include "frontend/scene_change.h"
#include "frontend/stand_in_scene.h"
#include "frontend/loading_screen.h"
#include "platform/loc/localizer.h"
#include "platform/settings/settings.h"
#include "services/qv_callback.h"
#include "startup/aa.h"
#include "startup/link_opener.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"
#include "texts/localized_texts.h"

namespace ardenfall {
namespace {

constexpr const char* kChinese = "Chinese (Simplified)";

class GuideScreens : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        menu_sounds::played = [this](const std::string& sound) { sounds.push_back(sound); };
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        session = startGame(*world, options);
        ASSERT_TRUE(ReachScene("MainMenu"));
    }
    void TearDown() override {
        session.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
    }

    std::string Active() const { return world->scenes().activeScene().name(); }
    // Steps until `name` is active, then a few frames more for the overlay to let go. The
    // catalog reads scenes on its own threads: on a busy machine that takes wall time, so the
    // bound is in seconds as well as frames.
    bool ReachScene(const std::string& name) {
        if (!RunUntil([&] { return Active() == name; })) return false;
        driver->run(5);
        return true;
    }
    // Steps until `done`, at least `frames` frames of game time and 30 s of wall time.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            if (i >= frames / 4) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    bool Open(const std::string& scene) { return ChangeSceneThroughOverlay(scene) && ReachScene(scene); }

    static engine::ui::Widget& Root(engine::Component& c) {
        return c.getComponent<engine::ui::CanvasComponent>()->canvas();
    }
    static void Press(engine::ui::Widget* w) {
        auto* b = dynamic_cast<engine::ui::Button*>(w);
        ASSERT_NE(b, nullptr);
        for (auto& f : std::vector(b->onClick)) f();
    }
    void PressBackKey() {
        input.keyDown(engine::Key::Escape);
        driver->run(1);
        input.keyUp(engine::Key::Escape);
        driver->run(1);
    }
    // Every label a visible screen names by term is there and its term is in the tables.
    void ExpectLocalizedTextsBound() {
        for (LocalizedTexts* l : world->findObjectsOfType<LocalizedTexts>(true)) {
            SCOPED_TRACE(l->gameObject().name());
            ASSERT_EQ(l->widgets.size(), l->terms.size());
            for (std::size_t i = 0; i < l->widgets.size(); ++i) {
                EXPECT_NE(Root(*l).findAs<engine::ui::Text>(l->widgets[i]), nullptr) << l->widgets[i];
                EXPECT_TRUE(platform::Localizer::global().hasTerm(l->terms[i])) << l->terms[i];
            }
        }
    }
    // A template of the catalog, loaded as the game loads templates (not at once).
    engine::Object* LoadTemplate(const std::string& path) {
        // Shared with the load: it may answer after a wait that gave up.
        auto loaded = std::make_shared<std::pair<bool, engine::Object*>>(false, nullptr);
        AA::Resources::LoadWait<engine::Object>([loaded](engine::Object* t) { *loaded = {true, t}; }, path).detach();
        RunUntil([&] { return loaded->first; });
        return loaded->second;
    }
    // The language panel as the main menu holds it.
    LanguageSelectMenu& AddLanguagePanel() {
        engine::Object* prototype = LoadTemplate("mainmenu/LanguagePanel");
        EXPECT_NE(prototype, nullptr);
        engine::Object& panel = engine::Object::instantiate(*prototype);
        driver->run(1);
        return *panel.getComponent<LanguageSelectMenu>();
    }

    platform_test::TempDir home;
    engine::Input input;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
    std::vector<std::string> sounds;
};

TEST_F(GuideScreens, TheGuideOpensOnItsDefaultPageAndATabShowsOnlyItsPage) {
    ASSERT_TRUE(Open(GameGuide::kScene));
    ASSERT_NE(GameGuide::instance, nullptr);
    GameGuide& guide = *GameGuide::instance;
    ASSERT_EQ(guide.Panels().size(), 2u);
    ASSERT_NE(guide.defaultPanel, nullptr);
    EXPECT_EQ(guide.ShownPanel(), guide.defaultPanel);
    int shown = 0;
    for (engine::Object* p : guide.Panels()) shown += p->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    for (std::string_view name : GameGuide::kButtons) EXPECT_NE(Root(guide).find(name), nullptr) << name;
    ExpectLocalizedTextsBound();

    for (engine::Object* panel : guide.Panels()) {
        SCOPED_TRACE(panel->name());
        engine::ui::Widget* tab = Root(guide).find(std::string(GameGuide::kTabPrefix) + panel->name());
        ASSERT_NE(tab, nullptr) << "each page has its tab";
        sounds.clear();
        Press(tab);
        driver->run(1);
        EXPECT_EQ(guide.ShownPanel(), panel);
        for (engine::Object* other : guide.Panels()) EXPECT_EQ(other->activeSelf(), other == panel);
        EXPECT_EQ(sounds, std::vector<std::string>{menu_sounds::kButton});
    }
}

TEST_F(GuideScreens, ThePagedPanelTurnsWithinItsPagesAndOpensOnTheFirst) {
    ASSERT_TRUE(Open(GameGuide::kScene));
    GameGuide& guide = *GameGuide::instance;
    auto* pages = guide.defaultPanel->getComponent<InfoPages>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pages.size(), 3u);
    ASSERT_TRUE(pages->pageNumber && pages->leftArrow && pages->rightArrow);
    struct Step {
        const char* action;  // "next", "previous" or "set"
        std::int32_t set;
        std::int32_t page;
        bool left, right;
    };
    const Step steps[] = {
        {"start", 0, 0, false, true}, {"next", 0, 1, true, true},       {"next", 0, 2, true, false},
        {"next", 0, 2, true, false},  {"set", 3, 2, true, false},       {"set", -1, 2, true, false},
        {"previous", 0, 1, true, true}, {"previous", 0, 0, false, true}, {"previous", 0, 0, false, true},
        {"set", 2, 2, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + std::to_string(s.set));
        if (std::string(s.action) == "next") Press(pages->rightArrow);
        if (std::string(s.action) == "previous") Press(pages->leftArrow);
        if (std::string(s.action) == "set") pages->SetPageActive(s.set);
        EXPECT_EQ(pages->currentPage, s.page);
        for (std::size_t i = 0; i < pages->pages.size(); ++i)
            EXPECT_EQ(pages->pages[i]->active, static_cast<std::int32_t>(i) == s.page);
        EXPECT_EQ(pages->pageNumber->text, "Page " + std::to_string(s.page + 1) + "/3");
        EXPECT_EQ(pages->leftArrow->active, s.left);
        EXPECT_EQ(pages->rightArrow->active, s.right);
    }
    // In Chinese the page number follows at once; the panel comes back on its first page.
    platform::Localizer::global().setCurrentLanguage(kChinese);
    EXPECT_EQ(pages->pageNumber->text, "页 3/3");
    Press(Root(guide).find("Tab_Controls"));
    Press(Root(guide).find("Tab_HowToPlay"));
    driver->run(1);
    EXPECT_EQ(pages->currentPage, 0);
    EXPECT_EQ(pages->pageNumber->text, "页 1/3");
    platform::Localizer::global().setCurrentLanguage("English");
}

TEST_F(GuideScreens, CreditsLeadBackToTheGuideAndTheGuideBackToTheMainMenu) {
    ASSERT_TRUE(Open(GameGuide::kScene));
    Press(Root(*GameGuide::instance).find("CreditsButton"));
    ASSERT_TRUE(ReachScene(Credits::kScene));
    auto credits = world->findObjectsOfType<Credits>();
    ASSERT_EQ(credits.size(), 1u);
    for (std::string_view name : Credits::kButtons) EXPECT_NE(Root(*credits[0]).find(name), nullptr) << name;
    ExpectLocalizedTextsBound();
    // The privacy and community buttons stay on the credits.
    Press(Root(*credits[0]).find("PrivacyPolicyButton"));
    Press(Root(*credits[0]).find("DiscordButton"));
    driver->run(30);
    EXPECT_EQ(Active(), Credits::kScene);

    Press(Root(*credits[0]).find("BackButton"));
    ASSERT_TRUE(ReachScene(GameGuide::kScene)) << "the credits' back is the guide, not the main menu";
    EXPECT_EQ(GameGuide::instance->ShownPanel(), GameGuide::instance->defaultPanel);

    // The back key does what the back buttons do.
    Press(Root(*GameGuide::instance).find("CreditsButton"));
    ASSERT_TRUE(ReachScene(Credits::kScene));
    PressBackKey();
    ASSERT_TRUE(ReachScene(GameGuide::kScene));
    Press(Root(*GameGuide::instance).find("BackButton"));
    ASSERT_TRUE(ReachScene("MainMenu"));
    ASSERT_TRUE(Open(GameGuide::kScene));
    PressBackKey();
    EXPECT_TRUE(ReachScene("MainMenu"));
}

TEST_F(GuideScreens, ALanguageCardRelocalisesEveryVisibleTextAtOnce) {
    auto& loc = platform::Localizer::global();
    ASSERT_EQ(loc.currentLanguage(), "English");
    LanguageSelectMenu& panel = AddLanguagePanel();
    EXPECT_FALSE(panel.gameObject().activeSelf()) << "the panel waits hidden";
    auto* menu = panel.getComponent<MenuController>();
    ASSERT_NE(menu, nullptr);
    menu->Show();
    driver->run(1);
    EXPECT_TRUE(menu->IsShown());
    auto cards = panel.gameObject().getComponentsInChildren<LanguageCard>(true);
    ASSERT_EQ(cards.size(), 2u);
    LanguageCard* english = cards[0]->languageIdentifier == "English" ? cards[0] : cards[1];
    LanguageCard* chinese = english == cards[0] ? cards[1] : cards[0];
    ASSERT_EQ(chinese->languageIdentifier, kChinese);
    EXPECT_TRUE(english->IsMarked());
    EXPECT_FALSE(chinese->IsMarked());
    ExpectLocalizedTextsBound();
    auto* title = Root(panel).findAs<engine::ui::Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Language");

    // The Chinese card: the panel's own texts change with no frame in between.
    sounds.clear();
    Press(Root(*chinese).find(chinese->button));
    EXPECT_EQ(loc.currentLanguage(), kChinese);
    EXPECT_EQ(title->text, "语言");
    EXPECT_TRUE(chinese->IsMarked());
    EXPECT_FALSE(english->IsMarked());
    EXPECT_EQ(sounds, std::vector<std::string>{menu_sounds::kButton});

    // A screen opened later is in Chinese, and follows the next change at once too.
    ASSERT_TRUE(Open(GameGuide::kScene));
    auto* guideTitle = Root(*GameGuide::instance).findAs<engine::ui::Text>("Title");
    auto* back = Root(*GameGuide::instance).findAs<engine::ui::Text>("BackButton/Label");
    ASSERT_TRUE(guideTitle && back);
    EXPECT_EQ(guideTitle->text, "游戏指南");
    EXPECT_EQ(back->text, "返回");
    loc.setCurrentLanguage("English");
    EXPECT_EQ(guideTitle->text, "Guide");
    EXPECT_EQ(back->text, "Back");

    // Back in the main menu the choice stands: the channel's rule ran once, at the start.
    ASSERT_TRUE(Open("MainMenu"));
    loc.setCurrentLanguage(kChinese);
    LanguageSelectMenu& again = AddLanguagePanel();
    EXPECT_EQ(loc.currentLanguage(), kChinese);
    again.getComponent<MenuController>()->Show();
    for (LanguageCard* c : again.gameObject().getComponentsInChildren<LanguageCard>(true))
        EXPECT_EQ(c->IsMarked(), c->languageIdentifier == kChinese);
    // Its close button puts it away.
    Press(Root(again).find(LanguageSelectMenu::kCloseButton));
    driver->run(1);
    EXPECT_FALSE(again.gameObject().activeSelf());
    loc.setCurrentLanguage("English");
}

TEST_F(GuideScreens, OnAChineseOnlyChannelTheMarkSitsOnChinese) {
    QvCallback::isChineseOnly = true;
    // The channel's rule is applied by the first panel of a run (the main menu's made one
    // already): this panel is the first of a new run on a Chinese-only channel.
    LanguageSelectMenu::Reset();
    LanguageSelectMenu& panel = AddLanguagePanel();
    EXPECT_EQ(platform::Localizer::global().currentLanguage(), kChinese);
    for (LanguageCard* c : panel.gameObject().getComponentsInChildren<LanguageCard>(true))
        EXPECT_EQ(c->IsMarked(), c->languageIdentifier == kChinese) << c->languageIdentifier;
    QvCallback::isChineseOnly = false;
    platform::Localizer::global().setCurrentLanguage("English");
}

TEST_F(GuideScreens, AToastShowsItsMessageAndGoesAfterTenSeconds) {
    InfoMessage::Show("Saved to the cloud").detach();
    ASSERT_TRUE(RunUntil([&] { return !world->findObjectsOfType<InfoMessage>().empty(); }));
    auto toasts = world->findObjectsOfType<InfoMessage>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Shown(), "Saved to the cloud");
    driver->runFor(9.5f);
    EXPECT_EQ(world->findObjectsOfType<InfoMessage>().size(), 1u) << "still up before its 10 s";
    driver->runFor(1.0f);
    EXPECT_TRUE(world->findObjectsOfType<InfoMessage>().empty());
}

TEST_F(GuideScreens, TheRatingPromptKeepsTheStarsAndOpensTheSetPage) {
    engine::Object* prototype = LoadTemplate("mainmenu/RateMenu");
    ASSERT_NE(prototype, nullptr);
    engine::Object& prompt = engine::Object::instantiate(*prototype);
    prompt.setActive(true);
    driver->run(1);
    auto* rate = prompt.getComponent<RateMenu>();
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(RateMenu::firstVisit);
    Press(Root(*rate).find("RateChoicePanel/Star4"));
    EXPECT_EQ(rate->rating, 4);
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(Root(*rate).find("RateChoicePanel/Star" + std::to_string(s) + "/Lit")->active, s <= 4);
    // The page opens through the game's link opener, here a program that notes its argument.
    const std::filesystem::path script = home.path() / "opener.sh";
    const std::filesystem::path noted = home.path() / "opened.txt";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << noted.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    LinkOpener opener(script.string());
    RateMenu::opener = &opener;
    const std::string before = RateMenu::ratingPageUrl;
    struct Case {
        const char* page;
        bool opens;
    };
    std::vector<std::string> expected;
    for (const Case& c : {Case{"https://store.ardenfall.example/rate", true}, Case{"", false},
                          Case{"file:///etc/passwd", false}, Case{"https://x.example/a b;rm -rf ~", false}}) {
        RateMenu::ratingPageUrl = c.page;
        Press(Root(*rate).find("RateChoicePanel/RateButton"));
        if (c.opens) expected.push_back(c.page);
    }
    opener.WaitAll();
    std::ifstream in(noted);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected) << "no page set, or one that is not a web page: nothing opens";
    RateMenu::opener = nullptr;
    RateMenu::ratingPageUrl = before;
}

// Every screen a menu may lead to before it is built opens as the stand-in, named, with a
// back button to the main menu; the overlay remembers the screen it stood for.
TEST_F(GuideScreens, AScreenStillToComeOpensAsItsNamedStandInThatLeadsBack) {
    for (std::string_view name : StandInScene::kNames) {
        SCOPED_TRACE(std::string(name));
        ASSERT_FALSE(IsSceneInCatalog(std::string(name))) << "a real screen is never stood in for";
        ASSERT_TRUE(ChangeSceneThroughOverlay(std::string(name)));
        ASSERT_TRUE(ReachScene(StandInScene::kScene));
        auto standIns = world->findObjectsOfType<StandInScene>();
        ASSERT_EQ(standIns.size(), 1u);
        auto* title = Root(*standIns[0]).findAs<engine::ui::Text>("Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, name);
        EXPECT_EQ(LoadingScreen::currentSceneName, name);
        ExpectLocalizedTextsBound();
        Press(Root(*standIns[0]).find("BackButton"));
        ASSERT_TRUE(ReachScene("MainMenu"));
        EXPECT_EQ(LoadingScreen::instance->previousLevel, name);
    }
    // The back key leaves a stand-in too; a name no screen has leads to the main menu.
    ASSERT_TRUE(ChangeSceneThroughOverlay("Lobby"));
    ASSERT_TRUE(ReachScene(StandInScene::kScene));
    PressBackKey();
    ASSERT_TRUE(ReachScene("MainMenu"));
    ASSERT_TRUE(ChangeSceneThroughOverlay("NoSuchScreen"));
    driver->run(120);
    EXPECT_EQ(Active(), "MainMenu");
}

// Each change of scene records the scene it left.
TEST_F(GuideScreens, EachChangeRemembersTheSceneItLeft) {
    struct Change {
        const char* to;
        const char* active;  // the scene that comes up
        const char* previous;
    };
    const Change changes[] = {
        {"GameGuide", "GameGuide", "MainMenu"}, {"Credits", "Credits", "GameGuide"},
        {"GameGuide", "GameGuide", "Credits"},  {"Map", "Map", "GameGuide"},
        {"Armory", "Armory", "Map"}, {"MainMenu", "MainMenu", "Armory"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(ChangeSceneThroughOverlay(c.to));
        // From one stand-in to another the active scene keeps its name: the change is done
        // when the overlay names the new screen.
        ASSERT_TRUE(RunUntil([&] { return Active() == c.active && LoadingScreen::currentSceneName == c.to; }));
        EXPECT_EQ(LoadingScreen::instance->previousLevel, c.previous);
    }
}

// A scene asked for at launch opens once the main menu is up; a name no screen has is
// refused and the main menu stays.
TEST_F(GuideScreens, TheSceneAskedForAtLaunchOpensFromTheMainMenu) {
    struct Case {
        const char* asked;
        const char* active;
    };
    for (const Case& c : {Case{"Credits", "Credits"}, Case{"Leaderboards", StandInScene::kScene},
                          Case{"Nowhere", "MainMenu"}}) {
        SCOPED_TRACE(c.asked);
        if (Active() != "MainMenu") {
            ASSERT_TRUE(Open("MainMenu"));
        }
        sceneOnStart = c.asked;
        if (std::string(c.active) != "MainMenu") {
            EXPECT_TRUE(ReachScene(c.active));
        } else {
            driver->run(120);
            EXPECT_EQ(Active(), "MainMenu");
        }
        EXPECT_TRUE(sceneOnStart.empty()) << "asked once, opened once";
    }
}

// The opponent's greeting over a battle: only the opponent's picture, whatever its letter
// case; it waits while the tutorial message is up, with its contents hidden, and goes 5 s
// after the message has gone.
TEST_F(GuideScreens, TheOpponentsGreetingWaitsForTheTutorialMessageThenGoesAfterFiveSeconds) {
    MainMenu::levelOnStart = "OpenField";
    ASSERT_TRUE(RunUntil([] {
        return Level::Instance && Hud::Instance && Hud::Instance->tutorialMessage && GameController::Instance &&
               GameController::Instance->inited();
    }));
    // The greeting counts battle time: the battle is under way once its start scroll is closed.
    ASSERT_NE(Hud::Instance->startOfGameScroll, nullptr);
    Hud::Instance->startOfGameScroll->getComponent<StartOfGameScroll>()->Close();
    ASSERT_TRUE(RunUntil([&] { return world->time().timeScale() > 0.0f; }));
    engine::Object& opponent = engine::Object::create("Opponent");
    Personality& personality = opponent.addComponent<Personality>();
    personality.name = "WARLORD";
    Level::Instance->personality = &personality;
    engine::Object* prototype = LoadTemplate("hud/PersonalityMessage");
    ASSERT_NE(prototype, nullptr);
    engine::Object& greeting = engine::Object::instantiate(*prototype);
    auto* message = greeting.getComponent<PersonalityMessage>();
    ASSERT_NE(message, nullptr);
    engine::ui::Widget* pictures = Root(*message).find(message->personalityImages);
    engine::ui::Widget* contents = Root(*message).find(message->contents);
    ASSERT_TRUE(pictures && contents);
    ASSERT_GT(pictures->children().size(), 1u);
    for (const auto& picture : pictures->children()) EXPECT_EQ(picture->active, picture->name == "Warlord") << picture->name;

    struct Phase {
        bool tutorial;
        float seconds;
        bool shown, contentsShown;
    };
    const Phase phases[] = {{true, 12.0f, true, false}, {false, 4.8f, true, true}, {true, 3.0f, true, false},
                            {false, 0.5f, false, true}};
    for (const Phase& p : phases) {
        SCOPED_TRACE(std::to_string(p.seconds) + (p.tutorial ? " with the tutorial message" : " without it"));
        Hud::Instance->tutorialMessage->setActive(p.tutorial);
        driver->runFor(p.seconds);
        EXPECT_EQ(greeting.activeSelf(), p.shown) << "t " << message->t << " scale " << world->time().timeScale();
        if (p.shown) {
            EXPECT_EQ(contents->active, p.contentsShown);
        }
    }

    // Without an opponent no picture shows.
    Level::Instance->personality = nullptr;
    greeting.setActive(true);
    for (const auto& picture : pictures->children()) EXPECT_FALSE(picture->active) << picture->name;
    Hud::Instance->tutorialMessage->setActive(false);
}

TEST(RatingPageSetting, TheGamesSettingsGiveTheRatingPage) {
    platform_test::TempDir home;
    platform::Settings settings;
    settings.paths.dataDir = home.path().string();
    settings.log.console = false;
    settings.misc.ratingPageUrl = "https://store.ardenfall.example/review";
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied) << applied.error();
    EXPECT_EQ(RateMenu::ratingPageUrl, "https://store.ardenfall.example/review");
    RateMenu::ratingPageUrl.clear();
}

TEST(LinkSetting, TheChannelsLinkSettingIsTheAddressOfEveryLink) {
    platform_test::TempDir home;
    platform::Settings settings;
    settings.paths.dataDir = home.path().string();
    settings.log.console = false;
    settings.channel.linkUrl = "https://community.ardenfall.example/";
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied) << applied.error();
    EXPECT_EQ(LinkButton::settingUrl, "https://community.ardenfall.example/");
    LinkButton::settingUrl.clear();
}

}  // namespace
}  // namespace ardenfall
