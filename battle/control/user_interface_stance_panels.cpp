// The stance panels: the selected unit's, beside it, and its kind's, slid in at the screen's side.
#include "battle/control/user_interface.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/level.h"
#include "battle/control/user_interface_detail.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/stance_control.h"
#include "battle/core/units/unit.h"
#include "battle/ports/modes_port.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace ardenfall {

using namespace user_interface_detail;

// --- stance panels

void UserInterface::UpdateTeamUnitStance(std::int32_t i) {
    // Both single-unit buttons land here, with 1 for Forward and 0 for Back. With nothing selected
    // the press does nothing.
    const Unit* u = UnitSelected();
    if (!u) return;
    // The unit goes back to its side's control and steps, on every device in a match.
    BattleCommands::StanceStep(i, u->id);
}

// A selected unit refreshes the remembered kind, stance and centre flag. Without one the
// remembered values are sent as they are, so the per-kind buttons keep working after the command
// has dropped the selection.
void UserInterface::UpdateTeamUnitsSatnce(std::int32_t i) {
    if (const Unit* u = UnitSelected()) {
        lastUnitStance = u->stance;
        lastUnitStanceType = u->type;
        lastIsCenter = u->isCenter;
    }
    // The command lets the selection go and steps the player's units of the kind.
    BattleCommands::StanceStep(i, lastUnitStanceType, lastUnitStance, lastIsCenter);
}

namespace {

// Widget names looked up inside the panels. A widget that is renamed, or is of another type than
// the lookup asks for, comes back null and its button gets no handler.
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
// Both numbers belong to half the turn, about 24.62°, as a quaternion needs. Flipping the sign of
// the sine alone mirrors the line, which is why d multiplies only that one.
constexpr float kLineTurnCos = 0.90907f;
// The single-unit panel keeps to its side at least this long (seconds).
constexpr float kPanelSideHold = 1.0f;
// Speed of the per-kind panel's clip while the panel is shown (played backwards).
constexpr float kShownSpeed = -1.0f;

template <class T>
T* FindInPanel(engine::Object* panel, const char* name) {
    return panel ? dynamic_cast<T*>(hud_widgets::Find(*panel, name)) : nullptr;
}

// Handlers are appended, not replaced: calling this twice for one button would run its action
// twice per press. BindPanels guards against that with bound_.
void OnClick(engine::ui::Widget* w, std::function<void()> action) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w)) b->onClick.push_back(std::move(action));
}

// The head box's centre, where the panel and its line start.
engine::Vec3 HeadPosition(const Unit& u) {
    const engine::Vec3 p = u.Position();
    const Rect& r = u.matchHeadCollider;
    // A box of zero size counts as no head box; a point 2 above the unit's position stands in for
    // it.
    if (r.width == 0.0f && r.height == 0.0f) return p + engine::Vec3{0.0f, 2.0f, 0.0f};
    const engine::Vec3 scale = u.transform().lossyScale();
    const float facing = u.directionFacing < 0.0f ? -1.0f : 1.0f;
    // The box is given for a unit facing right, so its x offset is mirrored by the facing. With x
    // 0.2, width 0.6 and scale 1 the centre lies 0.5 ahead: at p.x + 0.5 facing right, p.x - 0.5
    // facing left. The scale's sign is dropped so that a mirrored transform doesn't flip the
    // offset a second time.
    return {p.x + facing * (r.x + r.width / 2.0f) * std::abs(scale.x), p.y + (r.y + r.height / 2.0f) * std::abs(scale.y),
            p.z};
}

}  // namespace

// Points into the local team's own list, so callers must not keep it. Player 1 gets unitsTeam1,
// any other id unitsTeam2, and without a local team the result is null, which callers have to
// check.
const std::vector<Unit*>* UserInterface::PlayerUnits() const {
    const Team* side = LocalTeam();
    if (!side) return nullptr;
    return MatchManager::instance().playerId == 1 ? &side->unitsTeam1 : &side->unitsTeam2;
}

