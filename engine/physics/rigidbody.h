#pragma once
// A 2D rigid body on an object. The body follows the object: a game move of the object
// teleports the body before the next step, and after each step the body's pose is written back
// to the object (position and rotation; scale stays the object's own).
#include "engine/core/object.h"
#include "engine/physics/geometry.h"

class b2Body;

namespace eng {

class Physics;

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody2D : public Component {
  public:
    /// A dynamic body.
    Rigidbody2D() = default;
    /// A body of the given motion type.
    explicit Rigidbody2D(BodyType t) : type_(t) {}

    /// The motion type.
    BodyType type() const { return type_; }
    /// Changes the motion type; applied at once outside a step, else before the next one.
    void setType(BodyType t);
    /// The multiplier of the world's gravity for this body.
    float gravityScale() const { return gravityScale_; }
    /// Sets the gravity multiplier (0 floats, -1 rises) and wakes the body.
    void setGravityScale(float s);
    /// Linear velocity in world units per second.
    Vec2 velocity() const;
    /// Sets the linear velocity.
    void setVelocity(Vec2 v);
    /// Angular velocity in degrees per second, counter clockwise.
    float angularVelocity() const;
    /// Sets the angular velocity in degrees per second.
    void setAngularVelocity(float degPerSecond);
    /// The mass: the one set with setMass, else the colliders' density times area.
    float mass() const;
    /// Fixes the mass (densities then only shape its spread); 0 returns to density-based mass.
    void setMass(float m);
    /// Slows the linear motion, per second.
    float linearDamping() const { return linearDamping_; }
    /// Sets the linear damping.
    void setLinearDamping(float d);
    /// Slows the turning, per second.
    float angularDamping() const { return angularDamping_; }
    /// Sets the angular damping.
    void setAngularDamping(float d);
    /// True when the body never turns.
    bool fixedRotation() const { return fixedRotation_; }
    /// Stops or allows turning.
    void setFixedRotation(bool f);
    /// True when the body sweeps against moving bodies too (a fast bee cannot cross a line).
    bool isBullet() const { return bullet_; }
    /// Turns continuous collision against moving bodies on or off.
    void setBullet(bool b);
    /// False when the body and its colliders take no part in the world.
    bool simulated() const { return simulated_; }
    /// Takes the body out of the world or puts it back.
    void setSimulated(bool s);
    /// Whether the body may sleep at rest; off by default so waiting bodies notice new props.
    bool sleepAllowed() const { return sleepAllowed_; }
    /// Allows or forbids sleeping.
    void setSleepAllowed(bool s);
    /// Pushes the centre of mass with `force` (newtons) for the next step only.
    void addForce(Vec2 force);
    /// The body's world position as of the last step or teleport.
    Vec2 position() const;
    /// The body's world rotation in degrees.
    float rotation() const;
    /// The Box2D body, or null while the body is not in a world.
    b2Body* body() const { return body_; }

    /// Joins the Physics of this object's engine.
    void awake() override;
    /// Leaves the world, freeing the colliders and joints that hang on the body.
    void onDestroy() override;

  private:
    friend class Physics;
    void applyMass();
    bool live() const;

    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // radians per second
    float mass_ = 0;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    bool simulated_ = true;
    bool sleepAllowed_ = false;
    Vec2 pendingForce_{};

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Pose lastPose_;      // the object's pose as read after the last write-back or teleport
    Pose lastBodyPose_;  // the body's pose at that moment
    bool massDirty_ = false;
};

}  // namespace eng
