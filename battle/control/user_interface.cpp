#include "battle/control/user_interface.h"

#include <algorithm>

#include "battle/control/battle_input.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/stance_control.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

constexpr int kLeftButton = static_cast<int>(engine::MouseButton::Left);

// Offline the engine's time scale 0 (pause) stops the battle input; a match never pauses.
bool InputRuns(const engine::World& world) {
    return world.time().timeScale() != 0.0f || MatchManager::instance().isOnMatch;
}

}  // namespace

void UserInterface::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance()
        .add<UserInterface>("UserInterface")
        .field("starTemplate", &UserInterface::starTemplate)
        .field("enemyStarTemplate", &UserInterface::enemyStarTemplate)
        .field("isUnitSelectionEnabled", &UserInterface::isUnitSelectionEnabled)
        .field("isCameraMovementEnabled", &UserInterface::isCameraMovementEnabled)
        .field("controlCanvas", &UserInterface::controlCanvas)
        .field("referencePixelsSmallUI", &UserInterface::referencePixelsSmallUI)
        .field("referencePixelsBigUI", &UserInterface::referencePixelsBigUI);
}

UserInterface* UserInterface::instance = nullptr;
std::function<std::int32_t()> UserInterface::campaignMapLevelSelected;

void UserInterface::awake() { instance = this; }

void UserInterface::start() {
    instance = this;
    // Touches and the mouse are read apart here: a tap must not also count as a click.
    if (engine::Input* in = engine::Input::current()) {
        hadMouseSimulation_ = in->simulateMouseWithTouches();
        in->setSimulateMouseWithTouches(false);
    }
    LoadStar(starTemplate, &star);
    LoadStar(enemyStarTemplate, &enemyStar);
    if (Hud::Instance && Hud::Instance->selectedUnit) Hud::Instance->selectedUnit->active = false;
    UpdateUISize();
}

void UserInterface::onDestroy() {
    if (instance == this) instance = nullptr;
    if (engine::Input* in = engine::Input::current()) in->setSimulateMouseWithTouches(hadMouseSimulation_);
}

void UserInterface::LoadStar(const std::string& address, engine::Object** into) {
    if (address.empty()) return;
    std::shared_ptr<bool> alive = lifeToken();
    AA::Resources::LoadWait<engine::Object>(
        [alive, into](engine::Object* tmpl) {
            if (!tmpl || !*alive) return;
            engine::Object& made = engine::Object::instantiate(*tmpl);
            made.setActive(false);
            *into = &made;
        },
        address)
        .detach();
}

