#pragma once
// Keeps the loop at the target frame rate: sleeps off what is left of each frame and
// measures the real frame time. A target of 0 or less runs as fast as presenting allows.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int targetFrameRate = 60) { setTargetFrameRate(targetFrameRate); }
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return fps_; }

    // Call once per frame after presenting; waits as needed and returns the seconds since
    // the previous call (clamped to 0.25 s so a stall does not become a giant step).
    float endFrame();

private:
    int fps_ = 60;
    Clock::duration frame_{};
    Clock::time_point last_ = Clock::now();
    Clock::time_point deadline_ = Clock::now();
};

}  // namespace engine
