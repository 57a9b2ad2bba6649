#pragma once
// Base of the collider components. A collider joins the rigid body on its object or the
// nearest parent; without one it gets a static body of its own. Its outline is taken
// through its object's transform (position, rotation, scale, flips) into the body's
// space, and followed at every fixed step, so colliders on animated child objects move
// with them. The object's layer is the physics layer.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/fwd.h"
#include "engine/physics/physics_types.h"
#include "engine/render/vec2.h"

namespace engine {

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    Vec3 offsetField() const { return {offset_.x, offset_.y, 0.0f}; }
    void setOffsetField(Vec3 o) { setOffset({o.x, o.y}); }

    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // World-space bounds of the outline, whether or not the collider is enabled.
    Bounds bounds() const;
    bool overlapPoint(Vec2 point) const;
    // Whether the two outlines' bounds overlap (the arrow test's cheap check).
    bool boundsIntersect(const Collider2D& other) const;
    bool isTouching(const Collider2D& other) const;
    // Invalid until made (first enabled in a world with a physics scene) or when its shape was rejected.
    ColliderId id() const { return id_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    // The outline in the object's own space, offset included, into `out` (cleared first; its
    // memory is reused, so following a moving object allocates nothing).
    virtual void localOutline(std::vector<Vec2>& out) const = 0;
    // Call when the shape changed; it is re-made at the next step.
    void shapeChanged() { outline_.clear(); }

private:
    friend class PhysicsScene;
    void make();
    void sync();
    void unmake();
    void worldOutline(std::vector<Vec2>& out) const;
    void outlineInBody(BodyId body, std::vector<Vec2>& out) const;

    Vec2 offset_;
    bool isTrigger_ = false;
    PhysicsScene* scene_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    ColliderId id_;
    BodyId ownBody_;  // the static body made for a collider without a rigid body
    std::vector<Vec2> outline_;   // body-space outline last given to the physics world
    std::vector<Vec2> rejected_;  // last outline the physics world refused
    // Working outline of sync and bounds, kept so that neither allocates.
    mutable std::vector<Vec2> scratch_;
    ColliderDef shape_;
    int layer_ = -1;
    bool reported_ = false;  // a bad shape is logged once
};

}  // namespace engine
