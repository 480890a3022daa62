#pragma once
// A spring between the body of this object (the nearest Rigidbody2D on it or above it) and a
// connected body, or a fixed point of the world when none is given.
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/object.h"

class b2DistanceJoint;

namespace eng {

class Physics;
class Rigidbody2D;

class SpringJoint2D : public Component {
  public:
    /// The other end's body; null while the other end is the world or the body is gone.
    Rigidbody2D* connectedBody() const;
    /// Ties the other end to `rb` (null: the world); the joint is made anew.
    void setConnectedBody(Rigidbody2D* rb);
    /// Ties the other end to the body behind a weak reference (empty: the world).
    void setConnectedBody(Ref<Rigidbody2D> rb);
    /// Ties the other end to the Rigidbody2D of the object behind `obj`.
    void setConnectedBody(Handle obj);
    /// This end, in this object's own space.
    Vec2 anchor() const { return anchor_; }
    /// Moves this end; the joint is made anew.
    void setAnchor(Vec2 a);
    /// The other end, in the connected body's own space (world space when tied to the world).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    /// Moves the other end; the joint is made anew.
    void setConnectedAnchor(Vec2 a);
    /// Rest length; unset, it is the distance between the two ends when the joint is made.
    std::optional<float> distance() const { return distance_; }
    /// Sets the rest length (nullopt: measure it when the joint is made).
    void setDistance(std::optional<float> d);
    /// Oscillation frequency in hertz; 0 holds the ends at a fixed distance.
    float frequency() const { return frequency_; }
    /// Sets the frequency; the joint is made anew.
    void setFrequency(float hz);
    /// 0 (bounces on) to 1 (no overshoot).
    float dampingRatio() const { return dampingRatio_; }
    /// Sets the damping ratio; the joint is made anew.
    void setDampingRatio(float r);
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    /// Lets the joined bodies collide or not; the joint is made anew.
    void setEnableCollision(bool c);
    /// The Box2D joint after pending changes are applied, or null when it cannot be made.
    b2DistanceJoint* joint();

    /// Joins the Physics of this object's engine.
    void awake() override;
    /// Removes the joint from the world.
    void onDestroy() override;

  private:
    friend class Physics;
    void markDirty() { dirty_ = true; }

    Ref<Rigidbody2D> connected_;
    Handle connectedObject_;
    bool connectedGiven_ = false;  // a body was named, so losing it frees the joint
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    std::optional<float> distance_;
    float frequency_ = 1;
    float dampingRatio_ = 0;
    bool enableCollision_ = false;

    Physics* physics_ = nullptr;
    b2DistanceJoint* joint_ = nullptr;
    bool dirty_ = true;
};

}  // namespace eng
