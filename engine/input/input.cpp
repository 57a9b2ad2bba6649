/*
 * Collects raw events in a queue and turns them into per-frame state when beginFrame runs. The
 * event methods only append, so getters keep their values between frames. beginFrame clears the
 * last frame's edges, applies the queue in order, keeps back events that would hide an edge, and
 * then rebuilds the touch list the game reads. A finger can also drive the left mouse button, and
 * the mouse can stand in for a touch, each under its own switch.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
// Not owned: whoever sets it must clear it before that Input is destroyed.
Input* g_current = nullptr;
}

Input* Input::current() { return g_current; }
void Input::setCurrent(Input* input) { g_current = input; }

void Input::push(Kind kind, int code, int64_t finger, Vec2 position, std::string text) {
    Event e;
    e.kind = kind;
    e.code = code;
    e.finger = finger;
    e.position = position;
    e.text = std::move(text);
    queue_.push_back(std::move(e));
}

void Input::keyDown(Key key) {
    // Unknown keys are dropped here, so they do not take up a slot in the held state.
    if (key != Key::Unknown) push(Kind::KeyDown, int(key));
}
void Input::keyUp(Key key) {
    if (key != Key::Unknown) push(Kind::KeyUp, int(key));
}
void Input::mouseMoved(Vec2 p) { push(Kind::MouseMove, 0, 0, p); }
void Input::mouseButton(MouseButton b, bool down) {
    push(down ? Kind::MouseDown : Kind::MouseUp, int(b));
}
void Input::mouseWheel(Vec2 d) { push(Kind::Wheel, 0, 0, d); }
void Input::touchDown(int64_t f, Vec2 p) { push(Kind::TouchDown, 0, f, p); }
void Input::touchMoved(int64_t f, Vec2 p) { push(Kind::TouchMove, 0, f, p); }
void Input::touchUp(int64_t f, Vec2 p) { push(Kind::TouchUp, 0, f, p); }
void Input::touchCanceled(int64_t f) { push(Kind::TouchCancel, 0, f); }
void Input::textTyped(std::string_view utf8) { queue_.push_back({Kind::Text, 0, 0, {}, std::string(utf8)}); }

// Queues releases instead of clearing the state, so the game sees normal up edges and canceled
// touches on the next beginFrame. It goes by what the last beginFrame left held.
void Input::releaseAll() {
    for (int k = 1; k < kKeyCount; ++k)
        if (held_[size_t(k)]) keyUp(Key(k));
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mouseHeld_[size_t(b)]) mouseButton(MouseButton(b), false);
    for (const LiveTouch& t : live_)
        if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled) touchCanceled(t.finger);
}

Input::LiveTouch* Input::live(int64_t finger) {
    for (LiveTouch& t : live_)
        if (t.finger == finger) return &t;
    return nullptr;
}

// Smallest id not in live_: with 0 and 2 in use it gives 1. A lifted finger stays in live_ through
// its last frame, so its id is not handed out again during that frame.
int Input::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(live_.begin(), live_.end(), [&](const LiveTouch& t) { return t.touch.fingerId == id; }))
            return id;
}

void Input::beginFrame(float now) {
    ++frame_;
    now_ = now;
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    wheel_ = {};
    text_.clear();
    // Saved before any event is applied, so mouse deltas cover the whole frame.
    mouseLastFrame_ = mouse_;
    // Ended and canceled touches were visible for one frame and go now. This must come before the
    // queue is read, so that a finger coming down again finds no old entry. The remaining touches
    // count as stationary until an event says otherwise.
    std::erase_if(live_, [](const LiveTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (LiveTouch& t : live_) {
        t.lastFramePosition = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
    }

    // One change per key, button and finger per frame: a second change (and everything
    // after it for the same key) waits for the next frame, so no edge is ever lost.
    std::array<bool, kKeyCount> keyChanged{}, keyBlocked{};
    std::array<bool, kMouseButtonCount> buttonChanged{}, buttonBlocked{};
    std::vector<int64_t> fingerChanged, fingerBlocked;
    auto has = [](const std::vector<int64_t>& v, int64_t f) { return std::find(v.begin(), v.end(), f) != v.end(); };
    std::vector<Event> later;
    for (Event& e : queue_) {
        bool wait = false;
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: {
                size_t k = size_t(e.code);
                bool down = e.kind == Kind::KeyDown;
                // Down, up, down in one batch takes three frames: the down applies now, the up
                // blocks the key, and the second down waits behind it. A repeated down on a held
                // key matches held_ and changes nothing.
                if (keyBlocked[k] || (held_[k] != down && keyChanged[k])) {
                    wait = keyBlocked[k] = true;
                } else if (held_[k] != down) {
                    held_[k] = down;
                    (down ? down_ : up_)[k] = true;
                    keyChanged[k] = true;
                }
                break;
            }
            case Kind::MouseDown:
            case Kind::MouseUp: {
                size_t b = size_t(e.code);
                bool down = e.kind == Kind::MouseDown;
                if (buttonBlocked[b] || (mouseHeld_[b] != down && buttonChanged[b])) {
                    wait = buttonBlocked[b] = true;
                } else if (mouseHeld_[b] != down) {
                    mouseHeld_[b] = down;
                    (down ? mouseDown_ : mouseUp_)[b] = true;
                    buttonChanged[b] = true;
                    // Starts the clock for the touch made from the mouse, so its first deltaTime
                    // is 0.
                    if (down) mouseTouchLastChange_ = now;
                }
                break;
            }
            // Moves, wheel and text are not held back, even behind a waiting button: the last
            // position wins, while wheel steps and text add up.
            case Kind::MouseMove:
                mouse_ = e.position;
                break;
            case Kind::Wheel:
                wheel_ += e.position;
                break;
            case Kind::Text:
                text_ += e.text;
                break;
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
            case Kind::TouchCancel: {
                // Once one event of a finger waits, its later ones wait too, moves included, so
                // they stay in order.
                if (has(fingerBlocked, e.finger)) {
                    wait = true;
                    break;
                }
                LiveTouch* t = live(e.finger);
                bool changes = e.kind == Kind::TouchDown || e.kind == Kind::TouchUp || e.kind == Kind::TouchCancel;
                // A quick tap shows Began on one frame and Ended on the next. An up followed by a
                // new down is split the same way, which gives the old touch time to leave live_.
                if (changes && has(fingerChanged, e.finger)) {
                    fingerBlocked.push_back(e.finger);
                    wait = true;
                    break;
                }
                if (e.kind == Kind::TouchDown) {
                    if (t) break;  // already down
                    LiveTouch n{e.finger, {}, e.position, now, false};
                    n.touch.fingerId = freeFingerId();
                    n.touch.position = n.touch.startPosition = e.position;
                    n.touch.phase = TouchPhase::Began;
                    live_.push_back(n);
                    fingerChanged.push_back(e.finger);
                    // The first finger to come down while no other drives the mouse takes it over.
                    // If the left button is already held, no second down edge is raised.
                    if (simulateMouse_ && !mouseFinger_) {
                        mouseFinger_ = e.finger;
                        mouse_ = e.position;
                        if (!mouseHeld_[0]) mouseHeld_[0] = mouseDown_[0] = true;
                    }
                    break;
                }
                // Events for a finger that is not down, or that has already lifted this frame, are
                // ignored.
                if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) break;
                // A cancel carries no position, so the touch stays where it was last seen.
                if (e.kind != Kind::TouchCancel) t->touch.position = e.position;
                if (e.kind == Kind::TouchMove) {
                    // Began outlasts a move in the same frame: the position is updated but the
                    // game still sees the touch start.
                    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
                } else {
                    t->touch.phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                    fingerChanged.push_back(e.finger);
                }
                if (simulateMouse_ && mouseFinger_ == e.finger) {
                    mouse_ = t->touch.position;
                    if (e.kind != Kind::TouchMove) {
                        // Frees the mouse for the next finger that comes down; fingers already on
                        // the screen do not take over.
                        mouseFinger_.reset();
                        if (mouseHeld_[0]) {
                            mouseHeld_[0] = false;
                            mouseUp_[0] = true;
                        }
                    }
                }
                break;
            }
        }
        if (wait) later.push_back(std::move(e));
    }
    // What waits is applied first next time, ahead of newer events.
    queue_ = std::move(later);

    for (LiveTouch& t : live_) {
        Touch& touch = t.touch;
        // Computed after the whole queue, so several moves in one frame make a single delta.
        touch.deltaPosition = touch.position - t.lastFramePosition;
        if (touch.phase == TouchPhase::Began) {
            touch.deltaTime = 0.0f;
            t.lastChange = now;
        } else if (touch.phase == TouchPhase::Stationary) {
            // lastChange is left alone, so the time grows while the finger rests. A touch begun at
            // 1.0 reads 0.5 at 1.5 if still; a move at 2.0 reads 1.0 and restarts the count.
            touch.deltaTime = now - t.lastChange;
        } else {
            touch.deltaTime = now - t.lastChange;
            t.lastChange = now;
        }
    }
    rebuildTouches();
}

void Input::rebuildTouches() {
    touches_.clear();
    for (const LiveTouch& t : live_) touches_.push_back(t.touch);
    // The mouse stands in only when there are no fingers, and mouseUp_ keeps it listed on the
    // release frame so that Ended is seen. A finger that has just lifted is still in live_, so the
    // two do not appear together.
    if (!mouseAsTouch_ || !live_.empty() || !(mouseHeld_[0] || mouseUp_[0])) return;
    Touch m;
    m.fingerId = kMousePointerId;
    m.position = mouse_;
    m.deltaPosition = mouse_ - mouseLastFrame_;
    if (mouseDown_[0]) {
        m.phase = TouchPhase::Began;
    } else if (mouseUp_[0]) {
        m.phase = TouchPhase::Ended;
    } else {
        m.phase = m.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // Read before the reset below, which would otherwise make it 0 for a moved or ended touch.
    m.deltaTime = now_ - mouseTouchLastChange_;
    if (m.phase == TouchPhase::Moved || m.phase == TouchPhase::Ended) mouseTouchLastChange_ = now_;
    touches_.push_back(m);
}

bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

std::vector<Pointer> Input::pointers() const {
    std::vector<Pointer> out;
    for (const LiveTouch& t : live_) {
        const Touch& touch = t.touch;
        bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        out.push_back({touch.fingerId, touch.position, touch.deltaPosition, !ended, touch.phase == TouchPhase::Began, ended});
    }
    // Lifted fingers are still listed with releasedThisFrame set, so the mouse returns on the
    // frame after the last one lifts.
    if (out.empty())
        out.push_back({kMousePointerId, mouse_, mouse_ - mouseLastFrame_, mouseHeld_[0], mouseDown_[0], mouseUp_[0]});
    return out;
}

}  // namespace engine
