/*
 * Routes one SDL event at a time to the matching call on Input. Keys go through keyOf; mouse
 * positions arrive in window units and finger positions as fractions, and two helpers bring both
 * to the same pixel space. Those helpers read Screen's size and density at the moment of the
 * event, so Screen has to be current before a position is handled. Nothing is stored here: held
 * keys and touches live in Input.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// Window units become pixels through the density, then y is flipped. With density 2 and a height
// of 1440, window y 100 gives 1440 - 200 = 1240. A density of zero or less counts as 1.
Vec2 fromWindow(int x, int y) {
    float density = Screen::pixelDensity() > 0.0f ? Screen::pixelDensity() : 1.0f;
    return {float(x) * density, float(Screen::height()) - float(y) * density};
}

// SDL gives fingers as fractions of the window with y growing downwards: y 0.25 at height 720
// becomes 540.
Vec2 fromNormalized(float x, float y) {
    return {x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
}

// Returns false for other buttons and leaves `out` unset, so the caller must test the result
// before reading it.
bool button(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}

}  // namespace

// The three range tests rely on A..Z, Alpha0..Alpha9 and F1..F12 being consecutive in Key as they
// are in SDL: SDLK_c is A + 2.
Key SdlInput::keyOf(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return Key::Unknown;
    }
}

bool SdlInput::handle(const SDL_Event& e) {
    MouseButton b;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed so that holding a key counts as one press, yet the event is
            // still reported as input.
            if (!e.key.repeat) input_.keyDown(keyOf(e.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            input_.keyUp(keyOf(e.key.keysym.sym));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input_.mouseMoved(fromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && button(e.button.button, b)) {
                // The position goes first, so Input already has the click's place when the button
                // changes.
                input_.mouseMoved(fromWindow(e.button.x, e.button.y));
                input_.mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports reversed values; multiplying by -1 brings them back to
                // the usual direction.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input_.mouseWheel({float(e.wheel.x) * flip, float(e.wheel.y) * flip});
            }
            return true;
        case SDL_FINGERDOWN:
            input_.touchDown(int64_t(e.tfinger.fingerId), fromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            input_.touchMoved(int64_t(e.tfinger.fingerId), fromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            input_.touchUp(int64_t(e.tfinger.fingerId), fromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_TEXTINPUT:
            input_.textTyped(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, so
            // everything held is let go now. It returns false because this is a window event.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
            return false;
        default:
            return false;
    }
}

}  // namespace engine
