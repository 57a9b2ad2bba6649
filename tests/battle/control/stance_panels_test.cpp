// The two stance panels of the battle input: the labels, the single-unit panel beside the
// selected unit (its side, its line, its buttons), the per-kind panel sliding in and out with
// the count of the kind, and taking direct control of a unit (offline and in a match) with
// the stick and buttons following.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/render/animation.h"
#include "tests/battle/control/interface_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::InterfaceBattle;
using Stance = Team::Stance;

// ---------------------------------------------------------------- labels

TEST(StanceLabels, EachStateHasItsLabel) {
    InterfaceBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    const struct {
        bool playerDrives, isCenter;
        Stance stance;
        const char* single;   // the single-unit panel's label
        const char* perKind;  // the per-kind panel's label
    } cases[] = {
        {true, false, Stance::ATTACK, "手控", "进攻"},   {true, true, Stance::DEFEND, "手控", "守塔"},
        {false, true, Stance::ATTACK, "守塔", "守塔"},   {false, false, Stance::GARRISON, "回城", "回城"},
        {false, false, Stance::DEFEND, "防御", "防御"},  {false, false, Stance::ATTACK, "进攻", "进攻"},
        {false, false, static_cast<Stance>(7), "", ""},
    };
    // The rows pin the order of the checks. Direct control wins in the single-unit label but is
    // ignored by the per-kind one, so a driven unit with DEFEND and isCenter reads "手控" in one and
    // "守塔" in the other. After that isCenter beats the stance: ATTACK with isCenter still reads
    // "守塔". The value 7 matches no label and gives an empty text.
    for (const auto& c : cases) {
        // One unit serves all rows, so each row writes all three fields; a field left out would
        // carry over from the row before. The flag is inverted because the setter says whether the
        // side drives the unit.
        u.shouldTeamController(!c.playerDrives);
        u.isCenter = c.isCenter;
        u.stance = c.stance;
        EXPECT_EQ(UserInterface::GetStance(&u, false), c.single) << static_cast<int>(c.stance) << c.playerDrives;
        EXPECT_EQ(UserInterface::GetStance(&u, true), c.perKind) << static_cast<int>(c.stance) << c.playerDrives;
    }
    EXPECT_EQ(UserInterface::GetStance(nullptr, false), "");
}

TEST(StanceLabels, AKindShowsItsGroupElseItsLastLoneUnit) {
    InterfaceBattle b;
    EXPECT_EQ(b.ui->GetStance(UnitType::ZAZEVOVARO), "") << "no unit of the kind";
    EXPECT_EQ(b.ui->GetStance(UnitType::NONE), "");

    // The two lone units carry different stances, so the label tells which one was picked: "进攻"
    // would mean the first, "回城" the last. The partner's unit adds a third stance, which would
    // show as "防御" if it were counted.
    Unit& firstAlone = b.Still(UnitType::ZAZEVOVARO, -6.0f);
    firstAlone.isAlone = true;
    firstAlone.stance = Stance::ATTACK;
    Unit& lastAlone = b.Still(UnitType::ZAZEVOVARO, -5.0f);
    lastAlone.isAlone = true;
    lastAlone.stance = Stance::GARRISON;
    Unit& partners = b.Still(UnitType::ZAZEVOVARO, -5.0f, 2);  // the other player's: not in the list
    partners.stance = Stance::DEFEND;
    EXPECT_EQ(b.ui->GetStance(UnitType::ZAZEVOVARO), "回城") << "every unit alone: the last of them";

    // Two lone units of the kind still exist at this point, so the label has to change from "回城"
    // to "防御" because a unit with isAlone false takes precedence over them.
    Unit& group = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    group.isAlone = false;
    group.stance = Stance::DEFEND;
    EXPECT_EQ(b.ui->GetStance(UnitType::ZAZEVOVARO), "防御") << "the group's stance";

    // A general counts as its kind's group even standing alone; it is listed first here.
    Unit& general = b.Still(UnitType::KORUVES, -3.0f);
    general.isGeneral = true;
    general.isAlone = true;
    general.stance = Stance::ATTACK;
    EXPECT_EQ(b.ui->GetStance(UnitType::KORUVES), "进攻");
}

// ---------------------------------------------------------------- the single-unit panel

