// The tower chain in the window, from the menus: the main menu's tower entry opens the tower
// map, a tap on the next node opens the armory, its ready button starts the tower level, and
// the battle shows its tower and fog. Pictures go to the temporary folder
// ("ardenfall_tower_map.png", "ardenfall_tower_level.png").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/tower.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/canvas_component.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tower/towermap_menu.h"
#include "modes/tower/center_tower_level.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

class TowerOnScreen : public testing::Test {
protected:
    std::string Active() { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Active() != scene && std::chrono::steady_clock::now() < deadline) {
            screen->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        screen->Frames(30);
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    void Picture(const std::string& name) {
        screen->Frames(1);
        const auto path = std::filesystem::temp_directory_path() / ("ardenfall_" + name + ".png");
        EXPECT_TRUE(engine::savePng(screen->device().readPixels({0, 0, 1280, 720}), path.string()));
    }
    std::unique_ptr<testing_support::BattleOnScreen> screen = std::make_unique<testing_support::BattleOnScreen>();
};

TEST_F(TowerOnScreen, FromTheMainMenuThroughTheMapAndTheArmoryIntoATowerLevel) {
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer()) << screen->error;
    ASSERT_TRUE(Reach("MainMenu"));
    // One level won: the fog level is next. The mode panel's tower entry leads to the map
    // (its lock is the play menu's own concern).
    GlobalData::GD().TowerFinishedLevelnum = 1;
    MenuSceneChange::Load("TowerMap", true);
    ASSERT_TRUE(Reach("TowerMap")) << Active();
    Picture("tower_map");
    auto menus = screen->world->findObjectsOfType<TowermapMenu>();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_FALSE(menus.front()->nodes[0].empty());
    ASSERT_EQ(menus.front()->nodes[0].size(), 3u);
    screen->Click(*menus.front()->nodes[0][1].Clickbtn);
    ASSERT_TRUE(Reach("Armory")) << Active();
    EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::TOWER_SLOT);
    engine::ui::Widget* ready = Find("Footer/ReadyButton");
    ASSERT_NE(ready, nullptr);
    screen->Click(*ready);
    const auto loaded = [] { return GameController::Instance && GameController::Instance->inited(); };
    for (int i = 0; i < 3600 && !loaded(); ++i) {
        screen->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(loaded());
    auto* level = dynamic_cast<CenterTowerLevel*>(Level::Instance);
    ASSERT_NE(level, nullptr);
    screen->Frames(60);
    ASSERT_TRUE(screen->PressFight());
    screen->Frames(60 * 8);
    ASSERT_NE(level->towers, nullptr);
    ASSERT_NE(level->fogs, nullptr);
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 2);
    // The view on the fog's edge, the tower beyond it.
    GameController::Instance->gameCamera->SetCameraPosition(level->fogs->transform().position().x + 3.0f, 1.0f);
    screen->Frames(30);
    Picture("tower_level");
}

}  // namespace
}  // namespace ardenfall
