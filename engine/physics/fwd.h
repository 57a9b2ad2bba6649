#pragma once
// Forward declarations of engine/physics's classes, for headers that only name them.

namespace engine {

class BoxCollider2D;
class Collider2D;
class PhysicsScene;
class PhysicsWorld;
class Rigidbody2D;

}  // namespace engine
