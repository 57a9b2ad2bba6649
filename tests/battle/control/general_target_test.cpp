// A general's target command through the battle input: the target button starts the
// command on the most preferred enemy and ends it while the target lives; in a match it is
// a command applied on every device; the extra handling only remembers; a tap on an enemy
// is recorded offline only.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/battle_input.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "tests/battle/control/interface_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::InterfaceBattle;

// A battle with a selected general of the local player and a small enemy side.
class GeneralBattle : public InterfaceBattle {
public:
    // The general is flagged and given its SelectedUnit before the interface selects it, because
    // the target calls in the tests name no unit and act on the selected one. With the general at
    // x -10, the miner stands 18 away and the archer 22, so the preferred enemy is not the nearest
    // one.
    explicit GeneralBattle(BattleMode mode, UnitType kind = UnitType::KORUVES) : InterfaceBattle(mode) {
        general = &Still(kind, -10.0f);
        general->isGeneral = true;
        // An existing SelectedUnit is kept; a new one is owned by the general and needs its
        // pointer back to that general.
        if (!general->selectedUnit) {
            general->selectedUnit.reset(new SelectedUnit());
            general->selectedUnit->genreralUnit = general;
        }
        general->generalCommandSelectTagetRateTime = 0.0f;  // the command's rate holds nothing back
        ui->UnitSelected(general);
        miner = &Enemy(UnitType::MINER, Formation::Group::MINERS, 8.0f);
        archer = &Enemy(UnitType::ARCHER, Formation::Group::ARCHERS, 12.0f);
        Step();
    }
    // Kind and group are written onto the spawned unit by hand, so the choice of a target sees
    // exactly these values. Tests also rely on the spawn point: the floor's expected place is
    // computed from x 12 and y -3.5.
    Unit& Enemy(UnitType kind, Formation::Group group, float x) {
        Unit& u = SpawnEnemy(kind, {x, -3.5f, 0.0f});
        u.setEnabled(false);
        u.type = kind;
        u.formationGroup = group;
        return u;
    }
    // These three only point at units of the battle and must not be used after it is gone.
    Unit* general = nullptr;
    Unit* miner = nullptr;
    Unit* archer = nullptr;
};

class TargetButtonTest : public ::testing::TestWithParam<BattleMode> {};

TEST_P(TargetButtonTest, StartsOnThePreferredEnemyAndEndsWhileTheTargetLives) {
    GeneralBattle b(GetParam());
    b.ui->ConfirmSelectUnitAttack();
    if (b.onMatch()) {
        const std::vector<nlohmann::json> sent = b.Sent();
        ASSERT_EQ(sent.size(), 1u);
        // The fallback -1 makes a missing key fail the check instead of passing as a real value.
        EXPECT_EQ(sent[0].value("HandType", -1), 7);
        EXPECT_EQ(sent[0].value("hand", std::string()), "init");
        EXPECT_EQ(sent[0].value("UnitType", -1), static_cast<int>(UnitType::KORUVES));
        EXPECT_EQ(b.general->commandSelectTarget, nullptr) << "nothing changes before the command comes back";
    }
    // Offline the target is set by the press itself; the steps give a match time to bring the
    // command back and apply it.
    b.Step(3);
    EXPECT_EQ(b.general->commandSelectTarget, b.archer);
    EXPECT_TRUE(b.general->isInCommandSelectTarget);

    // The same call as the first press: with a living target set, it now cancels.
    b.ui->ConfirmSelectUnitAttack();
    if (b.onMatch()) {
        const std::vector<nlohmann::json> sent = b.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].value("hand", std::string()), "cancel");
    }
    b.Step(3);
    EXPECT_EQ(b.general->commandSelectTarget, nullptr);
    EXPECT_FALSE(b.general->isInCommandSelectTarget);
}

INSTANTIATE_TEST_SUITE_P(Modes, TargetButtonTest, ::testing::ValuesIn(kBothModes),
                         BothModesName);

TEST(GeneralTarget, ADeadTargetMakesTheButtonStartAgain) {
    GeneralBattle b(BattleMode::Offline);
    b.ui->ConfirmSelectUnitAttack();
    ASSERT_EQ(b.general->commandSelectTarget, b.archer);
    // The general still points at the archer here, so the button has to look at the target's
    // health and not just at whether a target is set.
    b.archer->health = 0.0f;  // dead, not yet taken off the side
    b.ui->ConfirmSelectUnitAttack();
    EXPECT_TRUE(b.general->isInCommandSelectTarget) << "a dead target is no target: the command starts";
    EXPECT_TRUE(b.ui->shouldMoveScreenInSelectAttack);
}

