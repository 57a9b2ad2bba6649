#pragma once
// Puts an interface canvas on an object: while enabled, the world's render system draws
// it over the cameras and routes pointers to it. The widget tree lives in canvas().
#include "engine/core/component.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

class CanvasComponent : public Component {
public:
    Canvas& canvas() { return canvas_; }
    void onEnable() override;
    void onDisable() override;

private:
    Canvas canvas_;
};

}  // namespace engine::ui
