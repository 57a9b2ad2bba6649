/*
 * Turns drags on the stick area into a direction of length at most 1 and runs the steered unit
 * with it. Pointer events are converted to stick units by ToLocal and passed to BeginDragAt and
 * DragAt; DragAt computes dir and in a match sends the run command itself. Offline,
 * FixedUpdateLogic reads dir at each fixed step instead. The rest position that Recentre restores
 * is recorded in start, so start has to come first.
 */
#include "battle/control/hud/joystick.h"

#include <cmath>

#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }

constexpr float kToDegrees = 57.296f;
// A match only hears of the stick when an axis moved more than this since the last send.
constexpr float kSendThreshold = 0.05f;

// The bounds are exclusive and angles do not wrap: -45 accepts -60 to -30, and straight left needs
// one test at 180 and another at -180.
bool Within(float a, float b) { return std::fabs(a - b) < 15.0f; }

}  // namespace

void Joystick::registerComponents() {
    engine::ComponentRegistry::instance().add<Joystick>("Joystick").field("unitSize", &Joystick::unitSize);
}

void Joystick::BindWidgets() {
    engine::ui::CanvasComponent* canvas = getComponentInParent<engine::ui::CanvasComponent>(true);
    if (!canvas) return;
    const engine::ui::Widget& root = canvas->canvas();
    if (!joystickBacking) joystickBacking = hud_widgets::FindIn(root, kBackingName);
    if (!joystick) joystick = hud_widgets::FindIn(root, kKnobName);
    // The area takes the drags; without one the knob itself does.
    engine::ui::Widget* area = hud_widgets::FindIn(root, kAreaName);
    if (!area) area = joystick;
    if (!area) return;
    area->raycastTarget = true;
    area->handlers.onBeginDrag = [this](engine::ui::PointerEventData& e) { BeginDrag(e); };
    area->handlers.onDrag = [this](engine::ui::PointerEventData& e) { Drag(e); };
    area->handlers.onEndDrag = [this](engine::ui::PointerEventData& e) { EndDrag(e); };
}

void Joystick::awake() { BindWidgets(); }

void Joystick::start() {
    joystickOriginalStartingPosition = LocalPosition(joystick);
    currentJoystickOrigin = joystickOriginalStartingPosition;
    isSetup = true;
}

void Joystick::onDisable() {
    // Before start no rest position has been recorded, so there is nothing valid to put the knob
    // and base back to.
    if (!isSetup) return;
    Recentre();
}

void Joystick::fixedUpdate() {
    // In a match the logic pass runs this step, and running it here too would repeat it.
    if (!OnMatch()) FixedUpdateLogic();
}

// ---------------------------------------------------------------- positions

engine::Vec3 Joystick::LocalPosition(const engine::ui::Widget* w) const {
    if (!w || unitSize <= 0) return {};
    return {w->rect.anchoredPosition.x / unitSize, w->rect.anchoredPosition.y / unitSize, 0};
}

void Joystick::SetLocalPosition(engine::ui::Widget* w, const engine::Vec3& p) const {
    if (w) w->rect.anchoredPosition = {p.x * unitSize, p.y * unitSize};
}

engine::Vec3 Joystick::ToLocal(engine::Vec2 screenPoint) const {
    const engine::ui::Widget* parent = joystick ? joystick->parent() : nullptr;
    if (!parent || unitSize <= 0) return {};
    const engine::ui::Canvas* canvas = parent->canvas();
    const float perPixel = canvas ? canvas->unitsPerPixel() : 1.0f;
    const engine::Rect r = parent->screenRect();
    // Pixels from the parent's rect origin become canvas units, then stick units: 120 pixels at 1
    // unit per pixel with a unitSize of 60 give 2.
    return {(screenPoint.x - r.x) * perPixel / unitSize, (screenPoint.y - r.y) * perPixel / unitSize, 0};
}

// ---------------------------------------------------------------- drags

void Joystick::BeginDrag(engine::ui::PointerEventData& event) { BeginDragAt(ToLocal(event.position)); }

void Joystick::Drag(engine::ui::PointerEventData& event) { DragAt(ToLocal(event.position)); }

void Joystick::EndDrag(engine::ui::PointerEventData&) { EndDragNow(); }