TEST(GeneralTarget, TheExtraHandlingOnlyRemembersToMoveTheScreen) {
    GeneralBattle b(BattleMode::Offline);
    b.ui->SetMoreHandle(true);
    b.ui->StartSelectUnitAttack();
    EXPECT_TRUE(b.ui->shouldMoveScreenInSelectAttack);
    EXPECT_EQ(b.general->commandSelectTarget, nullptr);
    b.ui->StopSelectUnitAttack();
    EXPECT_FALSE(b.ui->shouldMoveScreenInSelectAttack);
}

TEST(GeneralTarget, KindsWithoutAChooserStartNothingOffline) {
    const UnitType kinds[] = {UnitType::DERAROV, UnitType::ZAZEVOVARO};
    for (UnitType kind : kinds) {
        // A fresh battle for each kind, so no selection or target carries over to the next.
        GeneralBattle b(BattleMode::Offline, kind);
        b.ui->StartSelectUnitAttack();
        EXPECT_EQ(b.general->commandSelectTarget, nullptr) << to_string(kind);
    }
}

TEST(GeneralTarget, SelectAndDeselectATargetByHand) {
    GeneralBattle b(BattleMode::Offline);
    // A target given by hand skips the preference: the miner is taken although the button would
    // pick the archer.
    b.ui->SelectUnitAttack(b.miner);
    EXPECT_EQ(b.general->commandSelectTarget, b.miner);
    b.ui->SelectedEnemyUnit(b.miner);
    // One call has to clear both the general's target and the enemy recorded in the interface.
    b.ui->DeselectUnitAttack();
    EXPECT_EQ(b.general->commandSelectTarget, nullptr);
    EXPECT_EQ(b.ui->enemyUnit, nullptr);
}

TEST(GeneralTarget, TheFloorMarksTheTargetWhileTheCommandRuns) {
    // A general without a leader animation: the floor shows from the start of the command.
    GeneralBattle b(BattleMode::Offline, UnitType::ZOZODO);
    engine::Object& floor = b.world.createObject("floor");
    b.ui->floor = &floor;
    b.ui->ConfirmSelectUnitAttack();
    b.Step();
    EXPECT_TRUE(floor.activeSelf());
    // The middle height of the battlefield, where the mark lies whatever the target's own height.
    const float m = (BattlefieldPresenter::BattlefieldTop + BattlefieldPresenter::BattlefieldBottom) / 2.0f;
    EXPECT_FLOAT_EQ(floor.transform().position().y, m);
    // The mark's x shifts from the target's by two thirds of its height above the middle line: a
    // target 1.5 above it would move the mark 1 to the right, one below it to the left.
    EXPECT_NEAR(floor.transform().position().x, 12.0f + 2.0f * (-3.5f - m) / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(floor.transform().localScale().x, -1.0f);
    b.ui->ConfirmSelectUnitAttack();
    b.Step();
    EXPECT_FALSE(floor.activeSelf());
}

// One row of the tap test: the mode and the extra handling going in, and whether the tapped enemy
// must end up in enemyUnit.
struct EnemyTapCase {
    const char* name;
    BattleMode mode;
    bool moreHandle;
    bool records;
};

class EnemyTapTest : public ::testing::TestWithParam<EnemyTapCase> {};

TEST_P(EnemyTapTest, ATapOnAnEnemyIsRecordedOfflineWithTheExtraHandling) {
    const EnemyTapCase& c = GetParam();
    GeneralBattle b(c.mode);
    b.ui->SetMoreHandle(c.moreHandle);
    // The miner is the target beforehand, so a recorded archer can only come from the tap.
    b.ui->SelectUnitAttack(b.miner);
    b.Step(3);
    ASSERT_EQ(b.general->commandSelectTarget, b.miner);
    const engine::Vec2 at = battle_input::DrawnOrigin(*b.archer) + engine::Vec2{0.2f, 0.3f};
    // The camera is at x 0: bring the archer into view first.
    b.camera->gameObject().transform().setPosition({12.0f, -0.9f, -10.0f});
    // Needed before the taps, whose screen points are worked out from the camera after it has
    // moved.
    b.camera->syncPosition();
    // Down and up get a frame each, so the input sees a press and then a release at the same
    // point, 0.02 s apart.
    b.input.touchDown(0, b.Screen(at));
    b.Frame(0.02f);
    b.input.touchUp(0, b.Screen(at));
    b.Frame(0.02f);
    EXPECT_EQ(b.ui->enemyUnit, c.records ? b.archer : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyTapTest,
                         ::testing::Values(EnemyTapCase{"OfflineWithExtraHandling", BattleMode::Offline, true, true},
                                           EnemyTapCase{"OfflineWithout", BattleMode::Offline, false, false},
                                           EnemyTapCase{"MatchWithExtraHandling", BattleMode::Match, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
