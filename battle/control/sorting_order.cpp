/*
 * At start, sets the layer of the renderer it finds, then hands the object to RenderLayer; without
 * a renderer only the second step runs.
 */
#include "battle/control/sorting_order.h"

#include "battle/core/field/render_layer.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace ardenfall {

void SortingOrder::start() {
    if (auto* renderer = getComponentInChildren<engine::Renderer>()) renderer->setSortingLayer("Stage");
    RenderLayer::SetRenderLayer(&gameObject(), nullptr, 0.0f);
}

}  // namespace ardenfall
