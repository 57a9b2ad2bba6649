#pragma once
// The battle camera: how wide the visible battlefield is and whether a point is in view
// (effects skip what nobody would see).
#include "engine/core/component.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class GameCamera : public engine::Component {
public:
    // The camera it looks through (the object's own when not set).
    engine::Camera* camera = nullptr;

    // Visible width in world units: 2 x orthographic size x aspect; 0 without a camera.
    float ScreenWidth() const;
    // x strictly within half a screen width of the camera's x; y and z are not tested.
    bool IsOnScreen(float x, float y, float z) const;

    void awake() override;

private:
    engine::Camera* view() const;
};

}  // namespace ardenfall
