// Contact delivery. The listener only records during the Box2D step; after the step the
// records become events per collider pair (a collider made of several fixtures still enters
// once), and each event is delivered with its handles checked first.
#include <box2d/box2d.h>

#include <set>

#include "engine/physics/b2_convert.h"
#include "engine/physics/physics.h"

namespace eng {

// Looked up on each call, so a copy of the event kept past the engine's lifetime gives null
// instead of reaching a dead engine.
Object* ContactOther::object() const {
    return Engine::exists() ? Engine::get().resolve(other) : nullptr;
}

// Copies ids, handles and vectors instead of keeping the contact or its fixtures, because Box2D
// may destroy those before dispatchContacts() reads the record.
void Physics::record(b2Contact* c, bool begin) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    ContactRecord r;
    r.a = static_cast<uint64_t>(fa->GetUserData().pointer);
    r.b = static_cast<uint64_t>(fb->GetUserData().pointer);
    if (Collider2D* ca = colliderOf(fa)) r.objA = ca->object().handle();
    if (Collider2D* cb = colliderOf(fb)) r.objB = cb->object().handle();
    r.sensor = fa->IsSensor() || fb->IsSensor();
    r.begin = begin;
    // Box2D gives sensor contacts no manifold points, so for triggers and for ends the normal and
    // point keep their defaults.
    if (begin && !r.sensor && c->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        // A flat contact has two points and reports their midpoint: (0, 0) and (1, 0) give (0.5,
        // 0).
        b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
        r.normal = fromB2(wm.normal);
        r.point = fromB2(p);
    }
    records_.push_back(r);
}

void Physics::dispatchContacts() {
    // Taken out first, so anything recorded while callbacks run waits for the next dispatch
    // instead of changing the list being looped over.
    std::vector<ContactRecord> records = std::move(records_);
    records_.clear();
    std::vector<ContactEvent> events;
    std::set<PairKey> entered;
    for (const ContactRecord& r : records) {
        // The smaller id goes first, so fixtures reported as (7, 3) and (3, 7) count as one pair.
        // Handles and normal are swapped along with the ids.
        bool swap = r.a > r.b;
        PairKey k = swap ? PairKey{r.b, r.a} : PairKey{r.a, r.b};
        if (!r.begin) {
            auto it = touching_.find(k);
            if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
            continue;
        }
        // Counts touching fixture pairs: a collider whose two fixtures land goes 0 to 1 (event),
        // then 1 to 2 (silent). Only when both have ended is the key erased, so that the next
        // touch enters again.
        if (touching_[k]++ > 0) continue;  // another fixture of the pair already touches
        ContactEvent e{r.sensor ? EventKind::Trigger : EventKind::Enter,
                       k.first,
                       k.second,
                       swap ? r.objB : r.objA,
                       swap ? r.objA : r.objB,
                       swap ? r.normal * -1.0f : r.normal,
                       r.point};
        events.push_back(e);
        entered.insert(k);
    }
    // A solid pair that was touching before this step and still is: one stay per pair.
    std::set<PairKey> stayed;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // The world's list also holds contacts whose bounding boxes overlap while the shapes are
        // still apart.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        uint64_t a = static_cast<uint64_t>(fa->GetUserData().pointer);
        uint64_t b = static_cast<uint64_t>(fb->GetUserData().pointer);
        bool swap = a > b;
        PairKey k = swap ? PairKey{b, a} : PairKey{a, b};
        if (entered.count(k) || stayed.count(k) || !touching_.count(k)) continue;
        Collider2D* ca = colliderOf(swap ? fb : fa);
        Collider2D* cb = colliderOf(swap ? fa : fb);
        if (!ca || !cb) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
        Vec2 normal = fromB2(wm.normal);
        events.push_back({EventKind::Stay, k.first, k.second, ca->object().handle(),
                          cb->object().handle(), swap ? normal * -1.0f : normal, fromB2(p)});
        stayed.insert(k);
    }
    // Delivery waits until the contact list has been walked, since a callback that changes
    // fixtures could free the contact the loop stands on.
    for (const ContactEvent& e : events) deliver(e);
}

void Physics::deliver(const ContactEvent& e) {
    // Look everything up again: an earlier callback may have asked for a destroy, and a
    // record may name a collider that has gone since it was written.
    auto live = [&](uint64_t id, Handle h) -> Collider2D* {
        auto it = colliders_.find(id);
        if (it == colliders_.end()) return nullptr;
        Object* o = engine_.resolve(h);
        // The id and the handle must still lead to the same object.
        if (!o || o != &it->second->object() || o->destroyPending()) return nullptr;
        return it->second;
    };
    Collider2D* a = live(e.a, e.objA);
    Collider2D* b = live(e.b, e.objB);
    if (!a || !b) return;
    // The event normal points from a to b, but each side is told the direction towards itself.
    // With a resting on b, (0, -1) reaches a as (0, 1) and b unchanged.
    deliverSide(*a, *b, e.kind, e.normal * -1.0f, e.point);
    a = live(e.a, e.objA);
    b = live(e.b, e.objB);
    if (!a || !b) return;
    deliverSide(*b, *a, e.kind, e.normal, e.point);
}

void Physics::deliverSide(Collider2D& self, Collider2D& other, EventKind kind, Vec2 normal,
                          Vec2 point) {
    Object& otherObj = other.object();
    Rigidbody2D* otherBody = bodyById(other.hostId_);
    // Filled once before any callback runs, so every behaviour on this side sees the same tag,
    // layer and name even if one of them changes the other object.
    ContactOther side{otherObj.handle(),          otherObj.tag,
                      otherObj.layer,             otherObj.name(),
                      Ref<Rigidbody2D>(otherBody), Ref<Collider2D>(&other),
                      Ref<Collider2D>(&self)};
    Collision col{side, normal, point};
    TriggerEvent trig{side};
    // The collider's own object hears of it, and so does the object carrying its body.
    Handle targets[2] = {self.object().handle(), {}};
    if (Rigidbody2D* rb = bodyById(self.hostId_))
        if (&rb->object() != &self.object()) targets[1] = rb->object().handle();
    for (Handle h : targets) {
        Object* t = engine_.resolve(h);
        if (!t || t->destroyPending()) continue;
        // Components added by a callback lie past n and miss this event; the second bound covers a
        // list that shrinks meanwhile.
        size_t n = t->components().size();
        for (size_t i = 0; i < n && i < t->components().size(); ++i) {
            Component* c = t->components()[i].get();
            if (!c->awoken() || c->destroyPending()) continue;
            switch (kind) {
                case EventKind::Enter:
                    c->onCollisionEnter(col);
                    break;
                case EventKind::Stay:
                    c->onCollisionStay(col);
                    break;
                case EventKind::Trigger:
                    c->onTriggerEnter(trig);
                    break;
            }
        }
    }
}

}  // namespace eng