void UserInterface::BindPanels() {
    auto button = [](engine::Object* panel, const char* name) {
        return FindInPanel<engine::ui::Widget>(panel, name);
    };
    // Two fields differ only in the case of their first letter: unitsController is the selected
    // unit's panel, UnitsController the kind's. The lookups fill only fields that are still null,
    // so widgets set beforehand are kept.
    if (!unitControllerAttackButton) unitControllerAttackButton = button(unitsController, kForwardName);
    if (!unitControllerDefendButton) unitControllerDefendButton = button(unitsController, kBackName);
    if (!unitsControllerName) unitsControllerName = FindInPanel<engine::ui::Text>(unitsController, kStanceName);
    if (!unitsControllerAttackButton) unitsControllerAttackButton = button(UnitsController, kForwardName);
    if (!unitsControllerDefendButton) unitsControllerDefendButton = button(UnitsController, kBackName);
    if (!allUnitsControllerName) allUnitsControllerName = FindInPanel<engine::ui::Text>(UnitsController, kStanceName);
    if (!lastUnitIamge) lastUnitIamge = FindInPanel<engine::ui::Image>(UnitsController, kKindImageName);
    if (!controllerAnimation && UnitsController) controllerAnimation = UnitsController->getComponent<engine::Animation>();
    // Past this point everything runs once. The handlers go on whatever buttons were found by the
    // first call, so the panels must be in place by then.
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
    // A hidden panel is skipped, so it has to be activated before it is pinned.
    if (!panel || !panel->activeInHierarchy()) return;
    auto* canvas = panel->getComponent<engine::ui::CanvasComponent>();
    const engine::Camera* cam = MainCamera();
    if (!canvas || !cam) return;
    const engine::Vec3 at = panel->transform().position();
    const engine::Vec2 screen = cam->worldToScreenBottomLeft({at.x, at.y});
    const float perPixel = canvas->canvas().unitsPerPixel();
    for (const auto& w : canvas->canvas().children()) {
        if (w->name != kPanelRootName) continue;
        // With both anchors at the bottom left corner, anchoredPosition counts from the same
        // corner as the camera's screen point. Pixels become canvas units: 300 pixels at 0.5 units
        // per pixel give 150.
        w->rect.anchorMin = w->rect.anchorMax = {0.0f, 0.0f};
        w->rect.anchoredPosition = {screen.x * perPixel, screen.y * perPixel};
    }
}

