// Picking the player's unit, letting it go, and the view and stars that follow it.
#include "battle/control/user_interface.h"

#include <algorithm>

#include "battle/control/battle_input.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/user_interface_detail.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace ardenfall {

using namespace user_interface_detail;

void UserInterface::UnitSelectedControlUpdates() {
    Unit* u = UnitSelected();
    if (!u) return;
    if (u->IsDead()) {
        // A dead unit is let go; in a match the command is sent once and applies on every device.
        if (!MatchManager::instance().isOnMatch) {
            UnitSelected(nullptr);
        } else if (deselectSentFor_ != u) {
            BattleCommands::DeselectRole();
            deselectSentFor_ = u;
        }
        return;
    }
    const MatchManager& mm = MatchManager::instance();
    GameController* gc = GameController::Instance;
    if (!mm.isOnMatch) {
        // Offline only the local side's own units stay selected (the local side may change).
        if (!u->team || !gc || !gc->FriendlyTeam || !gc->EnemyTeam || u->team->direction != mm.teamId) {
            UnitSelected(nullptr);
            return;
        }
    } else if (!u->team || mm.isFightBack) {
        return;
    }
    // The panel follows who drives the unit now: a stance button hands it back to its AI
    // without letting it go, and taking control gives it to the player again.
    if (Hud::Instance) {
        if (u->shouldTeamController()) Hud::Instance->HideUnitControls();
        else Hud::Instance->ActivateUnitControls(u->type);
        shownControlsFor_ = u;
    }
}

void UserInterface::UnitNotSelectedControlUpdates() {
    if (Hud::Instance) Hud::Instance->HideUnitControls();
    shownControlsFor_ = nullptr;
    if (UnitSelected()) return;
    const engine::Input* in = engine::Input::current();
    if (!in) return;

    const engine::Camera* cam = MainCamera();
    for (const engine::Touch& t : in->touches()) {
        if ((t.phase == engine::TouchPhase::Began && WasJustADamnedButton(t.position)) || !isCameraMovementEnabled) {
            isNonUiTouch = false;
            continue;
        }
        if (t.phase != engine::TouchPhase::Ended) isNonUiTouch = true;
        if (MatchHandle::deltaTime() == 0.0f || !cam) continue;
        if (t.phase != engine::TouchPhase::Moved || t.deltaTime == 0.0f) continue;
        const float dx = cam->screenBottomLeftToWorld(t.deltaPosition).x - cam->screenBottomLeftToWorld({0.0f, 0.0f}).x;
        if (battle_input::IsSwipe(dx, t.deltaTime)) isScreenMoveSwipe = true;
    }
    // The mouse: a press over a control is the control's.
    if (in->touchCount() == 0 && in->getMouseButtonDown(kLeftButton))
        isNonUiTouch = isCameraMovementEnabled && !WasJustADamnedButton(in->mousePosition());

    // Nothing is selected here, so there is no selection to clear before the pick.
    if (isNonUiTouch && !isScreenMoveSwipe && TappedThisFrame()) CheckForTouchOnUnit();

    // A swipe holds back only its own release.
    for (const engine::Touch& t : in->touches())
        if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended) isScreenMoveSwipe = false;
}

bool UserInterface::TappedThisFrame() const {
    if (releaseTap_) return true;
    const engine::Input* in = engine::Input::current();
    if (!in) return false;
    if (in->touchCount() > 0 && in->getTouch(0).phase == engine::TouchPhase::Ended) return true;
    return in->getMouseButtonDown(kLeftButton);
}

engine::Vec2 UserInterface::PointerScreen() const {
    const engine::Input* in = engine::Input::current();
    if (!in) return {};
    return in->touchCount() > 0 ? in->getTouch(0).position : in->mousePosition();
}

engine::Camera* UserInterface::MainCamera() const {
    if (GameCamera::Instance && GameCamera::Instance->camera) return GameCamera::Instance->camera;
    return engine::Camera::main();
}

bool UserInterface::WasJustADamnedButton(engine::Vec2 screen) const {
    engine::RenderSystem* render = engine::RenderSystem::of(world());
    if (!render) return false;
    const engine::ui::Widget* hit = render->events().raycast(screen);
    const engine::ui::Widget* surface = GameCamera::Instance ? GameCamera::Instance->backgroundScrollRect : nullptr;
    for (const engine::ui::Widget* w = hit; w; w = w->parent())
        if (w == surface) return false;
    return hit != nullptr;
}

// --- selection

