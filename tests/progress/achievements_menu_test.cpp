// The Achievements screen: a card per achievement with the mark of its state, the filters
// close the shown cards up, a card's claim button pays a waiting reward once, and the back
// button leaves for the main menu. Cards take the icons when they are held.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget_reader.h"
#include "progress/achievements_data.h"
#include "progress/achievements_menu.h"
#include "progress/gem_controller.h"
#include "shop_fixture.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;

namespace {

class AchievementsScreen : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        AchievementsData::Reset();
        engine::ui::registerUiComponents();
        world.makeCurrent();
        AchievementsMenu::playButtonSound = [] {};
        AchievementsMenu::loadScene = [this](const std::string& scene) { loaded.push_back(scene); };
    }
    void TearDown() override {
        AchievementsMenu::playButtonSound = nullptr;
        AchievementsMenu::loadScene = nullptr;
        AchievementsData::Reset();
        ShopStores::TearDown();
    }
    // The screen's object of the game's own scene file (its camera is not this test's).
    AchievementsMenu& Open() {
        AchievementsMenu::registerComponent();
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/Achievements.scene");
        nlohmann::json scene = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        nlohmann::json screen = nlohmann::json::array();
        for (const auto& object : scene["objects"])
            if (object.value("name", "") == "AchievementsMenu") screen.push_back(object);
        scene["objects"] = screen;
        auto loaded = world.scenes().loadSceneFromJson(scene, "scenes/Achievements.scene", engine::LoadSceneMode::Single);
        if (!loaded) throw std::runtime_error(loaded.error());
        driver.run(1);
        engine::Object* go = engine::Object::find("AchievementsMenu");
        auto* menu = go ? go->getComponent<AchievementsMenu>() : nullptr;
        if (!menu) throw std::runtime_error("the scene has no achievements screen");
        return *menu;
    }
    static std::vector<std::string> Shown(const AchievementsMenu& menu) {
        std::vector<std::string> out;
        for (const AchievementCard& c : menu.achievementlist)
            if (c.root->active) out.push_back(c.code);
        return out;
    }
    static AchievementCard& Card(AchievementsMenu& menu, const std::string& code) {
        for (AchievementCard& c : menu.achievementlist)
            if (c.code == code) return c;
        throw std::runtime_error("no card " + code);
    }
    static void Press(engine::ui::Button& b) {
        for (auto& f : std::vector(b.onClick)) f();
    }

    engine::World world;
    engine::HeadlessDriver driver{world};
    std::vector<std::string> loaded;
};

TEST_F(AchievementsScreen, CardsShowTheirStatesAndTheFiltersCloseThemUp) {
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::FINISH_SAGA_200);
    AchievementsData::Claim("FINISH_SAGA_200");
    AchievementsMenu& menu = Open();
    ASSERT_EQ(menu.achievementlist.size(), 49u);
    struct Case {
        const char* code;
        bool locked, claimable, claimed;
    };
    for (const Case& c : {Case{"FINISH_NORMAL", true, false, false}, Case{"SWORD_JUMP", false, true, false},
                          Case{"FINISH_SAGA_200", false, false, true}}) {
        SCOPED_TRACE(c.code);
        AchievementCard& card = Card(menu, c.code);
        EXPECT_EQ(card.lockgo->active, c.locked);
        EXPECT_EQ(card.claimgo->active, c.claimable);
        EXPECT_EQ(card.finishgo->active, c.claimed);
    }
    EXPECT_EQ(Shown(menu).size(), 49u);
    menu.ShowAchievementType(2);
    EXPECT_EQ(Shown(menu), std::vector<std::string>{"SWORD_JUMP"});
    EXPECT_EQ(Card(menu, "SWORD_JUMP").root->rect.anchoredPosition, Card(menu, "FINISH_NORMAL").root->rect.anchoredPosition)
        << "the one shown card takes the first place";
    menu.ShowAchievementType(1);
    EXPECT_EQ(Shown(menu).size(), 14u);  // 0, 1, 2, 24, 25, 26 and 41 to 48
}