// The order of the checks decides the label: manual control first, then the centre, then the
// stance itself. Passing true for `type` skips the manual check, so a kind's label shows the
// group's stance even while the player steers the unit it is read from.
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
    // The first general or grouped unit of the kind speaks for all of it. If there are only lone
    // units, the last in the list does; if there are none, `alone` stays null and the label is
    // empty.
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
    // A general is counted with the units it leads: three followers give 4, none gives 1, which is
    // too few for the panel to slide in. While it is being picked as a command target it counts as
    // 0, which slides the panel out.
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
    // `single` implies a selected unit, so the lines that use it may read u without another check.
    const bool single = u && ShouldShowUnitController() && !u->isInCommandSelectTarget;
    SetActive(unitsController, single);
    // The small panel carries the button for taking control, so it shows only while the team still
    // steers the unit. The joystick below follows the opposite condition.
    SetActive(unitsControllersmall, single && u->shouldTeamController());
    // The connector belongs to the panel: it goes with it.
    SetActive(unitsLine, single);
    // With nothing selected GetStance returns an empty string, which clears the label.
    SetText(unitsControllerName, GetStance(u, false));
    const UnitType kind = u ? u->type : lastUnitStanceType;
    SetText(allUnitsControllerName, GetStance(kind));

    if (Hud::Instance && Hud::Instance->currentControls && Hud::Instance->currentControls->joystick) {
        SetStickShown(*Hud::Instance->currentControls->joystick, u && !u->shouldTeamController());
    }

    if (u) {
        const float now = MatchHandle::time();
        // d is the side the unit is on as seen from the panel, 1 for right, and so repeats the
        // side chosen last time. With the head at x 10, d = 1 puts the panel at 8 and d = -1 at
        // 12, always behind a unit that faces along d.
        float d = unitsController && u->Position().x < unitsController->transform().position().x ? -1.0f : 1.0f;
        // The hold counts from the last switch, not from the turn. A unit that turns after a quiet
        // second moves the panel at once; one that keeps turning back and forth moves it at most
        // once per hold.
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
        // Forward is off at the far end, ATTACK, unless the unit is at the centre; Back is off at
        // GARRISON.
        SetInteractable(unitControllerAttackButton, !(u->stance == Team::Stance::ATTACK && !u->isCenter));
        SetInteractable(unitControllerDefendButton, u->stance != Team::Stance::GARRISON);
        // Pinning reads the panel's world position, so it must come after setPosition above.
        PinPanel(unitsController);
        PinPanel(unitsControllersmall);
    }

    // The per-kind panel keeps to the screen: its parent goes with the camera.
    if (UnitsController && UnitsController->transform().parent()) {
        // The parent is moved before either PinPanel(UnitsController) below, so the pinned spot
        // belongs to the camera's current place.
        if (const engine::Camera* cam = MainCamera()) {
            const engine::Vec3 c = cam->gameObject().transform().position();
            UnitsController->transform().parent()->setPosition({c.x, c.y, 0.0f});
        }
    }
    engine::Animation* clip = controllerAnimation;
    // The clip's speed doubles as the panel's state: -1 means shown, anything else hidden.
    // Changing the speed elsewhere would make the panel forget which way it last slid.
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
    // Each slide starts only when the state changes: two or more units bring the panel in, one or
    // none send it out. Without the `shown` test PlayFrom would restart the clip on every call.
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
            // The first unit that isn't alone decides the buttons. Failing that the selected unit
            // does, then the last lone one; with none of them r stays null and both buttons are
            // off.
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
    // The clip is moved by hand on unscaled time, so the panel slides at the same pace whatever
    // the time scale is.
    const float dt = world().time().unscaledDeltaTime();
    float t = clip->currentTime();
    // Forwards runs up to the length, backwards down to 0. The last step may overshoot by less
    // than one dt; the next call then finds t past the end and leaves the clip alone.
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
    // With no level callback the level counts as 0. A threshold of 2 shows the panel from level 3
    // on.
    const std::int32_t level = campaignMapLevelSelected ? campaignMapLevelSelected() : 0;
    return past != GameRules::kNever && level > past;
}

// --- rules

bool UserInterface::ShouldShowUnitController() const {
    // The pause checks come before the match check, so pausing hides this panel in a match too;
    // the per-kind panel has no such rule.
    if (isPauseMenuOpen) return false;
    if (Hud::Instance && Hud::Instance->pauseMenu && Hud::Instance->pauseMenu->activeInHierarchy()) return false;
    if (MatchManager::instance().isOnMatch) return true;
    if (!GameController::Instance || !Level::Instance) return false;
    const std::int32_t past = Modes().Rules(Level::Instance->GetGameType()).unitPanelPastLevel;
    // kAlways is answered before the level is asked for, so it holds even when the callback isn't
    // set. Otherwise a missing callback means no panel.
    if (past == GameRules::kAlways) return true;
    return past != GameRules::kNever && campaignMapLevelSelected && campaignMapLevelSelected() > past;
}

void UserInterface::SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter) {
    // Steps the given unit directly, whereas the panel's buttons go through BattleCommands.
    StepUnitStance(step, unit, isCenter);
}

void UserInterface::SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                                   std::int32_t playerId) {
    StepKindStance(step, kind, stance, isCenter, team, playerId);
}

}  // namespace ardenfall
