#include "battle/control/user_interface.h"

#include <algorithm>
#include <optional>

#include "battle/control/battle_input.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/level.h"
#include "battle/control/mines.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/watch_focus.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/item_type.h"
#include "battle/core/spells/spell.h"
#include "battle/core/units/selected_unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/ports/modes_port.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command_effects.h"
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
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/input/key_code.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {

constexpr int kLeftButton = static_cast<int>(engine::MouseButton::Left);

// Offline the engine's time scale 0 (pause) stops the battle input; a match never pauses.
bool InputRuns(const engine::World& world) {
    return world.time().timeScale() != 0.0f || MatchManager::instance().isOnMatch;
}

// How far from the screen's centre the steered unit may be, as shares of the screen width
// (the right-hand buttons begin at about 70 % of the width, the stick ends at about 13 %).
constexpr float kSteeredRightmost = 0.12f;
constexpr float kSteeredLeftmost = 0.25f;

bool IsGeneralKind(UnitType t) { return t == UnitType::ZOZODO || t == UnitType::KORUVES || t == UnitType::DERAROV; }

bool IsAlive(const Unit* u) { return u && !u->isDestroyed() && !u->IsDead(); }

void SetActive(engine::Object* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void SetInteractable(engine::ui::Widget* w, bool on) {
    if (w) w->interactable = on;
}

void SetText(engine::ui::Text* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

// The stick shows or hides with its object and its widgets on the panel's canvas (its base,
// its knob and the area they sit in).
void SetStickShown(Joystick& stick, bool on) {
    SetActive(&stick.gameObject(), on);
    for (engine::ui::Widget* w : {stick.joystickBacking, stick.joystick})
        if (w) w->active = on;
    engine::ui::Widget* area = stick.joystick ? stick.joystick->parent() : nullptr;
    if (area && !dynamic_cast<engine::ui::Canvas*>(area)) area->active = on;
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
std::function<std::int32_t()> UserInterface::campaignMapLevelSelected;
std::function<engine::Object*()> UserInterface::arrowToFollow;
std::function<bool()> UserInterface::isInDevMode;

void UserInterface::awake() { instance = this; }

void UserInterface::start() {
    instance = this;
    // Touches and the mouse are read apart here: a tap must not also count as a click.
    if (engine::Input* in = engine::Input::current()) {
        hadMouseSimulation_ = in->simulateMouseWithTouches();
        in->setSimulateMouseWithTouches(false);
    }
    isMoreHandle = false;
    if (moreHandle) moreHandle->setIsOnWithoutNotify(false);
    if (_miniCamera) _miniCamera->setActive(false);
    LoadStar(starTemplate, &star);
    LoadStar(enemyStarTemplate, &enemyStar);
    if (Hud::Instance && Hud::Instance->selectedUnit) Hud::Instance->selectedUnit->active = false;
    UpdateUISize();
    for (engine::Object* o : {item, unitSkins, Cancel, Confirm, floor, UnitsController, unitsController})
        if (o) o->setActive(false);
    BindPanels();
    if (Hud::Instance && !Hud::Instance->selectSkillCastingPoint) Hud::Instance->selectSkillCastingPoint = castingPoint;
    // The owner's stick and buttons follow the unit's hand-over, on every device's command.
    FrameCommandEffects::Installed().showUnitController = [](Unit&, bool flag) { ShowJoystick(flag); };
    // On the right-hand side forward points left: the buttons change places and turn round.
    if (MatchManager::instance().teamId == -1) {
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
    if (unitSkins) unitSkins->setActive(false);
    if (!now) {
        enemyUnit = nullptr;
        selectAttackUnit = false;
    } else if (now->isGeneral) {
        // The skins of the kinds this general leads; its followers show they are led along.
        for (const SkinByUnit& entry : skinByUnits) {
            if (!entry.object) continue;
            entry.object->setActive(std::find(now->generalType.begin(), now->generalType.end(), entry.type) !=
                                    now->generalType.end());
        }
        for (Unit* follower : now->generalLeadList)
            if (follower) follower->SelectedUnit();
    }
    UpdateLastUnitImage();
}

void UserInterface::UpdateLastUnitImage() {
    if (!lastUnitIamge) return;
    const Unit* u = UnitSelected();
    const UnitType kind = u ? u->type : lastUnitStanceType;
    const auto entry = std::find_if(sprites.begin(), sprites.end(),
                                    [kind](const HudUnitButton::Sprites& s) { return s.type == kind; });
    lastUnitIamge->active = entry != sprites.end();
    if (entry != sprites.end()) lastUnitIamge->sprite = entry->sprite;
}

void UserInterface::UpdateGeneralMark(Unit*, engine::Object* mark) {
    if (mark && shouldMarkMove) mark->setActive(false);
}

// --- frame

void UserInterface::update() {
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
        const bool mouseUp = in->touchCount() == 0 && in->getMouseButtonUp(kLeftButton);
        if ((touchUp || mouseUp) && !selectSkill && !WasJustADamnedButton(PointerScreen())) PointerUpOnScrollView();
    }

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

void UserInterface::lateUpdate() {
    if (InputRuns(world())) {
        const Unit* selected = UnitSelected();
        // A general watching its commanded target is not followed: the view goes to the target.
        const bool watchingTarget = selected && selected->isGeneral && selected->commandSelectTarget &&
                                    !selected->commandSelectTarget->IsDead() && !selected->IsInGeneralLeader() &&
                                    selected->generalShouldMoveScreen;
        if (!isSelecting && selected && !selected->shouldTeamController() && !watchingTarget) {
            UpdateCamera(MatchManager::instance().isOnMatch);
        } else if (Level::computerPlaysBothSides) {
            FollowTheFight();
        }
        UpdateGeneralTargetView();
    }
    UpdateUnitControllerTime();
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
    if (focus) GameCamera::Instance->SetCameraPosition(*focus, 0.03f);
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

// --- stance panels

namespace {

constexpr const char* kForwardName = "Forward";
constexpr const char* kBackName = "Back";
constexpr const char* kStanceName = "StanceName";
constexpr const char* kKindImageName = "KindImage";
constexpr const char* kTakeControlName = "TakeControl";
constexpr const char* kConfirmName = "Confirm";
constexpr const char* kCancelName = "Cancel";
constexpr const char* kPanelRootName = "Panel";
// The connector line's turn, a quaternion (0, 0, s·d, c): d × 49.24° about the view axis.
constexpr float kLineTurnSin = 0.41663f;
constexpr float kLineTurnCos = 0.90907f;
// The single-unit panel keeps to its side at least this long (seconds).
constexpr float kPanelSideHold = 1.0f;
// Speed of the per-kind panel's clip while the panel is shown (played backwards).
constexpr float kShownSpeed = -1.0f;

template <class T>
T* FindInPanel(engine::Object* panel, const char* name) {
    return panel ? dynamic_cast<T*>(hud_widgets::Find(*panel, name)) : nullptr;
}

void OnClick(engine::ui::Widget* w, std::function<void()> action) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w)) b->onClick.push_back(std::move(action));
}

// The head box's centre, where the panel and its line start.
engine::Vec3 HeadPosition(const Unit& u) {
    const engine::Vec3 p = u.Position();
    const Rect& r = u.matchHeadCollider;
    if (r.width == 0.0f && r.height == 0.0f) return p + engine::Vec3{0.0f, 2.0f, 0.0f};
    const engine::Vec3 scale = u.transform().lossyScale();
    const float facing = u.directionFacing < 0.0f ? -1.0f : 1.0f;
    return {p.x + facing * (r.x + r.width / 2.0f) * std::abs(scale.x), p.y + (r.y + r.height / 2.0f) * std::abs(scale.y),
            p.z};
}

}  // namespace

const std::vector<Unit*>* UserInterface::PlayerUnits() const {
    const Team* side = LocalTeam();
    if (!side) return nullptr;
    return MatchManager::instance().playerId == 1 ? &side->unitsTeam1 : &side->unitsTeam2;
}

void UserInterface::BindPanels() {
    auto button = [](engine::Object* panel, const char* name) {
        return FindInPanel<engine::ui::Widget>(panel, name);
    };
    if (!unitControllerAttackButton) unitControllerAttackButton = button(unitsController, kForwardName);
    if (!unitControllerDefendButton) unitControllerDefendButton = button(unitsController, kBackName);
    if (!unitsControllerName) unitsControllerName = FindInPanel<engine::ui::Text>(unitsController, kStanceName);
    if (!unitsControllerAttackButton) unitsControllerAttackButton = button(UnitsController, kForwardName);
    if (!unitsControllerDefendButton) unitsControllerDefendButton = button(UnitsController, kBackName);
    if (!allUnitsControllerName) allUnitsControllerName = FindInPanel<engine::ui::Text>(UnitsController, kStanceName);
    if (!lastUnitIamge) lastUnitIamge = FindInPanel<engine::ui::Image>(UnitsController, kKindImageName);
    if (!controllerAnimation && UnitsController) controllerAnimation = UnitsController->getComponent<engine::Animation>();
    if (bound_) return;
    bound_ = true;
    OnClick(unitControllerAttackButton, [this] { UpdateTeamUnitStance(1); });
    OnClick(unitControllerDefendButton, [this] { UpdateTeamUnitStance(0); });
    OnClick(unitsControllerAttackButton, [this] { UpdateTeamUnitsSatnce(1); });
    OnClick(unitsControllerDefendButton, [this] { UpdateTeamUnitsSatnce(0); });
    // Taking the unit: it rejoins its group, and its stick and buttons come up.
    OnClick(button(unitsControllersmall, kTakeControlName), [this] {
        UpdateUnitController();
        ToggelJoystick(true);
    });
    OnClick(button(Confirm, kConfirmName), [this] {
        OpenSkillConfirm();
        SetActive(Confirm, false);
    });
    OnClick(button(Cancel, kCancelName), [this] {
        SetSelectSkillState(false);
        SetActive(Confirm, false);
    });
}

void UserInterface::PinPanel(engine::Object* panel) const {
    if (!panel || !panel->activeInHierarchy()) return;
    auto* canvas = panel->getComponent<engine::ui::CanvasComponent>();
    const engine::Camera* cam = MainCamera();
    if (!canvas || !cam) return;
    const engine::Vec3 at = panel->transform().position();
    const engine::Vec2 screen = cam->worldToScreenBottomLeft({at.x, at.y});
    const float perPixel = canvas->canvas().unitsPerPixel();
    for (const auto& w : canvas->canvas().children()) {
        if (w->name != kPanelRootName) continue;
        w->rect.anchorMin = w->rect.anchorMax = {0.0f, 0.0f};
        w->rect.anchoredPosition = {screen.x * perPixel, screen.y * perPixel};
    }
}

std::string UserInterface::GetStance(const Unit* unit, bool type) {
    if (!unit) return "";
    if (!unit->shouldTeamController() && !type) return "手控";
    if (unit->isCenter) return "守塔";
    switch (unit->stance) {
        case Team::Stance::GARRISON: return "回城";
        case Team::Stance::DEFEND: return "防御";
        case Team::Stance::ATTACK: return "进攻";
    }
    return "";
}

std::string UserInterface::GetStance(UnitType kind) const {
    if (kind == UnitType::NONE) return "";
    const std::vector<Unit*>* list = PlayerUnits();
    if (!list) return "";
    const Unit* alone = nullptr;
    for (const Unit* u : *list) {
        if (!u || u->type != kind) continue;
        if (u->isGeneral || !u->isAlone) return GetStance(u, true);
        alone = u;
    }
    return GetStance(alone, true);
}

std::int32_t UserInterface::CountForKindPanel(UnitType kind) const {
    const std::vector<Unit*>* list = PlayerUnits();
    if (!list) return 0;
    if (IsGeneralKind(kind)) {
        const auto general = std::find_if(list->begin(), list->end(), [kind](const Unit* u) { return u && u->type == kind; });
        if (general == list->end() || (*general)->isInCommandSelectTarget) return 0;
        return static_cast<std::int32_t>((*general)->generalLeadList.size()) + 1;
    }
    return static_cast<std::int32_t>(
        std::count_if(list->begin(), list->end(), [kind](const Unit* u) { return u && u->type == kind; }));
}

void UserInterface::UpdateUnitControllerTime() {
    Unit* u = UnitSelected();
    const bool single = u && ShouldShowUnitController() && !u->isInCommandSelectTarget;
    SetActive(unitsController, single);
    SetActive(unitsControllersmall, single && u->shouldTeamController());
    // The connector belongs to the panel: it goes with it.
    SetActive(unitsLine, single);
    SetText(unitsControllerName, GetStance(u, false));
    const UnitType kind = u ? u->type : lastUnitStanceType;
    SetText(allUnitsControllerName, GetStance(kind));

    if (Hud::Instance && Hud::Instance->currentControls && Hud::Instance->currentControls->joystick) {
        SetStickShown(*Hud::Instance->currentControls->joystick, u && !u->shouldTeamController());
    }

    if (u) {
        const float now = MatchHandle::time();
        float d = unitsController && u->Position().x < unitsController->transform().position().x ? -1.0f : 1.0f;
        if (u->directionFacing != d && now - lastUnitsLineChange > kPanelSideHold) {
            lastUnitsLineChange = now;
            d = static_cast<float>(static_cast<std::int32_t>(u->directionFacing));
        }
        const engine::Vec3 h = HeadPosition(*u);
        if (unitsLine) {
            unitsLine->transform().setRotation({0.0f, 0.0f, kLineTurnSin * d, kLineTurnCos});
            unitsLine->transform().setPosition(h + engine::Vec3{0.0f, 0.0f, 1.0f});
        }
        if (unitsController) unitsController->transform().setPosition(h + engine::Vec3{-2.0f * d, 0.0f, 1.0f});
        SetInteractable(unitControllerAttackButton, !(u->stance == Team::Stance::ATTACK && !u->isCenter));
        SetInteractable(unitControllerDefendButton, u->stance != Team::Stance::GARRISON);
        PinPanel(unitsController);
        PinPanel(unitsControllersmall);
    }

    // The per-kind panel keeps to the screen: its parent goes with the camera.
    if (UnitsController && UnitsController->transform().parent()) {
        if (const engine::Camera* cam = MainCamera()) {
            const engine::Vec3 c = cam->gameObject().transform().position();
            UnitsController->transform().parent()->setPosition({c.x, c.y, 0.0f});
        }
    }
    engine::Animation* clip = controllerAnimation;
    const bool shown = clip && clip->speed == kShownSpeed;
    if (!ShouldShowUnitsController() || (!u && lastUnitStanceType == UnitType::NONE)) {
        if (shown) {
            // Slides out: forwards from the start.
            clip->speed = 1.0f;
            clip->PlayFrom(0.0f);
        }
        PinPanel(UnitsController);
        return;
    }
    SetActive(UnitsController, true);
    const std::int32_t n = CountForKindPanel(kind);
    if (clip && !shown && n >= 2) {
        // Slides in: backwards from the end.
        clip->speed = kShownSpeed;
        clip->PlayFrom(clip->length());
    } else if (clip && shown && n <= 1) {
        clip->speed = 1.0f;
        clip->PlayFrom(0.0f);
    }

    // The buttons follow the kind's group, not the selected unit, while the group has one.
    const Unit* r = nullptr;
    const Unit* lastAlone = nullptr;
    if (const std::vector<Unit*>* list = PlayerUnits()) {
        for (const Unit* x : *list) {
            if (!x || x->type != kind) continue;
            if (!x->isAlone) {
                r = x;
                break;
            }
            lastAlone = x;
        }
    }
    if (!r) r = u ? u : lastAlone;
    SetInteractable(unitsControllerAttackButton, r && (r->isCenter || r->stance != Team::Stance::ATTACK));
    SetInteractable(unitsControllerDefendButton, r && r->stance != Team::Stance::GARRISON);
    PinPanel(UnitsController);
}

void UserInterface::UpdateControllerAnimation() {
    engine::Animation* clip = controllerAnimation;
    if (!clip || !clip->isPlaying()) return;
    const float length = clip->length();
    const float dt = world().time().unscaledDeltaTime();
    float t = clip->currentTime();
    if (clip->speed == 1.0f && t < length) {
        t += dt;
    } else if (clip->speed == kShownSpeed && t > 0.0f) {
        t -= dt;
    } else {
        return;
    }
    clip->SetTime(t);
}

bool UserInterface::ShouldShowUnitsController() const {
    if (MatchManager::instance().isOnMatch) return true;
    if (!GameController::Instance || !Level::Instance) return false;
    const std::int32_t past = Modes().Rules(Level::Instance->GetGameType()).kindPanelPastLevel;
    const std::int32_t level = campaignMapLevelSelected ? campaignMapLevelSelected() : 0;
    return past != GameRules::kNever && level > past;
}

// --- direct control

void UserInterface::UpdateUnitController() {
    const Unit* u = UnitSelected();
    if (!u) return;
    // Offline it applies at once, in a match on every device: the unit rejoins its group.
    BattleCommands::TakeControl(u->id);
}

void UserInterface::ToggelJoystick(bool flag) {
    const Unit* u = UnitSelected();
    if (!u) return;
    // The owner's interface part follows through the command's effects (ShowJoystick).
    BattleCommands::TeamController(u->id, flag);
}

void UserInterface::ShowJoystick(bool flag) {
    Controls* panel = Hud::Instance ? Hud::Instance->currentControls : nullptr;
    if (!panel) return;
    if (panel->joystick) SetStickShown(*panel->joystick, flag);
    if (flag) {
        panel->UpdateButtons();
        return;
    }
    for (engine::ui::Widget* w : {panel->attackButton, panel->blockButton, panel->skillButton, panel->skillButton2})
        if (w) w->active = false;
}

// --- a general's target command

void UserInterface::ConfirmSelectUnitAttack() {
    Unit* g = UnitSelected();
    if (!g || !g->isGeneral) return;
    const bool online = MatchManager::instance().isOnMatch;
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
    shouldMoveScreenInSelectAttack = true;
    if (isMoreHandle) return;
    Unit* g = UnitSelected();
    if (!g) return;
    if ((g->type == UnitType::ZOZODO || g->type == UnitType::KORUVES) && g->selectedUnit) {
        g->selectedUnit->Init(g->selectedUnit->GetUnits(g), true, 0);
    }
    // The spear general rallies its block as it picks the target.
    if (g->type == UnitType::DERAROV)
        if (auto* general = dynamic_cast<Raruzeze*>(g)) general->StandIn();
}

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
        if (t.phase != engine::TouchPhase::Ended) isNonUiTouch = true;
    }
    if (in->touchCount() == 0 && in->getMouseButtonDown(kLeftButton))
        isNonUiTouch = isCameraMovementEnabled && !WasJustADamnedButton(in->mousePosition());
    if (!isNonUiTouch || !TappedThisFrame() || MatchManager::instance().isOnMatch) return;
    GameController* gc = GameController::Instance;
    const engine::Camera* cam = MainCamera();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !cam) return;
    const Team* other = MatchManager::instance().teamId == 1 ? gc->EnemyTeam : gc->FriendlyTeam;
    const engine::Vec2 at = cam->screenBottomLeftToWorld(PointerScreen());
    if (Unit* choice = battle_input::NearestCandidate(other->units, at)) enemyUnit = choice;
}

