/*
 * Gives Collider2D the box's four corners, and marks the outline stale on a new size so the next
 * sync reshapes it.
 */
#include "engine/physics/box_collider_2d.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider2D::localOutline(std::vector<Vec2>& out) const {
    Vec2 h = size_ * 0.5f, o = offset();
    out.clear();
    for (Vec2 c : {Vec2{o.x - h.x, o.y - h.y}, Vec2{o.x + h.x, o.y - h.y}, Vec2{o.x + h.x, o.y + h.y},
                   Vec2{o.x - h.x, o.y + h.y}})
        out.push_back(c);
}

}  // namespace engine
