/*
 * Grows one stroke point by point, feeding each accepted point to the point list, the renderer, a
 * new circle collider and, from the second point on, the edge collider. awake caches the
 * components the other methods use, so it has to run first. setLineWidth belongs before the first
 * point, because it sets the spacing and circle radius that addPoint reads.
 */
#include "game/actors/line.h"

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"

void line::awake() {
    lineRenderer = object().get<eng::LineRenderer>();
    edgeCollider = object().get<eng::EdgeCollider2D>();
    rigidBody = object().get<eng::Rigidbody2D>();
    circleColliderRadius = 0.1f;
}

void line::addPoint(eng::Vec2 p) {
    // The first point passes unchecked because there is nothing to measure from. With a width of
    // 0.2 the spacing is 0.16, so a pointer that moved 0.1 adds nothing.
    if (pointsCount >= 1 && (p - getLastPoint()).length() < minDistance) return;
    points.push_back(p);
    pointsCount += 1;
    if (auto* r = lineRenderer.get()) {
        r->points.resize(static_cast<size_t>(pointsCount));
        r->points.back() = p;
    }
    // The radius is fixed when the circle is created; a later setLineWidth does not resize circles
    // already added.
    auto& circle = object().add<eng::CircleCollider2D>(circleColliderRadius);
    circle.setOffset(p);
    if (pointsCount >= 2)
        if (auto* edge = edgeCollider.get()) edge->setPoints(points);
}

eng::Vec2 line::getLastPoint() const {
    if (auto* r = lineRenderer.get(); r && !r->points.empty()) return r->points.back();
    return points.empty() ? eng::Vec2{} : points.back();
}

void line::usePhysics(bool used) {
    if (auto* rb = rigidBody.get()) rb->setType(used ? eng::BodyType::Dynamic : eng::BodyType::Kinematic);
    if (auto* edge = edgeCollider.get()) edge->setTrigger(!used);
}

void line::setLineWidth(float w) {
    if (auto* r = lineRenderer.get()) {
        r->startWidth = w;
        r->endWidth = w;
    }
    circleColliderRadius = w * 0.5f;
    if (auto* edge = edgeCollider.get()) edge->setEdgeRadius(w * 0.5f);
    minDistance = w * 0.8f;
}
