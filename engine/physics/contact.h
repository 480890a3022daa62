#pragma once
// What a behaviour learns about a contact. Both are delivered after the physics step, to the
// behaviours of the collider's object and of the object carrying its body, and describe the
// other side of the contact as it was when the event was delivered.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

/// The other side of a contact, as both kinds of event report it.
struct ContactOther {
    Handle other;  // the object of the other collider
    std::string tag;
    std::string layer;
    std::string name;
    Ref<Rigidbody2D> rigidbody;   // the other collider's body; empty for the static world
    Ref<Collider2D> collider;     // the other collider
    Ref<Collider2D> ownCollider;  // the collider on this side

    /// The other collider's object, or null once it is gone.
    Object* object() const;
};

struct Collision : ContactOther {
    Vec2 normal;  // unit normal pointing from the other collider towards this side
    Vec2 point;   // a world point where the two touch
};

struct TriggerEvent : ContactOther {};

}  // namespace eng
