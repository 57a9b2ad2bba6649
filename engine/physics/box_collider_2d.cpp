#include "engine/physics/box_collider_2d.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

std::vector<Vec2> BoxCollider2D::localOutline() const {
    Vec2 h = size_ * 0.5f, o = offset();
    return {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}

}  // namespace engine
