/*
 * Registers the rigid body, box and polygon components under their class names, tying each
 * property name to a getter and setter. PhysicsScene's constructor calls it, so it runs again for
 * every scene made.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

void registerPhysicsComponents() {
    auto& r = ComponentRegistry::instance();
    // The strings are the names data uses for the component and its fields, so renaming one here
    // cuts off data that still has the old name.
    r.add<Rigidbody2D>("Rigidbody2D")
        .property("bodyType", &Rigidbody2D::bodyTypeField, &Rigidbody2D::setBodyTypeField)
        .property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::setIsKinematic)
        .property("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass)
        .property("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag)
        .property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
        .property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
        .property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
        .property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::setSimulated)
        .property("velocity", &Rigidbody2D::velocityField, &Rigidbody2D::setVelocityField);
    // isTrigger and offset are bound to Collider2D's accessors but listed per component, since the
    // abstract base cannot be created itself. The offset and size setters also mark the outline
    // stale.
    r.add<BoxCollider2D>("BoxCollider2D")
        .property("isTrigger", &Collider2D::isTrigger, &Collider2D::setIsTrigger)
        .property("offset", &Collider2D::offsetField, &Collider2D::setOffsetField)
        .property("size", &BoxCollider2D::sizeField, &BoxCollider2D::setSizeField);
    r.add<PolygonCollider2D>("PolygonCollider2D")
        .property("isTrigger", &Collider2D::isTrigger, &Collider2D::setIsTrigger)
        .property("offset", &Collider2D::offsetField, &Collider2D::setOffsetField)
        .property("points", &PolygonCollider2D::pointsField, &PolygonCollider2D::setPointsField);
}

}  // namespace engine
