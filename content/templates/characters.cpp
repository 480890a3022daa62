// The characters of code 1. Both have their origin on the bottom-left corner of their cell and a
// body of about one cell around (0.5, 0.5), the point bees steer at. They float (gravity 0) until
// the battle starts.
#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/anim/skeleton.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/head.h"
#include "game/actors/master.h"

namespace play {
namespace {

// The mass the bees' pushes and the balloons' lift are tuned for.
constexpr float kCharacterMass = 1.0f;

void body(eng::Object& root, eng::Vec2 centre, eng::Vec2 size) {
    auto& rb = root.add<eng::Rigidbody2D>(eng::BodyType::Dynamic);
    rb.setGravityScale(0);
    rb.setMass(kCharacterMass);
    rb.setAngularDamping(0.5f);
    auto& box = root.add<eng::BoxCollider2D>(size);
    box.setOffset(centre);
    box.setFriction(0.6f);
}

// The dog: its first child carries the skeleton (idle, "bz" when bitten, "bz2" when it dies,
// "eat" for the bone). The skeleton is 1.5 by 1.1 units with its centre on the body, so it is
// shrunk to the cell and stood on the cell's floor.
void dog(eng::Object& root) {
    body(root, {0.47f, 0.44f}, {0.84f, 0.86f});
    root.add<head>();
    eng::Object& look = child(root, "anim", {0.45f, 0.44f});
    look.setLocalScale({0.8f, 0.8f, 1});
    look.add<eng::SkeletonAnimation>().load("anim/dog.json");
    raiseOrders(look, order::kCharacter);
}

// The boy: child 0 the crying face and child 1 the dead face, both laid over the face of the
// body picture and hidden until the bites or a deadly layer show them.
void boy(eng::Object& root) {
    body(root, {0.5f, 0.48f}, {0.7f, 0.96f});
    root.add<master>();
    eng::Object& cry = child(root, "cry", {0.5f, 0.6f});
    picture(cry, "boy_cry", {0.32f, 0.26f}, order::kCharacter + 1);
    cry.setActive(false);
    eng::Object& dead = child(root, "dead", {0.5f, 0.6f});
    picture(dead, "boy_dead", {0.32f, 0.26f}, order::kCharacter + 2);
    dead.setActive(false);
    picture(child(root, "body", {0.5f, 0.5f}), "boy_body", {0.9f, 1}, order::kCharacter);
}

}  // namespace

void registerCharacters() {
    eng::Templates::add("1dog", dog);
    eng::Templates::add("1boy", boy);
}

}  // namespace play
