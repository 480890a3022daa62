// The right-triangle props. In the template the right angle sits in the cell's bottom-left
// corner with legs of one cell; the level builder resizes child 0 to the legs a by b and mirrors
// it across its box for the other sides.
#include <cmath>

#include "content/templates/families.h"
#include "content/templates/kit.h"
#include "content/templates/slopeMask.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_mask.h"

namespace play {
namespace {

// Long enough for the long side of any slope that fits the grid's width with room to spare;
// the mask keeps only the part over the triangle.
constexpr float kGrassLength = 9.0f;

eng::Object& triangle(eng::Object& root, const char* art, float friction) {
    eng::Object& pic = child(root, "pic");
    picture(pic, art, {1, 1}, order::kProp, eng::Pivot::BottomLeft);
    auto& outline = pic.add<eng::PolygonCollider2D>();
    outline.setPathCount(1);
    outline.setPath(0, {{0, 0}, {1, 0}, {0, 1}});
    outline.setFriction(friction);
    return pic;
}

// Earth with a band of grass along the long side. The band is centred on that side and clipped
// by the mask, so only its inner half shows, whatever the slope's size.
void grassSlope(eng::Object& root) {
    eng::Object& pic = triangle(root, "slope_dirt", 0.7f);
    eng::Object& mask = child(pic, "mask");
    mask.add<eng::SpriteMask>();
    mask.add<slopeMask>().fit({1, 1});
    eng::Object& edge = child(mask, "xie", {0.5f, 0.5f});
    float h = std::sqrt(2.0f);
    edge.setLocalScale({1, 1 / h, 1});
    edge.setUp({1 / h, 1 / h});
    auto& grass = picture(edge, "slope_grass", {kGrassLength, 0.5f}, 0);
    grass.maskInteraction = eng::MaskInteraction::VisibleInsideMask;
    setLayerTree(root, "Obstacle");
}

void stoneWedge(eng::Object& root) {
    triangle(root, "wedge", 0.6f);
    setLayerTree(root, "Obstacle");
}

// Nearly frictionless: boxes, balls and characters slide off it.
void iceSlope(eng::Object& root) {
    triangle(root, "ice_slope", 0.02f);
    setLayerTree(root, "Obstacle");
}

}  // namespace

void registerSlopes() {
    eng::Templates::add("8slope", grassSlope);
    eng::Templates::add("11wedge", stoneWedge);
    eng::Templates::add("13ice", iceSlope);
}

}  // namespace play
