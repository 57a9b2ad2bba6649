/*
 * Measures the frame rate by counting updates over intervals of real time. awake sets the target
 * rate and publishes the instance, start opens the first interval, and update closes it and opens
 * the next.
 */
#include "startup/frame_rate_counter.h"

#include "engine/core/world.h"

namespace ardenfall {

FPSInfo* FPSInfo::ins = nullptr;

FPSInfo::LabelStyle FPSInfo::PrepareLabelStyle(bool inEditor, bool demoChannel) {
  LabelStyle style;
  if (inEditor) {
    style.fontSize = 20;
  } else if (demoChannel) {
    style.fontSize = 50;
  }
  return style;
}

void FPSInfo::awake() {
  world().time().setTargetFrameRate(_FPS);
  ins = this;
}

void FPSInfo::start() {
  _lastUpdateShowTime = world().time().realtimeSinceStartup();
  _frameCount = 0;
  skipThisFrame_ = true;
}

void FPSInfo::update() {
  if (skipThisFrame_) {
    skipThisFrame_ = false;
    return;
  }
  _frameCount += 1;
  const float now = world().time().realtimeSinceStartup();
  const float elapsed = now - _lastUpdateShowTime;
  // 61 frames in 1.02 s give about 59.8. The second test prevents a division by zero when
  // _updateRateTime is 0.
  if (elapsed >= _updateRateTime && elapsed > 0) {
    _finalFPS = static_cast<float>(_frameCount) / elapsed;
    _lastUpdateShowTime = now;
    _frameCount = 0;
  }
}

void FPSInfo::onDestroy() {
  // A counter created later has taken ins over and keeps it.
  if (ins == this) ins = nullptr;
}

}  // namespace ardenfall