void UserInterface::UpdateGeneralTargetView() {
    Unit* u = UnitSelected();
    const bool inCommand = u && u->isGeneral && u->isInCommandSelectTarget && IsAlive(u->commandSelectTarget);
    Unit* g = inCommand ? u : nullptr;
    const bool leading = g && g->IsInGeneralLeader();
    if (g && !leading && g->generalShouldMoveScreen && GameCamera::Instance) {
        const engine::Vec3 target = g->commandSelectTarget->Position();
        const float x = GameCamera::Instance->x();
        GameCamera::Instance->SetCameraPosition(x + 0.2f * (target.x - x),
                                                MatchManager::instance().isOnMatch ? 1.0f : 0.2f);
        if (floor) {
            const engine::Camera* cam = MainCamera();
            const engine::Vec3 c = cam ? cam->gameObject().transform().position() : engine::Vec3{};
            SetActive(floor, (c - target).length() < 11.0f);
        }
    } else {
        SetActive(floor, g && !leading);
    }
    if (u && u->isInCommandSelectTarget && u->commandSelectTarget && floor) {
        const float side = static_cast<float>(MatchManager::instance().teamId);
        const float m = (BattlefieldPresenter::BattlefieldTop + BattlefieldPresenter::BattlefieldBottom) / 2.0f;
        const engine::Vec3 target = u->commandSelectTarget->Position();
        floor->transform().setLocalScale({-side, 1.0f, 1.0f});
        floor->transform().setPosition({target.x + 2.0f * (target.y - m) / 3.0f * side, m, 0.0f});
    }
}

