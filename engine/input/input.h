#pragma once
// Keyboard, mouse and touches as the game reads them each frame. Backends (SDL, or a
// script in tests) feed raw events at any time; beginFrame() turns the events since the
// last frame into this frame's state, so the press edges (getKeyDown, getKeyUp, a touch's
// Began and Ended) hold for exactly one frame. A key pressed and released between two
// frames still shows its down edge on one frame and its up edge on the next.
// Screen positions are pixels with the origin at the bottom-left.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/key_code.h"
#include "engine/render/vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;         // small number, reused after the finger lifts
    Vec2 position;
    Vec2 deltaPosition;       // since the previous frame
    float deltaTime = 0.0f;   // seconds since this touch last changed
    TouchPhase phase = TouchPhase::Began;
    Vec2 startPosition;
};

// A touch or the mouse, as the interface's event system reads it.
struct Pointer {
    int id = 0;  // kMousePointerId for the mouse, else the finger id
    Vec2 position;
    Vec2 delta;
    bool pressed = false;           // held now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Added to a World's frame hooks, it starts each frame's input before any component runs.
class Input : public FrameHooks {
public:
    static constexpr int kMousePointerId = -1;

    // The input the game's static reads use; null when none.
    static Input* current();
    static void setCurrent(Input* input);

    // --- raw events (backend or script)
    void keyDown(Key key);
    void keyUp(Key key);
    void mouseMoved(Vec2 screen);
    void mouseButton(MouseButton button, bool down);
    void mouseWheel(Vec2 delta);
    // `finger` is the backend's own finger number; the game sees small reused ids.
    void touchDown(int64_t finger, Vec2 screen);
    void touchMoved(int64_t finger, Vec2 screen);
    void touchUp(int64_t finger, Vec2 screen);
    void touchCanceled(int64_t finger);
    void textTyped(std::string_view utf8);
    // Window lost focus: every held key, button and touch is let go (no stuck keys).
    void releaseAll();

    // Start of a frame at `now` (seconds, unscaled).
    void beginFrame(float now);
    void beginFrame(World& world) override { beginFrame(world.time().unscaledTime()); }

    // --- keyboard
    bool getKey(Key key) const { return held_[idx(key)]; }
    bool getKeyDown(Key key) const { return down_[idx(key)]; }
    bool getKeyUp(Key key) const { return up_[idx(key)]; }
    bool anyKey() const;      // any key or mouse button held
    bool anyKeyDown() const;  // any key or mouse button pressed this frame
    // The back gesture of phones: Escape pressed this frame.
    bool backKeyDown() const { return getKeyDown(kBackKey); }
    const std::string& inputString() const { return text_; }

    // --- mouse
    Vec2 mousePosition() const { return mouse_; }
    bool getMouseButton(int button) const { return validButton(button) && mouseHeld_[size_t(button)]; }
    bool getMouseButtonDown(int button) const { return validButton(button) && mouseDown_[size_t(button)]; }
    bool getMouseButtonUp(int button) const { return validButton(button) && mouseUp_[size_t(button)]; }
    Vec2 mouseScrollDelta() const { return wheel_; }

    // --- touches
    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(size_t(index)); }
    std::span<const Touch> touches() const { return touches_; }
    // When on, the first touch also moves and presses the mouse (off in battle, where
    // touches and the mouse are read separately).
    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }
    // When on and no finger is down, the mouse also shows up as touch kMousePointerId
    // while its left button is held (desktop play of touch-only screens).
    bool mouseActsAsTouch() const { return mouseAsTouch_; }
    void setMouseActsAsTouch(bool on) { mouseAsTouch_ = on; }

    // Every touch, or the mouse when no finger is down (for the interface).
    std::vector<Pointer> pointers() const;

    int frame() const { return frame_; }

private:
    enum class Kind : uint8_t { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, TouchDown, TouchMove, TouchUp, TouchCancel, Text };
    struct Event {
        Kind kind = Kind::KeyDown;
        int code = 0;       // key, button
        int64_t finger = 0;
        Vec2 position;
        std::string text;
    };
    struct LiveTouch {
        int64_t finger;
        Touch touch;
        Vec2 lastFramePosition;
        float lastChange = 0.0f;
        bool moved = false;
    };

    void push(Kind kind, int code, int64_t finger = 0, Vec2 position = {}, std::string text = {});
    static size_t idx(Key k) { return size_t(k) < size_t(kKeyCount) ? size_t(k) : 0; }
    static bool validButton(int b) { return b >= 0 && b < kMouseButtonCount; }
    // Applies `e`; false when it must wait for the next frame (its key, button or
    // finger already changed this frame).
    bool apply(const Event& e, float now);
    LiveTouch* live(int64_t finger);
    int freeFingerId() const;
    void rebuildTouches();
    void mouseFromTouch(const Event& e, float now);

    std::vector<Event> queue_;
    std::array<bool, kKeyCount> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mouse_;
    Vec2 mouseLastFrame_;
    Vec2 wheel_;
    std::string text_;
    std::vector<LiveTouch> live_;
    std::vector<Touch> touches_;
    std::optional<int64_t> mouseFinger_;  // the touch driving the simulated mouse
    bool simulateMouse_ = true;
    bool mouseAsTouch_ = false;
    float now_ = 0.0f;
    float mouseTouchLastChange_ = 0.0f;
    int frame_ = 0;
};

}  // namespace engine
