/*
 * Ties a component's stored settings to a body in the physics world, which body() makes on first
 * need. Setters such as setMass record the value in def_ and pass it on if a body is live, so a
 * body made later starts with it. pushTransformIfMoved and pullTransform carry the pose in either
 * direction, and written_ with writtenAngle_ remember the last pose exchanged, so that one
 * direction does not answer the other's echo. Angles are degrees on the component and radians on
 * the body.
 */
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace engine {

namespace {
constexpr float kDegrees = 57.2957795f;

BodyType toBodyType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return BodyType::Kinematic;
        case RigidbodyType2D::Static: return BodyType::Static;
        default: return BodyType::Dynamic;
    }
}
}  // namespace

// Copies settings alone; the copy starts without scene or body and makes its own on first need.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Component(other), def_(other.def_), type_(other.type_) {}

// After onDestroy has run, scene_ is null and both steps are skipped.
Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* w = physics()) w->destroyBody(body_);
    if (scene_) scene_->withdraw(this);
}

// Gate for access to the live body. The id is checked against the world on each call, so an id the
// world no longer knows yields null and callers fall back to stored values.
PhysicsWorld* Rigidbody2D::physics() const {
    return scene_ && body_ && scene_->world().isValid(body_) ? &scene_->world() : nullptr;
}

// Returns the live body or makes one from def_ and the transform. If an earlier body has become
// invalid, a new one is made without enrolling a second time, because scene_ is still set.
BodyId Rigidbody2D::body() {
    if (physics()) return body_;
    if (gameObject().isPrototype()) return {};
    if (!scene_) {
        scene_ = PhysicsScene::of(world());
        if (!scene_) {
            logger("physics")->error("no physics scene in this world: rigid body on {} does nothing",
                                     gameObject().path());
            return {};
        }
        scene_->enroll(this);
    }
    Vec3 p = transform().position();
    // Pose and type go into a copy, leaving def_ with settings alone.
    BodyDef def = def_;
    def.type = toBodyType(type_);
    def.position = {p.x, p.y};
    def.angle = transform().angleZ() / kDegrees;
    // A body made while the object is inactive starts unsimulated; onEnable switches it on later.
    // def_.simulated keeps the requested value.
    def.simulated = def_.simulated && isActiveAndEnabled();
    body_ = scene_->world().createBody(def);
    // Recording the starting pose keeps the next push from seeing a move.
    written_ = def.position;
    writtenAngle_ = def.angle;
    // Comes after body_ is set, so a body() call made from inside would find this body instead of
    // making another.
    scene_->adoptColliders(*this);
    return body_;
}

void Rigidbody2D::onEnable() {
    if (PhysicsWorld* w = physics())
        w->setSimulated(body_, def_.simulated);
    else
        body();
}

void Rigidbody2D::onDisable() {
    if (PhysicsWorld* w = physics()) w->setSimulated(body_, false);
}

void Rigidbody2D::onDestroy() {
    if (PhysicsWorld* w = physics()) w->destroyBody(body_);
    body_ = {};
    if (scene_) scene_->withdraw(this);
    scene_ = nullptr;
}

void Rigidbody2D::pushTransformIfMoved() {
    PhysicsWorld* w = physics();
    if (!w) return;
    Vec3 p = transform().position();
    float a = transform().angleZ() / kDegrees;
    // An exact compare is enough here, but the angle below needs a tolerance because converting
    // between degrees and radians does not give back the same float.
    if (Vec2{p.x, p.y} != written_) {
        w->setPosition(body_, {p.x, p.y});
        written_ = {p.x, p.y};
    }
    if (std::fabs(a - writtenAngle_) > 1e-6f) {
        w->setAngle(body_, a);
        writtenAngle_ = a;
    }
}

