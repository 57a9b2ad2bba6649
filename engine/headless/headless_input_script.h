#pragma once
// Scripted player input for headless runs: what to press, tap or drag on which frame.
// The frame loop calls feed() with the frame about to start, before Input::beginFrame.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class HeadlessInputScript {
public:
    HeadlessInputScript& at(int frame, std::function<void(Input&)> action);
    HeadlessInputScript& pressKey(int frame, Key key);
    HeadlessInputScript& releaseKey(int frame, Key key);
    // Down on `frame`, up `holdFrames` later.
    HeadlessInputScript& holdKey(int frame, Key key, int holdFrames);
    HeadlessInputScript& click(int frame, Vec2 screen, MouseButton button = MouseButton::Left);
    HeadlessInputScript& tap(int frame, Vec2 screen, int64_t finger = 0);
    // Finger down at `from` on `frame`, moving evenly to `to` over `frames` frames, up on the last.
    HeadlessInputScript& drag(int frame, Vec2 from, Vec2 to, int frames, int64_t finger = 0);

    void feed(Input& input, int frame) const;
    // Last frame that has something scheduled (-1 when empty).
    int lastFrame() const;

private:
    std::multimap<int, std::function<void(Input&)>> steps_;
};

}  // namespace engine
