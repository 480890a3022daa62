/*
 * Redraws the string on each update from the joint's two anchors. The points are world
 * coordinates, so the line renderer beside it must have useWorldSpace set, as the balloon template
 * does.
 */
#include "content/templates/balloonString.h"

#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"

void balloonString::update() {
    follow();
}

void balloonString::follow() {
    auto* lr = object().get<eng::LineRenderer>();
    auto* joint = object().get<eng::SpringJoint2D>();
    if (!lr || !joint) return;
    eng::Vec2 knot = object().transformPoint(joint->anchor());
    eng::Vec2 end{knot.x, knot.y - looseLength};
    // The template ties the joint to the balloon's own body, which holds nothing.
    eng::Rigidbody2D* held = joint->connectedBody();
    if (held && &held->object() != object().parent())
        end = held->object().transformPoint(joint->connectedAnchor());
    // The middle point sits 0.03 to the side of halfway, which gives the string a slight bend.
    eng::Vec2 mid{(knot.x + end.x) * 0.5f + 0.03f, (knot.y + end.y) * 0.5f};
    lr->points = {knot, mid, end};
}
