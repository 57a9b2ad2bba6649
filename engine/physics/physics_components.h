#pragma once
// Makes the physics components known by name ("Rigidbody2D", "BoxCollider2D",
// "PolygonCollider2D") with their template fields. Idempotent; start-up calls it once.
namespace engine {

void registerPhysicsComponents();

}  // namespace engine
