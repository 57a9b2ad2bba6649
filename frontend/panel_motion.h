#pragma once
// Lets an animator move a screen panel: the object's local scale and position (x, y in
// hundreds of canvas units) are applied each frame to the widget "Panel" of the object's
// canvas, and a panel scaled to nothing neither draws nor takes the pointer (its canvas
// is switched off). The menus' "AnimateIn"/"AnimateOut" clips are curves on them.
#include "engine/core/component.h"

namespace ardenfall {

class PanelMotion : public engine::Component {
public:
    static constexpr const char* kPanel = "Panel";
    // Below this scale the panel counts as closed.
    static constexpr float kClosedScale = 0.02f;

    void start() override { Apply(); }
    void lateUpdate() override { Apply(); }
    // Applies the transform now (after an animator jumped to a state in the same frame).
    void Apply();

    static void registerComponent();
};

}  // namespace ardenfall
