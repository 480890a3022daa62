/*
 * Mirrors engine components into a Box2D world, steps it and copies the result back. Components
 * register in maps keyed by id; adding a collider or joint just stores it marked dirty, and sync
 * builds its Box2D side later. fixedStep runs sync, the Box2D step, writeBack and contact delivery
 * in that order, and sync goes through bodies, colliders, masses and joints, because each stage
 * reads what the earlier ones made. Bodies and fixtures carry component ids instead of pointers,
 * so looking up a removed component yields null. Removing a body goes the other way round: joints,
 * fixtures, then the body itself.
 */
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/physics/b2_convert.h"

namespace eng {
namespace {

// Kept in creation order, so the last entry is the latest Physics alive. The function-local static
// is built on first use, whatever the order of other static initialisation.
std::vector<Physics*>& instances() {
    static std::vector<Physics*> all;
    return all;
}

// Packs the index into the high half and the generation into the low half: index 3, gen 2 gives
// 0x300000002. A reused index with a new generation is therefore a different key.
uint64_t key(Handle h) {
    return (static_cast<uint64_t>(h.index) << 32) | h.gen;
}

// Exact comparison on purpose: syncCollider rebuilds the fixtures on any change in the matrix,
// however small.
bool sameAffine(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The upper limit of a spring's length: far enough never to act, small enough that Box2D's
// limit bias (length times the step rate) stays finite.
constexpr float kSpringFree = 1e5f;

int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

void collectTree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* ch : o->children()) collectTree(ch, out);
}

}  // namespace

// Replaces Box2D's default filter, so the category, mask and group bits of fixtures play no part;
// the layer table alone decides.
class Physics::Filter : public b2ContactFilter {
  public:
    explicit Filter(Physics& p) : p_(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return p_.shouldCollide(a, b); }

  private:
    Physics& p_;
};

class Physics::Listener : public b2ContactListener {
  public:
    explicit Listener(Physics& p) : p_(p) {}
    // Only records: the world is locked here, and game code must not run inside the step.
    void BeginContact(b2Contact* c) override { p_.record(c, true); }
    // Box2D also calls this outside the step, when a touching fixture is destroyed or its body is
    // disabled, so destroyFixtures and syncBody can lead to record as well.
    void EndContact(b2Contact* c) override { p_.record(c, false); }

  private:
    Physics& p_;
};

Physics::Physics(Engine& engine, PhysicsConfig cfg)
    : engine_(engine),
      cfg_(cfg),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)),
      world_(std::make_unique<b2World>(toB2(cfg.gravity))) {
    // The world only borrows these two pointers. Both members are declared before world_, so they
    // are destroyed after it.
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
    instances().push_back(this);

    // Components that awoke before this world existed join it now, in creation order.
    std::vector<Object*> objs;
    for (Object* r : engine_.roots()) collectTree(r, objs);
    // The tree walk yields objects in hierarchy order; the map sorts their components by id, which
    // restores creation order.
    std::map<uint64_t, Component*> found;
    for (Object* o : objs)
        for (auto& c : o->components())
            if (c->awoken() && !c->destroyPending()) found[c->id()] = c.get();
    // The add functions return at once for a component that already has a physics_, so one held by
    // an earlier Physics stays there.
    for (auto& [id, c] : found) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) addBody(rb);
        if (auto* col = dynamic_cast<Collider2D*>(c)) addCollider(col);
        if (auto* j = dynamic_cast<SpringJoint2D*>(c)) addJoint(j);
    }
}

