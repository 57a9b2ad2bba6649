#pragma once
// Components that want to hear about touching colliders derive from this as well as from
// Component. The physics scene calls it on every listener of the collider's object, and
// of the object of the collider's rigid body when that is another one, after the step.
#include "engine/physics/fwd.h"
namespace engine {

class PhysicsListener2D {
public:
    virtual ~PhysicsListener2D() = default;
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}
    virtual void onCollisionEnter2D(Collider2D& other) {}
    virtual void onCollisionExit2D(Collider2D& other) {}
};

}  // namespace engine
