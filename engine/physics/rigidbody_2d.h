#pragma once
// Rigid body component: puts its object under the physics of its world. Settings made
// before the body exists (from a template, or before the object is first active) are kept
// and applied when it is made. Positions are the object's x and y; the body writes them
// back to the transform after each step and follows the transform when game code moves it.
#include "engine/core/component.h"
#include "engine/physics/fwd.h"
#include "engine/physics/physics_types.h"

namespace engine {

// Numbered as the templates write them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    Vec2 position() const;
    void setPosition(Vec2 p);
    // Degrees, about z.
    float rotation() const;
    void setRotation(float degrees);
    void movePosition(Vec2 p);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec2 force);
    float mass() const { return def_.mass; }
    void setMass(float m);
    float drag() const { return def_.linearDrag; }
    void setDrag(float d);
    float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float d);
    float gravityScale() const { return def_.gravityScale; }
    void setGravityScale(float s);
    bool freezeRotation() const { return def_.freezeRotation; }
    void setFreezeRotation(bool frozen);
    bool simulated() const { return def_.simulated; }
    void setSimulated(bool on);
    bool isAwake() const;

    // Template field forms (Vec3 for vectors, int for the body type).
    Vec3 velocityField() const { Vec2 v = velocity(); return {v.x, v.y, 0.0f}; }
    void setVelocityField(Vec3 v) { setVelocity({v.x, v.y}); }
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool on) { setBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    int bodyTypeField() const { return int(type_); }
    void setBodyTypeField(int t) { setBodyType(RigidbodyType2D(t < 0 || t > 2 ? 0 : t)); }

    // The physics body, made on first need (invalid without a physics scene).
    BodyId body();
    BodyId bodyIfMade() const { return body_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsScene;
    PhysicsWorld* physics() const;
    void pushTransformIfMoved();
    void pullTransform();

    BodyDef def_;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    BodyId body_;
    PhysicsScene* scene_ = nullptr;
    Vec2 written_;
    float writtenAngle_ = 0.0f;
};

}  // namespace engine
