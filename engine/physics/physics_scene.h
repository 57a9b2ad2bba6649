#pragma once
// The physics of one engine world: a PhysicsWorld stepped at every fixed step of the
// world (so never at time scale 0), with the rigid body and collider components kept in
// step with their transforms. Start-up code makes one per World; components find it with
// PhysicsScene::of; it must go before its World does. While a match is on, the match loop switches autoSimulation off: the
// engine physics then does not move at all (match bodies are integer ones).
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/fwd.h"
#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsScene : public FrameHooks {
public:
    explicit PhysicsScene(World& world, Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of `world` (null when start-up made none).
    static PhysicsScene* of(const World& world);
    // The scene of the current world, or null.
    static PhysicsScene* current();

    PhysicsWorld& world() { return physics_; }
    PhysicsLayers& layers() { return physics_.layers(); }

    bool autoSimulation() const { return autoSimulation_; }
    void setAutoSimulation(bool on) { autoSimulation_ = on; }
    // One step by hand (for "stepped by script"); syncs transforms and reports contacts.
    void simulate(float dt);
    // Bodies and colliders take their objects' transforms now, without a step: queries see
    // objects where they were just put.
    void syncTransforms();

    void fixedStep(World& world, float fixedDeltaTime) override;

    // --- queries returning components (enabled colliders of simulated bodies)
    Collider2D* overlapPoint(Vec2 point, LayerMask mask = kAllLayers) const;
    std::vector<Collider2D*> overlapPointAll(Vec2 point, LayerMask mask = kAllLayers) const;
    std::vector<Collider2D*> overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask = kAllLayers) const;
    struct Hit {
        Collider2D* collider = nullptr;
        Vec2 point;
        Vec2 normal;
        float distance = 0.0f;
    };
    std::optional<Hit> raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers) const;

    // Layer by name for object layers ("BodyCollider" ...), added on first use.
    int layer(std::string_view name);
    // Stops (or restarts) collisions between two layers, at once for touching pairs too.
    void ignoreLayerCollision(int a, int b, bool ignore = true);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    void enroll(Rigidbody2D* rb) { bodies_.push_back(rb); }
    void enroll(Collider2D* c) { colliders_.push_back(c); }
    void withdraw(Rigidbody2D* rb);
    void withdraw(Collider2D* c);
    // Colliders made before their rigid body had one move from their own static body onto it.
    void adoptColliders(Rigidbody2D& rb);
    void dispatch(const ContactEvent& e);
    Collider2D* component(ColliderId id) const;

    World& world_;
    PhysicsWorld physics_;
    bool autoSimulation_ = true;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    // The sync's snapshots, kept so a step does not allocate them again.
    std::vector<Rigidbody2D*> syncBodies_;
    std::vector<Collider2D*> syncColliders_;
};

}  // namespace engine