Physics::~Physics() {
    engine_.removeSystem(this);
    // The world frees every body, fixture and joint; the components only forget them.
    for (auto& [id, rb] : bodies_) {
        rb->body_ = nullptr;
        rb->physics_ = nullptr;
    }
    for (auto& [id, c] : colliders_) {
        c->fixtures_.clear();
        c->hostBody_ = nullptr;
        c->hostId_ = 0;
        c->physics_ = nullptr;
        c->dirty_ = true;
    }
    for (auto& [id, j] : joints_) {
        j->joint_ = nullptr;
        j->physics_ = nullptr;
        j->dirty_ = true;
    }
    // With the listener detached, tearing down the world cannot call record on this half-destroyed
    // object.
    world_->SetContactListener(nullptr);
    world_.reset();
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Physics& Physics::get() {
    // Callers need a living Physics, which exists() tells them; the assert disappears in builds
    // with NDEBUG.
    assert(!instances().empty() && "no Physics is alive");
    return *instances().back();
}

bool Physics::exists() {
    return !instances().empty();
}

Physics* Physics::of(const Engine& engine) {
    auto& all = instances();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (&(*it)->engine_ == &engine) return *it;
    return nullptr;
}

bool Physics::locked() const {
    return world_->IsLocked();
}

Vec2 Physics::gravity() const {
    return fromB2(world_->GetGravity());
}

void Physics::setGravity(Vec2 g) {
    cfg_.gravity = g;
    world_->SetGravity(toB2(g));
}

// --- registration ---

void Physics::countObject(const Object& o, int delta) {
    int& n = registeredOn_[key(o.handle())];
    n += delta;
    if (n <= 0) registeredOn_.erase(key(o.handle()));
}

void Physics::addBody(Rigidbody2D* rb) {
    if (rb->physics_) return;
    rb->physics_ = this;
    bodies_[rb->id()] = rb;
    // emplace leaves an existing entry alone, so the next line swaps in the new body only if its
    // id is lower: the earliest made body represents the object.
    auto [it, inserted] = bodyOnObject_.emplace(key(rb->object().handle()), rb);
    if (!inserted && it->second->id() > rb->id()) it->second = rb;
    countObject(rb->object(), 1);
    // During a step Box2D forbids creating bodies. body_ then stays null and syncBody creates it
    // at the next sync.
    if (!locked()) createBody(*rb);
}

void Physics::removeBody(Rigidbody2D* rb) {
    if (rb->physics_ != this) return;
    if (b2Body* b = rb->body_) {
        // Box2D would free these with the body and leave our pointers dangling.
        for (auto& [id, j] : joints_)
            if (j->joint_ && (j->joint_->GetBodyA() == b || j->joint_->GetBodyB() == b))
                destroyJoint(*j);
        // destroyFixtures clears the host, so the next sync attaches these colliders to the next
        // body above them or to ground_.
        for (auto& [id, c] : colliders_)
            if (c->hostBody_ == b) destroyFixtures(*c);
        world_->DestroyBody(b);
        rb->body_ = nullptr;
    }
    bodies_.erase(rb->id());
    uint64_t k = key(rb->object().handle());
    auto it = bodyOnObject_.find(k);
    if (it != bodyOnObject_.end() && it->second == rb) {
        bodyOnObject_.erase(it);
        // Another body on the same object (unusual) takes over.
        for (auto& [id, other] : bodies_)
            if (&other->object() == &rb->object()) {
                // bodies_ is walked by rising id, so the first match is the earliest made one
                // left, the same rule addBody follows.
                bodyOnObject_[k] = other;
                break;
            }
    }
    countObject(rb->object(), -1);
    rb->physics_ = nullptr;
}

void Physics::addCollider(Collider2D* c) {
    if (c->physics_) return;
    c->physics_ = this;
    c->dirty_ = true;
    colliders_[c->id()] = c;
    countObject(c->object(), 1);
}

void Physics::removeCollider(Collider2D* c) {
    if (c->physics_ != this) return;
    // Must come before the erase: ending contacts calls back into record, and colliderOf can still
    // find the collider at that point.
    destroyFixtures(*c);
    colliders_.erase(c->id());
    countObject(c->object(), -1);
    c->physics_ = nullptr;
}

void Physics::addJoint(SpringJoint2D* j) {
    if (j->physics_) return;
    j->physics_ = this;
    j->dirty_ = true;
    joints_[j->id()] = j;
    countObject(j->object(), 1);
}

void Physics::removeJoint(SpringJoint2D* j) {
    if (j->physics_ != this) return;
    destroyJoint(*j);
    joints_.erase(j->id());
    countObject(j->object(), -1);
    j->physics_ = nullptr;
}

void Physics::beforeDestroy(Object& obj) {
    // Components leave in onDestroy; this only catches one that did not (an override that
    // forgot its base), so no pointer to a freed object stays behind.
    if (!registeredOn_.count(key(obj.handle()))) return;
    // Collected first because the remove functions erase from the maps walked here, which would
    // invalidate the loop's iterator.
    std::vector<Component*> left;
    for (auto& [id, j] : joints_)
        if (&j->object() == &obj) left.push_back(j);
    for (auto& [id, c] : colliders_)
        if (&c->object() == &obj) left.push_back(c);
    for (auto& [id, rb] : bodies_)
        if (&rb->object() == &obj) left.push_back(rb);
    for (Component* c : left) {
        if (auto* j = dynamic_cast<SpringJoint2D*>(c)) removeJoint(j);
        if (auto* col = dynamic_cast<Collider2D*>(c)) removeCollider(col);
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) removeBody(rb);
    }
}