TEST(SingleUnitPanel, ShowsBesideTheSelectedUnitWithItsLineAndChangesSidesAtMostOnceASecond) {
    InterfaceBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    u.FaceDirection(1.0f);
    b.ui->UnitSelected(&u);
    b.Step(25);  // past the first second of the battle
    ASSERT_NE(b.ui->unitsController, nullptr);
    ASSERT_TRUE(b.ui->unitsController->activeSelf());
    // The side is read from the positions, not from a flag of the panel: -1 when the panel stands
    // left of the unit, otherwise 1.
    auto side = [&] { return b.ui->unitsController->transform().position().x < u.Position().x ? -1 : 1; };
    // Facing right: the panel on the left, two units off, the line turned toward it.
    EXPECT_EQ(side(), -1);
    EXPECT_NEAR(u.Position().x - b.ui->unitsController->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.ui->unitsLine->transform().rotation().z, 0.41663f, 1e-4f);

    // A unit turning every frame (0.05 s) for 3 s: the panel follows at most once a second.
    int changes = 0;
    // Starts from the present side so that the first pass through the loop counts a change only if
    // the panel really moved.
    int last = side();
    for (int i = 0; i < 60; ++i) {
        u.FaceDirection(i % 2 == 0 ? -1.0f : 1.0f);
        b.Step();
        if (side() != last) ++changes;
        last = side();
    }
    // Three seconds at one change a second allow three changes at most. The lower bound matters as
    // well: a panel that never followed the unit would pass the upper one alone.
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 3);

    // It settles on the side the unit faces away from.
    u.FaceDirection(-1.0f);
    // 25 steps of 0.05 s make 1.25 s, longer than the one-second hold, so a change made at the
    // very end of the loop cannot still block this one.
    b.Step(25);
    EXPECT_EQ(side(), 1);
    EXPECT_NEAR(b.ui->unitsLine->transform().rotation().z, -0.41663f, 1e-4f);
}

// The table walks from the castle outwards. GARRISON can only go forward and ATTACK without
// isCenter can only go back. ATTACK with isCenter still allows both, so the stance alone does not
// decide whether the forward end is reached.
TEST(SingleUnitPanel, ButtonsStopAtTheEndsOfTheStances) {
    InterfaceBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.ui->UnitSelected(&u);
    const struct {
        Stance stance;
        bool isCenter, forward, back;
    } cases[] = {
        {Stance::GARRISON, false, true, false}, {Stance::DEFEND, false, true, true}, {Stance::DEFEND, true, true, true},
        {Stance::ATTACK, true, true, true},      {Stance::ATTACK, false, false, true},
    };
    for (const auto& c : cases) {
        u.stance = c.stance;
        u.isCenter = c.isCenter;
        // The buttons are refreshed by the interface's own update, so a step has to run between
        // writing the unit's fields and reading interactable.
        b.Step();
        EXPECT_EQ(b.ui->unitControllerAttackButton->interactable, c.forward)
            << static_cast<int>(c.stance) << " centre " << c.isCenter;
        EXPECT_EQ(b.ui->unitControllerDefendButton->interactable, c.back)
            << static_cast<int>(c.stance) << " centre " << c.isCenter;
    }
}

TEST(SingleUnitPanel, ItsSmallPartShowsOnlyWhileTheSideDrivesTheUnit) {
    InterfaceBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.ui->UnitSelected(&u);  // the player drives it
    b.Step();
    EXPECT_TRUE(b.ui->unitsController->activeSelf());
    EXPECT_FALSE(b.ui->unitsControllersmall->activeSelf());
    // The unit stays selected while control goes to the side, so the small part appears because of
    // the driver and not because of a new selection.
    u.shouldTeamController(true);
    b.Step();
    EXPECT_TRUE(b.ui->unitsControllersmall->activeSelf());
    // In a general's target command neither shows.
    u.isInCommandSelectTarget = true;
    b.Step();
    EXPECT_FALSE(b.ui->unitsController->activeSelf());
    // The command flag is cleared before deselecting; otherwise the last check would pass because
    // of the command and say nothing about an empty selection.
    u.isInCommandSelectTarget = false;
    b.ui->UnitSelected(nullptr);
    b.Step();
    EXPECT_FALSE(b.ui->unitsController->activeSelf());
}

// ---------------------------------------------------------------- the per-kind panel

