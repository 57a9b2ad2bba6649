#include "battle/core/field/render_layer.h"

#include "engine/core/object.h"

namespace ardenfall {

void RenderLayer::SetRenderLayer(engine::Object* object, float y) {
    if (!object) return;
    engine::Vec3 p = object->transform().position();
    if (p.z == y) return;
    p.z = y;
    object->transform().setPosition(p);
}

void RenderLayer::SetRenderLayer(engine::Object* object, const engine::Object* reference, float offset) {
    if (!object) return;
    const float y = (reference ? reference->transform().position().y : object->transform().position().y) + offset;
    SetRenderLayer(object, y);
}

}  // namespace ardenfall
