// A new player's first visit to the small screens, as a player goes through them in the
// window: the game started as the app starts it over an empty profile, then main menu → mode
// panel → back → language to Chinese → guide → page 2 → credits → guide → main menu, by clicks
// at the buttons' places, with a reference picture (1280 x 720) of every state and the scene
// each change left. Afterwards the records a first visit leaves: no mode entered yet, and the
// new online profile. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures after a deliberate
// change (look at them before committing).
//
// Each step names the main-menu buttons that lead on, in the order they are looked for; a
// step whose button the menu does not show yet takes the path that button would take (the
// scene through the overlay, the language panel shown by its controller) and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "frontend/credits.h"
#include "frontend/game_guide.h"
#include "frontend/info_pages.h"
#include "frontend/language_select_menu.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_controller.h"
#include "frontend/scene_change.h"
#include "online/profile/match_data.h"
#include "platform/loc/localizer.h"
#include "startup/aa.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";
constexpr const char* kChinese = "Chinese (Simplified)";

class FirstVisitOnScreen : public ::testing::Test {
protected:
    std::string Active() const { return screen.world->scenes().activeScene().name(); }
    // Steps until `scene` is up and the overlay has let go of it.
    bool Reach(const std::string& scene) {
        // The catalog reads scenes on its own threads: the bound is in seconds as well as frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen.Frames(1);
        screen.Frames(60);
        return Active() == scene;
    }
    // The first of `names` that a canvas of the current screen shows.
    const engine::ui::Widget* Shown(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            for (auto* canvas : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
                if (const engine::ui::Widget* w = canvas->canvas().find(name);
                    w && w->activeInHierarchy() && canvas->enabled() && canvas->gameObject().activeInHierarchy())
                    return w;
        return nullptr;
    }
    // Clicks the widget at `path` in the component's canvas.
    void ClickIn(engine::Component& c, const std::string& path) {
        const engine::ui::Widget* w = c.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
        ASSERT_NE(w, nullptr) << path;
        screen.Click(*w);
    }
    // Clicks the first shown button of `names`; false (said) when the menu has none of them.
    bool Tap(const std::vector<std::string>& names, const char* step) {
        if (const engine::ui::Widget* w = Shown(names)) {
            screen.Click(*w);
            return true;
        }
        std::cout << "[ step ] " << step << ": the menu shows no " << names.front() << " button yet\n";
        return false;
    }
    void Picture(const std::string& name) {
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + name + ".png",
                                         "ardenfall_first_visit_" + name + ".png", 5);
    }
    // The language panel the main menu holds, shown; made from its template while the menu
    // has none of its own.
    LanguageSelectMenu* ShowLanguagePanel() {
        if (!LanguageSelectMenu::instance) {
            // Shared with the load: it may answer after a wait that gave up.
            auto loaded = std::make_shared<std::pair<bool, engine::Object*>>(false, nullptr);
            AA::Resources::LoadWait<engine::Object>([loaded](engine::Object* t) { *loaded = {true, t}; },
                                                    "mainmenu/LanguagePanel")
                .detach();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!loaded->first && std::chrono::steady_clock::now() < deadline) screen.Frames(1);
            engine::Object* prototype = loaded->second;
            if (!prototype) return nullptr;
            engine::Object::instantiate(*prototype);
            screen.Frames(1);
        }
        LanguageSelectMenu* panel = LanguageSelectMenu::instance;
        if (panel && !panel->getComponent<MenuController>()->IsShown()) panel->getComponent<MenuController>()->Show();
        return panel;
    }

    testing_support::BattleOnScreen screen;
    std::vector<std::string> previous;  // the scene each change left
};