TEST(KindPanel, ASecondUnitSlidesItInAndLosingOneSlidesItOut) {
    InterfaceBattle b;
    // One clip serves both directions: sliding in runs it backwards and ends at time 0, sliding
    // out runs it forwards and ends at its length. The time checks below rest on this.
    engine::Animation& clip = *b.ui->controllerAnimation;
    Unit& first = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.ui->UnitSelected(&first);
    b.Step(10);
    EXPECT_FALSE(b.KindPanelShown()) << "one unit of the kind";
    EXPECT_FALSE(clip.isPlaying());

    Unit& second = b.Still(UnitType::ZAZEVOVARO, -2.0f);
    b.Step();
    EXPECT_TRUE(b.KindPanelShown());
    // The names differ by the case of one letter: UnitsController is the per-kind panel, while
    // unitsController, used in the tests above, is the single-unit panel.
    EXPECT_TRUE(b.ui->UnitsController->activeSelf());
    b.Step(10);
    EXPECT_FALSE(clip.isPlaying()) << "slid in";
    EXPECT_NEAR(clip.currentTime(), 0.0f, 1e-5f);

    second.Kill(false, 1, false, nullptr);
    b.Step();
    EXPECT_FALSE(b.KindPanelShown());
    EXPECT_TRUE(clip.isPlaying()) << "sliding out, forwards";
    b.Step(10);
    EXPECT_NEAR(clip.currentTime(), clip.length(), 1e-5f);
}

TEST(KindPanel, AGeneralCountsItsLedUnitsUnlessItCommandsATarget) {
    InterfaceBattle b;
    Unit& general = b.Still(UnitType::KORUVES, -4.0f);
    general.isGeneral = true;
    Unit& led = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    const struct {
        std::size_t led;
        bool inCommand;
        std::int32_t count;
    } cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {2, true, 0}};
    for (const auto& c : cases) {
        // The list is filled with the same pointer c.led times, because the count goes by the
        // entries of the list and not by distinct units. Two entries plus the general give 3; with
        // a target command the result is 0 whatever the list holds.
        general.generalLeadList.assign(c.led, &led);
        general.isInCommandSelectTarget = c.inCommand;
        EXPECT_EQ(b.ui->CountForKindPanel(UnitType::KORUVES), c.count) << c.led << " led, command " << c.inCommand;
    }
    EXPECT_EQ(b.ui->CountForKindPanel(UnitType::ZOZODO), 0) << "no such general";
    // The general's lead list does not matter for another kind: the led unit exists once in the
    // battle and counts once for its own kind.
    EXPECT_EQ(b.ui->CountForKindPanel(UnitType::ZAZEVOVARO), 1);
}

TEST(KindPanel, ItsButtonsFollowTheKindsGroupNotTheSelectedUnit) {
    InterfaceBattle b;
    Unit& alone = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    alone.isAlone = true;
    alone.stance = Stance::ATTACK;
    Unit& group = b.Still(UnitType::ZAZEVOVARO, -2.0f);
    group.isAlone = false;
    group.stance = Stance::GARRISON;
    b.ui->UnitSelected(&alone);
    b.Step();
    // unitController... buttons belong to the single-unit panel, unitsController... buttons to the
    // per-kind one. The two units hold opposite ends of the stances, so the panels must disagree
    // here.
    EXPECT_FALSE(b.ui->unitControllerAttackButton->interactable) << "the selected unit heads for the castle";
    EXPECT_TRUE(b.ui->unitsControllerAttackButton->interactable) << "its group is at the castle";
    EXPECT_FALSE(b.ui->unitsControllerDefendButton->interactable);

    // Without a group the selected unit stands for it.
    group.isAlone = true;
    // Both units are alone now. The fallback is the selected unit (ATTACK: back only), not the
    // last lone one as for the kind's label; that would be the GARRISON unit and would leave
    // forward enabled.
    b.Step();
    EXPECT_FALSE(b.ui->unitsControllerAttackButton->interactable);
    EXPECT_TRUE(b.ui->unitsControllerDefendButton->interactable);
}

TEST(KindPanel, InAMatchItsClipIsSteppedByHand) {
    InterfaceBattle b(BattleMode::Match);
    b.world.time().setTimeScale(0.0f);  // a match drives itself; the engine's clips stand still
    engine::Animation& clip = *b.ui->controllerAnimation;
    b.ui->lastUnitStanceType = UnitType::ZAZEVOVARO;  // nothing selected: the remembered kind
    b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.Still(UnitType::ZAZEVOVARO, -2.0f);
    b.Frame(0.05f);
    ASSERT_TRUE(b.KindPanelShown());
    const float start = clip.currentTime();
    // Sliding in starts from the end of the clip, and at most one frame of 0.05 s may be gone
    // already; the extra 0.001 is for rounding.
    EXPECT_GT(start, clip.length() - 0.051f);
    b.Frame(0.05f);
    EXPECT_NEAR(clip.currentTime(), start - 0.05f, 1e-4f) << "one frame of unscaled time back";
    // Ten frames cover 0.5 s, more than the clip needs, so this also checks that the time stops at
    // 0 and does not run below it.
    b.Frames(10, 0.05f);
    EXPECT_NEAR(clip.currentTime(), 0.0f, 1e-5f);
    // The clip's time could move without the panel moving, so the position is checked to show that
    // the stepped clip is also applied to the object.
    const engine::Vec3 shownAt = b.ui->UnitsController->transform().localPosition();
    EXPECT_NEAR(shownAt.x, -5.6f, 1e-3f) << "slid into view";
}

