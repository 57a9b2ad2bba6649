/*
 * Keeps a collider in the physics world matched to a component's outline, transform and layer.
 * onEnable makes it, sync follows changes before a step, and onDestroy takes it away. Outlines
 * pass from object space through world space into the body's space. outline_ holds the last one
 * accepted, so an unchanged shape is not sent again, and rejected_ holds the last one refused, so
 * a bad shape is not retried until it changes.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {

constexpr float kDegrees = 57.2957795f;

// Compares in point order with a small tolerance, so rounding in the transform maths does not
// count as a new shape: 1.0 and 1.000005 are the same.
bool same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-5f || std::fabs(a[i].y - b[i].y) > 1e-5f) return false;
    return true;
}

// Anything out of range becomes layer 0, so both -1 and 32 give 0.
int clampLayer(int layer) { return layer < 0 || layer >= PhysicsLayers::kMaxLayers ? 0 : layer; }

}  // namespace

// Copies the settings alone. The scene, ids and outlines start empty, so the copy makes its own
// collider instead of sharing the other's.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

Collider2D::~Collider2D() {
    // Normally onDestroy did this; a collider freed without it must not leave its pointer behind.
    unmake();
    // The scene keeps raw pointers, so this one must go. After onDestroy scene_ is null and both
    // steps do nothing.
    if (scene_) scene_->withdraw(this);
}

void Collider2D::setIsTrigger(bool on) {
    isTrigger_ = on;
    // Before the collider exists the flag is just stored; make() passes it on.
    if (scene_ && scene_->world().isValid(id_)) scene_->world().setTrigger(id_, on);
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::worldOutline(std::vector<Vec2>& out) const {
    localOutline(out);
    for (Vec2& p : out) {
        Vec3 w = transform().transformPoint({p.x, p.y, 0.0f});
        p = {w.x, w.y};
    }
}

// Undoes the body's placement: the position comes off first, then the turn, because the angle is
// about the body's origin. Needs scene_ set, which make() and sync() see to.
void Collider2D::outlineInBody(BodyId body, std::vector<Vec2>& out) const {
    PhysicsWorld& w = scene_->world();
    Vec2 origin = w.position(body);
    float angle = w.angle(body);
    worldOutline(out);
    for (Vec2& p : out) p = rotate(p - origin, -angle);
}

Bounds Collider2D::bounds() const {
    Bounds b;
    worldOutline(scratch_);
    for (Vec2 p : scratch_) b.add(p);
    return b;
}

bool Collider2D::boundsIntersect(const Collider2D& other) const {
    Bounds a = bounds(), b = other.bounds();
    if (a.empty() || b.empty()) return false;
    // Edges count as overlap: spans 0 to 1 and 1 to 2 meet at 1.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

bool Collider2D::overlapPoint(Vec2 point) const {
    if (!scene_ || !scene_->world().isValid(id_) || !isActiveAndEnabled()) return false;
    for (ColliderId c : scene_->world().overlapPointAll(point))
        if (c == id_) return true;
    return false;
}

bool Collider2D::isTouching(const Collider2D& other) const {
    return scene_ && scene_->world().isValid(id_) && scene_->world().isValid(other.id_) &&
           scene_->world().touching(id_, other.id_);
}

void Collider2D::make() {
    if (gameObject().isPrototype()) return;
    if (!scene_) {
        scene_ = PhysicsScene::of(world());
        if (!scene_) {
            logger("physics")->error("no physics scene in this world: collider on {} does nothing", gameObject().path());
            return;
        }
        scene_->enroll(this);
    }
    PhysicsWorld& w = scene_->world();
    // Looked up again on every make, since the parent or its body may have changed since the last
    // one.
    rigidbody_ = getComponentInParent<Rigidbody2D>();
    BodyId body = rigidbody_ ? rigidbody_->body() : BodyId{};
    if (!body) {
        // A static body from an earlier attempt is reused, for example after a refused shape.
        if (!w.isValid(ownBody_)) {
            BodyDef def;
            def.type = BodyType::Static;
            Vec3 p = transform().position();
            def.position = {p.x, p.y};
            def.angle = transform().angleZ() / kDegrees;
            ownBody_ = w.createBody(def);
        }
        body = ownBody_;
    } else if (w.isValid(ownBody_)) {
        w.destroyBody(ownBody_);
        ownBody_ = {};
    }
    ColliderDef def;
    def.shape = ColliderShape::Polygon;
    outlineInBody(body, def.points);
    def.isTrigger = isTrigger_;
    def.enabled = isActiveAndEnabled();
    def.layer = layer_ = clampLayer(gameObject().layer());
    // PhysicsScene::component() casts this back to find the component from an id.
    def.userData = reinterpret_cast<uintptr_t>(this);
    // With no valid id, sync() calls make() at every step; this stops the same refused outline
    // from being tried each time.
    if (!rejected_.empty() && same(def.points, rejected_)) return;  // already reported
    auto made = w.createCollider(body, def);
    if (!made) {
        id_ = {};
        outline_.clear();
        rejected_ = def.points;
        if (!reported_)
            logger("physics")->error("collider on {}: {}", gameObject().path(), made.error());
        reported_ = true;
        return;
    }
    id_ = *made;
    outline_ = def.points;
    rejected_.clear();
    reported_ = false;
}

void Collider2D::sync() {
    if (!scene_ || !isActiveAndEnabled()) return;
    PhysicsWorld& w = scene_->world();
    if (!w.isValid(id_)) {
        // First use, or its rigid body went away: join whatever body there is now.
        make();
        return;
    }
    // Moves just the body this collider owns; a rigid body's position is the rigid body's own
    // business.
    if (w.isValid(ownBody_)) {
        Vec3 p = transform().position();
        float a = transform().angleZ() / kDegrees;
        if (Vec2{p.x, p.y} != w.position(ownBody_) || std::fabs(a - w.angle(ownBody_)) > 1e-6f) {
            w.setPosition(ownBody_, {p.x, p.y});
            w.setAngle(ownBody_, a);
        }
    }
    int layer = clampLayer(gameObject().layer());
    if (layer != layer_) {
        w.setLayer(id_, layer);
        layer_ = layer;
    }
    std::vector<Vec2>& now = scratch_;
    outlineInBody(w.bodyOf(id_), now);
    // shapeChanged() empties outline_, so the point counts differ here and the reshape follows.
    if (!same(now, outline_)) {
        ColliderDef& shape = shape_;
        shape.shape = ColliderShape::Polygon;
        shape.points = now;
        if (Status s = w.reshape(id_, shape); !s) {
            // A shape the data got wrong collides nowhere rather than where it used to.
            if (!reported_) logger("physics")->error("collider on {}: {}", gameObject().path(), s.error());
            reported_ = true;
            w.destroyCollider(id_);
            id_ = {};
            rejected_ = now;
            outline_.clear();
            return;
        }
        // Trades buffers: outline_ gets the new points and scratch_ the old memory for the next
        // pass.
        std::swap(outline_, now);
    }
}

// Keeps scene_, so make() can follow at once without enrolling a second time.
void Collider2D::unmake() {
    if (!scene_) return;
    PhysicsWorld& w = scene_->world();
    if (w.isValid(id_)) w.destroyCollider(id_);
    if (w.isValid(ownBody_)) w.destroyBody(ownBody_);
    id_ = {};
    ownBody_ = {};
    outline_.clear();
}

void Collider2D::onEnable() {
    // A collider that was merely disabled is still in the world and is switched back on; sync()
    // brings its transform up to date.
    if (scene_ && scene_->world().isValid(id_)) {
        scene_->world().setColliderEnabled(id_, true);
        if (scene_->world().isValid(ownBody_)) scene_->world().setSimulated(ownBody_, true);
    } else {
        make();
    }
}

void Collider2D::onDisable() {
    if (scene_ && scene_->world().isValid(id_)) scene_->world().setColliderEnabled(id_, false);
}

void Collider2D::onDestroy() {
    unmake();
    if (scene_) scene_->withdraw(this);
    scene_ = nullptr;
}

}  // namespace engine
