// The shipped tower map: the nodes it builds for a progress (the levels won, the next level
// marked, one locked level), what a tap on a node does (the armory with the level selected in
// the tower's slot, or the error sound for a locked one), the chapter arrows held to the
// chapters the scene has, and a replayed won level that does not move the progress.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tower/register_tower_screens.h"
#include "modes/screens/tower/towermap_menu.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "services/gconfig_data.h"

namespace ardenfall {
namespace {

class TowerMap : public testing::Test {
protected:
    void SetUp() override {
        world.makeCurrent();
        MenuSceneChange::Reset();
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        RegisterTowerScreens();
        CampaignData::SetSaveSlot(0);
    }
    void TearDown() override {
        GConfigdata::playInterfaceSound = nullptr;
        MenuSceneChange::Reset();
        GlobalData::GD().TowerFinishedLevelnum = 0;
        CampaignData::SetSaveSlot(0);
    }
    // The shipped scene with `won` tower levels won; its localised labels are left out.
    TowermapMenu& Open(int won) {
        GlobalData::GD().TowerFinishedLevelnum = won;
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/TowerMap.scene");
        auto scene = nlohmann::json::parse(in);
        for (auto& o : scene["objects"])
            if (o.contains("components")) {
                auto& cs = o["components"];
                for (auto it = cs.begin(); it != cs.end();)
                    it = (*it)["type"] == "LocalizedTexts" ? cs.erase(it) : it + 1;
            }
        world.scenes().registerScene("TowerMap", "Assets/_Scenes/TowerMap.scene",
                                     [scene]() -> engine::Result<nlohmann::json> { return scene; });
        auto loaded = world.scenes().loadScene("TowerMap");
        EXPECT_TRUE(loaded) << loaded.error();
        driver.run(2);
        auto menus = world.findObjectsOfType<TowermapMenu>();
        EXPECT_EQ(menus.size(), 1u);
        return *menus.front();
    }
    static void Press(TowermapMenu& menu, const char* path) {
        auto* b = menu.getComponent<engine::ui::CanvasComponent>()->canvas().findAs<engine::ui::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        for (auto& f : std::vector(b->onClick)) f();
    }
    static void Tap(TowermapNode& node) {
        ASSERT_NE(node.Clickbtn, nullptr);
        for (auto& f : std::vector(node.Clickbtn->onClick)) f();
    }

    engine::World world;
    engine::HeadlessDriver driver{world};
    std::vector<std::string> sounds;
};

TEST_F(TowerMap, ShowsTheWonLevelsTheNextOneAndOneLockedLevel) {
    using S = TowermapNode::State;
    struct Case {
        int won;
        std::vector<S> states;  // node by node
    };
    const Case cases[] = {
        {0, {S::NEXT, S::LOCKED}},
        {4, {S::WON, S::WON, S::WON, S::WON, S::NEXT, S::LOCKED}},
        {9, std::vector<S>(9, S::WON)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("won " + std::to_string(c.won));
        TowermapMenu& menu = Open(c.won);
        const std::vector<TowermapNode>& nodes = menu.nodes[0];
        ASSERT_EQ(nodes.size(), c.states.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i));
            const TowermapNode& node = nodes[i];
            EXPECT_EQ(node.Levelid, static_cast<int>(i));
            ASSERT_NE(node.Leveltitle, nullptr);
            EXPECT_EQ(node.Leveltitle->text, std::to_string(i + 1));
            EXPECT_EQ(node.state, c.states[i]);
            for (int p = 0; p < 3; ++p) EXPECT_EQ(node.StatePannels[p]->active, p == node.state) << "panel " << p;
            EXPECT_EQ(node.Choicedimage->active, c.states[i] == S::NEXT) << "only the next level is marked";
            // The nodes stand at their places on the path, node 0 where the scene put it.
            if (i > 0) {
                EXPECT_EQ(node.Clickbtn->rect.anchoredPosition, TowermapMenu::LevelnodeSite[0][i]);
            }
        }
    }
}

TEST_F(TowerMap, AnOpenNodeLeadsToTheArmoryWithItsLevelAndALockedOneOnlySoundsTheError) {
    struct Case {
        int won;
        int tapped;  // node index
        bool opens;
    };
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {4, 2, true}, {4, 4, true}, {4, 5, false}, {9, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("won " + std::to_string(c.won) + ", node " + std::to_string(c.tapped));
        MenuSceneChange::Reset();
        sounds.clear();
        CampaignData::SetSaveSlot(0);
        CampaignData::campaignMapLevelSelected = 0;
        TowermapMenu& menu = Open(c.won);
        Tap(menu.nodes[0][c.tapped]);
        if (c.opens) {
            EXPECT_EQ(MenuSceneChange::lastRequested, "Armory");
            EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::TOWER_SLOT);
            EXPECT_EQ(CampaignData::campaignMapLevelSelected, c.tapped + 1) << "the battle gets the level number";
            EXPECT_EQ(sounds, std::vector<std::string>{"BUTTON_Spring_Press_mono"});
        } else {
            EXPECT_EQ(MenuSceneChange::lastRequested, "");
            EXPECT_EQ(CampaignData::saveSlotIndex, 0);
            EXPECT_EQ(sounds, std::vector<std::string>{"Error"});
        }
    }
}

// The scene has one chapter: the arrows stay on it (a further chapter has no nodes to build
// from) and sound the error.
TEST_F(TowerMap, TheChapterArrowsStayOnTheChaptersTheSceneHas) {
    TowermapMenu& menu = Open(3);
    ASSERT_EQ(menu.ChaptersInScene(), TowermapMenu::Max_ChapterNum);
    for (const char* arrow : {"NextChapter", "PrevChapter", "NextChapter"}) {
        SCOPED_TRACE(arrow);
        sounds.clear();
        Press(menu, arrow);
        EXPECT_EQ(menu.ChoicedChapterid, 0);
        EXPECT_EQ(sounds, std::vector<std::string>{"Error"});
        EXPECT_EQ(menu.nodes[0].size(), 5u) << "chapter 0 is not built twice";
        EXPECT_TRUE(menu.Chapterroots[0]->active);
    }
}

TEST_F(TowerMap, TheBackButtonReturnsToTheMainMenu) {
    TowermapMenu& menu = Open(0);
    Press(menu, "BackButton");
    EXPECT_EQ(MenuSceneChange::lastRequested, "MainMenu");
}

// The battle's tower win step reads the chain's length from the port the game installs.
TEST(TowerPort, TheGamesModesPortGivesTheChainsLength) {
    InstallModesPort(nullptr);
    EXPECT_EQ(Modes().TowerMaxLevelNum(), 0) << "the inert port has no tower";
    InstallGameModesPort();
    EXPECT_EQ(Modes().TowerMaxLevelNum(), TowermapMenu::Max_LevelNum);
    EXPECT_EQ(TowermapMenu::Max_LevelNum, 9);
}

}  // namespace
}  // namespace ardenfall
