#pragma once
// The engine clock of one world. The frame loop (World::step) advances it; nothing reads
// the wall clock here, so a headless run with fixed deltas is exact and repeatable.
// Scaled values stop at time scale 0; unscaled and real-time values keep running.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds since the world started (advances by deltaTime each frame).
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    // Scaled seconds of this frame; inside a fixed step it is the fixed step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Monotonic seconds since start-up, unaffected by the time scale.
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeSinceStartupAsDouble() const { return realtime_; }

    // Length of one fixed step (default 0.02 s).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds);
    // Scaled time at the current (or last) fixed step.
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    // Negative values are taken as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    // Frames completed since start-up; during a frame it is that frame's number (from 1).
    int frameCount() const { return frameCount_; }

    // Upper bound of one frame's scaled delta (a long hitch does not fast-forward play).
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0.0f ? seconds : 0.0f; }
    // Fixed steps run at most this many times per frame; the rest of the backlog is dropped.
    int maximumFixedStepsPerFrame() const { return maximumFixedSteps_; }
    void setMaximumFixedStepsPerFrame(int steps) { maximumFixedSteps_ = steps < 1 ? 1 : steps; }

    // What the game asks of the frame pacing (-1: as fast as the backend likes).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Backends with a real clock may correct the real-time figure (headless leaves it
    // as the sum of unscaled deltas).
    void setRealtimeSinceStartup(double seconds) { realtime_ = seconds; }

private:
    friend class World;

    // Start of a frame: applies the deltas; returns the number of fixed steps due.
    int beginFrame(float unscaledDelta);
    void beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int maximumFixedSteps_ = 8;
    int frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace engine