// --- bodies ---

void Physics::createBody(Rigidbody2D& rb) {
    Object& o = rb.object();
    Pose pose = poseOf(o);
    b2BodyDef def;
    def.type = toB2(rb.type_);
    def.position = toB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_;
    def.linearDamping = rb.linearDamping_;
    def.angularDamping = rb.angularDamping_;
    def.fixedRotation = rb.fixedRotation_;
    def.bullet = rb.bullet_;
    def.allowSleep = rb.sleepAllowed_;
    def.gravityScale = rb.gravityScale_;
    def.enabled = rb.simulated_ && o.activeInHierarchy();
    def.userData.pointer = static_cast<uintptr_t>(rb.id());
    rb.body_ = world_->CreateBody(&def);
    rb.lastPose_ = pose;
    rb.lastBodyPose_ = {fromB2(rb.body_->GetPosition()), rb.body_->GetAngle()};
    // Hands over force queued while there was no body. It acts through the centre, so it is
    // unaffected by fixtures that attach later and move the centre of mass.
    if (rb.pendingForce_.x != 0 || rb.pendingForce_.y != 0)
        rb.body_->ApplyForceToCenter(toB2(rb.pendingForce_), true);
    rb.pendingForce_ = {};
    // The body has no fixtures yet; applyMass runs once sync has attached the colliders.
    rb.massDirty_ = true;
}

void Physics::syncBody(Rigidbody2D& rb) {
    if (!rb.body_) createBody(rb);
    b2Body* b = rb.body_;
    if (b->GetType() != toB2(rb.type_)) {
        b->SetType(toB2(rb.type_));
        // SetType recomputes the mass from the fixtures and loses the value set by applyMass, so
        // it has to be applied again. SetFixedRotation below does the same.
        rb.massDirty_ = true;
    }
    if (b->IsFixedRotation() != rb.fixedRotation_) {
        b->SetFixedRotation(rb.fixedRotation_);
        rb.massDirty_ = true;
    }
    bool enabled = rb.simulated_ && rb.object().activeInHierarchy();
    if (enabled != b->IsEnabled()) b->SetEnabled(enabled);
    // Compare with what was written last: any difference is a move by game code.
    Pose now = poseOf(rb.object());
    // Exact equality works because writeBack stores the pose read back from the object, not the
    // body's own; rounding on the way through the object's transform would otherwise look like a
    // game move every step.
    if (!(now == rb.lastPose_)) {
        b->SetTransform(toB2(now.position), now.angle);
        // SetTransform does not wake a body, so a sleeping one would hang in the air at its new
        // place.
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        rb.lastPose_ = now;
        rb.lastBodyPose_ = {fromB2(b->GetPosition()), b->GetAngle()};
    }
}

void Physics::applyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the densities, so that a mass set earlier is not taken as the base. With
    // mass_ at zero or below, this result stands.
    b->ResetMassData();
    if (rb.mass_ <= 0) return;
    b2MassData md;
    b->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    if (md.mass > 0 && b->GetFixtureList()) {
        // Keep the spread of the densities: scale the inertia about the centre with the mass.
        float aboutCenter = md.I - md.mass * c2;
        // Box2D gives and takes inertia about the body's origin, so the centre's share is removed,
        // the rest scaled, and the share added for the new mass. Mass 2, I 10 and centre (1, 0)
        // leave 8 about the centre; for mass 6 that becomes 8 * 3 + 6 * 1 = 30.
        md.I = aboutCenter * (rb.mass_ / md.mass) + rb.mass_ * c2;
    } else {
        // Without fixtures or density there is no shape to derive inertia from. The mass sits at
        // the origin, and zero inertia means that torque does not turn the body.
        md.center = b2Vec2_zero;
        md.I = 0;
    }
    md.mass = rb.mass_;
    b->SetMassData(&md);
}

