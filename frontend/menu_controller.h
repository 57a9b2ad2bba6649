#pragma once
// A panel that comes and goes with an animation: Show brings its object up, turns its
// canvas on and plays "show"; Close plays "hide", whose end (the FinishedClosing event)
// turns the canvas off and puts the panel away. Without an animator the panel closes at
// once.
#include "engine/core/component.h"
#include "engine/render/fwd.h"

namespace engine::ui {
class CanvasComponent;
}

namespace ardenfall {

class MenuController : public engine::Component {
public:
    static constexpr const char* kShowTrigger = "show";
    static constexpr const char* kHideTrigger = "hide";

    engine::Animator* animator = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;

    void Show();
    void Close();
    void FinishedClosing();
    bool IsShown() const;

    void awake() override;

    static void registerComponent();
};

}  // namespace ardenfall