// --- casting point

SelectSkillCastingPoint* UserInterface::CastingPoint() const {
    if (Hud::Instance && Hud::Instance->selectSkillCastingPoint) return Hud::Instance->selectSkillCastingPoint;
    return castingPoint;
}

engine::Object* UserInterface::CastingPointObject() const {
    SelectSkillCastingPoint* point = CastingPoint();
    return point ? &point->gameObject() : nullptr;
}

void UserInterface::SetSelectSkillState(bool on) {
    selectSkill = on;
    if (on) {
        SetActive(CastingPointObject(), true);
        SetActive(Cancel, true);
        return;
    }
    isSelecting = false;
    SetActive(ScrollCanvas, true);
    SetActive(Cancel, false);
    SetActive(CastingPointObject(), false);
}

void UserInterface::SelectSkillUpdate() {
    SelectSkillCastingPoint* point = CastingPoint();
    const engine::Input* in = engine::Input::current();
    const engine::Camera* cam = MainCamera();
    if (!point || !in || !cam) return;
    if (Confirm && Confirm->activeSelf()) return;
    const engine::Vec2 at = cam->screenBottomLeftToWorld(PointerScreen());
    const bool touch = in->touchCount() > 0;
    const engine::TouchPhase phase = touch ? in->getTouch(0).phase : engine::TouchPhase::Stationary;
    const bool inHeight = at.y > BattlefieldPresenter::BattlefieldBottom && at.y < BattlefieldPresenter::BattlefieldTop;
    if (at.x > point->min && at.x < point->max && inHeight) {
        SetActive(ScrollCanvas, false);
        isSelecting = true;
        const bool released = touch ? phase == engine::TouchPhase::Ended : in->getMouseButtonUp(kLeftButton);
        if (released) {
            point->SelectPosition(at.x, at.y);
            SetActive(Confirm, true);
            if (ConfirmButton) {
                const engine::Vec3 p = ConfirmButton->transform().position();
                ConfirmButton->transform().setPosition({at.x, BattlefieldPresenter::BattlefieldTop, p.z});
                PinPanel(Confirm);
            }
            return;
        }
        const bool dragging = touch ? phase == engine::TouchPhase::Moved : in->getMouseButton(kLeftButton);
        if (dragging) point->SelectPosition(at.x, at.y);
        return;
    }
    const bool pressed = touch ? phase == engine::TouchPhase::Began : in->getMouseButtonDown(kLeftButton);
    if (pressed) {
        // Outside the area the battlefield can be dragged again.
        SetActive(ScrollCanvas, true);
        isSelecting = false;
        return;
    }
    if (inHeight) point->SelectPosition(at.x, at.y);
}

