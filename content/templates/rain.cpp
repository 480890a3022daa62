// The rain cloud (code 20) and its drops. The cloud has no collider: drops are born on its lower
// edge and would vanish at once on touching it.
#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/cloudControl.h"
#include "game/actors/rainDropControl.h"

namespace play {
namespace {

// Two cells wide, like the spread of its drops (0.2 to 1.8 right of its origin).
void cloud(eng::Object& root) {
    root.add<cloudControl>().RanDrop = "rainDrop";
    picture(child(root, "pic", {1, 0.5f}), "cloud", {2, 1}, order::kCloud);
}

// Light, so a drop never shoves a line or a character; the air drag caps its speed near
// 10 units a second, which keeps it from tunnelling through thin props.
void rainDrop(eng::Object& root) {
    auto& rb = root.add<eng::Rigidbody2D>(eng::BodyType::Dynamic);
    rb.setLinearDamping(1.0f);
    rb.setFixedRotation(true);
    auto& drop = root.add<eng::CircleCollider2D>(0.08f);
    drop.setDensity(0.5f);
    root.add<rainDropControl>();
    picture(root, "raindrop", {0.16f, 0.24f}, order::kRain);
    root.layer = "rain";
}

}  // namespace

void registerRain() {
    eng::Templates::add("20cloud", cloud);
    eng::Templates::add("rainDrop", rainDrop);
}

}  // namespace play