Team* UserInterface::LocalTeam() {
    GameController* gc = GameController::Instance;
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

Unit* UserInterface::UnitSelected() const {
    Team* t = LocalTeam();
    if (!t) return nullptr;
    return MatchManager::instance().playerId == 1 ? t->UnitSelected() : t->UnitSelected2();
}

void UserInterface::UnitSelected(Unit* unit) {
    GameController* gc = GameController::Instance;
    Team* t = LocalTeam();
    if (!gc || !t || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    if (MatchManager::instance().playerId == 1) {
        t->UnitSelected(unit);
    } else {
        t->UnitSelected2(unit);
    }
    Unit* now = UnitSelected();
    if (!now) {
        enemyUnit = nullptr;
        selectAttackUnit = false;
    } else if (now->isGeneral) {
        // A general's followers show they are led along with it.
        for (Unit* follower : now->generalLeadList)
            if (follower) follower->SelectedUnit();
    }
}

// --- frame

void UserInterface::update() {
    if (!InputRuns(world())) return;
    Unit* selected = UnitSelected();
    if (Hud::Instance && Hud::Instance->selectedUnit) Hud::Instance->selectedUnit->active = selected != nullptr;

    // The drag surface hears a release before the frame's components run.
    if (const engine::Input* in = engine::Input::current()) {
        const bool touchUp = in->touchCount() > 0 && in->getTouch(0).phase == engine::TouchPhase::Ended;
        const bool mouseUp = in->touchCount() == 0 && in->getMouseButtonUp(kLeftButton);
        if ((touchUp || mouseUp) && !WasJustADamnedButton(PointerScreen())) PointerUpOnScrollView();
    }

    if (UnitSelected()) {
        UnitSelectedControlUpdates();
    } else {
        UnitNotSelectedControlUpdates();
    }
    UpdateStars(MatchManager::instance().isOnMatch ? 1.0f : 0.5f);
}

void UserInterface::lateUpdate() {
    if (!InputRuns(world())) return;
    const Unit* selected = UnitSelected();
    if (selected && !selected->shouldTeamController()) {
        UpdateCamera(MatchManager::instance().isOnMatch);
    } else if (Level::computerPlaysBothSides) {
        FollowTheFight();
    }
}

void UserInterface::FollowTheFight() {
    // Watching the computer play itself: the view drifts to where the two fronts meet,
    // unless the viewer holds the pointer down to look elsewhere.
    GameController* gc = GameController::Instance;
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !GameCamera::Instance) return;
    if (const engine::Input* in = engine::Input::current(); in && (in->touchCount() > 0 || in->getMouseButton(kLeftButton)))
        return;
    const Unit* left = gc->FriendlyTeam->mostForwardUnit;
    const Unit* right = gc->EnemyTeam->mostForwardUnit;
    if (!left && !right) return;
    const float a = left ? left->transform().position().x : right->transform().position().x;
    const float b = right ? right->transform().position().x : a;
    GameCamera::Instance->SetCameraPosition((a + b) / 2.0f, 0.03f);
}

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
    if (Hud::Instance && shownControlsFor_ != u) {
        Hud::Instance->ActivateUnitControls(u->type);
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

// --- stance panels

void UserInterface::UpdateTeamUnitStance(std::int32_t i) {
    const Unit* u = UnitSelected();
    if (!u) return;
    // The unit goes back to its side's control and steps, on every device in a match.
    BattleCommands::StanceStep(i, u->id);
}

void UserInterface::UpdateTeamUnitsSatnce(std::int32_t i) {
    if (const Unit* u = UnitSelected()) {
        lastUnitStance = u->stance;
        lastUnitStanceType = u->type;
        lastIsCenter = u->isCenter;
    }
    // The command lets the selection go and steps the player's units of the kind.
    BattleCommands::StanceStep(i, lastUnitStanceType, lastUnitStance, lastIsCenter);
}

// --- camera and stars

void UserInterface::UpdateCamera(bool instantlyMove) {
    const Unit* u = UnitSelected();
    const MatchManager& mm = MatchManager::instance();
    if (!u || !GameController::Instance || mm.isFightBack || !GameCamera::Instance) return;
    float target = u->transform().position().x;
    // An archer's view looks ahead of it, where its arrows go.
    if ((u->type == UnitType::ARCHER || u->type == UnitType::NOKTARIS) && u->team &&
        (u->directionFacing == static_cast<float>(mm.teamId) || mm.isOnMatch))
        target += 2.2f * static_cast<float>(u->team->direction);
    const float x = GameCamera::Instance->x();
    const float k = instantlyMove ? 1.0f : 0.1f;
    GameCamera::Instance->SetCameraPosition(x + k * (target - x), instantlyMove ? 1.0f : 0.6f);
}

void UserInterface::UpdateStars(float rate) {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    Team* local = LocalTeam();
    Team* other = local == gc->FriendlyTeam ? gc->EnemyTeam : gc->FriendlyTeam;
    const std::int32_t player = MatchManager::instance().playerId;
    PlaceStar(star, local, rate, player);
    PlaceStar(enemyStar, other, rate, player);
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

// --- interface size

bool UserInterface::GetUISize() {
    const platform::PreferencesStore* prefs = GamePrefs::store();
    return (prefs ? prefs->getInt("uiSize", 1) : 1) == 1;
}

void UserInterface::SetUISize(bool isSmallUI) {
    if (platform::PreferencesStore* prefs = GamePrefs::store()) {
        prefs->setInt("uiSize", isSmallUI ? 1 : 0);
        if (engine::Status saved = prefs->save(); !saved)
            engine::logger("battle")->warn("interface size not saved: {}", saved.error());
    }
    UpdateUISize();
}

void UserInterface::UpdateUISize() {
    if (!controlCanvas) return;
    auto* canvas = controlCanvas->getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    canvas->canvas().referenceResolution.x = GetUISize() ? referencePixelsSmallUI : referencePixelsBigUI;
}

// --- rules

bool UserInterface::ShouldShowUnitController() const {
    if (isPauseMenuOpen) return false;
    if (MatchManager::instance().isOnMatch) return true;
    if (!GameController::Instance || !Level::Instance) return false;
    const Level::GAME_TYPE type = Level::Instance->GetGameType();
    if (type == Level::GAME_TYPE::TOWER) return true;
    return type == Level::GAME_TYPE::CAMPAIGN && campaignMapLevelSelected && campaignMapLevelSelected() > 5;
}

void UserInterface::SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter) {
    StepUnitStance(step, unit, isCenter);
}

void UserInterface::SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                                   std::int32_t playerId) {
    StepKindStance(step, kind, stance, isCenter, team, playerId);
}

}  // namespace ardenfall
