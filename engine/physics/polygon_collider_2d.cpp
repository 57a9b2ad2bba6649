/*
 * Keeps an outline as 2D corners, converts it to and from Vec3 lists (z is written as 0 and
 * dropped on reading), and hands it out shifted by the collider's offset.
 */
#include "engine/physics/polygon_collider_2d.h"

namespace engine {

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

std::vector<Vec3> PolygonCollider2D::pointsField() const {
    std::vector<Vec3> out;
    for (Vec2 p : points_) out.push_back({p.x, p.y, 0.0f});
    return out;
}

void PolygonCollider2D::setPointsField(std::vector<Vec3> points) {
    std::vector<Vec2> p;
    for (Vec3 v : points) p.push_back({v.x, v.y});
    setPoints(std::move(p));
}

void PolygonCollider2D::localOutline(std::vector<Vec2>& out) const {
    out.clear();
    // The offset is added to the copy, so points_ stays as it was set.
    for (Vec2 p : points_) out.push_back(p + offset());
}

}  // namespace engine
