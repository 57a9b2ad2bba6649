#pragma once
// The on-screen stick of a unit control panel. While the player drives the steered unit,
// dragging it runs the unit: offline at every fixed step, in a match by sending the run
// vector whenever it changes noticeably (and a zero vector when let go). It also stamps the
// time it last pointed down-right, right, down-left and left, for the panel's gestures.
//
// Knob and base are widgets of the panel's canvas. Their positions here are in stick units
// in the space of the knob's parent widget (origin at its centre, y up): the knob travels at
// most 1 unit from the base, drawn as `unitSize` canvas units.
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"
#include "engine/ui/fwd.h"
#include "engine/ui/pointer_event.h"

namespace ardenfall {

class Joystick : public engine::Component {
public:
    // Offline the stick's fixed step runs before its panel's.
    static constexpr int executionOrderKey = -10;
    Joystick() = default;
    // A copy keeps the settings; its widgets are bound when it wakes.
    Joystick(const Joystick& other) : Component(other), unitSize(other.unitSize) {}
    static void registerComponents();

    // --- data (declaration order) ---
    engine::ui::Widget* joystickBacking = nullptr;  // the base ring
    engine::ui::Widget* joystick = nullptr;         // the knob
    // The knob's position when the stick starts: rest position of knob and base.
    engine::Vec3 joystickOriginalStartingPosition;
    // Where the base was put when the current drag began.
    engine::Vec3 currentJoystickOrigin;
    // The latest pointer position, in the stick's space.
    engine::Vec3 currentJoystickPosition;
    // Knob offset from the base, length at most 1.
    engine::Vec3 dir;
    // The vector last sent in a match.
    engine::Vec3 lastDir;
    // When the stick last pointed that way (battle clock seconds); 0 until then.
    float lastJoystickDownRightTime = 0;
    float lastJoystickRightTime = 0;
    float lastJoystickDownLeftTime = 0;
    float lastJoystickLeftTime = 0;
    bool isJoystickDown = false;
    bool isSetup = false;

    // Canvas units of one stick unit.
    float unitSize = 60;
    // The widget names the stick binds in its canvas when the fields are empty.
    static constexpr const char* kAreaName = "StickArea";
    static constexpr const char* kBackingName = "StickBase";
    static constexpr const char* kKnobName = "StickKnob";

    void awake() override;
    void start() override;
    void onEnable() override {}
    void onDisable() override;
    // Offline: the engine's fixed step runs the stick's step.
    void fixedUpdate() override;

    // Bound to the stick area's drag events; events that are not pointer events are ignored.
    void BeginDrag(engine::ui::PointerEventData& event);
    void Drag(engine::ui::PointerEventData& event);
    void EndDrag(engine::ui::PointerEventData& event);
    // The same, from a point already in the stick's space (what the pointer events use).
    void BeginDragAt(const engine::Vec3& local);
    void DragAt(const engine::Vec3& local);
    void EndDragNow();

    // The direction stamps for `dir` (degrees from atan2; 0 is right, −90 straight down).
    void DetectJoystickPositions(const engine::Vec3& dir);

    // The stick's part of the battle's fixed step; in a match the logic pass runs it
    // right before its panel's.
    virtual void FixedUpdateLogic();

    // A screen point (pixels, bottom-left origin) in the stick's space; (0, 0, 0) without
    // a knob parent.
    engine::Vec3 ToLocal(engine::Vec2 screenPoint) const;

    // The local (stick-space) position of a widget, and moving it there.
    engine::Vec3 LocalPosition(const engine::ui::Widget* w) const;
    void SetLocalPosition(engine::ui::Widget* w, const engine::Vec3& p) const;

private:
    // Knob and base back at rest, the stick let go.
    void Recentre();
    // In a match: the stop command, remembered as sent.
    void SendStop();
    void BindWidgets();
};

}  // namespace ardenfall
