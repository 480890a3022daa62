#include "engine/physics/collider.h"

#include "engine/physics/physics.h"

namespace eng {

void Collider2D::awake() {
    if (Physics* p = Physics::of(object().engine())) p->addCollider(this);
}

void Collider2D::onDestroy() {
    if (physics_) physics_->removeCollider(this);
}

void Collider2D::setTrigger(bool t) {
    if (t == trigger_) return;
    trigger_ = t;
    markDirty();
}

// Material changes rebuild too: Box2D mixes friction and restitution into a contact when it
// begins, so only new fixtures pick them up everywhere.
void Collider2D::setDensity(float d) {
    density_ = d;
    markDirty();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    markDirty();
}

void Collider2D::setRestitution(float r) {
    restitution_ = r;
    markDirty();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    markDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return (physics_ && hostBody_) ? physics_->bodyById(hostId_) : nullptr;
}

const std::vector<b2Fixture*>& Collider2D::fixtures() {
    if (physics_) physics_->sync();
    return fixtures_;
}

}  // namespace eng
