/*
 * Each late update unites the bounds of the enabled renderers and shifts the object just far
 * enough to bring them inside the inset view, each axis on its own.
 */
#include "startup/effects/keep_on_screen.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace ardenfall {

void KeepOnScreen::lateUpdate() { Keep(); }

bool KeepOnScreen::Keep() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::Bounds drawn;
    for (engine::Renderer* r : gameObject().getComponentsInChildren<engine::Renderer>(false))
        if (r->enabled()) {
            const engine::Bounds b = r->worldBounds();
            // Empty bounds are skipped so their corners cannot stretch the union.
            if (!b.empty()) {
                drawn.add(b.min);
                drawn.add(b.max);
            }
        }
    if (drawn.empty()) return false;
    const engine::Bounds view = camera->visibleBounds();
    // Turns the pixel margin into world units: 6 pixels at 0.01 units each inset the view by 0.06.
    const float inset = margin * camera->unitsPerPixel();
    // For a view from 0 to 10, a span of -1 to 2 gives +1, 9 to 12 gives -2, and 3 to 5 gives 0.
    const auto push = [](float low, float high, float viewLow, float viewHigh) {
        // Wider than the view: its start shows.
        if (high - low > viewHigh - viewLow || low < viewLow) return viewLow - low;
        return high > viewHigh ? viewHigh - high : 0.0f;
    };
    const float dx = push(drawn.min.x, drawn.max.x, view.min.x + inset, view.max.x - inset);
    const float dy = push(drawn.min.y, drawn.max.y, view.min.y + inset, view.max.y - inset);
    if (dx == 0.0f && dy == 0.0f) return false;
    const engine::Vec3 at = transform().position();
    transform().setPosition({at.x + dx, at.y + dy, at.z});
    return true;
}

}  // namespace ardenfall
