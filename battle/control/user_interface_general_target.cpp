// A general's target command: choosing the enemy unit its army goes for.
#include "battle/control/user_interface.h"

#include "battle/control/battle_input.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/user_interface_detail.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace ardenfall {

using namespace user_interface_detail;

// --- a general's target command

void UserInterface::ConfirmSelectUnitAttack() {
    Unit* g = UnitSelected();
    if (!g || !g->isGeneral) return;
    const bool online = MatchManager::instance().isOnMatch;
    // The command works as a toggle: with a living target it is cancelled, otherwise a choice
    // begins. A dead target counts as none, so the next press starts a new choice instead of
    // cancelling. In a match only the command is sent and nothing changes here.
    if (!IsAlive(g->commandSelectTarget)) {
        if (online) {
            BattleCommands::GeneralCommand(GeneralHand::Init, g->type);
        } else {
            StartSelectUnitAttack();
        }
    } else if (online) {
        BattleCommands::GeneralCommand(GeneralHand::Cancel, g->type);
    } else {
        g->GeneralCommandDeSelectTarget();
    }
}

void UserInterface::StartSelectUnitAttack() {
    // This is set before the isMoreHandle return, so it holds in both modes; StopSelectUnitAttack
    // clears it.
    shouldMoveScreenInSelectAttack = true;
    // With the extra handling on, the enemy is picked by a tap in UpdateSelectEnemyUnit, and the
    // steps below are skipped.
    if (isMoreHandle) return;
    Unit* g = UnitSelected();
    if (!g) return;
    // For these two kinds the group is set up again from the units it reports for this general.
    if ((g->type == UnitType::ZOZODO || g->type == UnitType::KORUVES) && g->selectedUnit) {
        g->selectedUnit->Init(g->selectedUnit->GetUnits(g), true, 0);
    }
    // The spear general rallies its block as it picks the target.
    if (g->type == UnitType::DERAROV)
        if (auto* general = dynamic_cast<Raruzeze*>(g)) general->StandIn();
}

// Only the interface's own state is cleared; a target the general already has stays.
// DeselectUnitAttack is the one that also ends the general's command.
void UserInterface::StopSelectUnitAttack() {
    selectAttackUnit = false;
    shouldMoveScreenInSelectAttack = false;
    enemyUnit = nullptr;
}

void UserInterface::SelectUnitAttack(Unit* unit) {
    if (Unit* g = UnitSelected()) g->GeneralCommandSelectTarget(unit, true);
}

void UserInterface::DeselectUnitAttack() {
    if (Unit* g = UnitSelected()) g->GeneralCommandDeSelectTarget();
    enemyUnit = nullptr;
}

void UserInterface::SetMoreHandle(bool flag) { isMoreHandle = flag; }

void UserInterface::SelectedEnemyUnit(Unit* unit) { enemyUnit = unit; }

// UnitNotSelectedControlUpdates stops early while a unit is selected, so the touch bookkeeping is
// done here for a selected general.
void UserInterface::UpdateSelectEnemyUnit() {
    const Unit* g = UnitSelected();
    if (!isMoreHandle || !g || !g->isGeneral) return;
    const engine::Input* in = engine::Input::current();
    if (!in) return;
    for (const engine::Touch& t : in->touches()) {
        if ((t.phase == engine::TouchPhase::Began && WasJustADamnedButton(t.position)) || !isCameraMovementEnabled) {
            isNonUiTouch = false;
            continue;
        }
        // The end of a touch leaves the flag as it was, because the tap is recognised in that very
        // frame and the check below still needs the answer.
        if (t.phase != engine::TouchPhase::Ended) isNonUiTouch = true;
    }
    // The mouse is read only without touches, so it cannot overwrite what they have just set.
    if (in->touchCount() == 0 && in->getMouseButtonDown(kLeftButton))
        isNonUiTouch = isCameraMovementEnabled && !WasJustADamnedButton(in->mousePosition());
    // In a match the bookkeeping above still runs, but a tap chooses no enemy here.
    if (!isNonUiTouch || !TappedThisFrame() || MatchManager::instance().isOnMatch) return;
    GameController* gc = GameController::Instance;
    const engine::Camera* cam = MainCamera();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !cam) return;
    const Team* other = MatchManager::instance().teamId == 1 ? gc->EnemyTeam : gc->FriendlyTeam;
    const engine::Vec2 at = cam->screenBottomLeftToWorld(PointerScreen());
    // A tap with no enemy near keeps the earlier choice. Only enemyUnit changes; the general gets
    // no order here.
    if (Unit* choice = battle_input::NearestCandidate(other->units, at)) enemyUnit = choice;
}

void UserInterface::UpdateGeneralTargetView() {
    Unit* u = UnitSelected();
    // The view follows a living target only; once it dies, the branches below treat the general as
    // having no command.
    const bool inCommand = u && u->isGeneral && u->isInCommandSelectTarget && IsAlive(u->commandSelectTarget);
    Unit* g = inCommand ? u : nullptr;
    const bool leading = g && g->IsInGeneralLeader();
    if (g && !leading && g->generalShouldMoveScreen && GameCamera::Instance) {
        const engine::Vec3 target = g->commandSelectTarget->Position();
        const float x = GameCamera::Instance->x();
        // Each call asks for a fifth of the remaining way: from x 10 towards a target at 20 it
        // asks for 12, then 13.6, so the view slows as it closes in.
        GameCamera::Instance->SetCameraPosition(x + 0.2f * (target.x - x),
                                                MatchManager::instance().isOnMatch ? 1.0f : 0.2f);
        if (floor) {
            const engine::Camera* cam = MainCamera();
            const engine::Vec3 c = cam ? cam->gameObject().transform().position() : engine::Vec3{};
            // The marker shows only while the camera is within 11 units of the target. The
            // distance includes the depth axis, so the camera's own z counts too.
            SetActive(floor, (c - target).length() < 11.0f);
        }
    } else {
        // When the view is not being moved, the marker shows at any distance for a commanding
        // general that is not leading, and is hidden otherwise.
        SetActive(floor, g && !leading);
    }
    // Placing the marker asks less than showing it: the target need not be alive, so a hidden
    // marker can be moved too.
    if (u && u->isInCommandSelectTarget && u->commandSelectTarget && floor) {
        const float side = static_cast<float>(MatchManager::instance().teamId);
        const float m = (BattlefieldPresenter::BattlefieldTop + BattlefieldPresenter::BattlefieldBottom) / 2.0f;
        const engine::Vec3 target = u->commandSelectTarget->Position();
        floor->transform().setLocalScale({-side, 1.0f, 1.0f});
        // The marker stays at the middle height m, and the target's height becomes a sideways
        // shift of two thirds. With side 1, a target at x 10 and 1.5 above m puts it at 11; a
        // target exactly at m gives no shift.
        floor->transform().setPosition({target.x + 2.0f * (target.y - m) / 3.0f * side, m, 0.0f});
    }
}

}  // namespace ardenfall
