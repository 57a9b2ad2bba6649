// A new player's first visit to the small screens, as a player goes through them in the
// window: the game started as the app starts it over an empty profile, then main menu → mode
// panel → back → language to Chinese → guide → page 2 → credits → guide → main menu, by clicks
// at the buttons' places, with a reference picture (1280 x 720) of every state and the scene
// each change left. Afterwards the records a first visit leaves: no mode entered yet, and the
// new online profile. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures after a deliberate
// change (look at them before committing).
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
#include "engine/ui/text.h"
#include "frontend/credits.h"
#include "frontend/game_guide.h"
#include "frontend/info_pages.h"
#include "frontend/language_select_menu.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_controller.h"
#include "online/profile/match_data.h"
#include "platform/loc/localizer.h"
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
        EXPECT_FALSE(LoadingScreen::instance && LoadingScreen::instance->IsShown()) << "the overlay let go of " << scene;
        return Active() == scene;
    }
    // The widget at `path` in a canvas the current screen shows, or null.
    const engine::ui::Widget* Shown(const std::string& path) {
        for (auto* canvas : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (const engine::ui::Widget* w = canvas->canvas().find(path);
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
    // Clicks the shown button at `path`.
    void Tap(const std::string& path) {
        const engine::ui::Widget* w = Shown(path);
        ASSERT_NE(w, nullptr) << "no shown button " << path;
        screen.Click(*w);
    }
    void Picture(const std::string& name) {
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + name + ".png",
                                         "ardenfall_first_visit_" + name + ".png", 5);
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

    const std::string startedFrom = LoadingScreen::instance->previousLevel;
    // The overlay is made at the main menu: no change through it came before.
    EXPECT_EQ(startedFrom, "");

    // The mode panel and back: no change of scene.
    Tap(MainMenu::Widgets::play);
    screen.Frames(60);
    EXPECT_FALSE(MainMenu::instance->CanShowMainBtn()) << "the mode panel is up";
    Picture("mode_panel");
    Tap(MainMenu::Widgets::playMenuBack);
    screen.Frames(60);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_TRUE(MainMenu::instance->CanShowMainBtn()) << "the mode panel is away";
    EXPECT_EQ(LoadingScreen::instance->previousLevel, startedFrom);

    // The menu's own language panel: the Chinese card.
    Tap(MainMenu::Widgets::language);
    screen.Frames(30);
    ASSERT_NE(LanguageSelectMenu::instance, nullptr);
    EXPECT_EQ(LanguageSelectMenu::instance->gameObject().name(), MainMenu::Objects::languageSelectMenu);
    EXPECT_EQ(LanguageSelectMenu::instance->gameObject().scene(), MainMenu::instance->gameObject().scene())
        << "the panel is the menu scene's own";
    EXPECT_TRUE(LanguageSelectMenu::instance->getComponent<MenuController>()->IsShown());
    Picture("language_panel");
    LanguageCard* chinese = nullptr;
    for (LanguageCard* card : LanguageSelectMenu::instance->gameObject().getComponentsInChildren<LanguageCard>(true))
        if (card->languageIdentifier == kChinese) chinese = card;
    ASSERT_NE(chinese, nullptr);
    ClickIn(*chinese, chinese->button);
    screen.Frames(5);
    ASSERT_EQ(platform::Localizer::global().currentLanguage(), kChinese);
    EXPECT_TRUE(chinese->IsMarked());
    // The menu behind the panel follows at once.
    const auto* playLabel = dynamic_cast<const engine::ui::Text*>(Shown(std::string(MainMenu::Widgets::play) + "/Label"));
    ASSERT_NE(playLabel, nullptr);
    EXPECT_EQ(playLabel->text, "开始");
    Picture("language_panel_chinese");
    ClickIn(*LanguageSelectMenu::instance, LanguageSelectMenu::kCloseButton);
    screen.Frames(30);
    EXPECT_FALSE(LanguageSelectMenu::instance->gameObject().activeSelf()) << "the close button puts it away";
    EXPECT_EQ(LoadingScreen::instance->previousLevel, startedFrom);

    // The guide, in Chinese, on its first page, then its second.
    Tap(MainMenu::Widgets::guide);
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
