#pragma once
// Routes pointers to interface elements: raycasts every canvas (higher sorting order
// first), sends enter/exit as the pointer moves, down/up/click on press and release, and
// begin-drag/drag/end-drag once a press has moved past the drag threshold. Each event goes
// to the nearest element, from the hit upwards, that takes it. Fingers and the mouse are
// tracked separately by pointer id, so several held buttons work at once.
#include <map>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"

namespace engine::ui {

class EventSystem {
public:
    float dragThreshold = 10;  // pixels

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // Screen pixels, origin bottom-left. `time` (unscaled seconds) dates clicks.
    void pointerDown(int pointerId, Vec2 position, float time = 0);
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position, float time = 0);
    // A pointer that vanished without release (focus lost): exits and ends drags, no click.
    void pointerCancel(int pointerId);

    // Topmost raycast target under the point across all canvases (nullptr when none).
    Widget* raycast(Vec2 position) const;
    // Every raycast target under the point, topmost first: canvases by sorting order, then
    // draw order inside each (for handlers that pass events on to what lies below).
    std::vector<Widget*> raycastAll(Vec2 position) const;
    // Whether the pointer was over an element at its last event.
    bool isPointerOverUI(int pointerId) const;
    // Whether a given point is over an element (no pointer needed).
    bool isOverUI(Vec2 position) const { return raycast(position) != nullptr; }

    // The text box being edited (keyboard goes there), or nullptr.
    InputField* focusedField() const { return focused_; }
    // Typed text and Backspace / Return presses for the focused text box.
    void keyboard(std::string_view typed, bool backspace, bool submit);

    // Called by an element that is going away so no pointer keeps a dangling reference.
    void forget(Widget& widget);

private:
    struct Pointer {
        PointerEventData data;
        Widget* enterTarget = nullptr;  // element with the current enter
        Widget* pressTarget = nullptr;
        Widget* clickTarget = nullptr;
        Widget* dragTarget = nullptr;
        bool down = false;
        Widget* overUI = nullptr;
    };
    void updateHover(Pointer& p, Widget* hit);
    float unitsPerPixelAt(Widget* w) const;

    std::vector<Canvas*> canvases_;
    std::map<int, Pointer> pointers_;
    InputField* focused_ = nullptr;
};

// Nearest element from `w` upwards that takes `type`, or nullptr.
Widget* handlerFor(Widget* w, PointerEventType type);

}  // namespace engine::ui
