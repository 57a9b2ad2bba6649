/*
 * Keeps body and collider records in slot arrays beside a Box2D world and maps between the two
 * through ids packed into user data. Shape changes run through applyShape, which validates first
 * and then swaps fixtures, while updateMass restores the owner's mass after Box2D recomputes it.
 * During a step, contact callbacks only update touching_ and queue into pending_; step then
 * publishes that queue as lastEvents_ and calls the listener. Code that tears down fixtures sets
 * silent_ around the Box2D call and clears touches itself, so no exit events come from it. Queries
 * collect candidates from Box2D, filter them by record, and merge pieces back into colliders.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/polygon_pieces.h"

namespace engine {

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

BodyType fromB2(b2BodyType t) {
    switch (t) {
        case b2_staticBody: return BodyType::Static;
        case b2_kinematicBody: return BodyType::Kinematic;
        default: return BodyType::Dynamic;
    }
}

// Reads the id that buildFixtures packed into the fixture, so it works even after the collider's
// record is retired. The cast is there because Box2D's GetUserData is not const.
ColliderId colliderOf(const b2Fixture* f) {
    return ColliderId{PhysicsId::unpack(const_cast<b2Fixture*>(f)->GetUserData().pointer)};
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Outline of a collider in its body's local space, into `out` (its memory reused).
void localOutline(const ColliderDef& def, std::vector<Vec2>& out) {
    out.clear();
    if (def.shape == ColliderShape::Box) {
        // Corners run counter-clockwise from the lower left and turn about the box's own centre
        // before the offset is added. A 2 by 1 box with no angle and offset (3, 0) gives (2,
        // -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
        Vec2 h = def.size * 0.5f;
        for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            out.push_back(rotate(c, def.angle) + def.offset);
        return;
    }
    // Polygon points take only the offset; def.angle applies to boxes alone.
    for (Vec2 p : def.points) out.push_back(p + def.offset);
}

std::vector<Vec2> localOutline(const ColliderDef& def) {
    std::vector<Vec2> out;
    localOutline(def, out);
    return out;
}

// The same corners one by one, for callers that keep none of them.
template <typename F>
void forEachLocalCorner(const ColliderDef& def, F&& f) {
    if (def.shape == ColliderShape::Box) {
        Vec2 h = def.size * 0.5f;
        for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            f(rotate(c, def.angle) + def.offset);
        return;
    }
    for (Vec2 p : def.points) f(p + def.offset);
}

}  // namespace

// One slot of bodies_, kept for reuse after its body is destroyed. The generation rises on each
// destroy, so an id matches only the body it was made for. `mass` is what the owner asked for and
// is kept even while the body is not dynamic.
struct PhysicsWorld::BodyRecord {
    b2Body* body = nullptr;
    uint32_t generation = 1;
    bool alive = false;
    float mass = 1.0f;
    std::optional<Vec2> pendingMove;
    std::vector<ColliderId> colliders;
};

// One slot of colliders_, reused like a body's. `def` and `pieces` outlive the fixtures, so a
// disabled collider can be enabled again without splitting its polygon a second time.
struct PhysicsWorld::ColliderRecord {
    uint32_t generation = 1;
    bool alive = false;
    BodyId body;
    ColliderDef def;
    std::vector<std::vector<Vec2>> pieces;  // convex pieces, body-local
    std::vector<b2Fixture*> fixtures;        // empty while disabled
};

// Box2D calls back into this during a step; it only counts and queues.
class PhysicsWorld::ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(PhysicsWorld& world) : world_(world) {}

    // Replaces Box2D's default category and mask test, so the layer matrix decides alone. It reads
    // the layer from the record at call time, which is why a layer change needs no update of the
    // fixtures' own filter data, only a refilter.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const ColliderRecord* ca = world_.collider(colliderOf(a));
        const ColliderRecord* cb = world_.collider(colliderOf(b));
        if (!ca || !cb) return false;
        if (ca->body == cb->body) return false;
        return world_.layers_.collides(ca->def.layer, cb->def.layer);
    }

    void BeginContact(b2Contact* contact) override { change(contact, +1); }
    void EndContact(b2Contact* contact) override { change(contact, -1); }

private:
    void change(b2Contact* contact, int delta) {
        ColliderId a = colliderOf(contact->GetFixtureA());
        ColliderId b = colliderOf(contact->GetFixtureB());
        if (a == b) return;
        // Box2D may hand over the fixtures in either order; sorting the ids gives each pair a
        // single key, and touching() sorts the same way.
        if (b < a) std::swap(a, b);
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        auto key = std::make_pair(a, b);
        auto& touching = world_.touching_;
        auto at = std::lower_bound(touching.begin(), touching.end(), key,
                                   [](const Touch& t, const std::pair<ColliderId, ColliderId>& k) { return t.pair < k; });
        if (at == touching.end() || at->pair != key) at = touching.insert(at, Touch{key, 0});
        int& count = at->count;
        count += delta;
        // Only the first and last fixture contact of a pair make events. A collider of two pieces
        // landing on a floor counts 1 (enter), 2, then on leaving 1, 0 (exit).
        if (delta > 0 && count == 1) {
            if (!world_.silent_)
                world_.pending_.push_back({trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, a, b});
        } else if (count <= 0) {
            touching.erase(at);
            if (!world_.silent_)
                world_.pending_.push_back({trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, a, b});
        }
    }

    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(toB2(gravity))), recorder_(std::make_unique<ContactRecorder>(*this)) {
    world_->SetContactListener(recorder_.get());
    world_->SetContactFilter(recorder_.get());
}

PhysicsWorld::~PhysicsWorld() {
    silent_ = true;
    // Members are destroyed in reverse order, which would free recorder_ before world_. Resetting
    // the world here ends it while the listener and filter it points to still exist.
    world_.reset();
}

void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity(toB2(g)); }
Vec2 PhysicsWorld::gravity() const { return fromB2(world_->GetGravity()); }

// --- records

PhysicsWorld::BodyRecord* PhysicsWorld::body(BodyId id) {
    if (!id.valid() || id.index >= bodies_.size()) return nullptr;
    BodyRecord* r = bodies_[id.index].get();
    return r->alive && r->generation == id.generation ? r : nullptr;
}
const PhysicsWorld::BodyRecord* PhysicsWorld::body(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->body(id);
}
PhysicsWorld::ColliderRecord* PhysicsWorld::collider(ColliderId id) {
    if (!id.valid() || id.index >= colliders_.size()) return nullptr;
    ColliderRecord* r = colliders_[id.index].get();
    return r->alive && r->generation == id.generation ? r : nullptr;
}
const PhysicsWorld::ColliderRecord* PhysicsWorld::collider(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->collider(id);
}

bool PhysicsWorld::isValid(BodyId id) const { return body(id) != nullptr; }
bool PhysicsWorld::isValid(ColliderId id) const { return collider(id) != nullptr; }

// Each slot is either alive or listed in freeBodies_: five slots with two free means three bodies.
size_t PhysicsWorld::bodyCount() const { return bodies_.size() - freeBodies_.size(); }

// --- bodies

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    assert(finite(def.position) && finite(def.velocity));
    uint32_t index;
    if (!freeBodies_.empty()) {
        index = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        index = uint32_t(bodies_.size());
        bodies_.push_back(std::make_unique<BodyRecord>());
    }
    BodyRecord& rec = *bodies_[index];
    rec.alive = true;
    // Zero, negative and NaN masses all fail the comparison and become 1, as in setMass.
    rec.mass = def.mass > 0.0f ? def.mass : 1.0f;
    rec.pendingMove.reset();
    rec.colliders.clear();

    b2BodyDef bd;
    bd.type = toB2(def.type);
    bd.position = toB2(def.position);
    bd.angle = def.angle;
    bd.linearVelocity = toB2(def.velocity);
    bd.linearDamping = std::max(0.0f, def.linearDrag);
    bd.angularDamping = std::max(0.0f, def.angularDrag);
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.freezeRotation;
    bd.enabled = def.simulated;
    rec.body = world_->CreateBody(&bd);
    BodyId id{{index, rec.generation}};
    rec.body->GetUserData().pointer = uintptr_t(id.packed());
    // Gives the body its mass before it has any collider; each later fixture change calls this
    // again.
    updateMass(rec);
    return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* rec = body(id);
    if (!rec) return;
    // Box2D frees the fixtures together with the body, so the records only drop their pointers.
    // They are retired first, and forgetTouches also removes queued events that name them.
    for (ColliderId c : rec->colliders) {
        ColliderRecord* cr = collider(c);
        if (!cr) continue;
        cr->fixtures.clear();
        cr->alive = false;
        ++cr->generation;
        freeColliders_.push_back(c.index);
        forgetTouches(c);
    }
    silent_ = true;
    world_->DestroyBody(rec->body);
    silent_ = false;
    rec->body = nullptr;
    rec->alive = false;
    // Makes every copy of the old id stale before the slot can be handed out again.
    ++rec->generation;
    freeBodies_.push_back(id.index);
}

// Needs a live id, as do the other accessors that use the lookup's result directly; isValid tells
// whether an id still is.
BodyType PhysicsWorld::bodyType(BodyId id) const { return fromB2(body(id)->body->GetType()); }

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    BodyRecord* rec = body(id);
    assert(rec);
    rec->body->SetType(toB2(type));
    // SetType makes Box2D recompute mass from the fixtures, so the owner's mass has to be put
    // back. A body turning dynamic also picks up here any mass set while it was static or
    // kinematic.
    updateMass(*rec);
}

Vec2 PhysicsWorld::position(BodyId id) const { return fromB2(body(id)->body->GetPosition()); }

void PhysicsWorld::setPosition(BodyId id, Vec2 p) {
    BodyRecord* rec = body(id);
    assert(rec && finite(p));
    // A teleport cancels a move still waiting for the next step, which would otherwise override
    // it.
    rec->pendingMove.reset();
    rec->body->SetTransform(toB2(p), rec->body->GetAngle());
}

float PhysicsWorld::angle(BodyId id) const { return body(id)->body->GetAngle(); }

void PhysicsWorld::setAngle(BodyId id, float radians) {
    b2Body* b = body(id)->body;
    b->SetTransform(b->GetPosition(), radians);
}

void PhysicsWorld::movePosition(BodyId id, Vec2 p) {
    BodyRecord* rec = body(id);
    assert(rec && finite(p));
    // Only the last target set before a step counts, and position() keeps returning the old place
    // until then.
    rec->pendingMove = p;
}

Vec2 PhysicsWorld::velocity(BodyId id) const { return fromB2(body(id)->body->GetLinearVelocity()); }

void PhysicsWorld::setVelocity(BodyId id, Vec2 v) {
    assert(finite(v));
    b2Body* b = body(id)->body;
    // SetLinearVelocity wakes a body only for a non-zero velocity; waking it here covers setting
    // zero as well.
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    b->SetLinearVelocity(toB2(v));
}

float PhysicsWorld::angularVelocity(BodyId id) const { return body(id)->body->GetAngularVelocity(); }
void PhysicsWorld::setAngularVelocity(BodyId id, float w) { body(id)->body->SetAngularVelocity(w); }

void PhysicsWorld::addForce(BodyId id, Vec2 f) {
    assert(finite(f));
    body(id)->body->ApplyForceToCenter(toB2(f), true);
}

void PhysicsWorld::addImpulse(BodyId id, Vec2 impulse) {
    assert(finite(impulse));
    body(id)->body->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

float PhysicsWorld::mass(BodyId id) const { return body(id)->mass; }

void PhysicsWorld::setMass(BodyId id, float m) {
    BodyRecord* rec = body(id);
    assert(rec);
    rec->mass = m > 0.0f ? m : 1.0f;
    updateMass(*rec);
}

float PhysicsWorld::linearDrag(BodyId id) const { return body(id)->body->GetLinearDamping(); }
void PhysicsWorld::setLinearDrag(BodyId id, float d) { body(id)->body->SetLinearDamping(std::max(0.0f, d)); }
float PhysicsWorld::gravityScale(BodyId id) const { return body(id)->body->GetGravityScale(); }
void PhysicsWorld::setGravityScale(BodyId id, float s) { body(id)->body->SetGravityScale(s); }
bool PhysicsWorld::freezeRotation(BodyId id) const { return body(id)->body->IsFixedRotation(); }

void PhysicsWorld::setFreezeRotation(BodyId id, bool frozen) {
    BodyRecord* rec = body(id);
    rec->body->SetFixedRotation(frozen);
    // SetFixedRotation recomputes the mass data from the fixtures, so the owner's mass is applied
    // again.
    updateMass(*rec);
}

bool PhysicsWorld::simulated(BodyId id) const { return body(id)->body->IsEnabled(); }

void PhysicsWorld::setSimulated(BodyId id, bool on) {
    BodyRecord* rec = body(id);
    if (rec->body->IsEnabled() == on) return;
    // Disabling a body makes Box2D end its contacts inside SetEnabled. Those ends stay silent, and
    // forgetTouches then clears remaining pairs and queued events. The fixtures stay attached, so
    // each collider keeps its own enabled state.
    silent_ = true;
    rec->body->SetEnabled(on);
    silent_ = false;
    if (!on)
        for (ColliderId c : rec->colliders) forgetTouches(c);
}

bool PhysicsWorld::isAwake(BodyId id) const { return body(id)->body->IsAwake(); }

// Mass is set by the owner, not by collider area: shapes only place the centre and
// spread the inertia.
void PhysicsWorld::updateMass(BodyRecord& rec) {
    if (rec.body->GetType() != b2_dynamicBody) return;
    // Must come first: it makes md.mass the fixtures' own mass, which at density 1 equals their
    // area, instead of the mass set last time. Trigger fixtures count too.
    rec.body->ResetMassData();
    b2MassData md;
    rec.body->GetMassData(&md);
    if (rec.body->GetFixtureList() != nullptr && md.mass > 0.0f) {
        // Inertia grows in proportion to mass, so the same ratio fits both. Shapes of area 4 with
        // inertia 6 on a body of mass 2 give 6 * 2 / 4 = 3.
        md.I *= rec.mass / md.mass;
    } else {
        // With no fixtures there is no shape to measure, so the centre is the body's origin and
        // the inertia a tenth of the mass: 0.2 for mass 2.
        md.center.SetZero();
        md.I = rec.mass * 0.1f;
    }
    md.mass = rec.mass;
    rec.body->SetMassData(&md);
}

// --- colliders

Result<ColliderId> PhysicsWorld::createCollider(BodyId bodyId, const ColliderDef& def) {
    BodyRecord* b = body(bodyId);
    assert(b && "createCollider on a destroyed body");
    uint32_t index;
    if (!freeColliders_.empty()) {
        index = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        index = uint32_t(colliders_.size());
        colliders_.push_back(std::make_unique<ColliderRecord>());
    }
    ColliderRecord& rec = *colliders_[index];
    ColliderId id{{index, rec.generation}};
    rec.alive = true;
    // Set before applyShape, because buildFixtures finds the body through the record.
    rec.body = bodyId;
    rec.fixtures.clear();
    rec.pieces.clear();
    Status made = applyShape(id, rec, def);
    if (!made) {
        // applyShape fails before it makes any fixture, so only the slot has to be given back. The
        // id is added to the body's list only on success.
        rec.alive = false;
        ++rec.generation;
        freeColliders_.push_back(index);
        return fail(made.error());
    }
    b->colliders.push_back(id);
    return id;
}

Status PhysicsWorld::reshape(ColliderId id, const ColliderDef& shape) {
    ColliderRecord* rec = collider(id);
    assert(rec);
    // Into a kept record: a collider that follows an animation is reshaped every step.
    ColliderDef& next = reshapeDef_;
    // Starts from the current def so layer, material, flags and user data survive. Working on a
    // copy leaves the record as it was if the new shape is refused.
    next = rec->def;
    next.shape = shape.shape;
    next.offset = shape.offset;
    next.size = shape.size;
    next.angle = shape.angle;
    next.points = shape.points;
    return applyShape(id, *rec, next);
}

Status PhysicsWorld::applyShape(ColliderId id, ColliderRecord& rec, const ColliderDef& def) {
    // All checks, including the polygon split below, come before the first change to the record,
    // so a failure leaves the old shape working.
    if (def.layer < 0 || def.layer >= PhysicsLayers::kMaxLayers)
        return fail("collider layer " + std::to_string(def.layer) + " is out of range");
    if (!finite(def.offset) || !std::isfinite(def.angle))
        return fail("collider offset or angle is not a finite number");
    // Written as a negated test so that a NaN size fails too; finite() then catches infinity,
    // which passes the comparison.
    if (def.shape == ColliderShape::Box && !(def.size.x > 0.0f && def.size.y > 0.0f && finite(def.size)))
        return fail("box collider size must be positive, got (" + std::to_string(def.size.x) + ", " +
                    std::to_string(def.size.y) + ")");
    PolygonPieces& split = split_;
    if (def.shape == ColliderShape::Box) {
        split.clear();
        localOutline(def, split.addPiece());
    } else {
        localOutline(def, outline_);
        splitIntoConvexPieces(outline_, b2_maxPolygonVertices, b2_linearSlop, split);
        if (!split.ok()) return fail("polygon collider: " + split.error);
    }
    // The old fixtures must go while the record still lists them. Touches are forgotten as well,
    // so a pair that still overlaps with the new shape enters again without an exit in between.
    dropFixtures(rec);
    forgetTouches(id);
    rec.def = def;
    // The record's old pieces go back to the split's spares.
    std::swap(rec.pieces, split.pieces);
    if (rec.def.enabled) buildFixtures(id, rec);
    return {};
}

// Appends one fixture per piece, so `fixtures` must be empty on entry. Touches with the new
// fixtures are found during a later step, not here.
void PhysicsWorld::buildFixtures(ColliderId id, ColliderRecord& rec) {
    BodyRecord* b = body(rec.body);
    for (const auto& piece : rec.pieces) {
        b2Vec2 pts[b2_maxPolygonVertices];
        const int count = int(std::min<size_t>(piece.size(), b2_maxPolygonVertices));
        for (int i = 0; i < count; ++i) pts[i] = toB2(piece[size_t(i)]);
        b2PolygonShape poly;
        if (count == 4 && rec.def.shape == ColliderShape::Box) {
            // Very thin sides are widened to twice the slop. With Box2D's default slop of 0.005, a
            // width of 0.004 becomes 0.01, a half-width of 0.005. The def keeps the size as given.
            poly.SetAsBox(std::max(rec.def.size.x, 2.0f * b2_linearSlop) * 0.5f,
                          std::max(rec.def.size.y, 2.0f * b2_linearSlop) * 0.5f, toB2(rec.def.offset),
                          rec.def.angle);
        } else {
            // Pieces were checked for slivers and short edges, which is what Set rejects.
            poly.Set(pts, int32(count));
        }
        b2FixtureDef fd;
        fd.shape = &poly;
        fd.density = 1.0f;
        fd.friction = rec.def.friction;
        fd.restitution = rec.def.bounciness;
        fd.isSensor = rec.def.isTrigger;
        // All pieces carry the same id, which lets contacts and queries treat them as one
        // collider.
        fd.userData.pointer = uintptr_t(id.packed());
        rec.fixtures.push_back(b->body->CreateFixture(&fd));
    }
    // Adding fixtures with density makes Box2D recompute the mass, so this runs once after the
    // last piece.
    updateMass(*b);
}

void PhysicsWorld::dropFixtures(ColliderRecord& rec) {
    // Nothing to do for a disabled collider, whose fixtures are already gone.
    if (rec.fixtures.empty()) return;
    BodyRecord* b = body(rec.body);
    silent_ = true;
    for (b2Fixture* f : rec.fixtures) b->body->DestroyFixture(f);
    silent_ = false;
    rec.fixtures.clear();
    updateMass(*b);
}

void PhysicsWorld::forgetTouches(ColliderId id) {
    // Erasing keeps the remaining pairs in order, which the binary searches on touching_ depend
    // on.
    std::erase_if(touching_, [&](const Touch& t) { return t.pair.first == id || t.pair.second == id; });
    // Events of this step that name the collider would point at a reused slot later.
    std::erase_if(pending_, [&](const ContactEvent& e) { return e.a == id || e.b == id; });
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    ColliderRecord* rec = collider(id);
    if (!rec) return;
    // Runs while the record is still alive and knows its body; the slot is freed only once no
    // fixture, touch or body list names the id.
    dropFixtures(*rec);
    forgetTouches(id);
    if (BodyRecord* b = body(rec->body)) std::erase(b->colliders, id);
    rec->alive = false;
    ++rec->generation;
    freeColliders_.push_back(id.index);
}

BodyId PhysicsWorld::bodyOf(ColliderId id) const { return collider(id)->body; }
const ColliderDef& PhysicsWorld::def(ColliderId id) const { return collider(id)->def; }
// Returns a copy, so the caller can destroy colliders while walking it.
std::vector<ColliderId> PhysicsWorld::collidersOf(BodyId id) const { return body(id)->colliders; }
bool PhysicsWorld::colliderEnabled(ColliderId id) const { return collider(id)->def.enabled; }

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* rec = collider(id);
    assert(rec);
    if (rec->def.enabled == enabled) return;
    rec->def.enabled = enabled;
    if (enabled) {
        buildFixtures(id, *rec);
    } else {
        dropFixtures(*rec);
        forgetTouches(id);
    }
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* rec = collider(id);
    if (rec->def.isTrigger == isTrigger) return;
    rec->def.isTrigger = isTrigger;
    // Rebuilt so a touching pair starts over as the new kind rather than ending as it.
    if (rec->def.enabled) {
        dropFixtures(*rec);
        forgetTouches(id);
        buildFixtures(id, *rec);
    }
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderRecord* rec = collider(id);
    assert(rec && layer >= 0 && layer < PhysicsLayers::kMaxLayers);
    rec->def.layer = layer;
    applyFilter(*rec);
}

void PhysicsWorld::applyFilter(ColliderRecord& rec) {
    // Refilter marks existing contacts to be checked again, so ShouldCollide sees the new layer in
    // the next step. A touching pair that is no longer allowed to collide then ends with a normal
    // exit event.
    for (b2Fixture* f : rec.fixtures) f->Refilter();
}

void PhysicsWorld::refreshLayerFilters() {
    for (auto& rec : colliders_)
        if (rec->alive) applyFilter(*rec);
}

uintptr_t PhysicsWorld::userData(ColliderId id) const { return collider(id)->def.userData; }
void PhysicsWorld::setUserData(ColliderId id, uintptr_t data) { collider(id)->def.userData = data; }

Bounds PhysicsWorld::bounds(ColliderId id) const {
    const ColliderRecord* rec = collider(id);
    Bounds out;
    if (!rec) return out;
    const b2Transform& xf = body(rec->body)->body->GetTransform();
    // Edges are straight, so the transformed corners alone give the bounds of the whole outline.
    forEachLocalCorner(rec->def, [&](Vec2 p) { out.add(fromB2(b2Mul(xf, toB2(p)))); });
    return out;
}

// --- stepping

void PhysicsWorld::step(float dt) {
    // The negated form also turns away a NaN dt.
    if (!(dt > 0.0f)) return;
    for (auto& rec : bodies_)
        if (rec->alive && rec->pendingMove) {
            rec->body->SetTransform(toB2(*rec->pendingMove), rec->body->GetAngle());
            // SetTransform does not wake a sleeping body, so it is woken here to take part in the
            // step.
            rec->body->SetAwake(true);
            rec->pendingMove.reset();
        }
    // Eight velocity and three position iterations of the solver per step.
    world_->Step(dt, 8, 3);
    ++stepCount_;
    // Swapped, not moved: both lists keep their memory from step to step.
    std::swap(lastEvents_, pending_);
    pending_.clear();
    if (!listener_) return;
    for (const ContactEvent& e : lastEvents_) {
        // A listener may destroy what a later event names.
        if (!isValid(e.a) || !isValid(e.b)) continue;
        // Runs after Box2D has finished, so the listener may change the world. It must not call
        // step, which would swap and clear the list being walked.
        listener_(e);
    }
}

void PhysicsWorld::setContactListener(std::function<void(const ContactEvent&)> listener) {
    listener_ = std::move(listener);
}

bool PhysicsWorld::touching(ColliderId a, ColliderId b) const {
    if (b < a) std::swap(a, b);
    const auto key = std::make_pair(a, b);
    // An entry exists only while its count is above zero, so finding the pair is enough; the 0 in
    // the search key is ignored.
    return std::binary_search(touching_.begin(), touching_.end(), Touch{key, 0},
                              [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
}

// --- queries

bool PhysicsWorld::passes(const b2Fixture* f, LayerMask mask, bool includeTriggers) const {
    // No test for an unsimulated body is needed: Box2D takes a disabled body's fixtures out of the
    // broad phase, so queries never meet them.
    const ColliderRecord* rec = collider(colliderOf(f));
    if (!rec || !rec->def.enabled) return false;
    if (!includeTriggers && rec->def.isTrigger) return false;
    // Bit n of the mask stands for layer n: mask 0b1000 lets through layer 3 only.
    return (mask >> rec->def.layer) & 1u;
}

namespace {

// Gathers candidates only: Box2D compares enlarged boxes, so callers still run an exact test on
// each fixture. Returning true keeps the query going.
struct AabbCollector : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// A collider found through several of its pieces appears once, and results come in id order
// whatever order Box2D visited them.
void sortUnique(std::vector<ColliderId>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

std::vector<ColliderId> PhysicsWorld::overlapPointAll(Vec2 point, LayerMask mask, bool includeTriggers) const {
    AabbCollector q;
    b2AABB box;
    // The small box only finds candidates near the point; TestPoint decides on the exact position.
    box.lowerBound = toB2(point - Vec2{0.001f, 0.001f});
    box.upperBound = toB2(point + Vec2{0.001f, 0.001f});
    world_->QueryAABB(&q, box);
    std::vector<ColliderId> out;
    for (b2Fixture* f : q.found)
        if (passes(f, mask, includeTriggers) && f->TestPoint(toB2(point))) out.push_back(colliderOf(f));
    sortUnique(out);
    return out;
}

std::optional<ColliderId> PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask, bool includeTriggers) const {
    auto all = overlapPointAll(point, mask, includeTriggers);
    if (all.empty()) return std::nullopt;
    // The lowest id among the hits, not the nearest or topmost collider.
    return all.front();
}

std::vector<ColliderId> PhysicsWorld::overlapPolygon(const std::vector<Vec2>& worldPoints, LayerMask mask,
                                                     bool includeTriggers, ColliderId skip) const {
    std::vector<b2Vec2> pts;
    for (Vec2 p : worldPoints) pts.push_back(toB2(p));
    b2PolygonShape probe;
    probe.Set(pts.data(), int32(pts.size()));
    // The probe's points are already in world space, so it needs no transform, while each fixture
    // is placed by its body's.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    probe.ComputeAABB(&box, identity, 0);
    AabbCollector q;
    world_->QueryAABB(&q, box);
    std::vector<ColliderId> out;
    for (b2Fixture* f : q.found) {
        ColliderId c = colliderOf(f);
        if (c == skip || !passes(f, mask, includeTriggers)) continue;
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    sortUnique(out);
    return out;
}

std::vector<ColliderId> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                                 bool includeTriggers) const {
    ColliderDef box;
    // A flat or zero size is widened to a polygon Box2D can build: with the default slop, (0, 3)
    // becomes (0.01, 3).
    box.size = {std::max(size.x, 2.0f * b2_linearSlop), std::max(size.y, 2.0f * b2_linearSlop)};
    box.angle = angle;
    box.offset = center;
    return overlapPolygon(localOutline(box), mask, includeTriggers, ColliderId{});
}

std::vector<ColliderId> PhysicsWorld::overlapCollider(ColliderId id, LayerMask mask, bool includeTriggers) const {
    const ColliderRecord* rec = collider(id);
    if (!rec) return {};
    const b2Transform& xf = body(rec->body)->body->GetTransform();
    std::vector<ColliderId> out;
    // Uses the stored pieces rather than fixtures, so a disabled collider can be asked as well.
    // Passing its own id as `skip` keeps it out of the result.
    for (const auto& piece : rec->pieces) {
        std::vector<Vec2> world;
        for (Vec2 p : piece) world.push_back(fromB2(b2Mul(xf, toB2(p))));
        auto part = overlapPolygon(world, mask, includeTriggers, id);
        out.insert(out.end(), part.begin(), part.end());
    }
    sortUnique(out);
    return out;
}

namespace {

struct RayCollector : b2RayCastCallback {
    std::function<bool(const b2Fixture*)> accept;
    bool closestOnly = true;
    std::vector<RaycastHit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // The return value steers Box2D: -1 ignores this fixture, a fraction shortens the ray to
        // it, and 1 goes on at full length.
        if (!accept(f)) return -1.0f;
        RaycastHit h;
        h.collider = colliderOf(f);
        h.point = fromB2(point);
        h.normal = fromB2(normal);
        h.fraction = fraction;
        if (closestOnly) {
            // Fixtures come in no set order, but the ray is cut at each hit. After one at 0.8, a
            // hit at 0.3 replaces it and one at 0.5 is no longer reported, so the last one kept is
            // the nearest.
            hits.assign(1, h);
            return fraction;
        }
        hits.push_back(h);
        return 1.0f;
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                 bool includeTriggers) const {
    Vec2 dir = direction.normalized();
    if (dir == Vec2{} || !(distance > 0.0f) || !finite(origin)) return {};
    // Keeps the ray's end point finite when the caller passes infinity.
    distance = std::min(distance, 1.0e6f);
    RayCollector rc;
    rc.closestOnly = false;
    rc.accept = [&](const b2Fixture* f) { return passes(f, mask, includeTriggers); };
    // Box2D reports a polygon only where the ray enters it, so a piece that contains the origin
    // gives no hit.
    world_->RayCast(&rc, toB2(origin), toB2(origin + dir * distance));
    std::sort(rc.hits.begin(), rc.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal fractions are ordered by id, so the result does not depend on the order of Box2D's
        // callbacks.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider < b.collider;
    });
    std::vector<RaycastHit> out;
    for (RaycastHit& h : rc.hits) {
        // The hits are sorted, so the first one per collider is its nearest piece and the later
        // ones are dropped.
        bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (seen) continue;
        h.distance = h.fraction * distance;
        out.push_back(h);
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                bool includeTriggers) const {
    Vec2 dir = direction.normalized();
    if (dir == Vec2{} || !(distance > 0.0f) || !finite(origin)) return std::nullopt;
    distance = std::min(distance, 1.0e6f);
    RayCollector rc;
    rc.accept = [&](const b2Fixture* f) { return passes(f, mask, includeTriggers); };
    world_->RayCast(&rc, toB2(origin), toB2(origin + dir * distance));
    if (rc.hits.empty()) return std::nullopt;
    RaycastHit h = rc.hits.front();
    // The fraction is relative to the capped length: 0.25 along a ray of 20 is a distance of 5.
    h.distance = h.fraction * distance;
    return h;
}

}  // namespace engine
