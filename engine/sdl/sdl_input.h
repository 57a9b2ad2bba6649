#pragma once
// Turns SDL's keyboard, mouse, wheel, finger and text events into engine input. Mouse
// events that SDL makes up from touches are dropped: Input does its own (switchable)
// touch-to-mouse mapping, the same with and without a window. Positions become screen
// pixels with the origin at the bottom-left.
#include "engine/input/key_code.h"

union SDL_Event;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}
    // True when the event was input.
    bool handle(const SDL_Event& event);

    // SDL key code to engine key (Key::Unknown for keys the game does not read).
    static Key keyOf(int sdlKeycode);

private:
    Input& input_;
};

}  // namespace engine
