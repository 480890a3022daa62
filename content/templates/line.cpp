// The drawn line. Its points are world coordinates used as its own, so it lives at the world
// origin; drawing them in its own space keeps the picture on the body once it falls and turns.
// It starts kinematic: the line behaviour makes it dynamic once the drawing ends.
#include "game/actors/line.h"

#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"

namespace play {
namespace {

constexpr eng::Color kInk{0.2f, 0.15f, 0.22f, 1};

void drawnLine(eng::Object& root) {
    auto& stroke = root.add<eng::LineRenderer>();
    stroke.color = kInk;
    stroke.sortingOrder = order::kLine;
    root.add<eng::EdgeCollider2D>().setFriction(0.6f);
    auto& rb = root.add<eng::Rigidbody2D>(eng::BodyType::Kinematic);
    rb.setAngularDamping(0.2f);
    root.add<::line>();
    root.layer = "Line";
}

}  // namespace

void registerLine() {
    eng::Templates::add("line", drawnLine);
}

}  // namespace play