TEST_F(FirstVisitOnScreen, MainMenuModePanelLanguageGuideCreditsAndBack) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    ASSERT_TRUE(Reach("MainMenu"));
    ASSERT_EQ(platform::Localizer::global().currentLanguage(), "English");
    Picture("walk_main_menu");

    // The mode panel and back.
    if (Tap({"PlayMenuButton", "Play"}, "mode panel")) {
        screen.Frames(60);
        Picture("mode_panel");
        ASSERT_TRUE(Tap({"MainMenuButton"}, "back from the mode panel"));
        screen.Frames(60);
        EXPECT_EQ(Active(), "MainMenu");
    }

    // The language panel: the Chinese card.
    if (!Tap({"LanguageBtn", "LanguageButton", "Language"}, "language")) {
        ASSERT_NE(ShowLanguagePanel(), nullptr);
    }
    screen.Frames(30);
    ASSERT_NE(LanguageSelectMenu::instance, nullptr);
    Picture("language_panel");
    LanguageCard* chinese = nullptr;
    for (LanguageCard* card : LanguageSelectMenu::instance->gameObject().getComponentsInChildren<LanguageCard>(true))
        if (card->languageIdentifier == kChinese) chinese = card;
    ASSERT_NE(chinese, nullptr);
    ClickIn(*chinese, chinese->button);
    screen.Frames(5);
    ASSERT_EQ(platform::Localizer::global().currentLanguage(), kChinese);
    EXPECT_TRUE(chinese->IsMarked());
    Picture("language_panel_chinese");
    ClickIn(*LanguageSelectMenu::instance, LanguageSelectMenu::kCloseButton);
    screen.Frames(30);

    // The guide, in Chinese, on its first page, then its second.
    if (!Tap({"EncylopediaButton", "GuideButton", "Guide"}, "guide")) {
        ASSERT_TRUE(ChangeSceneThroughOverlay(GameGuide::kScene));
    }
    ASSERT_TRUE(Reach(GameGuide::kScene));
    previous.push_back(LoadingScreen::instance->previousLevel);
    ASSERT_NE(GameGuide::instance, nullptr);
    EXPECT_EQ(GameGuide::instance->ShownPanel(), GameGuide::instance->defaultPanel);
    Picture("guide");
    auto* pages = GameGuide::instance->defaultPanel->getComponent<InfoPages>();
    ASSERT_TRUE(pages && pages->rightArrow);
    screen.Click(*pages->rightArrow);
    screen.Frames(10);
    EXPECT_EQ(pages->currentPage, 1);
    Picture("guide_page2");

    // The credits, and their back to the guide.
    ClickIn(*GameGuide::instance, "CreditsButton");
    ASSERT_TRUE(Reach(Credits::kScene));
    previous.push_back(LoadingScreen::instance->previousLevel);
    Picture("credits");
    auto credits = screen.world->findObjectsOfType<Credits>();
    ASSERT_EQ(credits.size(), 1u);
    ClickIn(*credits[0], "BackButton");
    ASSERT_TRUE(Reach(GameGuide::kScene));
    previous.push_back(LoadingScreen::instance->previousLevel);
    EXPECT_EQ(GameGuide::instance->ShownPanel(), GameGuide::instance->defaultPanel);
    Picture("guide_again");

    // And the main menu.
    ClickIn(*GameGuide::instance, "BackButton");
    ASSERT_TRUE(Reach("MainMenu"));
    previous.push_back(LoadingScreen::instance->previousLevel);
    EXPECT_EQ(platform::Localizer::global().currentLanguage(), kChinese) << "the choice stands";
    Picture("walk_main_menu_again");

    EXPECT_EQ(previous, (std::vector<std::string>{"MainMenu", "GameGuide", "Credits", "GameGuide"}));

    // What the visit leaves in the player's records.
    ASSERT_NE(screen.gameSettings(), nullptr);
    platform::PreferencesStore& prefs = screen.gameSettings()->prefs();
    EXPECT_EQ(prefs.getInt("NumberTimesOpenedApp"), 0) << "no mode was entered";
    EXPECT_TRUE(prefs.hasKey("MatchData")) << "the new online profile is saved";
    EXPECT_NE(prefs.getString("MatchData").find("\"userId\""), std::string::npos);
    const std::string teams = prefs.getString("unitTeams");
    for (int i = 1; i <= 10; ++i)
        EXPECT_NE(teams.find("\"team" + std::to_string(i) + "\""), std::string::npos) << "team" << i;
    platform::Localizer::global().setCurrentLanguage("English");
}

}  // namespace
}  // namespace ardenfall
