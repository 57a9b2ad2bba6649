/*
 * Keeps a table of input actions by frame number and plays them into an Input. The gesture helpers
 * build on at(), which returns the script so calls can be chained, and split a gesture into press,
 * move and release steps. Nothing reaches the Input until feed() is called with a matching frame.
 */
#include "engine/headless/headless_input_script.h"

#include <algorithm>

namespace engine {

HeadlessInputScript& HeadlessInputScript::at(int frame, std::function<void(Input&)> action) {
    // A multimap puts equal keys after those already there, so steps on one frame run in the order
    // they were added.
    steps_.emplace(frame, std::move(action));
    return *this;
}

HeadlessInputScript& HeadlessInputScript::pressKey(int frame, Key key) {
    return at(frame, [key](Input& in) { in.keyDown(key); });
}

HeadlessInputScript& HeadlessInputScript::releaseKey(int frame, Key key) {
    return at(frame, [key](Input& in) { in.keyUp(key); });
}

HeadlessInputScript& HeadlessInputScript::holdKey(int frame, Key key, int holdFrames) {
    pressKey(frame, key);
    // A negative hold counts as 0; press and release then share a frame, and Input puts the
    // release off to the next.
    return releaseKey(frame + std::max(0, holdFrames), key);
}

HeadlessInputScript& HeadlessInputScript::click(int frame, Vec2 p, MouseButton button) {
    at(frame, [p, button](Input& in) {
        in.mouseMoved(p);
        in.mouseButton(button, true);
    });
    return at(frame + 1, [button](Input& in) { in.mouseButton(button, false); });
}

HeadlessInputScript& HeadlessInputScript::tap(int frame, Vec2 p, int64_t finger) {
    at(frame, [p, finger](Input& in) { in.touchDown(finger, p); });
    return at(frame + 1, [p, finger](Input& in) { in.touchUp(finger, p); });
}

HeadlessInputScript& HeadlessInputScript::drag(int frame, Vec2 from, Vec2 to, int frames, int64_t finger) {
    frames = std::max(1, frames);
    at(frame, [from, finger](Input& in) { in.touchDown(finger, from); });
    // With frame 10 and frames 4: down on 10, moves on 11 to 14 at t = 0.25 to 1, up on 15.
    for (int i = 1; i <= frames; ++i) {
        Vec2 p = lerp(from, to, float(i) / float(frames));
        at(frame + i, [p, finger](Input& in) { in.touchMoved(finger, p); });
    }
    return at(frame + frames + 1, [to, finger](Input& in) { in.touchUp(finger, to); });
}

void HeadlessInputScript::feed(Input& input, int frame) const {
    auto [first, last] = steps_.equal_range(frame);
    // Steps are not used up: feeding the same frame again repeats them.
    for (auto it = first; it != last; ++it) it->second(input);
}

int HeadlessInputScript::lastFrame() const { return steps_.empty() ? -1 : steps_.rbegin()->first; }

}  // namespace engine
