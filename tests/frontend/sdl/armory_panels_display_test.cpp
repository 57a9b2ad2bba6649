// The armory's unlock panel and unit-team row as a player meets them in the window: the game
// started as the app starts it, the scene opened as `--scene` opens it, the controls used by
// clicks and drags at their places, a reference picture (1280 x 720) of each state, and the
// records the steps leave. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures after a
// deliberate change (look at them before committing).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "frontend/armory/armory_unit_display.h"
#include "battle/core/units/unit_skeleton.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_change.h"
#include "online/armory/match_unit.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

class ArmoryPanelsOnScreen : public ::testing::Test {
protected:
    std::string Active() const { return screen.world->scenes().activeScene().name(); }
    bool Open(const std::string& scene) {
        sceneOnStart = scene;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen.Frames(1);
        screen.Frames(60);
        return Active() == scene;
    }
    // World point → screen pixels (origin bottom left) under the scenes' camera (10 units high).
    static engine::Vec2 At(float x, float y) { return {640.0f + x * 72.0f, 360.0f + y * 72.0f}; }
    void Picture(const std::string& name) {
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + name + ".png",
                                         "ardenfall_armory_" + name + ".png", 5);
    }
    // Presses at `from` (world) and moves to `to` in ten frames; the button stays down.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        screen.input.mouseMoved(At(from.x, from.y));
        screen.Frames(1);
        screen.input.mouseButton(engine::MouseButton::Left, true);
        screen.Frames(1);
        for (int i = 1; i <= 10; ++i) {
            screen.input.mouseMoved(At(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10));
            screen.Frames(1);
        }
        screen.Frames(5);
    }
    const engine::ui::Widget* PanelWidget(const std::string& path) {
        UnlockPanel* panel = engine::Object::findObjectOfType<UnlockPanel>(true);
        return panel ? panel->getComponent<engine::ui::CanvasComponent>()->canvas().find(path) : nullptr;
    }
    testing_support::BattleOnScreen screen;
};

TEST_F(ArmoryPanelsOnScreen, ALockedKindIsBoughtWithGemsOnceItsLevelIsReached) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    ASSERT_TRUE(Open("UnitUnlockPanel"));
    UnlockPanel* panel = engine::Object::findObjectOfType<UnlockPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject().activeSelf()) << "the locked kind's panel is open";
    EXPECT_EQ(panel->type, UnitType::VESPARO);
    Picture("unlock_panel");

    const engine::ui::Widget* buy = PanelWidget("Frame/Row0/GemsButton");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(GemController::GiveGems(1000));
    screen.Click(*buy);
    screen.Frames(5);
    EXPECT_TRUE(panel->gameObject().activeSelf()) << "level 6 is not reached yet";
    EXPECT_EQ(GemController::Gems(), 1000);

    MatchData::Instance().maxLevel = 6;
    screen.Click(*buy);
    screen.Frames(30);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(GemController::Gems(), 400);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::VESPARO), 9);
    Picture("unlock_bought");
    // What the next start reads: the digit in the committed global record.
    EXPECT_FALSE(GamePrefs::store()->hasUnsavedChanges());
    const auto record = nlohmann::json::parse(GamePrefs::store()->getString("gdata"), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.value("UnitUnlockedState", "").at(static_cast<std::size_t>(UnitType::VESPARO)), '9');
}

TEST_F(ArmoryPanelsOnScreen, ACardDraggedOntoATeamSlotJoinsTheTeam) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
    // Locked whatever an earlier test of this run bought.
    CampaignData::UpdateUnitUnlockedState(UnitType::VESPARO, 0);
    ASSERT_TRUE(Open("UnitTeamEditor"));
    ASSERT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], UnitType::NONE);
    // The giant beside the row is dressed by the giant's own template.
    const auto* display = engine::Object::findObjectOfType<ArmaryUnitDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_NE(display->unitprefab, nullptr);
    EXPECT_TRUE(display->skeleton && display->skeleton->hasSkeleton());
    Picture("team_row");

    // The archer's card (third of the list, at (-2.7, -1.6)) onto the third slot (-0.9, 2.6).
    Drag({-2.7f, -1.6f}, {-0.9f, 2.6f});
    EXPECT_TRUE(MatchUnit::isDraging);
    Picture("slot_drag");
    screen.input.mouseButton(engine::MouseButton::Left, false);
    screen.Frames(30);
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], UnitType::ARCHER);
    Picture("slot_dropped");
    EXPECT_FALSE(GamePrefs::store()->hasUnsavedChanges());
    EXPECT_NE(GamePrefs::store()->getString(MatchData::kUnitTeamsKey).find("ARCHER"), std::string::npos);

    // And out again: the archer's team card onto the drop zone at (6.8, 0.2).
    Drag({-0.9f, 2.6f}, {6.8f, 0.2f});
    Picture("slot_remove");
    screen.input.mouseButton(engine::MouseButton::Left, false);
    screen.Frames(30);
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], UnitType::NONE);
    EXPECT_EQ(GamePrefs::store()->getString(MatchData::kUnitTeamsKey).find("ARCHER"), std::string::npos);

    // A locked kind is not dragged: a tap on it opens its unlock ways.
    Drag({4.5f, -1.6f}, {4.5f, 2.6f});
    screen.input.mouseButton(engine::MouseButton::Left, false);
    screen.Frames(10);
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[5], UnitType::NONE);
    UnlockPanel* panel = engine::Object::findObjectOfType<UnlockPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->type, UnitType::VESPARO);
}

}  // namespace
}  // namespace ardenfall
