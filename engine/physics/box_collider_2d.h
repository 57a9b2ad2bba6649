/*
 * A rectangle collider that adds a size to Collider2D, which does the rest; the Vec3 accessors
 * give z as zero and drop it on writing.
 */
#pragma once
#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) : Collider2D(other), size_(other.size_) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    Vec3 sizeField() const { return {size_.x, size_.y, 0.0f}; }
    void setSizeField(Vec3 s) { setSize({s.x, s.y}); }

protected:
    void localOutline(std::vector<Vec2>& out) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
