/*
 * Keeps one body's settings in fields and mirrors them into a Box2D body while there is one.
 * Setters store the value first, so it is kept even when no body can take it yet. Getters for
 * motion, mass and pose ask the body if it exists, else the fields or the object's pose.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/b2_convert.h"
#include "engine/physics/physics.h"

namespace eng {

// Changes go straight to the Box2D body when it exists and the world is not stepping;
// otherwise they wait in the fields and the next sync applies them.
bool Rigidbody2D::live() const {
    // Box2D does not allow changes of type, mass or enabled state while its world is locked, so
    // the setters for these check here; velocity and damping need only a body.
    return body_ && physics_ && !physics_->locked();
}

void Rigidbody2D::awake() {
    if (Physics* p = Physics::of(object().engine())) p->addBody(this);
}

void Rigidbody2D::onDestroy() {
    if (physics_) physics_->removeBody(this);
}

void Rigidbody2D::setType(BodyType t) {
    type_ = t;
    if (live() && body_->GetType() != toB2(t)) {
        body_->SetType(toB2(t));
        // SetType makes Box2D recompute the mass from the densities, so a mass fixed with setMass
        // must be applied again.
        applyMass();
    }
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (!body_) return;
    body_->SetGravityScale(s);
    // Gravity does not move a sleeping body, so the new scale would otherwise show only after
    // something else woke it.
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRad2Deg;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
    // Kept in radians, as Box2D wants: 180 is stored as about 3.14 and angularVelocity() gives 180
    // back.
    angularVelocity_ = degPerSecond * kDeg2Rad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

float Rigidbody2D::mass() const {
    if (body_) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float m) {
    mass_ = std::max(0.0f, m);
    massDirty_ = true;
    if (live()) applyMass();
}

void Rigidbody2D::applyMass() {
    if (physics_) physics_->applyMass(*this);
}

void Rigidbody2D::setLinearDamping(float d) {
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDamping(float d) {
    angularDamping_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::setFixedRotation(bool f) {
    fixedRotation_ = f;
    if (live()) {
        body_->SetFixedRotation(f);  // resets the mass data
        applyMass();
    }
}

void Rigidbody2D::setBullet(bool b) {
    bullet_ = b;
    if (body_) body_->SetBullet(b);
}

void Rigidbody2D::setSimulated(bool s) {
    simulated_ = s;
    if (live()) {
        // On an inactive object the body stays disabled even when s is true.
        bool enabled = s && object().activeInHierarchy();
        if (enabled != body_->IsEnabled()) body_->SetEnabled(enabled);
    }
}

void Rigidbody2D::setSleepAllowed(bool s) {
    sleepAllowed_ = s;
    if (body_) body_->SetSleepingAllowed(s);
}

void Rigidbody2D::addForce(Vec2 force) {
    // Without a body, forces add up: (1, 0) and then (0, 2) leave (1, 2) pending.
    if (body_)
        body_->ApplyForceToCenter(toB2(force), true);
    else
        pendingForce_ = pendingForce_ + force;
}

Vec2 Rigidbody2D::position() const {
    if (body_) return fromB2(body_->GetPosition());
    return poseOf(object()).position;
}

float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : poseOf(object()).angle) * kRad2Deg;
}

}  // namespace eng
