#pragma once
// Any simple outline; concave ones are split into convex pieces behind the scenes.
#include "engine/physics/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D& other) : Collider2D(other), points_(other.points_) {}

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    std::vector<Vec3> pointsField() const;
    void setPointsField(std::vector<Vec3> points);

protected:
    void localOutline(std::vector<Vec2>& out) const override;

private:
    // A fresh collider is a unit square, so it collides before its outline is set.
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