// Every widget the screen binds by name is in the scene: the header in its canvas, the parts of
// a card in every card made from the scene's card widgets.
TEST_F(AchievementsScreen, EveryBoundWidgetIsInTheScene) {
    AchievementsMenu& menu = Open();
    const auto paths = [](const auto& lacking) {
        std::vector<std::string> out;
        for (const auto* b : lacking) out.push_back(b->path + " (" + b->kind + ")");
        return out;
    };
    auto* canvas = menu.getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(paths(AchievementsMenu::Widgets().missing(canvas->canvas())), std::vector<std::string>{});
    ASSERT_FALSE(menu.achievementlist.empty());
    for (const AchievementCard& card : menu.achievementlist)
        EXPECT_EQ(paths(AchievementsMenu::CardWidgets().missing(*card.root)), std::vector<std::string>{}) << card.code;
}

TEST_F(AchievementsScreen, AClaimPaysOnceAndBackLeavesForTheMainMenu) {
    AchievementsData::Unlock(T::FINISH_HARD);
    AchievementsMenu& menu = Open();
    AchievementCard& card = Card(menu, "FINISH_HARD");
    ASSERT_TRUE(card.claimgo->active);
    Press(*card.clickbtn);
    EXPECT_EQ(GemController::Gems(), 300);
    EXPECT_EQ(AchievementsData::GetStateType("FINISH_HARD"), 2);
    EXPECT_FALSE(card.claimgo->active);
    EXPECT_TRUE(card.finishgo->active);
    Press(*card.clickbtn);  // pressed again
    EXPECT_EQ(GemController::Gems(), 300);
    Press(*Card(menu, "FINISH_NORMAL").clickbtn);  // a locked card's hidden button
    EXPECT_EQ(GemController::Gems(), 300);

    auto* canvas = menu.getComponent<engine::ui::CanvasComponent>();
    auto* back = canvas->canvas().findAs<engine::ui::Button>("Header/BackButton");
    ASSERT_NE(back, nullptr);
    Press(*back);
    EXPECT_EQ(loaded, std::vector<std::string>{"MainMenu"});
}

// Icons held after the screen opened (still on their way when it started) reach the cards
// on the next frame; a card without an icon keeps its plain rect.
TEST_F(AchievementsScreen, CardsTakeTheirIconsWhenTheyAreHeld) {
    AchievementsMenu& menu = Open();
    const engine::Color plain = Card(menu, "SWORD_JUMP").image->color;
    auto icons = std::make_shared<std::vector<engine::ui::ShapeSprite>>();
    engine::ui::ShapeSprite sword{"SWORD_JUMP", {}};
    sword.mesh.addVertex({0, 0}, engine::Color::white());
    sword.mesh.addVertex({1, 0}, engine::Color::white());
    sword.mesh.addVertex({0, 1}, engine::Color::white());
    sword.mesh.addTriangle(0, 1, 2);
    icons->push_back(sword);
    icons->push_back({"NOT_AN_ACHIEVEMENT", sword.mesh});
    AchievementsData::achievementsp = icons;
    driver.run(1);

    AchievementCard& card = Card(menu, "SWORD_JUMP");
    auto* shape = card.image->findAs<engine::ui::ShapeImage>("Shape");
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->shape.has_value());
    EXPECT_EQ(shape->shape->name, "SWORD_JUMP");
    EXPECT_EQ(shape->shape->mesh.triangleCount(), 1);
    EXPECT_EQ(card.image->color.a, 0.0f) << "the icon takes the rect's place";
    // A copy: the card keeps its icon when the held list goes.
    AchievementsData::achievementsp.reset();
    icons.reset();
    EXPECT_EQ(shape->shape->name, "SWORD_JUMP");

    for (const char* other : {"PHALANX", "FINISH_SAGA_200"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Card(menu, other).image->findAs<engine::ui::ShapeImage>("Shape"), nullptr);
        EXPECT_EQ(Card(menu, other).image->color, plain);
    }
}

}  // namespace
