// Level props that never move: blocks and walls (they end the drawing), water, the glass lid,
// lava, traps, spikes, planks and the stone. Surfaces meet the cell lines, so a prop in the cell
// above rests on a block's or a plank's top.
#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/anim/skeleton.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"

namespace play {
namespace {

// A box collider covering `size` around the centre `at` of the object's own space.
eng::BoxCollider2D& box(eng::Object& o, eng::Vec2 at, eng::Vec2 size, float friction = 0.6f) {
    auto& b = o.add<eng::BoxCollider2D>(size);
    b.setOffset(at);
    b.setFriction(friction);
    return b;
}

void block(eng::Object& root) {
    picture(root, "block", {1, 1}, order::kProp, eng::Pivot::BottomLeft);
    box(root, {0.5f, 0.5f}, {1, 1});
    root.layer = "Obstacle";
    root.tag = "wall";
}

// A thin upright wall through the middle of its cell.
void wall(eng::Object& root) {
    picture(child(root, "pic", {0.5f, 0.5f}), "wall", {0.3f, 1}, order::kProp);
    box(root, {0.5f, 0.5f}, {0.3f, 1});
    setLayerTree(root, "Obstacle");
    setTagTree(root, "wall");
}

// A trigger: characters sink into it and die; bees and drops pass over or through.
void water(eng::Object& root) {
    // In front of the characters, so one that falls in shows through the water.
    picture(root, "water", {1, 1}, order::kCharacter - 5, eng::Pivot::BottomLeft);
    box(root, {0.5f, 0.425f}, {1, 0.85f}).setTrigger(true);
    root.layer = "Water";
}

// A pane along the top of its cell, removed when the battle starts (code 5): whatever rests on
// it drops then.
void glass(eng::Object& root) {
    picture(child(root, "pic", {0.5f, 0.92f}), "glass", {1, 0.16f}, order::kProp + 2);
    box(root, {0.5f, 0.92f}, {1, 0.16f}, 0.3f);
    setLayerTree(root, "Obstacle");
}

void lava(eng::Object& root) {
    picture(root, "lava", {1, 1}, order::kProp, eng::Pivot::BottomLeft);
    box(root, {0.5f, 0.45f}, {1, 0.9f});
    root.layer = "Di";
}

// Solid and harmless to the boy; the dog dies on it once its gravity is on.
void trap(eng::Object& root) {
    picture(child(root, "pic", {0.5f, 0.2f}), "trap", {0.9f, 0.4f}, order::kProp + 2);
    box(root, {0.5f, 0.15f}, {0.8f, 0.3f});
    setLayerTree(root, "trap");
}

// Child 0 stands on the cell side named in the prop text; in its own space the points face up.
void spikes(eng::Object& root) {
    eng::Object& row = child(root, "spikes");
    picture(child(row, "pic", {0, 0.17f}), "spikes", {1, 0.34f}, order::kProp + 2);
    auto& outline = row.add<eng::PolygonCollider2D>();
    outline.setPathCount(1);
    outline.setPath(0, {{-0.48f, 0}, {0.48f, 0}, {0.42f, 0.3f}, {-0.42f, 0.3f}});
    setLayerTree(root, "Di");
}

// Child 0 is sized a by 0.3 by the builder around its centre, which sits on the top of the cell.
void plank(eng::Object& root) {
    eng::Object& board = child(root, "plank", {0.5f, 0.85f});
    picture(board, "plank", {1, 0.3f}, order::kProp + 1);
    box(board, {}, {1, 0.3f});
    setLayerTree(root, "Obstacle");
}

// Solid until the head has stood on it for 2 s, then it crumbles and lets bodies through.
void stone(eng::Object& root) {
    box(root, {0.5f, 0.5f}, {1, 1});
    // The skeleton's rock is 0.9 by 0.8 around its carrier; stretched, it fills the cell.
    eng::Object& look = child(root, "anim", {0.5f, 0.5f});
    look.setLocalScale({1.1f, 1.25f, 1});
    look.add<eng::SkeletonAnimation>().load("anim/stone.json");
    raiseOrders(look, order::kProp - 20);
    setLayerTree(root, "Obstacle");
}

}  // namespace

void registerStaticProps() {
    eng::Templates::add("2block", block);
    eng::Templates::add("3wall", wall);
    eng::Templates::add("4water", water);
    eng::Templates::add("5glass", glass);
    eng::Templates::add("7lava", lava);
    eng::Templates::add("9trap", trap);
    eng::Templates::add("12spikes", spikes);
    eng::Templates::add("14plank", plank);
    eng::Templates::add("16stone", stone);
}

}  // namespace play