void Physics::writeBack() {
    // Parents first, so a body under another body's object lands where its own body is.
    std::vector<std::pair<int, Rigidbody2D*>> moving;
    for (auto& [id, rb] : bodies_)
        if (rb->body_ && rb->body_->IsEnabled() && rb->body_->GetType() != b2_staticBody)
            moving.push_back({depthOf(rb->object()), rb});
    // Compares depth alone; the stable sort keeps equal depths in id order, and no pointer value
    // influences the result.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : moving) {
        Pose p{fromB2(rb->body_->GetPosition()), rb->body_->GetAngle()};
        setPose(rb->object(), p);
        rb->lastBodyPose_ = p;
    }
    // Read in a second pass, after every object is in place, since two bodies on one object write
    // the same transform. A static body carried along by a moving parent is not in this list, so
    // its next syncBody sees a changed pose and teleports it.
    for (auto& [depth, rb] : moving) rb->lastPose_ = poseOf(rb->object());
}

Rigidbody2D* Physics::bodyAbove(const Object& o) const {
    // Starts at the object itself, so its own body wins over an ancestor's. A body that is
    // registered but not yet created is passed over.
    for (const Object* p = &o; p; p = p->parent()) {
        auto it = bodyOnObject_.find(key(p->handle()));
        if (it != bodyOnObject_.end() && it->second->body_) return it->second;
    }
    return nullptr;
}

Rigidbody2D* Physics::bodyById(uint64_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second;
}

// --- colliders ---

