/*
 * Copies the object's scale and position to its canvas panel and switches the canvas by that
 * scale.
 */
#include "frontend/panel_motion.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"

namespace ardenfall {

void PanelMotion::Apply() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    const engine::Vec3 scale = transform().localScale();
    const engine::Vec3 position = transform().localPosition();
    if (auto* panel = canvas->canvas().find(kPanel)) {
        panel->rect.localScale = {scale.x, scale.y};
        panel->rect.anchoredPosition = {position.x * 100.0f, position.y * 100.0f};
    }
    // Both axes must be above 0.02: a panel flattened to (1, 0.01) counts as closed, and so does
    // one at exactly 0.02.
    const bool open = scale.x > kClosedScale && scale.y > kClosedScale;
    if (canvas->enabled() != open) canvas->setEnabled(open);
}

void PanelMotion::registerComponent() { engine::ComponentRegistry::instance().add<PanelMotion>("PanelMotion"); }

}  // namespace ardenfall