void Rigidbody2D::pullTransform() {
    PhysicsWorld* w = physics();
    // Static and unsimulated bodies leave the transform to game code.
    if (!w || type_ == RigidbodyType2D::Static || !w->simulated(body_)) return;
    Vec2 p = w->position(body_);
    if (p != written_) {
        Vec3 old = transform().position();
        // Physics knows x and y alone, so the object's z is carried over.
        transform().setPosition({p.x, p.y, old.z});
        written_ = p;
    }
    float a = w->angle(body_);
    if (!def_.freezeRotation && std::fabs(a - writtenAngle_) > 1e-6f) {
        transform().setAngleZ(a * kDegrees);
        writtenAngle_ = a;
    }
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    type_ = type;
    if (PhysicsWorld* w = physics()) w->setBodyType(body_, toBodyType(type));
}

Vec2 Rigidbody2D::position() const {
    if (PhysicsWorld* w = physics()) return w->position(body_);
    Vec3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vec2 p) {
    if (PhysicsWorld* w = physics()) {
        w->setPosition(body_, p);
        // Marks the pose as already exchanged, so the next push does not send it again.
        written_ = p;
    }
    Vec3 old = transform().position();
    transform().setPosition({p.x, p.y, old.z});
}

float Rigidbody2D::rotation() const {
    if (PhysicsWorld* w = physics()) return w->angle(body_) * kDegrees;
    return transform().angleZ();
}

void Rigidbody2D::setRotation(float degrees) {
    if (PhysicsWorld* w = physics()) {
        w->setAngle(body_, degrees / kDegrees);
        writtenAngle_ = degrees / kDegrees;
    }
    transform().setAngleZ(degrees);
}

// Without a live body there is no step to move in, so the object is placed at once.
void Rigidbody2D::movePosition(Vec2 p) {
    if (PhysicsWorld* w = physics())
        w->movePosition(body_, p);
    else
        setPosition(p);
}

Vec2 Rigidbody2D::velocity() const {
    if (PhysicsWorld* w = physics()) return w->velocity(body_);
    return def_.velocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    // A non-finite value is ignored and the previous velocity stays.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    def_.velocity = v;
    // A static body is not told, but the value stays in def_.
    if (PhysicsWorld* w = physics(); w && type_ != RigidbodyType2D::Static) w->setVelocity(body_, v);
}

float Rigidbody2D::angularVelocity() const {
    if (PhysicsWorld* w = physics()) return w->angularVelocity(body_) * kDegrees;
    return 0.0f;
}

void Rigidbody2D::setAngularVelocity(float dps) {
    if (PhysicsWorld* w = physics()) w->setAngularVelocity(body_, dps / kDegrees);
}

void Rigidbody2D::addForce(Vec2 f) {
    if (!std::isfinite(f.x) || !std::isfinite(f.y)) return;
    if (PhysicsWorld* w = physics(); w && type_ == RigidbodyType2D::Dynamic) w->addForce(body_, f);
}

void Rigidbody2D::setMass(float m) {
    // Zero, negative and NaN all fail the comparison and become 1.
    def_.mass = m > 0.0f ? m : 1.0f;
    if (PhysicsWorld* w = physics()) w->setMass(body_, def_.mass);
}

void Rigidbody2D::setDrag(float d) {
    def_.linearDrag = d > 0.0f ? d : 0.0f;
    if (PhysicsWorld* w = physics()) w->setLinearDrag(body_, def_.linearDrag);
}

void Rigidbody2D::setAngularDrag(float d) { def_.angularDrag = d > 0.0f ? d : 0.0f; }

void Rigidbody2D::setGravityScale(float s) {
    def_.gravityScale = s;
    if (PhysicsWorld* w = physics()) w->setGravityScale(body_, s);
}

void Rigidbody2D::setFreezeRotation(bool frozen) {
    def_.freezeRotation = frozen;
    if (PhysicsWorld* w = physics()) w->setFreezeRotation(body_, frozen);
}

void Rigidbody2D::setSimulated(bool on) {
    def_.simulated = on;
    // Asking for simulation on a disabled object is stored but takes effect when onEnable runs.
    if (PhysicsWorld* w = physics()) w->setSimulated(body_, on && isActiveAndEnabled());
}

bool Rigidbody2D::isAwake() const {
    PhysicsWorld* w = physics();
    return w && w->isAwake(body_);
}

}  // namespace engine
