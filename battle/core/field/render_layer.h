#pragma once
// Drawing depth of 2D battle objects: an object's z follows its height on the field, so
// what stands lower (nearer the viewer) draws in front.
#include "engine/core/fwd.h"

namespace ardenfall {

class RenderLayer {
public:
    // z = y, only when it differs.
    static void SetRenderLayer(engine::Object* object, float y);
    // z = (the reference's y, or the object's own y without one) + offset, only when it
    // differs; -0.01 places an object just in front.
    static void SetRenderLayer(engine::Object* object, const engine::Object* reference, float offset);
    // A sorting order from a height: -100 x y to the nearest integer, halves to even, so
    // what stands lower gets the higher order.
    static int LayerOrder(float y);
};

}  // namespace ardenfall
