#pragma once
// One drawn line: keeps its points, its polyline and its colliders in step.
#include <vector>

#include "engine/core/engine.h"

namespace eng {
class LineRenderer;
class EdgeCollider2D;
class Rigidbody2D;
}  // namespace eng

class line : public eng::Component {
public:
    std::vector<eng::Vec2> points;
    int pointsCount = 0;
    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::EdgeCollider2D> edgeCollider;
    eng::Ref<eng::Rigidbody2D> rigidBody;
    float minDistance = 0;
    float circleColliderRadius = 0.1f;

    void awake() override;
    void addPoint(eng::Vec2 newPoint);
    eng::Vec2 getLastPoint() const;
    void usePhysics(bool used);
    void setLineWidth(float w);
};
