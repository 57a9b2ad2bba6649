/*
 * Runs the local player's battle controls: which unit is selected, what a pointer release does,
 * where the camera looks and how large the panel is. The selection lives in the local team; the
 * two UnitSelected overloads read and write it there. Each update that accepts input takes one
 * branch (skill point, selected unit or no unit), and lateUpdate then handles the camera. Control
 * orders leave through BattleCommands, and the stick and buttons change when the command's effect
 * calls ShowJoystick. That callback is installed in start, which also turns off mouse simulation
 * until onDestroy restores it.
 */
#include "battle/control/user_interface.h"

#include <algorithm>
#include <optional>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/level.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/user_interface_detail.h"
#include "battle/control/watch_focus.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "startup/aa.h"

namespace ardenfall {

using namespace user_interface_detail;

void UserInterface::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    // The strings are the names under which the fields are registered; they need not match the
    // member, as with _miniCamera, registered as "miniCamera".
    engine::ComponentRegistry::instance()
        .add<UserInterface>("UserInterface")
        .field("starTemplate", &UserInterface::starTemplate)
        .field("enemyStarTemplate", &UserInterface::enemyStarTemplate)
        .field("isUnitSelectionEnabled", &UserInterface::isUnitSelectionEnabled)
        .field("isCameraMovementEnabled", &UserInterface::isCameraMovementEnabled)
        .field("controlCanvas", &UserInterface::controlCanvas)
        .field("referencePixelsSmallUI", &UserInterface::referencePixelsSmallUI)
        .field("referencePixelsBigUI", &UserInterface::referencePixelsBigUI)
        .field("UnitsController", &UserInterface::UnitsController)
        .field("controllerAnimation", &UserInterface::controllerAnimation)
        .field("unitsController", &UserInterface::unitsController)
        .field("unitsControllersmall", &UserInterface::unitsControllersmall)
        .field("unitsLine", &UserInterface::unitsLine)
        .field("ScrollCanvas", &UserInterface::ScrollCanvas)
        .field("Cancel", &UserInterface::Cancel)
        .field("Confirm", &UserInterface::Confirm)
        .field("ConfirmButton", &UserInterface::ConfirmButton)
        .field("castingPoint", &UserInterface::castingPoint)
        .field("unitSkins", &UserInterface::unitSkins)
        .field("item", &UserInterface::item)
        .field("skinsAnimator", &UserInterface::skinsAnimator)
        .field("selectEnemyTime", &UserInterface::selectEnemyTime)
        .field("archerEffect", &UserInterface::archerEffect)
        .field("archerEffectAni", &UserInterface::archerEffectAni)
        .field("floor", &UserInterface::floor)
        .field("miniCamera", &UserInterface::_miniCamera);
}

UserInterface* UserInterface::instance = nullptr;
// These hooks are empty until assigned. Calling an empty std::function throws, so test one before
// calling it.
std::function<std::int32_t()> UserInterface::campaignMapLevelSelected;
std::function<engine::Object*()> UserInterface::arrowToFollow;
std::function<bool()> UserInterface::isInDevMode;

void UserInterface::awake() { instance = this; }

