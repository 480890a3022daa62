#pragma once
// Conversions between our value types and Box2D's (for the physics sources only).
#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

namespace eng {

/// Our vector as Box2D's.
inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
/// Box2D's vector as ours.
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

/// Our motion type as Box2D's.
inline b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

}  // namespace eng
