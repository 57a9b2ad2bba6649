// The archer panel: a drag on the archer's view pulls the bow (its length the power, its
// direction the aim), letting go shoots one arrow; in a match all of it travels as frame
// commands and nothing of the battle changes before they come back. Showing the panel lets
// a drawn bow go, a double tap moves the selection, the volley general's two skill buttons
// roll and command the volley, and the follow button hands the camera the last arrow.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/archer_controls.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/headless/headless_input_script.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "tests/battle/control/archer_panel_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::ArcherPanelBattle;
using ardenfall::testing_support::BattleMode;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------- the pull

struct PullCase {
    const char* name;
    engine::Vec2 v;  // pointer − start, pixels
    float facingBefore;
    float facing, power, aim;
};
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class ArcherPull : public ::testing::TestWithParam<PullCase> {};

TEST_P(ArcherPull, LengthIsPowerAndDirectionIsAim) {
    const PullCase& c = GetParam();
    const float width = static_cast<float>(engine::Screen::width());
    ASSERT_EQ(width, 1280.0f);
    const ArcherControls::Pull p = ArcherControls::PullOf(c.v, c.facingBefore, width);
    EXPECT_EQ(p.facing, c.facing);
    EXPECT_NEAR(p.power, c.power, 1e-4f);
    EXPECT_NEAR(p.aim, c.aim, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcherPull,
    ::testing::Values(
        // Under 10 px the archer keeps facing left; the pull only aims.
        PullCase{"ShortPullKeepsFacing", {6.0f, -7.0f}, 1.0f, 1.0f, 5.0f * 9.2195f / 1280.0f, 90.0f},
        PullCase{"ShortPullKeepsFacingLeft", {6.0f, -7.0f}, -1.0f, -1.0f, 5.0f * 9.2195f / 1280.0f, 49.4f},
        // Pulled down-left the archer faces right and aims up-right.
        PullCase{"DownLeftFacesRightAimsUpRight", {-100.0f, -100.0f}, -1.0f, 1.0f, 5.0f * 141.421f / 1280.0f, 45.0f},
        PullCase{"DownRightFacesLeftAimsUpLeft", {100.0f, -100.0f}, 1.0f, -1.0f, 5.0f * 141.421f / 1280.0f, 45.0f},
        PullCase{"UpLeftAimsDown", {-100.0f, 100.0f}, 1.0f, 1.0f, 5.0f * 141.421f / 1280.0f, -45.0f},
        // A fifth of the screen width is full power, and more stays full.
        PullCase{"FifthOfTheScreenIsFullPower", {-256.0f, 0.0f}, 1.0f, 1.0f, 1.0f, 0.0f},
        PullCase{"LongerStaysFull", {-1000.0f, 0.0f}, 1.0f, 1.0f, 1.0f, 0.0f},
        // A short pull against the facing points backwards: the aim stops at ±90.
        PullCase{"BackwardsUpIsClampedTo90", {8.0f, -3.0f}, 1.0f, 1.0f, 5.0f * 8.544f / 1280.0f, 90.0f},
        PullCase{"BackwardsDownIsClampedToMinus90", {8.0f, 3.0f}, 1.0f, 1.0f, 5.0f * 8.544f / 1280.0f, -90.0f},
        PullCase{"NoPullNoPower", {0.0f, 0.0f}, 1.0f, 1.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- offline

constexpr engine::Vec2 kStart{900.0f, 400.0f};

TEST(ArcherPanelOffline, ADragDrawsAndAimsAndTheReleaseShootsOneArrow) {
    ArcherPanelBattle b;
    Archer& a = b.Steer(UnitType::ARCHER);
    a.directionFacing = -1.0f;
    b.BeginDrag(kStart);
    EXPECT_TRUE(ArcherControls::IsControled);
    EXPECT_TRUE(b.panel->isABowDraw);
    b.DragTo({kStart.x - 5.0f, kStart.y - 5.0f});
    EXPECT_EQ(a.directionFacing, -1.0f) << "under 10 px the archer does not turn";
    b.DragTo({kStart.x - 150.0f, kStart.y - 150.0f});
    EXPECT_EQ(a.directionFacing, 1.0f);
    EXPECT_NEAR(a.targetAim, 45.0f, 0.1f);
    EXPECT_TRUE(a.userControllerAim);
    EXPECT_TRUE(a.IsDrawingBowBack()) << "the drag started the draw";
    b.Frames(30);  // the draw eases up while the finger stays
    EXPECT_GT(a.drawPower, 0.7f);
    const std::size_t before = b.Arrows();
    b.EndDrag({kStart.x - 150.0f, kStart.y - 150.0f});
    EXPECT_FALSE(ArcherControls::IsControled);
    EXPECT_FALSE(b.panel->isABowDraw);
    EXPECT_FALSE(a.userControllerAim);
    b.Frames(40);
    EXPECT_EQ(b.Arrows(), before + 1);
    // A late drag event after the release changes nothing.
    b.DragTo({kStart.x - 300.0f, kStart.y});
    b.EndDrag({kStart.x - 300.0f, kStart.y});
    b.Frames(20);
    EXPECT_EQ(b.Arrows(), before + 1);
}

// The single-unit stance button hands the selected archer back to its AI: the archer panel
// goes (the panel follows the control every frame), and a drag that still reaches it
// neither draws nor aims nor shoots.
TEST(ArcherPanelOffline, AnArcherHandedBackToItsAiIsNeitherAimedNorShot) {
    ArcherPanelBattle b;
    Archer& a = b.Steer(UnitType::ARCHER);
    b.Frames(2);
    EXPECT_TRUE(b.object->activeSelf());
    b.battle.ui->UpdateTeamUnitStance(1);
    ASSERT_TRUE(a.shouldTeamController());
    b.Frames(2);
    EXPECT_EQ(b.battle.ui->UnitSelected(), &a) << "still selected";
    EXPECT_FALSE(b.object->activeSelf());

    const std::size_t before = b.Arrows();
    b.BeginDrag(kStart);
    b.DragTo({kStart.x - 150.0f, kStart.y - 150.0f});
    EXPECT_FALSE(b.panel->isABowDraw);
    EXPECT_FALSE(ArcherControls::IsControled);
    EXPECT_FALSE(a.userControllerAim);
    EXPECT_EQ(a.drawPower, 0.0f);
    b.EndDrag({kStart.x - 150.0f, kStart.y - 150.0f});
    b.Frames(40);
    EXPECT_EQ(b.Arrows(), before);
}

TEST(ArcherPanelOffline, ShowingThePanelLetsADrawnBowGo) {
    ArcherPanelBattle b;
    Archer& a = b.Steer(UnitType::ARCHER);
    a.Attack();
    a.drawPower = 0.8f;
    ASSERT_TRUE(a.IsDrawingBowBack());
    b.object->setActive(false);
    b.object->setActive(true);
    EXPECT_FALSE(a.IsDrawingBowBack());
    EXPECT_TRUE(a.hasReleased);
}

TEST(ArcherPanelOffline, TheVolleyGeneralRollsAndCommandsItsVolleyFromTheSkillButtons) {
    ArcherPanelBattle b;
    Archer& a = b.Steer(UnitType::ZOZODO);
    ASSERT_NE(b.panel->skillButton, nullptr);
    ASSERT_NE(b.panel->skillButton2, nullptr);
    b.panel->UpdateButtons();  // as when the player takes the unit
    EXPECT_TRUE(b.panel->skillButton->active);
    EXPECT_TRUE(b.panel->skillButton2->active);
    ASSERT_NE(b.panel->attackButton, nullptr);
    EXPECT_FALSE(b.panel->attackButton->active) << "the bow string is the attack";
    engine::ui::PointerEventData d;
    b.panel->skillButton->onPointerEvent(engine::ui::PointerEventType::Down, d);
    b.Frame();
    EXPECT_TRUE(a.IsInRoll());
    b.panel->skillButton->onPointerEvent(engine::ui::PointerEventType::Up, d);
    b.panel->skillButton2->onPointerEvent(engine::ui::PointerEventType::Down, d);
    ASSERT_NE(b.panel->skillCoolDown2, nullptr);
    EXPECT_FLOAT_EQ(b.panel->skillCoolDown2->fillAmount, 0.0f) << "ready: no fill";
    b.Frame();
    EXPECT_EQ(a.commandShot, 2);
    EXPECT_GT(b.panel->skillCoolDown2->fillAmount, 0.99f) << "just used: the fill is full";
    EXPECT_GT(b.panel->skillCoolDown->fillAmount, 0.9f) << "the roll a moment ago";
}

// The follow button hands the camera the archer's last arrow only while held; an arrow
// that went back to its pool is let go.
TEST(ArcherPanelOffline, TheFollowButtonGivesTheLastArrowWhileHeld) {
    ArcherPanelBattle b;
    b.Steer(UnitType::ARCHER);
    ASSERT_TRUE(UserInterface::arrowToFollow);
    engine::Object& shot = b.battle.world.createObject("shot");
    b.panel->ArrowLaunched(&shot);
    b.Frame();
    ASSERT_NE(b.panel->arrowCamWidget, nullptr);
    EXPECT_TRUE(b.panel->arrowCamWidget->active);
    EXPECT_EQ(UserInterface::arrowToFollow(), nullptr) << "not held";
    b.panel->OnPointerDown();
    EXPECT_EQ(UserInterface::arrowToFollow(), &shot);
    b.panel->setEnabled(false);
    EXPECT_EQ(UserInterface::arrowToFollow(), nullptr) << "the panel is off";
    b.panel->setEnabled(true);
    shot.setActive(false);
    b.Frame();
    EXPECT_EQ(b.panel->arrow, nullptr);
    b.Frame();
    EXPECT_FALSE(b.panel->arrowCamWidget->active);
    EXPECT_FALSE(b.panel->arrowMouseDown);
    EXPECT_EQ(UserInterface::arrowToFollow(), nullptr);
}

// ---------------------------------------------------------------- in a match

std::vector<json> HandleCommands(const std::vector<json>& sent) {
    std::vector<json> out;
    for (const json& j : sent)
        if (j.value("HandType", -1) == 5) out.push_back(j);
    return out;
}

TEST(ArcherPanelMatch, ADragSendsItsAimAndChangesNothingBeforeItComesBack) {
    ArcherPanelBattle b(BattleMode::Match);
    Archer& a = b.Steer(UnitType::ARCHER);
    b.Frames(2);
    b.ClearSent();
    a.directionFacing = -1.0f;
    const float power = a.drawPower;
    b.BeginDrag(kStart);
    b.DragTo({kStart.x - 150.0f, kStart.y - 150.0f});
    const auto sent = HandleCommands(b.Sent());
    ASSERT_EQ(sent.size(), 1u) << "one command for the move";
    const json& aim = sent.back();
    EXPECT_EQ(aim.value("Handle", false), true);
    EXPECT_EQ(aim.value("isAiming", false), true);
    EXPECT_EQ(aim.value("isReleaseAttack", true), false);
    EXPECT_EQ(aim.value("facing", 0), 1);
    EXPECT_EQ(aim.value("userControllerAim", false), true);
    EXPECT_EQ(aim.value("ondrag", false), true);
    EXPECT_NEAR(aim.value("aim", 0.0f), 45.0f, 0.1f);
    EXPECT_NEAR(aim.value("power", 0.0f), 5.0f * 212.13f / 1280.0f, 1e-3f);
    EXPECT_NEAR(aim.value("DrawPower", 0.0f), aim.value("power", 0.0f), 1e-6f);
    // The battle is the same on every device until the frame applies it.
    EXPECT_EQ(a.directionFacing, -1.0f);
    EXPECT_EQ(a.drawPower, power);
    EXPECT_EQ(a.targetAim, 0.0f);
    EXPECT_FALSE(a.userControllerAim);
    b.Frame();
    EXPECT_EQ(a.directionFacing, 1.0f);
    EXPECT_NEAR(a.targetAim, 45.0f, 0.1f);
    EXPECT_TRUE(a.userControllerAim);
    EXPECT_TRUE(a.IsDrawingBowBack());
}

TEST(ArcherPanelMatch, ADragAtTheArchersOwnDrawPowerSendsNothing) {
    ArcherPanelBattle b(BattleMode::Match);
    Archer& a = b.Steer(UnitType::ARCHER);
    b.Frames(2);
    b.BeginDrag(kStart);
    // A pull of 128 px is half power: the archer already draws exactly that.
    a.drawPower = 0.5f;
    b.ClearSent();
    b.DragTo({kStart.x - 128.0f, kStart.y});
    b.DragTo({kStart.x, kStart.y - 128.0f});  // another aim, the same power
    EXPECT_TRUE(HandleCommands(b.Sent()).empty());
    b.DragTo({kStart.x - 200.0f, kStart.y});
    EXPECT_EQ(HandleCommands(b.Sent()).size(), 1u) << "a new power is sent";
}

TEST(ArcherPanelMatch, TheReleaseIsSentAndShootsOnceItComesBack) {
    ArcherPanelBattle b(BattleMode::Match);
    Archer& a = b.Steer(UnitType::ARCHER);
    b.Frames(2);
    b.BeginDrag(kStart);
    for (int i = 1; i <= 20; ++i) {
        b.DragTo({kStart.x - 10.0f * static_cast<float>(i), kStart.y - 5.0f * static_cast<float>(i)});
        b.Frame();
    }
    ASSERT_GE(a.drawPower, 0.3f);
    const std::size_t before = b.Arrows();
    b.ClearSent();
    b.EndDrag({kStart.x - 200.0f, kStart.y - 100.0f});
    const auto sent = HandleCommands(b.Sent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("isReleaseAttack", false), true);
    EXPECT_EQ(sent[0].value("isAiming", true), false);
    EXPECT_EQ(sent[0].value("userControllerAim", true), false);
    EXPECT_TRUE(b.panel->isABowDraw) << "until the release is applied";
    EXPECT_EQ(b.Arrows(), before);
    b.Frame();
    EXPECT_FALSE(b.panel->isABowDraw);
    EXPECT_EQ(b.Arrows(), before + 1);
    b.Frames(10);
    EXPECT_EQ(b.Arrows(), before + 1);
}

TEST(ArcherPanelMatch, ShowingThePanelSendsTheRelease) {
    ArcherPanelBattle b(BattleMode::Match);
    Archer& a = b.Steer(UnitType::ARCHER);
    b.Frames(2);
    a.Attack();
    a.drawPower = 0.8f;
    b.ClearSent();
    b.object->setActive(false);
    b.object->setActive(true);
    const auto sent = HandleCommands(b.Sent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("isReleaseAttack", false), true);
    EXPECT_TRUE(a.IsDrawingBowBack()) << "nothing before the frame comes back";
    b.Frame();
    EXPECT_FALSE(a.IsDrawingBowBack());
}

// One roll command per press; holding the button does not flood the relay.
TEST(ArcherPanelMatch, TheGeneralsRollIsOneSpecialMovePerPress) {
    ArcherPanelBattle b(BattleMode::Match);
    Archer& a = b.Steer(UnitType::ZOZODO);
    b.Frames(2);
    b.ClearSent();
    engine::ui::PointerEventData d;
    b.panel->skillButton->onPointerEvent(engine::ui::PointerEventType::Down, d);
    int rolls = 0;
    for (int i = 0; i < 6; ++i) {
        for (const json& j : HandleCommands(b.Sent())) rolls += j.value("Roll", false) ? 1 : 0;
        EXPECT_FALSE(a.IsInRoll() && i == 0) << "nothing rolls before the command comes back";
        b.Frame();
    }
    EXPECT_EQ(rolls, 1);
    EXPECT_TRUE(a.IsInRoll() || a.lastRollTime > 0.0f);
    b.panel->skillButton->onPointerEvent(engine::ui::PointerEventType::Up, d);
    b.panel->skillButton2->onPointerEvent(engine::ui::PointerEventType::Down, d);
    b.ClearSent();
    b.Frame();
    b.Frame();
    EXPECT_EQ(a.commandShot, 2);
}

// ---------------------------------------------------------------- the engine's input script

struct Scripted {
    std::size_t arrows = 0;
    float aim = 0.0f;
    float facing = 0.0f;
    bool drawn = false;
};

// A finger drags on the archer's view from the right of the screen down-left and lets go.
Scripted DragAndRelease(BattleMode mode) {
    ArcherPanelBattle b(mode);
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    engine::RenderSystem render{b.battle.world, device, font};
    Archer& a = b.Steer(UnitType::ARCHER);
    a.directionFacing = -1.0f;
    b.Frames(2);
    const std::size_t before = b.Arrows();
    engine::HeadlessInputScript script;
    const engine::Vec2 from{800.0f, 500.0f};
    const int f = 2, moves = 24;
    script.at(f, [&](engine::Input& in) { in.touchDown(1, from); });
    for (int i = 1; i <= moves; ++i) {
        const float k = static_cast<float>(i) / moves;
        script.at(f + i, [&, k](engine::Input& in) { in.touchMoved(1, {from.x - 180.0f * k, from.y - 120.0f * k}); });
    }
    script.at(f + moves + 1, [&](engine::Input& in) { in.touchUp(1, {from.x - 180.0f, from.y - 120.0f}); });
    Scripted out;
    for (int frame = 0; frame < f + moves + 40; ++frame) {
        script.feed(b.input, frame);
        b.Frame();
        if (frame == f + moves) {
            out.drawn = a.IsDrawingBowBack();
            out.aim = a.targetAim;
            out.facing = a.directionFacing;
        }
    }
    out.arrows = b.Arrows() - before;
    return out;
}

TEST(ArcherPanelScripted, ADragOnTheArchersViewShootsOneArrowOfflineAndInALoopBackMatch) {
    const Scripted offline = DragAndRelease(BattleMode::Offline);
    const Scripted match = DragAndRelease(BattleMode::Match);
    const float aim = std::atan2(120.0f, 180.0f) * 57.2958f;
    for (const Scripted* s : {&offline, &match}) {
        const char* mode = s == &offline ? "offline" : "match";
        EXPECT_TRUE(s->drawn) << mode;
        EXPECT_EQ(s->facing, 1.0f) << mode << ": pulled down-left, the archer faces right";
        EXPECT_NEAR(s->aim, aim, 0.2f) << mode;
        EXPECT_EQ(s->arrows, 1u) << mode;
    }
}

// Two taps on the archer's view within 0.6 s let the steered archer go and select the
// player's unit under the finger; taps further apart do nothing, and the end of a bow drag
// is no tap.
struct TapCase {
    const char* name;
    int framesBetween;  // 0.025 s each
    bool dragFirst;     // the first release ends a drag instead
    bool moves;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class ArcherPanelDoubleTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(ArcherPanelDoubleTap, MovesTheSelectionToTheUnitUnderTheFinger) {
    const TapCase& c = GetParam();
    ArcherPanelBattle b;
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    engine::RenderSystem render{b.battle.world, device, font};
    engine::Object& cam = b.battle.world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.0f, -0.9f, -10.0f});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 4.2f;
    camera.syncPosition();
    Archer& steered = b.Steer(UnitType::ARCHER, -2.0f);
    Unit& other = b.battle.SpawnFriendly(UnitType::ARCHER, {2.0f, -3.0f, 0.0f});
    b.Frames(2);
    const engine::Vec2 at = camera.worldToScreenBottomLeft({2.0f, -2.0f});
    engine::HeadlessInputScript script;
    const int f = 2;
    const int dragFrames = 6;
    if (c.dragFirst) {
        script.drag(f, {at.x + 120.0f, at.y + 60.0f}, at, dragFrames, 1);
    } else {
        script.tap(f, at, 1);
    }
    const int second = f + (c.dragFirst ? dragFrames : 0) + 2 + c.framesBetween;
    script.tap(second, at, 1);
    for (int frame = 0; frame < second + 8; ++frame) {
        script.feed(b.input, frame);
        b.Frame();
    }
    EXPECT_EQ(b.battle.ui->UnitSelected(), c.moves ? &other : static_cast<Unit*>(&steered));
}

INSTANTIATE_TEST_SUITE_P(Gaps, ArcherPanelDoubleTap,
                         ::testing::Values(TapCase{"Quick", 4, false, true}, TapCase{"TooSlow", 26, false, false},
                                           TapCase{"AfterADrag", 4, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
