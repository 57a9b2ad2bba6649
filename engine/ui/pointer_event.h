#pragma once
// A pointer (finger or mouse) as the interface sees it. Positions are screen pixels with
// the origin at the bottom-left, as the game's input reports them.
#include "engine/render/vec2.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

enum class PointerEventType { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;  // -1 is the mouse, 0.. are touches
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0;
    Widget* pressed = nullptr;   // what took the press
    Widget* hovered = nullptr;   // topmost hit under the pointer
    // Canvas units per screen pixel of the canvas the event is in.
    float canvasUnitsPerPixel = 1;
};

}  // namespace engine::ui
