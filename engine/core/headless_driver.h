#pragma once
// Runs a world's frames without a window: tests, simulations and servers step time
// explicitly, so every run with the same deltas is the same run.
#include <functional>

#include "engine/core/fwd.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world) : world_(world) {}

    // N frames of `deltaSeconds` each (unscaled).
    void run(int frames, float deltaSeconds = 1.0f / 60.0f);
    // Frames of `deltaSeconds` until `seconds` of unscaled time have passed.
    int runFor(float seconds, float deltaSeconds = 1.0f / 60.0f);
    // Frames until `done` is true (checked before each frame) or maxFrames ran.
    // Returns whether `done` became true.
    bool runUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds = 1.0f / 60.0f);

    World& world() { return world_; }

private:
    World& world_;
};

}  // namespace engine
