#pragma once
// Feeds the frame's pointers (touches, or the mouse when no finger is down) from engine
// input into the interface's event system, once per frame after input has been read.
#include <set>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

class InputBridge {
public:
    void feed(const Input& input, EventSystem& events, float now);

private:
    std::set<int> down_;  // pointers the event system holds as pressed
};

}  // namespace engine::ui