void Physics::syncCollider(Collider2D& c) {
    Object& o = c.object();
    // Layer ids start at 1, so 0 means this collider's layer has not been looked up yet.
    if (o.layer != c.layer_ || c.layerId_ == 0) {
        c.layer_ = o.layer;
        c.layerId_ = layerId(o.layer);
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
    if (!c.enabled || !o.activeInHierarchy()) {
        if (!c.fixtures_.empty()) destroyFixtures(c);
        c.dirty_ = true;
        return;
    }
    Rigidbody2D* rb = bodyAbove(o);
    b2Body* host = rb ? rb->body_ : ground_;
    uint64_t hostId = rb ? rb->id() : 0;
    // ground_ sits unrotated at the origin, so the world matrix already is its body frame. Moving
    // such a collider's object changes the matrix and rebuilds its fixtures.
    Affine toBody = rb ? relativeToBody(o, rb->object()) : o.worldMatrix();
    if (c.dirty_ || host != c.hostBody_ || hostId != c.hostId_ || !sameAffine(toBody, c.builtWith_))
        buildFixtures(c, host, hostId, toBody);
}

void Physics::buildFixtures(Collider2D& c, b2Body* host, uint64_t hostId, const Affine& toBody) {
    // Comes first because it needs the old host to free the old fixtures, and it then clears the
    // host fields assigned below.
    destroyFixtures(c);
    c.hostBody_ = host;
    c.hostId_ = hostId;
    c.builtWith_ = toBody;
    c.dirty_ = false;
    for (const ShapePiece& piece : c.buildPieces(toBody)) {
        // Both shapes live outside the branches because def.shape points at one of them until
        // CreateFixture has cloned it.
        b2CircleShape circle;
        b2PolygonShape poly;
        b2FixtureDef def;
        if (piece.kind == ShapePiece::Kind::Circle) {
            circle.m_p = toB2(piece.center);
            circle.m_radius = piece.radius;
            def.shape = &circle;
        } else {
            std::vector<b2Vec2> pts;
            for (Vec2 p : piece.points) pts.push_back(toB2(p));
            // Needs 3 to 8 points, which buildPieces has to guarantee; Box2D asserts on the count.
            poly.Set(pts.data(), static_cast<int32>(pts.size()));
            def.shape = &poly;
        }
        def.density = c.density_ * piece.densityScale;
        def.friction = c.friction_;
        def.restitution = c.restitution_;
        def.isSensor = c.trigger_;
        def.userData.pointer = static_cast<uintptr_t>(c.id());
        c.fixtures_.push_back(host->CreateFixture(&def));
    }
    if (Rigidbody2D* rb = bodyById(hostId)) {
        // CreateFixture recomputes the body's mass from densities, so a mass set by hand must be
        // applied again.
        rb->massDirty_ = true;
        if (host->GetType() != b2_staticBody) host->SetAwake(true);
    }
}

void Physics::destroyFixtures(Collider2D& c) {
    if (c.hostBody_) {
        for (b2Fixture* f : c.fixtures_) c.hostBody_->DestroyFixture(f);
        if (Rigidbody2D* rb = bodyById(c.hostId_)) rb->massDirty_ = true;
    }
    c.fixtures_.clear();
    // A null host is enough to force a rebuild even with dirty_ unset, because syncCollider
    // compares it with a real body.
    c.hostBody_ = nullptr;
    c.hostId_ = 0;
}

Collider2D* Physics::colliderOf(b2Fixture* f) const {
    auto it = colliders_.find(static_cast<uint64_t>(f->GetUserData().pointer));
    return it == colliders_.end() ? nullptr : it->second;
}

// --- layers ---

int Physics::layerId(const std::string& name) {
    // The size is read before the insertion, so the first name gets 1, the second 2, and 0 stays
    // free for "not looked up". A known name keeps its id.
    auto [it, inserted] = layerIds_.emplace(name, static_cast<int>(layerIds_.size()) + 1);
    return it->second;
}

void Physics::setLayerCollision(const std::string& a, const std::string& b, bool collide) {
    int ia = layerId(a), ib = layerId(b);
    // Ordering the pair makes the arguments symmetric: ids 3 and 1 are stored as (1, 3) either way
    // round. minmax returns references, so both ids must be named variables.
    auto k = std::minmax(ia, ib);
    if (collide)
        blockedLayers_.erase({k.first, k.second});
    else
        blockedLayers_.insert({k.first, k.second});
    // Contacts that already exist are not filtered again by themselves; Refilter flags them, and
    // the change takes effect in the next step.
    refilterAll();
}

bool Physics::layersCollide(const std::string& a, const std::string& b) const {
    auto ia = layerIds_.find(a), ib = layerIds_.find(b);
    // A name without an id cannot be in a blocked pair. Answering here keeps the query from
    // registering new layers.
    if (ia == layerIds_.end() || ib == layerIds_.end()) return true;
    auto k = std::minmax(ia->second, ib->second);
    return !blockedLayers_.count({k.first, k.second});
}

bool Physics::shouldCollide(b2Fixture* a, b2Fixture* b) const {
    if (blockedLayers_.empty()) return true;
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    // Fixtures that belong to no registered collider collide with everything.
    if (!ca || !cb) return true;
    auto k = std::minmax(ca->layerId_, cb->layerId_);
    return !blockedLayers_.count({k.first, k.second});
}

void Physics::refilterAll() {
    for (auto& [id, c] : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// --- joints ---

void Physics::destroyJoint(SpringJoint2D& j) {
    if (j.joint_) world_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    j.dirty_ = true;
}

void Physics::syncJoint(SpringJoint2D& j) {
    Object& o = j.object();
    Rigidbody2D* own = (j.enabled && o.activeInHierarchy()) ? bodyAbove(o) : nullptr;
    Rigidbody2D* other = nullptr;
    if (j.connectedGiven_) {
        other = j.connected_.get();
        if (!other && j.connectedObject_)
            if (Object* co = engine_.resolve(j.connectedObject_)) other = co->get<Rigidbody2D>();
        // Box2D can join only bodies of the same world, so a body in another Physics, or one not
        // created yet, counts as missing.
        if (other && (other->physics_ != this || !other->body_)) other = nullptr;
    }
    // A named body that is gone leaves this end free rather than tying it to the world.
    bool possible = own && (!j.connectedGiven_ || other) && other != own;
    b2Body* a = possible ? own->body_ : nullptr;
    b2Body* b = possible ? (other ? other->body_ : ground_) : nullptr;
    // A joint's bodies are fixed once it is made, so a change of either end, such as reparenting
    // the object, means destroying and remaking it.
    if (j.joint_ &&
        (!possible || j.dirty_ || j.joint_->GetBodyA() != a || j.joint_->GetBodyB() != b))
        destroyJoint(j);
    if (!possible) return;
    if (!j.joint_) {
        b2DistanceJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = toB2(relativeToBody(o, own->object()).apply(j.anchor_));
        Vec2 ca = j.connectedAnchor_;
        if (other) {
            // Box2D bodies have no scale, so it is applied to the anchor here: (1, 2) on an object
            // scaled by (2, 3) becomes (2, 6). Without another body the anchor is a world
            // position, as ground_ sits at the origin.
            Vec2 s = other->object().worldScale();
            ca = {ca.x * s.x, ca.y * s.y};
        }
        def.localAnchorB = toB2(ca);
        // Without a given distance, the rest length is the gap between the anchors at this moment,
        // and it is measured again each time the joint is rebuilt.
        float length = j.distance_ ? *j.distance_
                                   : b2Distance(a->GetWorldPoint(def.localAnchorA),
                                                b->GetWorldPoint(def.localAnchorB));
        def.length = std::max(length, b2_linearSlop);
        // A positive frequency gives a spring free to stretch and shrink; otherwise equal limits
        // make a rigid rod.
        def.minLength = j.frequency_ > 0 ? 0.0f : def.length;
        def.maxLength = j.frequency_ > 0 ? kSpringFree : def.length;
        def.collideConnected = j.enableCollision_;
        j.joint_ = static_cast<b2DistanceJoint*>(world_->CreateJoint(&def));
        j.dirty_ = false;
    }
    // After the colliders: the spring's stiffness follows the bodies' current masses.
    float stiffness = 0, damping = 0;
    // Recomputed on every sync, so a changed mass keeps the same frequency. Two dynamic bodies of
    // mass 2 act as a reduced mass of 1, which at 1 Hz gives a stiffness of (2 * pi)^2, about
    // 39.5.
    if (j.frequency_ > 0)
        b2LinearStiffness(stiffness, damping, j.frequency_, j.dampingRatio_, a, b);
    j.joint_->SetStiffness(stiffness);
    j.joint_->SetDamping(damping);
}

// --- the step ---

void Physics::sync() {
    if (locked()) return;
    for (auto& [id, rb] : bodies_) syncBody(*rb);
    for (auto& [id, c] : colliders_) syncCollider(*c);
    // Has to follow the colliders, whose fixtures reset the mass, and precede the joints, which
    // read it.
    for (auto& [id, rb] : bodies_)
        if (rb->massDirty_) applyMass(*rb);
    for (auto& [id, j] : joints_) syncJoint(*j);
}

void Physics::fixedStep(float dt) {
    sync();
    world_->Step(dt, cfg_.velocityIterations, cfg_.positionIterations);
    writeBack();
    // Runs after the write-back with the world unlocked, so handlers see the new poses.
    dispatchContacts();
}

// --- queries ---

std::vector<Collider2D*> Physics::overlapCircleAll(Vec2 center, float radius) {
    sync();
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override {
            hits.push_back(f);
            return true;
        }
    } query;
    b2AABB box;
    box.lowerBound = toB2({center.x - radius, center.y - radius});
    box.upperBound = toB2({center.x + radius, center.y + radius});
    // Only a coarse pass: Box2D tests its enlarged bounding boxes, so the hits can include
    // fixtures that the circle misses.
    world_->QueryAABB(&query, box);
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    // A collider with several pieces can be hit more than once. The set keeps each id once and
    // sorts them into creation order.
    std::set<uint64_t> ids;
    for (b2Fixture* f : query.hits)
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            if (colliderOf(f)) ids.insert(static_cast<uint64_t>(f->GetUserData().pointer));
    std::vector<Collider2D*> out;
    for (uint64_t id : ids) out.push_back(colliders_.at(id));
    return out;
}

Collider2D* Physics::overlapCircle(Vec2 center, float radius) {
    auto all = overlapCircleAll(center, radius);
    return all.empty() ? nullptr : all.front();
}

}  // namespace eng
