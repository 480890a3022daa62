/*
 * Holds the description of a spring and leaves the Box2D joint itself to Physics. Setters only
 * store a value and mark the joint dirty, so several changes in a row cost one rebuild at the next
 * sync. The other end is named either by a weak reference or by an object handle, and setting one
 * clears the other.
 */
#include "engine/physics/spring_joint.h"

#include "engine/physics/physics.h"

namespace eng {

void SpringJoint2D::awake() {
    if (Physics* p = Physics::of(object().engine())) p->addJoint(this);
}

void SpringJoint2D::onDestroy() {
    if (physics_) physics_->removeJoint(this);
}

Rigidbody2D* SpringJoint2D::connectedBody() const {
    if (Rigidbody2D* rb = connected_.get()) return rb;
    if (!connectedObject_ || !Engine::exists()) return nullptr;
    // The handle is resolved on each call and the result is not stored, so the answer follows the
    // object's current Rigidbody2D.
    Object* o = Engine::get().resolve(connectedObject_);
    return o ? o->get<Rigidbody2D>() : nullptr;
}

void SpringJoint2D::setConnectedBody(Rigidbody2D* rb) {
    connected_ = Ref<Rigidbody2D>(rb);
    connectedObject_ = {};
    connectedGiven_ = rb != nullptr;
    markDirty();
}

void SpringJoint2D::setConnectedBody(Ref<Rigidbody2D> rb) {
    connected_ = rb;
    connectedObject_ = {};
    connectedGiven_ = static_cast<bool>(rb.object());
    markDirty();
}

void SpringJoint2D::setConnectedBody(Handle obj) {
    connected_ = {};
    connectedObject_ = obj;
    connectedGiven_ = static_cast<bool>(obj);
    markDirty();
}

void SpringJoint2D::setAnchor(Vec2 a) {
    anchor_ = a;
    markDirty();
}

void SpringJoint2D::setConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    markDirty();
}

void SpringJoint2D::setDistance(std::optional<float> d) {
    distance_ = d;
    markDirty();
}

void SpringJoint2D::setFrequency(float hz) {
    frequency_ = hz;
    markDirty();
}

void SpringJoint2D::setDampingRatio(float r) {
    dampingRatio_ = r;
    markDirty();
}

void SpringJoint2D::setEnableCollision(bool c) {
    enableCollision_ = c;
    markDirty();
}

b2DistanceJoint* SpringJoint2D::joint() {
    // Syncing first keeps a changed setting from returning the outdated joint; fetch the pointer
    // again after any setter, since the joint is then made anew.
    if (physics_) physics_->sync();
    return joint_;
}

}  // namespace eng
