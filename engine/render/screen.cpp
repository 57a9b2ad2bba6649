/*
 * Keeps one process-wide screen state that the game reads and the backend refreshes through
 * update(). Setters store the wish at once and then call the handler synchronously with the whole
 * state; without a handler the value is just kept.
 */
#include "engine/render/screen.h"

namespace engine {

namespace {
Screen::State& state() {
    static Screen::State s;
    return s;
}
std::function<void(const Screen::State&)>& handler() {
    static std::function<void(const Screen::State&)> h;
    return h;
}
void request() {
    if (handler()) handler()(state());
}
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
float Screen::pixelDensity() { return state().pixelDensity; }
Rect Screen::safeArea() {
    const Rect& a = state().safeArea;
    // An empty area in either direction falls back to the whole window.
    if (a.w > 0 && a.h > 0) return a;
    return {0, 0, float(state().width), float(state().height)};
}
bool Screen::fullScreen() { return state().fullScreen; }
bool Screen::neverSleep() { return state().neverSleep; }

void Screen::setFullScreen(bool on) {
    state().fullScreen = on;
    request();
}

void Screen::setNeverSleep(bool on) {
    state().neverSleep = on;
    request();
}

// Does not call the handler, so a backend reporting its values triggers no new request.
void Screen::update(const State& s) { state() = s; }
void Screen::setRequestHandler(std::function<void(const State&)> h) { handler() = std::move(h); }

}  // namespace engine
