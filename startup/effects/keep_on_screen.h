#pragma once
// Keeps a pop-up whole on the screen ("KeepOnScreen" in effect templates): a gold "+100"
// placed at a drop-off by the view's edge is pushed inward until all of its pictures show,
// `margin` screen pixels from the edges of the main camera's view. Only what is drawn moves;
// nothing without a main camera.
#include "engine/core/component.h"

namespace ardenfall {

class KeepOnScreen : public engine::Component {
public:
    float margin = 6.0f;

    void lateUpdate() override;
    // Moves the object so its renderers' bounds lie inside the main camera's view; true when
    // it had to.
    bool Keep();
};

}  // namespace ardenfall