void Joystick::BeginDragAt(const engine::Vec3& p) {
    isJoystickDown = true;
    // The base follows the finger, but never left of or below its rest position.
    currentJoystickOrigin = {std::fmax(p.x, joystickOriginalStartingPosition.x),
                             std::fmax(p.y, joystickOriginalStartingPosition.y), 0};
    SetLocalPosition(joystickBacking, currentJoystickOrigin);
    DragAt(p);
}

void Joystick::DragAt(const engine::Vec3& p) {
    currentJoystickPosition = {p.x, p.y, 0};
    const engine::Vec3 v{p.x - currentJoystickOrigin.x, p.y - currentJoystickOrigin.y, -currentJoystickOrigin.z};
    const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
    // Only a longer pull is cut to length 1: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) stays as
    // it is and gives a smaller run vector.
    if (sq > 1.0f) {
        const float len = std::sqrt(sq);
        dir = {v.x / len, v.y / len, v.z / len};
    } else {
        dir = v;
    }
    SetLocalPosition(joystick, {currentJoystickOrigin.x + dir.x, currentJoystickOrigin.y + dir.y, 0});
    DetectJoystickPositions(dir);
    if (!OnMatch()) return;
    // The comparison is with lastDir, not with the previous drag event, so slow movement adds up
    // until it is sent: after 0.50, a value of 0.54 sends nothing and 0.56 does.
    if (std::fabs(dir.x - lastDir.x) > kSendThreshold || std::fabs(dir.y - lastDir.y) > kSendThreshold) {
        const Unit* u = Controls::Steered();
        const float power = u ? u->runPower : 0.0f;
        if (u) BattleCommands::RoleHandle(power * 1.3f * dir.x, power * 1.3f * dir.y);
        lastDir = dir;
    }
}

void Joystick::EndDragNow() {
    Recentre();
    if (OnMatch()) SendStop();
}

void Joystick::Recentre() {
    // Offline this flag is what ends the run, since dir keeps its last value.
    isJoystickDown = false;
    SetLocalPosition(joystick, joystickOriginalStartingPosition);
    SetLocalPosition(joystickBacking, joystickOriginalStartingPosition);
}

void Joystick::SendStop() {
    BattleCommands::RoleHandle(0.0f, 0.0f);
    lastDir = dir;
}

void Joystick::DetectJoystickPositions(const engine::Vec3& d) {
    // The angle lies between -180 and 180, with negative values below the horizontal. An angle of
    // -10 stamps right and 5 stamps nothing, while 170 and -170 both stamp left.
    const float a = std::atan2(d.y, d.x) * kToDegrees;
    const float now = MatchHandle::time();
    if (Within(a, -90)) return;  // straight down is no part of a quarter circle
    if (Within(a, -45)) {
        lastJoystickDownRightTime = now;
    } else if (Within(a, -135)) {
        lastJoystickDownLeftTime = now;
    } else if (Within(a, -180) || Within(a, 180)) {
        lastJoystickLeftTime = now;
    } else if (a > -15 && a <= 0) {
        lastJoystickRightTime = now;
    }
}

// ---------------------------------------------------------------- fixed step

void Joystick::FixedUpdateLogic() {
    if (!isJoystickDown || !UserInterface::instance) return;
    Unit* u = Controls::Steered();
    if (!u || u->IsBehindWall() || !u->team || !u->team->wall) return;
    const float side = static_cast<float>(u->team->direction);
    // Multiplying both sides by the team's direction lets one test serve both ways of facing. With
    // direction 1, a unit at 8 and its wall at 10 stop here; with direction -1, a unit at -12 and
    // its wall at -10 go on, as 12 is not below 10.
    if (u->transform().position().x * side < u->team->wall->transform().position().x * side) return;
    if (!OnMatch()) {
        u->Run(u->runPower * 1.3f * dir.x, u->runPower * 1.3f * dir.y, true);
        return;
    }
    // DragAt already sends the run vectors in a match, so this step has work only when dir is
    // exactly zero.
    if (dir.x != 0 || dir.y != 0) return;
    // A held stick back at the centre counts as let go.
    Recentre();
    // Recentre has cleared isJoystickDown, so the next step returns early and the stop is not sent
    // again at every step.
    SendStop();
}

}  // namespace ardenfall