void UserInterface::OpenSkillConfirm() {
    if (SelectSkillCastingPoint* point = CastingPoint())
        point->CastingSkill();
    SetSelectSkillState(false);
}

// --- developer keys and test operations

bool UserInterface::IsInDevMode() {
    if (isInDevMode) return isInDevMode();
    const platform::PreferencesStore* prefs = GamePrefs::store();
    return prefs && prefs->getInt("_isInDevMode", 0) > 0;
}

namespace {

enum class DebugAction { Build, BuildGiants, Gold, EnemyStance, KillFriendly, KillEnemy, Win };

struct DebugKey {
    engine::Key key;
    DebugAction action;
    UnitType kind = UnitType::NONE;
    Team::Stance stance = Team::Stance::DEFEND;
};

constexpr DebugKey kDebugKeys[] = {
    {engine::Key::Alpha1, DebugAction::Build, UnitType::ZAZEVOVARO},
    {engine::Key::Alpha2, DebugAction::Build, UnitType::ARCHER},
    {engine::Key::Alpha3, DebugAction::Build, UnitType::RARUZEZE},
    {engine::Key::Alpha4, DebugAction::Build, UnitType::DORURURU},
    {engine::Key::Alpha5, DebugAction::Build, UnitType::GIANT},
    {engine::Key::Alpha6, DebugAction::BuildGiants, UnitType::ZOMBIE_TUL_GIANT},
    {engine::Key::G, DebugAction::Gold},
    {engine::Key::U, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::ATTACK},
    {engine::Key::I, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::DEFEND},
    {engine::Key::O, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::GARRISON},
    {engine::Key::K, DebugAction::KillFriendly},
    {engine::Key::L, DebugAction::KillEnemy},
    {engine::Key::N, DebugAction::Win},
};

// Every unit of the side but its statue dies, and nothing more is built.
void KillAll(Team& side) {
    std::vector<Unit*> doomed;
    for (Unit* u : side.units)
        if (u && u->type != UnitType::STATUE) doomed.push_back(u);
    side.buildQueue.clear();
    for (Unit* u : doomed) u->Kill(false, 1, false, nullptr);
}

// A spell of the item started for the friendly side, player 1, at x.
void StartSpell(Item item, float x) {
    GameController* gc = GameController::Instance;
    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item));
    if (!gc || !gc->FriendlyTeam || !prefab) return;
    if (Spell* spell = engine::Object::instantiate(*prefab).getComponent<Spell>()) spell->Init(gc->FriendlyTeam, 1, x);
}

