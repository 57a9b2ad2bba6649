/*
 * Turns the frame's pointer states into down, move, up and cancel calls, with down_ remembering
 * between frames which presses are still open.
 */
#include "engine/ui/input_bridge.h"

namespace engine::ui {

void InputBridge::feed(const Input& input, EventSystem& events, float now) {
    std::set<int> seen;
    for (const Pointer& p : input.pointers()) {
        seen.insert(p.id);
        bool held = down_.count(p.id) > 0;
        if (p.pressedThisFrame && !held) {
            events.pointerDown(p.id, p.position, now);
            down_.insert(p.id);
            held = true;
        } else {
            events.pointerMove(p.id, p.position);
        }
        // The press branch above sets held, so a tap that starts and ends within one frame still
        // sends both its down and its up.
        if (held && (p.releasedThisFrame || !p.pressed)) {
            events.pointerUp(p.id, p.position, now);
            down_.erase(p.id);
        }
    }
    events.keyboard(input.inputString(), input.getKeyDown(Key::Backspace), input.getKeyDown(Key::Return));
    // A finger that vanished without an end (focus lost) must not stay pressed.
    for (auto it = down_.begin(); it != down_.end();) {
        if (!seen.count(*it)) {
            events.pointerCancel(*it);
            // erase returns the next element, so the iterator is stepped by hand only when nothing
            // was removed.
            it = down_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::ui
