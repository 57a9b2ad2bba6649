#pragma once
// Placement of an object and its place in the hierarchy. Every object has exactly one
// transform (Object::transform()); parenting, sibling order and world <-> local
// conversion live here. World values are cached and recomputed when a parent moves.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/quaternion.h"
#include "engine/core/vec3.h"

namespace engine {

class Transform {
public:
    Object& gameObject() const { return *object_; }

    // --- local values (relative to the parent) ---
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // --- world values ---
    // Inline: the battle reads positions far more often than they change.
    Vec3 position() const {
        if (dirty_) updateWorld();
        return worldPosition_;
    }
    void setPosition(Vec3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quaternion::euler(degrees)); }
    // The z angle in degrees, [0, 360): what the 2D game turns.
    float angleZ() const { return eulerAngles().z; }
    void setAngleZ(float degrees);
    float localAngleZ() const { return localEulerAngles().z; }
    void setLocalAngleZ(float degrees);
    // World scale as far as a scale can describe it (exact without rotated, skewed parents).
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    void translate(Vec3 delta) { setPosition(position() + delta); }

    // --- conversions ---
    Vec3 transformPoint(Vec3 local) const;          // local -> world
    Vec3 inverseTransformPoint(Vec3 world) const;   // world -> local
    Vec3 transformDirection(Vec3 local) const;      // rotation only
    Vec3 inverseTransformDirection(Vec3 world) const;
    Vec3 transformVector(Vec3 local) const;         // rotation and scale
    Vec3 inverseTransformVector(Vec3 world) const;

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world placement (local values change) or keep the
    // local values (the world placement follows the new parent). nullptr unparents.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    bool isChildOf(const Transform& ancestor) const;  // true for itself too

    int siblingIndex() const;
    void setSiblingIndex(int index);  // clamped to the sibling range
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // Direct child by name, or a path of names below this one ("Panel/Button").
    Transform* find(std::string_view path) const;

private:
    friend class Object;
    friend class World;
    friend class TemplateBuilder;

    explicit Transform(Object& object) : object_(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void markDirty();
    void updateWorld() const;
    void detachFromParent();
    void attachTo(Transform* parent, int index);

    Object* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};

    // Cached local-to-world: 3x3 linear part (row-major) and translation.
    mutable float m_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mutable Vec3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable bool dirty_ = false;
};

}  // namespace engine
