#include "engine/render/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine {

void FramePacer::setTargetFrameRate(int fps) {
    fps_ = fps;
    frame_ = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                     : Clock::duration::zero();
    deadline_ = Clock::now() + frame_;
}

float FramePacer::endFrame() {
    auto now = Clock::now();
    if (frame_ > Clock::duration::zero()) {
        if (now < deadline_) {
            std::this_thread::sleep_until(deadline_);
            now = Clock::now();
        }
        // Advance from the deadline, not from now, so the average rate holds; resync after a stall.
        deadline_ += frame_;
        if (deadline_ < now) deadline_ = now + frame_;
    }
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 0.0f, 0.25f);
}

}  // namespace engine
