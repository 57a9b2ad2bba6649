#pragma once
// World pieces of the campaign map that answer the pointer: a round tap target on a map
// object (the level buttons, the flag) and the camera's sideways drag over a map wider
// than the screen.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/vec2.h"

namespace ardenfall {

// A tap (press and release without a drag) within `radius` world units of the object.
class MapPointButton : public engine::Component {
public:
    float radius = 0.45f;
    std::function<void()> onClick;
    // What a tap does (scripts and tests press it this way).
    void Click() {
        if (onClick) onClick();
    }
    void update() override;
    static void registerComponent();
};

// Drags the camera sideways between `minX` and `maxX`; a drag of more than `slop` pixels
// is no tap. `follow` puts the camera on a world x at once (clamped).
class MapCameraDrag : public engine::Component {
public:
    float minX = 0.0f;
    float maxX = 0.0f;
    float slop = 12.0f;
    static inline bool dragging = false;  // the pointer moved too far for a tap
    void follow(float x);
    void update() override;
    static void registerComponent();

private:
    bool held_ = false;
    engine::Vec2 last_;
    engine::Vec2 start_;
};

}  // namespace ardenfall
