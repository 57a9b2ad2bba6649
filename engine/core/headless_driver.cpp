/*
 * Steps the world in a plain loop for a frame count, a span of unscaled time, or until a condition
 * holds.
 */
#include "engine/core/headless_driver.h"

#include "engine/core/world.h"

namespace engine {

void HeadlessDriver::run(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) world_.step(deltaSeconds);
}

int HeadlessDriver::runFor(float seconds, float deltaSeconds) {
    // Also turns away NaN, which a `<= 0` test would let through.
    if (!(deltaSeconds > 0.0f)) return 0;
    const double end = world_.time().unscaledTime() + static_cast<double>(seconds) - 1e-7;
    int frames = 0;
    while (world_.time().unscaledTime() < end) {
        world_.step(deltaSeconds);
        ++frames;
    }
    return frames;
}

bool HeadlessDriver::runUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world_.step(deltaSeconds);
    }
    // Checks once more, so a condition met by the last step counts.
    return done();
}

}  // namespace engine