void UserInterface::start() {
    instance = this;
    // Touches and the mouse are read apart here: a tap must not also count as a click.
    if (engine::Input* in = engine::Input::current()) {
        // The previous setting is remembered because the input system is shared beyond this
        // component; onDestroy puts it back.
        hadMouseSimulation_ = in->simulateMouseWithTouches();
        in->setSimulateMouseWithTouches(false);
    }
    isMoreHandle = false;
    if (moreHandle) moreHandle->setIsOnWithoutNotify(false);
    if (_miniCamera) _miniCamera->setActive(false);
    // The stars arrive through a load callback, so star and enemyStar must be tested for null
    // before use.
    LoadStar(starTemplate, &star);
    LoadStar(enemyStarTemplate, &enemyStar);
    if (Hud::Instance && Hud::Instance->selectedUnit) Hud::Instance->selectedUnit->active = false;
    UpdateUISize();
    // These start hidden and appear when a later step needs them; unassigned ones are skipped.
    for (engine::Object* o : {item, unitSkins, Cancel, Confirm, floor, UnitsController, unitsController})
        if (o) o->setActive(false);
    BindPanels();
    // Fills the slot only when it is empty, so a casting point the HUD already has is kept.
    if (Hud::Instance && !Hud::Instance->selectSkillCastingPoint) Hud::Instance->selectSkillCastingPoint = castingPoint;
    // The owner's stick and buttons follow the unit's hand-over, on every device's command.
    FrameCommandEffects::Installed().showUnitController = [](Unit&, bool flag) { ShowJoystick(flag); };
    // On the right-hand side forward points left: the buttons change places and turn round.
    if (MatchManager::instance().teamId == -1) {
        // Needs both buttons and does nothing if either is missing. Buttons at x 100 and 200 end
        // at 200 and 100, and negating the x scale mirrors each picture.
        auto swap = [](engine::ui::Widget* forward, engine::ui::Widget* back) {
            if (!forward || !back) return;
            std::swap(forward->rect.anchoredPosition, back->rect.anchoredPosition);
            for (engine::ui::Widget* w : {forward, back}) w->rect.localScale.x = -w->rect.localScale.x;
        };
        swap(unitControllerAttackButton, unitControllerDefendButton);
        swap(unitsControllerAttackButton, unitsControllerDefendButton);
    }
}

void UserInterface::onDestroy() {
    // Cleared only while it still points here, so destroying an old interface does not wipe out a
    // newer one that has taken over.
    if (instance == this) instance = nullptr;
    if (engine::Input* in = engine::Input::current()) in->setSimulateMouseWithTouches(hadMouseSimulation_);
}

// Loads a star template and stores a hidden copy through `into`; an empty address leaves the
// target as it was. `into` points at a member of this component, so it may be written only while
// the component lives.
void UserInterface::LoadStar(const std::string& address, engine::Object** into) {
    if (address.empty()) return;
    std::shared_ptr<bool> alive = lifeToken();
    AA::Resources::LoadWait<engine::Object>(
        [alive, into](engine::Object* tmpl) {
            // The life token is tested before anything is made or written, because the load can
            // finish after this component has been destroyed.
            if (!tmpl || !*alive) return;
            engine::Object& made = engine::Object::instantiate(*tmpl);
            made.setActive(false);
            *into = &made;
        },
        address)
        .detach();
}

