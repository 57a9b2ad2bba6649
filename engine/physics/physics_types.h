#pragma once
// Value types of the 2D physics world: generation-checked ids for bodies and colliders,
// and the plain records that describe them. Nothing here names Box2D, so callers (the
// engine components, battle code) never see the library.
#include <cstdint>
#include <vector>

#include "engine/render/vec2.h"

namespace engine {

// Slot index plus generation: an id of a destroyed body or collider never matches the
// one that later reuses its slot.
struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object
    constexpr bool valid() const { return generation != 0; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr bool operator==(const PhysicsId&) const = default;
    constexpr auto operator<=>(const PhysicsId&) const = default;
    constexpr uint64_t packed() const { return (uint64_t(generation) << 32) | index; }
    static constexpr PhysicsId unpack(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
};

struct BodyId : PhysicsId {};
struct ColliderId : PhysicsId {};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float angle = 0.0f;  // radians
    Vec2 velocity;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    bool simulated = true;
};

enum class ColliderShape { Box, Polygon };

// Geometry is in the body's local space. A box is `size` centred on `offset`, turned by
// `angle`; a polygon lists its outline (any simple polygon, clockwise or not), shifted
// by `offset`.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec2 offset;
    Vec2 size{1.0f, 1.0f};
    float angle = 0.0f;
    std::vector<Vec2> points;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    float friction = 0.4f;
    float bounciness = 0.0f;
    // Opaque value the owner uses to find itself again from a contact or a query hit.
    uintptr_t userData = 0;
};

// Bit i selects layer i.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

struct RaycastHit {
    ColliderId collider;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
};

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// One begin or end of touching between two colliders, reported after the step that saw it.
// Each pair is reported once per change, with `a` < `b`; listeners look at both sides.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    ColliderId a;
    ColliderId b;
};

}  // namespace engine