void UserInterface::CheckForTouchOnUnit() {
    if (!isUnitSelectionEnabled || !TappedThisFrame() || UnitSelected()) return;
    Team* side = LocalTeam();
    const engine::Camera* cam = MainCamera();
    if (!GameController::Instance || !side || !cam) return;
    const engine::Vec2 at = cam->screenBottomLeftToWorld(PointerScreen());
    if (lastUnitStanceType != UnitType::NONE && UnitsController) {
        const engine::Vec3 panel = UnitsController->transform().position();
        if (battle_input::IsOnStancePanel(at, {panel.x, panel.y})) return;
    }
    const MatchManager& mm = MatchManager::instance();
    Unit* choice = battle_input::NearestCandidate(battle_input::Candidates(*side, mm.playerId), at);
    if (!choice) return;
    const auto place = std::find(side->units.begin(), side->units.end(), choice);
    if (place == side->units.end()) return;
    // The room's time controller holds every selection back until its time.
    if (mm.isOnMatch && mm.timeControllerGold > 0 && MatchHandle::time() < static_cast<float>(mm.timeControllerTime))
        return;
    // By the unit's id: in a match the list may shift before the command comes back.
    BattleCommands::ChooseUnit(static_cast<std::int32_t>(place - side->units.begin()), choice->id);
}

void UserInterface::DeselectUnit() {
    if (MatchManager::instance().isOnMatch) {
        if (UnitSelected()) BattleCommands::DeselectRole();
        return;
    }
    UnitSelected(nullptr);
}

void UserInterface::PointerUpOnScrollView() {
    const Unit* u = UnitSelected();
    if (!u || selectAttackUnit) return;
    if (u->shouldTeamController() && !u->isInCommandSelectTarget) return;
    const float now = MatchHandle::time();
    if (battle_input::IsDoubleTap(now, lastTapTime)) {
        DeselectUnit();
        // In a match the deselection is only sent, so this finds the unit still selected.
        releaseTap_ = true;
        CheckForTouchOnUnit();
        releaseTap_ = false;
    }
    lastTapTime = now;
}

// --- camera and stars

void UserInterface::UpdateCamera(bool instantlyMove) {
    const Unit* u = UnitSelected();
    const MatchManager& mm = MatchManager::instance();
    if (!u || !GameController::Instance || mm.isFightBack || !GameCamera::Instance) return;
    const float unitX = u->transform().position().x;
    float target = unitX;
    engine::Object* arrow = arrowToFollow ? arrowToFollow() : nullptr;
    if (arrow) {
        // A shot the archer panel follows goes before the unit.
        target = arrow->transform().position().x;
    } else if ((u->type == UnitType::ARCHER || u->type == UnitType::NOKTARIS) && u->team &&
               (u->directionFacing == static_cast<float>(mm.teamId) || mm.isOnMatch)) {
        // An archer's view looks ahead of it, where its arrows go.
        target += 2.2f * static_cast<float>(u->team->direction);
    }
    GameCamera& camera = *GameCamera::Instance;
    const float x = camera.x();
    const float k = instantlyMove ? 1.0f : 0.1f;
    const float rate = instantlyMove ? 1.0f : 0.6f;
    float next = x + rate * (k * (target - x));
    // However far the easing lags, the unit stays in the clear middle of the screen: not
    // under the buttons on the right nor the stick on the left.
    if (!arrow) next = std::clamp(next, unitX - kSteeredRightmost * camera.ScreenWidth(),
                                  unitX + kSteeredLeftmost * camera.ScreenWidth());
    camera.SetCameraPosition(next, 1.0f);
}

void UserInterface::UpdateStars(float rate) {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    Team* local = LocalTeam();
    Team* other = local == gc->FriendlyTeam ? gc->EnemyTeam : gc->FriendlyTeam;
    const std::int32_t player = MatchManager::instance().playerId;
    PlaceStar(star, local, rate, player);
    PlaceStar(enemyStar, other, rate, player);
    const Unit* u = UnitSelected();
    SetActive(selectEnemyTime, u && u->isInCommandSelectTarget);
}

void UserInterface::PlaceStar(engine::Object* starObject, Team* side, float rate, std::int32_t playerId) {
    if (!side || !starObject) return;
    const Unit* u = playerId == 1 ? side->UnitSelected() : side->UnitSelected2();
    if (!u || (side != LocalTeam() && u->CanHide())) {
        starObject->setActive(false);
        starObject->transform().setPosition({0.0f, 10.0f, 0.0f});
        return;
    }
    starObject->setActive(true);
    const engine::Vec3 at = u->transform().position();
    const int order = RenderLayer::LayerOrder(at.y);
    for (engine::Renderer* r : starObject->getComponentsInChildren<engine::Renderer>()) r->sortingOrder = order;
    // Over the health bar while it shows; a hidden bar is not placed over the head.
    const bool overBar = u->healthBar && u->healthBar->gameObject().activeInHierarchy();
    engine::Vec3 target = overBar ? u->healthBar->transform().position() + engine::Vec3{0.0f, 0.5f, 0.0f}
                                  : at + engine::Vec3{0.0f, 1.9f, 0.0f};
    target.z = at.y;
    const float t = std::clamp(rate, 0.0f, 1.0f);
    const engine::Vec3 from = starObject->transform().position();
    starObject->transform().setPosition(from + (target - from) * t);
}

}  // namespace ardenfall