// Team id 1 is the friendly side and any other id gets the enemy side. Null without a game
// controller, which callers have to handle.
Team* UserInterface::LocalTeam() {
    GameController* gc = GameController::Instance;
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

// A team holds two selections, one for player 1 and one for its other player, so two players on a
// side can each have their own unit.
Unit* UserInterface::UnitSelected() const {
    Team* t = LocalTeam();
    if (!t) return nullptr;
    return MatchManager::instance().playerId == 1 ? t->UnitSelected() : t->UnitSelected2();
}

// Changes the local player's selection and brings what depends on it into line; null deselects. If
// the controller or either team is missing, nothing changes at all.
void UserInterface::UnitSelected(Unit* unit) {
    GameController* gc = GameController::Instance;
    Team* t = LocalTeam();
    if (!gc || !t || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    if (MatchManager::instance().playerId == 1) {
        t->UnitSelected(unit);
    } else {
        t->UnitSelected2(unit);
    }
    // Read back from the team, so the steps below follow what the team now holds rather than what
    // was asked for.
    Unit* now = UnitSelected();
    if (unitSkins) unitSkins->setActive(false);
    if (!now) {
        // With no unit selected, the enemy target and the attack choice are dropped too, so they
        // do not carry over to the next unit.
        enemyUnit = nullptr;
        selectAttackUnit = false;
    } else if (now->isGeneral) {
        // The skins of the kinds this general leads; its followers show they are led along.
        for (const SkinByUnit& entry : skinByUnits) {
            if (!entry.object) continue;
            // Each skin is set either way, so skins left on by a previously selected general go
            // off when this one does not lead that kind.
            entry.object->setActive(std::find(now->generalType.begin(), now->generalType.end(), entry.type) !=
                                    now->generalType.end());
        }
        for (Unit* follower : now->generalLeadList)
            if (follower) follower->SelectedUnit();
    }
    UpdateLastUnitImage();
}

// Shows the picture of the selected unit's kind or, with none selected, of lastUnitStanceType. A
// kind without a sprite entry hides the image.
void UserInterface::UpdateLastUnitImage() {
    if (!lastUnitIamge) return;
    const Unit* u = UnitSelected();
    const UnitType kind = u ? u->type : lastUnitStanceType;
    const auto entry = std::find_if(sprites.begin(), sprites.end(),
                                    [kind](const HudUnitButton::Sprites& s) { return s.type == kind; });
    lastUnitIamge->active = entry != sprites.end();
    if (entry != sprites.end()) lastUnitIamge->sprite = entry->sprite;
}

// Can only hide the mark, and only while shouldMarkMove is set; otherwise the mark stays as it is.
// The unit is not used.
void UserInterface::UpdateGeneralMark(Unit*, engine::Object* mark) {
    if (mark && shouldMarkMove) mark->setActive(false);
}

// --- frame

void UserInterface::update() {
    // While input does not run, the whole update is skipped, including the stars and the HUD's
    // selection marks.
    if (!InputRuns(world())) return;
    Unit* selected = UnitSelected();
    if (Hud* hud = Hud::Instance) {
        if (hud->selectedUnit) hud->selectedUnit->active = selected != nullptr;
        // The way to let the unit go shows while there is one to let go.
        if (hud->deselectButton) hud->deselectButton->active = selected != nullptr;
    }

    // The drag surface hears a release before the frame's components run.
    if (const engine::Input* in = engine::Input::current()) {
        const bool touchUp = in->touchCount() > 0 && in->getTouch(0).phase == engine::TouchPhase::Ended;
        // A mouse release counts only when there are no touches, so one lifted finger is not
        // handled as two releases.
        const bool mouseUp = in->touchCount() == 0 && in->getMouseButtonUp(kLeftButton);
        // A release over a button belongs to that button, and during skill selection
        // SelectSkillUpdate has the pointer, so neither reaches the battlefield handling.
        if ((touchUp || mouseUp) && !selectSkill && !WasJustADamnedButton(PointerScreen())) PointerUpOnScrollView();
    }

    // Picking a skill point comes before unit control, so a selected unit gets no control updates
    // meanwhile. The next branch reads the selection afresh, after the release has been handled.
    if (selectSkill) {
        SelectSkillUpdate();
    } else if (Unit* u = UnitSelected()) {
        if (u->isGeneral && u->commandSelectTarget) {
            UpdateSelectEnemyUnit();
            if (confirmSelectCooldown) confirmSelectCooldown->fillAmount = 0.0f;
        }
        UnitSelectedControlUpdates();
    } else {
        DebugControls();
        UnitNotSelectedControlUpdates();
    }
    UpdateStars(MatchManager::instance().isOnMatch ? 1.0f : 0.5f);
    if (MatchManager::instance().isOnMatch) UpdateControllerAnimation();
}

// The camera work waits for input to run, but the controller time and the archer effect are
// handled on every call.
void UserInterface::lateUpdate() {
    if (InputRuns(world())) {
        const Unit* selected = UnitSelected();
        // A general watching its commanded target is not followed: the view goes to the target.
        const bool watchingTarget = selected && selected->isGeneral && selected->commandSelectTarget &&
                                    !selected->commandSelectTarget->IsDead() && !selected->IsInGeneralLeader() &&
                                    selected->generalShouldMoveScreen;
        // The camera follows the selected unit unless a selection is in progress, the unit is
        // under direct team control or a general is watching its target.
        if (!isSelecting && selected && !selected->shouldTeamController() && !watchingTarget) {
            UpdateCamera(MatchManager::instance().isOnMatch);
        } else if (Level::computerPlaysBothSides) {
            // Also reached with a unit selected, when one of the conditions above keeps the camera
            // from following it.
            FollowTheFight();
        }
        UpdateGeneralTargetView();
    }
    UpdateUnitControllerTime();
    // Switched off on every late update, so whatever wants the effect has to switch it on again.
    if (archerEffect) archerEffect->setActive(false);
}

void UserInterface::FollowTheFight() {
    // Watching the computer play itself: the view drifts to the fighting (WatchFocus),
    // unless the viewer holds the pointer down to look elsewhere.
    GameController* gc = GameController::Instance;
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !GameCamera::Instance) return;
    if (const engine::Input* in = engine::Input::current(); in && (in->touchCount() > 0 || in->getMouseButton(kLeftButton)))
        return;
    const std::optional<float> focus =
        WatchFocus(*gc->FriendlyTeam, *gc->EnemyTeam, GameCamera::Instance->ScreenWidth(), GameCamera::Instance->x());
    // An empty focus leaves the camera where it is.
    if (focus) GameCamera::Instance->SetCameraPosition(*focus, 0.03f);
}

// --- interface size

bool UserInterface::GetUISize() {
    const platform::PreferencesStore* prefs = GamePrefs::store();
    return (prefs ? prefs->getInt("uiSize", 1) : 1) == 1;
}

void UserInterface::SetUISize(bool isSmallUI) {
    if (platform::PreferencesStore* prefs = GamePrefs::store()) {
        prefs->setInt("uiSize", isSmallUI ? 1 : 0);
        // A failed save is only logged: UpdateUISize reads the value back through the store, so
        // the new size still applies now.
        if (engine::Status saved = prefs->save(); !saved)
            engine::logger("battle")->warn("interface size not saved: {}", saved.error());
    }
    UpdateUISize();
}

// Only the x of the reference resolution changes. Does nothing until controlCanvas is assigned and
// carries a canvas component.
void UserInterface::UpdateUISize() {
    if (!controlCanvas) return;
    auto* canvas = controlCanvas->getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    canvas->canvas().referenceResolution.x = GetUISize() ? referencePixelsSmallUI : referencePixelsBigUI;
}

// --- direct control

void UserInterface::UpdateUnitController() {
    const Unit* u = UnitSelected();
    // With nothing selected there is no unit id to send, so no command goes out.
    if (!u) return;
    // Offline it applies at once, in a match on every device: the unit rejoins its group.
    BattleCommands::TakeControl(u->id);
}

// Only sends the request; the stick does not change here, so the interface cannot get ahead of the
// command.
void UserInterface::ToggelJoystick(bool flag) {
    const Unit* u = UnitSelected();
    if (!u) return;
    // The owner's interface part follows through the command's effects (ShowJoystick).
    BattleCommands::TeamController(u->id, flag);
}

// Static, since the command effect calls it without an interface object; it finds the panel
// through the HUD and does nothing when there is none.
void UserInterface::ShowJoystick(bool flag) {
    Controls* panel = Hud::Instance ? Hud::Instance->currentControls : nullptr;
    if (!panel) return;
    if (panel->joystick) SetStickShown(*panel->joystick, flag);
    if (flag) {
        // When showing, the panel itself updates its buttons; they are not simply all switched on
        // here.
        panel->UpdateButtons();
        return;
    }
    // When hiding, all four buttons go off directly, whatever state the panel had given them.
    for (engine::ui::Widget* w : {panel->attackButton, panel->blockButton, panel->skillButton, panel->skillButton2})
        if (w) w->active = false;
}

}  // namespace ardenfall
