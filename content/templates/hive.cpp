// The hive (code 6). Bees leave it from the cell centre. Outside the levels that make it solid
// its capsule is a trigger; hives sit on their own layer, which bees never touch, so a bee born
// inside a solid hive flies straight out of it.
#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "game/actors/beeHive.h"

namespace play {
namespace {

void hive(eng::Object& root) {
    auto& shell =
        root.add<eng::CapsuleCollider2D>(eng::Vec2{0.8f, 0.95f}, eng::CapsuleDirection::Vertical);
    shell.setOffset({0.5f, 0.5f});
    shell.setTrigger(true);
    root.add<beeHive>();

    // Child 0 is centred so the builder's mirror keeps it on its cell. Its own child 0 is the
    // sleeping face of the bee pack, where a hive must be knocked awake.
    eng::Object& pic = child(root, "pic", {0.5f, 0.5f});
    picture(pic, "hive", {0.92f, 1}, order::kHive);
    eng::Object& asleep = child(pic, "sleep", {-0.04f, 0.02f});
    picture(asleep, "hive_sleep", {0.5f, 0.25f}, order::kHive + 1);
    asleep.setActive(false);

    // Child 1: the snores, shown one after another in the bee pack.
    eng::Object& snores = child(root, "zzz");
    const eng::Vec2 at[] = {{0, 0}, {0.12f, 0.2f}, {0.02f, 0.44f}};
    const float size[] = {0.16f, 0.22f, 0.28f};
    for (int i = 0; i < 3; ++i) {
        eng::Object& z = child(snores, "z" + std::to_string(i), at[i]);
        picture(z, "hive_z", {size[i], size[i]}, order::kHive + 2);
        z.setActive(false);
    }
    snores.setActive(false);
    setLayerTree(root, "Hive");
}

}  // namespace

void registerHive() {
    eng::Templates::add("6hive", hive);
}

}  // namespace play
