#pragma once
// Frame-rate counter: added to the resource initialiser's object when the asset loader's
// debug flag is set. Counts frames over intervals of real time (unaffected by time scale).

#include <cstdint>

#include "engine/core/component.h"

namespace ardenfall {

class FPSInfo : public engine::Component {
 public:
  float _updateRateTime = 1.0f;   // seconds of one measuring interval
  std::int32_t _FPS = 60;         // target frame rate asked of the engine when created
  float _lastUpdateShowTime = 0;  // real time at which the current interval began
  std::int32_t _frameCount = 0;   // frames counted in the current interval
  float _finalFPS = 0;            // frames per second over the last finished interval

  static FPSInfo* ins;  // the last created instance
  // Frames per second of the last created counter; 0 when there is none.
  static float FPS() { return ins ? ins->_finalFPS : 0.0f; }

  // The label style the counter prepares (it draws nothing): no background, red text in the
  // upper right, size 20 in the editor and 50 on the developer channel.
  struct LabelStyle {
    int fontSize = 0;
    bool upperRight = true;
    bool background = false;
    std::uint32_t rgba = 0xff0000ff;
  };
  static LabelStyle PrepareLabelStyle(bool inEditor, bool demoChannel);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  // The frame that opens an interval is not part of it: N frames in a second read as N.
  bool skipThisFrame_ = false;
};

}  // namespace ardenfall
