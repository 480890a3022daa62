// Level props that move: the see-saw, the balloon, the bone, the ball and the board. The bone,
// the ball and the board float (gravity 0) until the battle starts and switches gravity on; the
// balloon's body starts to rise then.
#include "content/templates/balloonString.h"
#include "content/templates/boxPicture.h"
#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"

namespace play {
namespace {

// What a balloon lifts: more than a character (1) or a three-cell board (1.2), so a balloon
// carries either, slowly.
constexpr float kBalloonMass = 1.5f;
constexpr eng::Color kString{0.24f, 0.17f, 0.14f, 1};

eng::Rigidbody2D& floating(eng::Object& o) {
    auto& rb = o.add<eng::Rigidbody2D>(eng::BodyType::Dynamic);
    rb.setGravityScale(0);
    return rb;
}

// A three-cell plank on a pin over a small stand. The stand is a static body on the root and
// the plank's spring joint holds the plank's middle on it at a fixed (zero) distance.
void seesaw(eng::Object& root) {
    auto& stand = root.add<eng::Rigidbody2D>(eng::BodyType::Static);
    constexpr eng::Vec2 kPin{0.5f, 0.62f};
    eng::Object& plank = child(root, "plank", kPin);
    auto& rb = plank.add<eng::Rigidbody2D>(eng::BodyType::Dynamic);
    rb.setAngularDamping(0.5f);
    picture(plank, "seesaw_plank", {3, 0.16f}, order::kProp + 1);
    plank.add<eng::BoxCollider2D>(eng::Vec2{3, 0.16f}).setFriction(0.7f);
    auto& pin = plank.add<eng::SpringJoint2D>();
    pin.setConnectedBody(&stand);
    pin.setConnectedAnchor(kPin);
    pin.setFrequency(0);

    eng::Object& base = child(root, "base", {0.2f, 0});
    picture(base, "seesaw_base", {0.6f, 0.55f}, order::kProp, eng::Pivot::BottomLeft);
    auto& foot = base.add<eng::PolygonCollider2D>();
    foot.setPathCount(1);
    foot.setPath(0, {{0, 0}, {0.6f, 0}, {0.3f, 0.55f}});
    setLayerTree(root, "Obstacle");
}

// Child 0 is the balloon with its body; its child "tail" is the knot, whose spring joint the
// builder ties to a board in the row below or a character in the column. Until then the joint
// names the balloon's own body, which ties nothing, so a lone balloon rises freely.
void balloon(eng::Object& root) {
    eng::Object& ball = child(root, "qiqiu", {0.5f, 0.62f});
    auto& rb = floating(ball);
    rb.setMass(kBalloonMass);
    rb.setFixedRotation(true);
    rb.setLinearDamping(1.0f);
    auto& skin = ball.add<eng::CircleCollider2D>(0.34f);
    skin.setRestitution(0.3f);
    skin.setFriction(0.2f);
    picture(child(ball, "pic", {0, -0.07f}), "balloon", {0.75f, 0.9f}, order::kBalloon);

    eng::Object& tail = child(ball, "tail", {0, -0.46f});
    auto& joint = tail.add<eng::SpringJoint2D>();
    joint.setConnectedBody(&rb);
    joint.setFrequency(0);
    auto& string = tail.add<eng::LineRenderer>();
    string.useWorldSpace = true;
    string.setWidth(0.025f);
    string.color = kString;
    string.sortingOrder = order::kBalloon - 1;
    tail.add<balloonString>();
}

// Eaten by the dog on contact; the collider sits on the root, which the dog recognises by name.
void bone(eng::Object& root) {
    floating(root);
    auto& body =
        root.add<eng::CapsuleCollider2D>(eng::Vec2{0.8f, 0.3f}, eng::CapsuleDirection::Horizontal);
    body.setOffset({0.5f, 0.18f});
    body.setFriction(0.5f);
    picture(child(root, "pic", {0.5f, 0.18f}), "bone", {0.8f, 0.35f}, order::kProp + 2);
}

// d by d with its lower left corner on the cell origin (the builder sets d).
void ball(eng::Object& root) {
    auto& rb = floating(root);
    rb.setAngularDamping(0.1f);
    picture(root, "ball", {1, 1}, order::kProp + 2, eng::Pivot::BottomLeft);
    auto& shape = root.add<eng::CircleCollider2D>(0.5f);
    shape.setOffset({0.5f, 0.5f});
    shape.setDensity(0.8f);
    shape.setFriction(0.5f);
    shape.setRestitution(0.35f);
    root.layer = "Obstacle";
}

// A w by 0.4 board hanging from its cell line: its top edge is the cell origin's row line.
void board(eng::Object& root) {
    floating(root);
    auto& shape = root.add<eng::BoxCollider2D>(eng::Vec2{1, 0.4f});
    shape.setOffset({0.5f, -0.2f});
    shape.setFriction(0.7f);
    picture(child(root, "pic", {0.5f, -0.2f}), "crate", {1, 0.4f}, order::kProp + 2);
    root.add<boxPicture>();
    setLayerTree(root, "Obstacle");
}

}  // namespace

void registerDynamicProps() {
    eng::Templates::add("10seesaw", seesaw);
    eng::Templates::add("15balloon", balloon);
    eng::Templates::add("17bone", bone);
    eng::Templates::add("18ball", ball);
    eng::Templates::add("19box", board);
}

}  // namespace play
