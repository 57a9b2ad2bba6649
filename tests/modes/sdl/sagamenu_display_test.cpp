// The saga menu in the window, reached as a player reaches it: the main menu's play panel, its
// saga button, the map of mission cards popping in at the current week, then a tap on a playable
// card and the mission start panel. Pictures go to the temporary folder
// ("ardenfall_sagamenu_*.png").
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/canvas_component.h"
#include "frontend/play_menu.h"
#include "modes/screens/saga/missions_start_panel.h"
#include "modes/screens/saga/saga_menu.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/iap.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

class SagaMenuOnScreen : public ::testing::Test {
protected:
    std::string Active() { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        for (int i = 0; i < 1200 && Active() != scene; ++i) screen->Frames(1);
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (engine::ui::Widget* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    void Look(const std::string& name) {
        screen->Frames(1);
        const auto path = std::filesystem::temp_directory_path() / ("ardenfall_sagamenu_" + name + ".png");
        EXPECT_TRUE(engine::savePng(screen->device().readPixels({0, 0, 1280, 720}), path.string()));
    }

    std::unique_ptr<testing_support::BattleOnScreen> screen = std::make_unique<testing_support::BattleOnScreen>();
};

TEST_F(SagaMenuOnScreen, FromThePlayPanelToTheMapAndAMissionsStartPanel) {
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer()) << screen->error;
    ASSERT_TRUE(Reach("MainMenu"));
    // A player who has opened the app before and owns the pack that opens the saga.
    ASSERT_NE(GamePrefs::store(), nullptr);
    GamePrefs::store()->setInt(PlayMenu::kEntriesKey, 3);
    InAppBilling::HasInfinityPack = true;
    // A week well inside the shipped calendar (its 23rd), whatever the day the test runs.
    MissionsController::clock = [] { return engine::DateTime{2027, 5, 10, 12, 0, 0}; };
    screen->Frames(30);
    engine::ui::Widget* play = Find("Panel/Play");
    ASSERT_NE(play, nullptr);
    screen->Click(*play);
    screen->Frames(30);
    engine::ui::Widget* saga = Find(PlayMenu::Widgets::saga);
    ASSERT_NE(saga, nullptr);
    screen->Click(*saga);
    ASSERT_TRUE(Reach("SagaMenu"));
    // The cards pop in over 2.25 s.
    screen->Frames(180);
    ASSERT_NE(SagaMenu::instance, nullptr);
    SagaMenu& menu = *SagaMenu::instance;
    ASSERT_EQ(menu.MissionCards.size(), 400u);
    Look("map");

    const std::int32_t c = MissionsController::Instance().SessionState().CurWeeklevelIdx;
    MissionCard& card = *menu.MissionCards.at(static_cast<std::size_t>(c));
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = card.transform().position();
    screen->ClickAt(camera->worldToScreenBottomLeft({at.x, at.y}));
    screen->Frames(20);
    ASSERT_TRUE(menu.missionStartPanel->IsOpen()) << "a tap on this week's card opens its start panel";
    EXPECT_EQ(menu.missionStartPanel->title->text, "Mission " + std::to_string(c + 1));
    Look("start_panel");
    EXPECT_EQ(c, 44) << "the week of 10 May 2027";
    MissionsController::clock = nullptr;
    InAppBilling::HasInfinityPack = false;
}

}  // namespace
}  // namespace ardenfall