// ---------------------------------------------------------------- direct control

struct ControlCase {
    const char* name;
    BattleMode mode;
    bool groupUnit;  // another unit of the kind that is not alone
};

class TakeControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(TakeControlTest, TheUnitRejoinsItsKindsGroup) {
    const ControlCase& c = GetParam();
    InterfaceBattle b(c.mode);
    // The two units differ in stance, isCenter and lastPosition, so each value found later tells
    // whether it was taken from the group or kept.
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    u.isAlone = true;
    u.stance = Stance::ATTACK;
    u.isCenter = false;
    u.lastPosition(-30.0f);
    Unit& other = b.Still(UnitType::ZAZEVOVARO, 2.0f);
    other.isAlone = !c.groupUnit;
    other.stance = Stance::DEFEND;
    other.isCenter = true;
    other.lastPosition(5.0f);
    b.ui->UnitSelected(&u);
    // Selecting the unit gives it to the player, so it is handed back to the side first; otherwise
    // the check that the player drives it would hold without the call under test.
    u.shouldTeamController(true);
    b.Step();

    b.ui->UpdateUnitController();
    b.Step(3);

    EXPECT_FALSE(u.shouldTeamController()) << "the player drives it";
    // With a group unit, ATTACK, no centre and -30 become DEFEND, centre and 5, and the unit stops
    // being alone. Without one the other unit is alone too, so its values must not be copied
    // although it is of the same kind.
    if (c.groupUnit) {
        EXPECT_EQ(u.stance, Stance::DEFEND);
        EXPECT_TRUE(u.isCenter);
        EXPECT_FLOAT_EQ(u.lastPosition(), 5.0f);
        EXPECT_FALSE(u.isAlone);
    } else {
        EXPECT_EQ(u.stance, Stance::ATTACK) << "no group: its own stance stays";
        EXPECT_FALSE(u.isCenter);
        EXPECT_FLOAT_EQ(u.lastPosition(), -30.0f);
        EXPECT_TRUE(u.isAlone);
    }
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Modes, TakeControlTest,
                         ::testing::Values(ControlCase{"Offline", BattleMode::Offline, true},
                                           ControlCase{"OfflineWithoutGroup", BattleMode::Offline, false},
                                           ControlCase{"Match", BattleMode::Match, true},
                                           ControlCase{"MatchWithoutGroup", BattleMode::Match, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class JoystickToggleTest : public ::testing::TestWithParam<BattleMode> {};

// Switching the stick also switches who drives the unit. The argument is the wanted state, so the
// test goes from on to off and back, checking the driver and the widgets after each call.
TEST_P(JoystickToggleTest, OnShowsTheStickOffHidesItAndTheButtons) {
    InterfaceBattle b(GetParam());
    ASSERT_NE(b.controls, nullptr);
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.ui->UnitSelected(&u);
    b.Step();  // the HUD shows the panel for the unit
    ASSERT_NE(b.controls->joystick, nullptr);
    EXPECT_TRUE(b.controls->joystick->gameObject().activeSelf());

    b.ui->ToggelJoystick(false);
    b.Step(3);
    EXPECT_TRUE(u.shouldTeamController()) << "handed to the side";
    EXPECT_FALSE(b.controls->joystick->gameObject().activeSelf());
    // A button may be absent from the panel, so null entries are skipped here. The attack button
    // is asserted separately further down, where it has to exist.
    for (const engine::ui::Widget* w : {b.controls->attackButton, b.controls->blockButton, b.controls->skillButton,
                                        b.controls->skillButton2})
        if (w) {
            EXPECT_FALSE(w->active) << w->name;
        }

    b.ui->ToggelJoystick(true);
    b.Step(3);
    EXPECT_FALSE(u.shouldTeamController()) << "the player drives it";
    EXPECT_TRUE(b.controls->joystick->gameObject().activeSelf());
    ASSERT_NE(b.controls->attackButton, nullptr);
    EXPECT_TRUE(b.controls->attackButton->active) << "buttons refreshed for the unit";
}

// Each mode runs the same body, so offline and match play must end in the same state after the
// same number of steps.
INSTANTIATE_TEST_SUITE_P(Modes, JoystickToggleTest, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace
}  // namespace ardenfall
