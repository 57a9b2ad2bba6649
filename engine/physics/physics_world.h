#pragma once
// The 2D rigid-body world of offline battles, on Box2D. Bodies and colliders are named by
// generation-checked ids; contact begin/end is collected during a step and reported after
// it, when the world may be changed again. The world never steps by itself: the engine's
// fixed step drives it (see PhysicsStepper), so at time scale 0 nothing moves.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/polygon_pieces.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }
    // Re-applies the collision matrix to every collider; call after changing it.
    void refreshLayerFilters();

    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // --- bodies
    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId body);  // also destroys its colliders, silently
    bool isValid(BodyId body) const;
    size_t bodyCount() const;

    BodyType bodyType(BodyId body) const;
    void setBodyType(BodyId body, BodyType type);
    Vec2 position(BodyId body) const;
    void setPosition(BodyId body, Vec2 position);  // teleports now
    float angle(BodyId body) const;
    void setAngle(BodyId body, float radians);
    // Moves the body to `position` at the start of the next step.
    void movePosition(BodyId body, Vec2 position);
    Vec2 velocity(BodyId body) const;
    void setVelocity(BodyId body, Vec2 v);
    float angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, float radiansPerSecond);
    // Force in newtons for the next step (cleared after it), applied at the centre of mass.
    void addForce(BodyId body, Vec2 force);
    void addImpulse(BodyId body, Vec2 impulse);
    float mass(BodyId body) const;
    void setMass(BodyId body, float mass);
    float linearDrag(BodyId body) const;
    void setLinearDrag(BodyId body, float drag);
    float gravityScale(BodyId body) const;
    void setGravityScale(BodyId body, float scale);
    bool freezeRotation(BodyId body) const;
    void setFreezeRotation(BodyId body, bool frozen);
    // A body that is not simulated neither moves, collides nor shows up in queries.
    bool simulated(BodyId body) const;
    void setSimulated(BodyId body, bool simulated);
    bool isAwake(BodyId body) const;

    // --- colliders
    // Fails (naming what is wrong) on a bad shape from data: non-positive box, degenerate
    // or self-crossing polygon, layer out of range.
    Result<ColliderId> createCollider(BodyId body, const ColliderDef& def);
    void destroyCollider(ColliderId collider);
    bool isValid(ColliderId collider) const;
    BodyId bodyOf(ColliderId collider) const;
    const ColliderDef& def(ColliderId collider) const;
    std::vector<ColliderId> collidersOf(BodyId body) const;

    bool colliderEnabled(ColliderId collider) const;
    // A disabled collider stops touching anything at once; touching ends without exit events.
    void setColliderEnabled(ColliderId collider, bool enabled);
    void setTrigger(ColliderId collider, bool isTrigger);
    void setLayer(ColliderId collider, int layer);
    uintptr_t userData(ColliderId collider) const;
    void setUserData(ColliderId collider, uintptr_t data);
    // Changes the shape (box size/offset or polygon points); same rules as createCollider.
    Status reshape(ColliderId collider, const ColliderDef& shape);
    // World-space bounds of the collider's outline (also while disabled).
    Bounds bounds(ColliderId collider) const;

    // --- stepping
    // Advances by `dt` seconds (nothing when dt <= 0), then reports contact changes.
    void step(float dt);
    int stepCount() const { return stepCount_; }
    void setContactListener(std::function<void(const ContactEvent&)> listener);
    // Contact changes of the last step, in the order they were reported.
    const std::vector<ContactEvent>& lastEvents() const { return lastEvents_; }
    // Pairs touching now, for tests and debugging.
    bool touching(ColliderId a, ColliderId b) const;

    // --- queries (enabled colliders of simulated bodies only)
    std::optional<ColliderId> overlapPoint(Vec2 point, LayerMask mask = kAllLayers,
                                           bool includeTriggers = true) const;
    std::vector<ColliderId> overlapPointAll(Vec2 point, LayerMask mask = kAllLayers,
                                            bool includeTriggers = true) const;
    std::vector<ColliderId> overlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask = kAllLayers,
                                       bool includeTriggers = true) const;
    std::vector<ColliderId> overlapCollider(ColliderId collider, LayerMask mask = kAllLayers,
                                            bool includeTriggers = true) const;
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance,
                                      LayerMask mask = kAllLayers, bool includeTriggers = true) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                       LayerMask mask = kAllLayers, bool includeTriggers = true) const;

private:
    struct BodyRecord;
    struct ColliderRecord;
    class ContactRecorder;

    BodyRecord* body(BodyId id);
    const BodyRecord* body(BodyId id) const;
    ColliderRecord* collider(ColliderId id);
    const ColliderRecord* collider(ColliderId id) const;
    Status applyShape(ColliderId id, ColliderRecord& rec, const ColliderDef& def);
    void buildFixtures(ColliderId id, ColliderRecord& rec);
    void dropFixtures(ColliderRecord& rec);
    void applyFilter(ColliderRecord& rec);
    void updateMass(BodyRecord& rec);
    bool passes(const b2Fixture* f, LayerMask mask, bool includeTriggers) const;
    void forgetTouches(ColliderId id);
    std::vector<ColliderId> overlapPolygon(const std::vector<Vec2>& worldPoints, LayerMask mask,
                                           bool includeTriggers, ColliderId skip) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    PhysicsLayers layers_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<uint32_t> freeColliders_;
    // Fixture pairs touching per collider pair: a collider made of several pieces
    // enters once and exits when its last piece stops touching.
    // Sorted by pair: no allocation per contact once it has grown.
    struct Touch {
        std::pair<ColliderId, ColliderId> pair;
        int count = 0;
    };
    std::vector<Touch> touching_;
    std::vector<ContactEvent> pending_;
    std::vector<ContactEvent> lastEvents_;
    std::function<void(const ContactEvent&)> listener_;
    // Kept between shape changes so that they allocate nothing once grown.
    ColliderDef reshapeDef_;
    PolygonPieces split_;
    std::vector<Vec2> outline_;
    bool silent_ = false;  // true while destroying: touching ends without events
    int stepCount_ = 0;
};

}  // namespace engine
