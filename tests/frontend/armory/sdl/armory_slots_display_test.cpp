// The armory's panels in a window, as a player meets them after the start-up: a point spent
// fills its gauge, a roster card dragged onto the team slot row joins the team, a tapped locked
// kind opens its unlock panel with its clip and its ways, the panel closes; and after a
// restart over the same data folder the upgrade, the team and the profile read back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_change.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "progress/campaign_data.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/armory/sdl/data/";

class ArmoryTeamOnScreen : public ::testing::Test {
protected:
    // The game started as the player starts it, over the test's own data folder.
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
        screen->Frames(90);
        return Active() == scene;
    }
    void Look(const char* name) {
        testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + name,
                                         std::string("ardenfall_") + name, 5);
    }
    static engine::ui::Widget& Find(engine::Component& c, const char* path) {
        engine::ui::Widget* w = c.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }
    engine::Vec2 OnScreen(const engine::Object& o) const {
        const engine::Vec3 p = o.transform().position();
        return engine::Camera::main()->worldToScreenBottomLeft({p.x, p.y});
    }

    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(ArmoryTeamOnScreen, APointACardInASlotAndAnUnlockPanelThatSurviveARestart) {
    ASSERT_TRUE(StartGame());
    // A player who has met the team slots before, with the miner alone in the team and a point.
    MatchData& profile = MatchData::Instance();
    profile.showChooseRole = true;
    profile.GetCurUnitTeam().types.assign(6, UnitType::NONE);
    profile.GetCurUnitTeam().types[0] = UnitType::MINER;
    profile.SaveUnitsTeam();
    profile.Save();
    CampaignData::upgradePoints(1);
    CampaignData::Save();
    ASSERT_TRUE(ChangeSceneThroughOverlay("Armory"));
    ASSERT_TRUE(Reach("Armory"));
    auto menus = screen->world->findObjectsOfType<ArmoryMenu>();
    ASSERT_EQ(menus.size(), 1u);
    ArmoryMenu& menu = *menus.front();
    ASSERT_NE(menu.teamSlots, nullptr);
    ASSERT_NE(menu.unlockPanel, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    ASSERT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 0) << "a fresh profile has the archer locked";

    // A point on the miner's bag fills a third of its gauge.
    engine::ui::Widget& bag = Find(menu, "UpgradeRow/miner_bag");
    screen->Click(bag);
    screen->Frames(2);
    screen->Click(Find(menu, "UpgradeButton"));
    screen->Frames(10);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 1);
    auto* fill = bag.findAs<engine::ui::Image>("Gauge/UpgradeFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->fillAmount, 0.0f);
    Look("armory_team_slots.png");

    // The second kind's card carried onto the third slot.
    const engine::Vec2 from = Find(menu, "MatchPanel/Card_ZAZEVOVARO").screenRect().center();
    const engine::Vec2 to = OnScreen(*menu.teamSlots->images.at(2));
    screen->input.mouseMoved(from);
    screen->Frames(1);
    screen->input.mouseButton(engine::MouseButton::Left, true);
    screen->Frames(1);
    for (int step = 1; step <= 10; ++step) {
        screen->input.mouseMoved({from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
        screen->Frames(1);
    }
    Look("armory_card_dragged.png");
    screen->input.mouseButton(engine::MouseButton::Left, false);
    screen->Frames(20);
    EXPECT_EQ(profile.GetCurUnitTeam().types[2], UnitType::ZAZEVOVARO);
    Look("armory_card_in_slot.png");

    // The locked archer: its panel opens with the archer's card and clip.
    screen->Click(Find(menu, "MatchPanel/Card_ARCHER"));
    screen->Frames(60);
    ASSERT_TRUE(menu.unlockPanel->gameObject().activeSelf());
    EXPECT_EQ(menu.unlockPanel->type, UnitType::ARCHER);
    Look("armory_unlock_panel.png");
    screen->Click(Find(*menu.unlockPanel, "Frame/CloseButton"));
    screen->Frames(10);
    EXPECT_FALSE(menu.unlockPanel->gameObject().activeSelf());
    EXPECT_FALSE(menu.previewCard->gameObject().activeSelf());

    screen.reset();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 1) << "from \"campaign0\"";
    EXPECT_EQ(CampaignData::upgradePoints(), 0);
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], UnitType::ZAZEVOVARO) << "from \"unitTeams\"";
    EXPECT_TRUE(MatchData::Instance().showChooseRole) << "from \"MatchData\"";
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 0) << "closing the panel unlocks nothing";
    for (const char* key : {"campaign0", MatchData::kUnitTeamsKey, MatchData::kKey})
        EXPECT_FALSE(GamePrefs::store()->getString(key).empty()) << key;
}

}  // namespace
}  // namespace ardenfall