float SecondMineX() {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->mines || gc->mines->mines.size() < 2 || !gc->mines->mines[1]) return 0.0f;
    return gc->mines->mines[1]->transform().position().x;
}

}  // namespace

void UserInterface::DebugControls() {
    if (!IsInDevMode()) return;
    const engine::Input* in = engine::Input::current();
    GameController* gc = GameController::Instance;
    if (!in || !gc || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    const bool anyHeld =
        std::any_of(std::begin(kDebugKeys), std::end(kDebugKeys), [in](const DebugKey& k) { return in->getKey(k.key); });
    if (debugKeyDown) {
        // One action per press: wait until every key is let go.
        if (!anyHeld) debugKeyDown = false;
        return;
    }
    Team& friendly = *gc->FriendlyTeam;
    Team& enemy = *gc->EnemyTeam;
    for (const DebugKey& k : kDebugKeys) {
        if (!in->getKey(k.key)) continue;
        debugKeyDown = true;
        switch (k.action) {
            case DebugAction::Build: enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1); break;
            case DebugAction::BuildGiants:
                enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1);
                if (Hud::Instance && Hud::Instance->inventory) Hud::Instance->inventory->CastSpell(Item::TRAINING_HASTE);
                enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1);
                break;
            case DebugAction::Gold: friendly.Gold(friendly.Gold() + 500); break;
            case DebugAction::EnemyStance: enemy.stance = k.stance; break;
            case DebugAction::KillFriendly: KillAll(friendly); break;
            case DebugAction::KillEnemy: KillAll(enemy); break;
            case DebugAction::Win: gc->Win(); break;
        }
    }
}

