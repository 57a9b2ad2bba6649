/*
 * Ties a PhysicsWorld to an engine World and tracks the bodies and colliders enrolled in it. A
 * step pushes transforms in, advances the physics, which reports contacts through dispatch(), and
 * then pulls the results back into the transforms. Contacts and queries deal in ids, which
 * component() turns into live components. A map from World to scene lets components find their
 * scene without being handed it.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_listener_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {
std::map<const World*, PhysicsScene*>& scenes() {
    static std::map<const World*, PhysicsScene*> s;
    return s;
}
constexpr float kDegrees = 57.2957795f;
}  // namespace

PhysicsScene::PhysicsScene(World& world, Vec2 gravity) : world_(world), physics_(gravity) {
    registerPhysicsComponents();  // templates name these classes; cheap to repeat
    // A second scene for the same world takes over the entry.
    scenes()[&world] = this;
    world.addFrameHooks(this);
    physics_.setContactListener([this](const ContactEvent& e) { dispatch(e); });
}

PhysicsScene::~PhysicsScene() {
    world_.removeFrameHooks(this);
    auto it = scenes().find(&world_);
    // Erases the entry if it is still this scene's own, so a scene that took it over stays
    // findable.
    if (it != scenes().end() && it->second == this) scenes().erase(it);
    // Components that outlive the scene forget it and go quiet.
    for (Rigidbody2D* rb : bodies_) {
        rb->scene_ = nullptr;
        rb->body_ = {};
    }
    // Collider2D tests scene_ before it touches the physics world, so clearing it lets a later
    // onDestroy or destructor do nothing.
    for (Collider2D* c : colliders_) {
        c->scene_ = nullptr;
        c->id_ = {};
        c->ownBody_ = {};
    }
}

PhysicsScene* PhysicsScene::of(const World& world) {
    auto it = scenes().find(&world);
    return it == scenes().end() ? nullptr : it->second;
}

PhysicsScene* PhysicsScene::current() {
    World* w = World::currentOrNull();
    return w ? of(*w) : nullptr;
}

// When all 32 layers are taken, a new name falls back to layer 0, "Default".
int PhysicsScene::layer(std::string_view name) {
    auto i = physics_.layers().add(name);
    return i ? *i : 0;
}

void PhysicsScene::ignoreLayerCollision(int a, int b, bool ignore) {
    physics_.layers().setCollides(a, b, !ignore);
    physics_.refreshLayerFilters();
}

void PhysicsScene::withdraw(Rigidbody2D* rb) { std::erase(bodies_, rb); }
void PhysicsScene::withdraw(Collider2D* c) { std::erase(colliders_, c); }

void PhysicsScene::adoptColliders(Rigidbody2D& rb) {
    // Walks a copy, so the loop holds even if remaking a collider changes the list.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
        if (c->rigidbody_ || !physics_.isValid(c->id_) || c->isDestroyed()) continue;
        // The nearest rigid body decides: a collider with another one closer up the tree is left
        // alone.
        if (c->getComponentInParent<Rigidbody2D>() != &rb) continue;
        // Drops the static body and its collider first; make() then looks up the parent again and
        // joins rb.
        c->unmake();
        c->make();
    }
}

void PhysicsScene::fixedStep(World& world, float dt) {
    // The world runs no fixed steps at time scale 0; this keeps it so if called anyway.
    if (!autoSimulation_ || world.time().timeScale() <= 0.0f) return;
    simulate(dt);
}

void PhysicsScene::syncTransforms() {
    // Snapshots: a body or collider may be made while others sync. Their buffers are lent
    // out for the loop, so a nested sync takes fresh ones instead of overwriting them.
    std::vector<Rigidbody2D*> bodies = std::exchange(syncBodies_, {});
    bodies.assign(bodies_.begin(), bodies_.end());
    // Bodies go before colliders, because a collider's outline is measured from its body's
    // position and angle. The other way round, it would be taken against where the body used to
    // be.
    for (Rigidbody2D* rb : bodies) rb->pushTransformIfMoved();
    syncBodies_ = std::move(bodies);
    std::vector<Collider2D*> colliders = std::exchange(syncColliders_, {});
    colliders.assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : colliders) c->sync();
    syncColliders_ = std::move(colliders);
}

void PhysicsScene::simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    syncTransforms();
    physics_.step(dt);  // reports contacts through dispatch()
    for (Rigidbody2D* rb : bodies_) rb->pullTransform();
}

Collider2D* PhysicsScene::component(ColliderId id) const {
    if (!physics_.isValid(id)) return nullptr;
    auto* c = reinterpret_cast<Collider2D*>(physics_.userData(id));
    // A destroyed component may still have a collider in the world; it counts as absent for
    // contacts and queries.
    return c && !c->isDestroyed() ? c : nullptr;
}

void PhysicsScene::dispatch(const ContactEvent& e) {
    Collider2D* a = component(e.a);
    Collider2D* b = component(e.b);
    // Both sides must still be alive, so an exit caused by a component's destruction reaches no
    // listener.
    if (!a || !b) return;
    auto tell = [&](Collider2D& self, Collider2D& other) {
        // The collider's object, then its rigid body's when that is another one.
        Object* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        for (Object* o : targets) {
            if (!o) continue;
            // Goes by index and reads the count afresh each round, so a listener may add a
            // component to this object during the loop.
            for (size_t i = 0; i < o->componentCount(); ++i) {
                Component& c = o->componentAt(i);
                auto* l = dynamic_cast<PhysicsListener2D*>(&c);
                // Checked before every call, since an earlier listener may have destroyed or
                // disabled this component or destroyed the other collider.
                if (!l || c.isDestroyed() || !c.isActiveAndEnabled() || other.isDestroyed()) continue;
                switch (e.kind) {
                    case ContactKind::TriggerEnter: l->onTriggerEnter2D(other); break;
                    case ContactKind::TriggerExit: l->onTriggerExit2D(other); break;
                    case ContactKind::CollisionEnter: l->onCollisionEnter2D(other); break;
                    case ContactKind::CollisionExit: l->onCollisionExit2D(other); break;
                }
            }
        }
    };
    tell(*a, *b);
    // The first round of listeners may have destroyed either collider, and then the second side is
    // not told.
    if (!b->isDestroyed() && !a->isDestroyed()) tell(*b, *a);
}

// --- queries

Collider2D* PhysicsScene::overlapPoint(Vec2 p, LayerMask mask) const {
    // Gives the first collider in the world's order that still has a live component.
    for (ColliderId id : physics_.overlapPointAll(p, mask))
        if (Collider2D* c = component(id)) return c;
    return nullptr;
}

std::vector<Collider2D*> PhysicsScene::overlapPointAll(Vec2 p, LayerMask mask) const {
    std::vector<Collider2D*> out;
    for (ColliderId id : physics_.overlapPointAll(p, mask))
        if (Collider2D* c = component(id)) out.push_back(c);
    return out;
}

std::vector<Collider2D*> PhysicsScene::overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask) const {
    std::vector<Collider2D*> out;
    // The angle comes in degrees and the world takes radians, so 90 is passed on as about 1.5708.
    for (ColliderId id : physics_.overlapBox(center, size, angleDegrees / kDegrees, mask))
        if (Collider2D* c = component(id)) out.push_back(c);
    return out;
}

std::optional<PhysicsScene::Hit> PhysicsScene::raycast(Vec2 origin, Vec2 direction, float distance,
                                                       LayerMask mask) const {
    // Goes through the hits in order, so one whose component is destroyed is passed over instead
    // of ending the search.
    for (const RaycastHit& h : physics_.raycastAll(origin, direction, distance, mask))
        if (Collider2D* c = component(h.collider)) return Hit{c, h.point, h.normal, h.distance};
    return std::nullopt;
}

}  // namespace engine
