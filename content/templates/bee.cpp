// The bee. It is driven by velocity (no gravity, never asleep, never turned by contacts) and is a
// bullet so a fast dart cannot pass through a thin line. Child 0 is the small bee's look and
// child 1 the big one's; each has two wing poses that the flight loop swaps, and the big one an
// anger mark "nu" that pops in and out.
#include "game/actors/bee.h"

#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace play {
namespace {

// The bee's darts and bounces are forces of 100 for one step, tuned for a body of this mass.
constexpr float kBeeMass = 1.0f;

eng::Object& look(eng::Object& root, const char* name, const char* art, eng::Vec2 size,
                  eng::Vec2 wings) {
    eng::Object& frame = child(root, name);
    picture(frame, art, size, order::kBee);
    picture(child(frame, "wingUp", {0, size.y * 0.12f}), "bee_wings_a", wings, order::kBee + 1);
    eng::Object& down = child(frame, "wingDown", {0, size.y * 0.08f});
    picture(down, "bee_wings_b", wings, order::kBee + 1);
    down.setActive(false);
    frame.setActive(false);
    return frame;
}

void bee(eng::Object& root) {
    auto& rb = root.add<eng::Rigidbody2D>(eng::BodyType::Dynamic);
    rb.setGravityScale(0);
    rb.setMass(kBeeMass);
    rb.setBullet(true);
    rb.setFixedRotation(true);
    rb.setSleepAllowed(false);
    // The small bee's size; the behaviour widens it for a big one.
    auto& shape =
        root.add<eng::CapsuleCollider2D>(eng::Vec2{0.32f, 0.44f}, eng::CapsuleDirection::Vertical);
    shape.setFriction(0);
    root.add<::bee>();
    root.tag = "Bee";
    root.layer = "Bee";

    look(root, "small", "bee_small", {0.4f, 0.5f}, {0.56f, 0.34f});
    eng::Object& big = look(root, "big", "bee_big", {0.56f, 0.72f}, {0.8f, 0.48f});
    eng::Object& anger = child(big, "nu", {0.2f, -0.1f});
    anger.setLocalScale({0, 0, 1});
    picture(anger, "bee_nu", {0.26f, 0.26f}, order::kBee + 2);
}

}  // namespace

void registerBee() {
    eng::Templates::add("bee", bee);
}

}  // namespace play