void UserInterface::UnitNotSelectedControlFixedUpdates() { DebugControls(); }

void UserInterface::CreateUnit(std::int32_t unit) {
    if (GameController* gc = GameController::Instance; gc && gc->FriendlyTeam)
        gc->FriendlyTeam->BuildUnit(static_cast<UnitType>(unit), false, nullptr, nullptr, 1);
}

void UserInterface::TestAddGold(std::int32_t gold) {
    if (GameController* gc = GameController::Instance; gc && gc->FriendlyTeam)
        gc->FriendlyTeam->Gold(gc->FriendlyTeam->Gold() + gold);
}

void UserInterface::TestUpdateTarget() {
    Unit* u = UnitSelected();
    if (!u || !u->team || !u->team->enemyTeam) return;
    const std::vector<Unit*>& enemies = u->team->enemyTeam->units;
    if (enemies.empty()) return;
    const int at = world().random().range(0, static_cast<int>(enemies.size()));
    u->GeneralCommandSelectTarget(enemies[static_cast<std::size_t>(at)], true);
}

void UserInterface::TestTesla() { StartSpell(Item::TESLA, 0.0f); }

void UserInterface::TestSnow() {
    SetSelectSkillState(true);
    if (SelectSkillCastingPoint* point = CastingPoint())
        point->Set(SelectSkillCastingPointType::SNOW_STORM, [] {});
}

