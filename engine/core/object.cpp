/*
 * Implements the object tree: activity, path lookup, moving between parents and the 2D transform.
 * World values are worked out on demand by walking up parent_, with nothing cached, so a moved
 * ancestor shows at once. World setters convert to local values and then call touch.
 */
#include "engine/core/object.h"

#include <cmath>

#include "engine/core/engine.h"

namespace eng {

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Under an inactive ancestor nothing wakes yet; that waits until the ancestor is activated.
    if (active && activeInHierarchy()) engine_->awakeSubtree(this);
}

// Takes one name per pass: "pic/mask" looks for "pic", then for "mask" among its children. The
// first match at each level is final, so a later sibling of the same name is not tried.
Object* Object::find(const std::string& path) const {
    const Object* cur = this;
    size_t pos = 0;
    while (cur && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        const Object* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return const_cast<Object*>(cur);
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Must be read before parent_ changes, or the old world pose is lost.
    Affine world = worldMatrix();
    engine_->detach(this);
    parent_ = parent;
    engine_->siblings(parent).push_back(this);
    if (keepWorld) {
        Affine local = (parent ? parent->worldMatrix().inverse() : Affine{}) * world;
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        // The determinant's sign puts any mirroring on y, as sx is never negative: a local scale
        // of (-1, 1) comes back as (1, -1) with a half turn, which is the same matrix.
        float sy = local.det() / (sx == 0 ? 1 : sx);
        localRot_ = std::atan2(local.b, local.a) * kRad2Deg;
        localPos_ = {local.tx, local.ty, localPos_.z};
        localScale_ = {sx, sy, localScale_.z};
    }
    touch();
    if (activeInHierarchy()) engine_->awakeSubtree(this);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Affine Object::worldMatrix() const {
    Affine local = Affine::trs({localPos_.x, localPos_.y}, localRot_, {localScale_.x, localScale_.y});
    return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Object::worldPosition() const {
    Affine m = worldMatrix();
    float z = localPos_.z;
    for (Object* p = parent_; p; p = p->parent_) z += p->localPos_.z;
    return {m.tx, m.ty, z};
}

void Object::setWorldPosition(Vec3 p) {
    Vec2 local = parent_ ? parent_->inverseTransformPoint({p.x, p.y}) : Vec2{p.x, p.y};
    float z = p.z;
    // Depth simply adds up along the ancestors, without rotation or scale: world z 5 under a
    // parent at z 2 gives local z 3.
    for (Object* q = parent_; q; q = q->parent_) z -= q->localPos_.z;
    localPos_ = {local.x, local.y, z};
    touch();
}

float Object::worldRotation() const {
    Affine m = worldMatrix();
    return std::atan2(m.b, m.a) * kRad2Deg;
}

void Object::setWorldRotation(float deg) {
    float parentRot = parent_ ? parent_->worldRotation() : 0;
    localRot_ = deg - parentRot;
    touch();
}

// Multiplies the scales directly because lengths taken from the matrix would lose their sign.
Vec2 Object::worldScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (Object* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

Vec2 Object::up() const { return worldMatrix().applyVector({0, 1}).normalized(); }

void Object::setUp(Vec2 dir) {
    if (dir.x == 0 && dir.y == 0) return;
    // Work in the parent's space so mirrored parents are honoured: the local y axis, turned by
    // the local rotation and scaled by the local y scale, must point along `dir`.
    Vec2 d = parent_ ? parent_->worldMatrix().inverse().applyVector(dir) : dir;
    if (localScale_.y < 0) d = d * -1.0f;
    // The y axis turned by r points along (-sin r, cos r), hence the swapped arguments: `d` = (1,
    // 0) gives -90 degrees.
    localRot_ = std::atan2(-d.x, d.y) * kRad2Deg;
    touch();
}

void Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before awakeNow, so object() is already valid inside awake.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_->awakeNow(raw);
}

// Only this object's version grows; its children keep theirs, although their world pose changes
// too.
void Object::touch() { ++version_; }

}  // namespace eng
