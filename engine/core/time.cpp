#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Float deltas summed in doubles are a hair off the decimal step (0.02f * 5 < 0.1);
// a step that is due within this much counts as due.
constexpr double kStepSlack = 1e-6;
}  // namespace

void Time::setFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = seconds > 0.0001f ? seconds : 0.0001f;
}

int Time::beginFrame(float unscaledDelta) {
    if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;  // also catches NaN
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    realtime_ += unscaledDelta;
    deltaTime_ = std::min(unscaledDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;

    fixedAccumulator_ += deltaTime_;
    const double step = fixedDeltaTime_;
    int steps = 0;
    while (fixedAccumulator_ >= step - kStepSlack && steps < maximumFixedSteps_) {
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    // Backlog beyond the cap is dropped so a slow frame cannot snowball.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
    return steps;
}

void Time::beginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

}  // namespace engine