void UserInterface::TestAcidRain() { StartSpell(Item::ACID_RAIN, SecondMineX()); }

void UserInterface::TestShield() { StartSpell(Item::SHIED, SecondMineX()); }

void UserInterface::TestUnitSkinsShow(bool isToggele) {
    if (skinsAnimator) skinsAnimator->SetBool("IsVisible", isToggele);
}

void UserInterface::TestArcherEffectsShow(bool isToggele) {
    if (archerEffectAni) archerEffectAni->SetBool("IsVisible", isToggele);
}

// --- rules

bool UserInterface::ShouldShowUnitController() const {
    if (isPauseMenuOpen) return false;
    if (Hud::Instance && Hud::Instance->pauseMenu && Hud::Instance->pauseMenu->activeInHierarchy()) return false;
    if (MatchManager::instance().isOnMatch) return true;
    if (!GameController::Instance || !Level::Instance) return false;
    const std::int32_t past = Modes().Rules(Level::Instance->GetGameType()).unitPanelPastLevel;
    if (past == GameRules::kAlways) return true;
    return past != GameRules::kNever && campaignMapLevelSelected && campaignMapLevelSelected() > past;
}

void UserInterface::SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter) {
    StepUnitStance(step, unit, isCenter);
}

void UserInterface::SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                                   std::int32_t playerId) {
    StepKindStance(step, kind, stance, isCenter, team, playerId);
}

}  // namespace ardenfall
