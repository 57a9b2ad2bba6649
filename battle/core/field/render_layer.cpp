/*
 * Derives z and sorting order from height; the overload with a reference works out the depth and
 * leaves the write to the other.
 */
#include "battle/core/field/render_layer.h"

#include <cmath>

#include "engine/core/object.h"

namespace ardenfall {

void RenderLayer::SetRenderLayer(engine::Object* object, float y) {
    if (!object) return;
    engine::Vec3 p = object->transform().position();
    // An unchanged depth skips the transform write.
    if (p.z == y) return;
    p.z = y;
    object->transform().setPosition(p);
}

void RenderLayer::SetRenderLayer(engine::Object* object, const engine::Object* reference, float offset) {
    if (!object) return;
    const float y = (reference ? reference->transform().position().y : object->transform().position().y) + offset;
    SetRenderLayer(object, y);
}

// A y of -0.125 gives 12.5 and so 12; -0.375 gives 37.5 and so 38.
int RenderLayer::LayerOrder(float y) {
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(-100.0f * y));
}

}  // namespace ardenfall
