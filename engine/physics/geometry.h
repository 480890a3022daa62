#pragma once
// Plain 2D geometry for the physics layer: the convex pieces a collider becomes, polygon
// splitting, and the poses that move between objects and bodies.
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Object;

/// One convex piece of a collider, in its body's frame: a circle or a convex polygon (counter
/// clockwise, at most kMaxPolygonPoints points).
struct ShapePiece {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
    // Share of the collider's density: pieces that overlap (a capsule's end circles) carry less
    // so the total mass stays density times the outline's area.
    float densityScale = 1;

    /// A circle piece.
    static ShapePiece circle(Vec2 c, float r, float densityScale = 1) {
        return {Kind::Circle, c, r, {}, densityScale};
    }
    /// A polygon piece from counter clockwise points.
    static ShapePiece polygon(std::vector<Vec2> pts) {
        return {Kind::Polygon, {}, 0, std::move(pts), 1};
    }
};

/// Box2D keeps at most this many points in one polygon.
constexpr int kMaxPolygonPoints = 8;

/// Twice the signed area (positive for counter clockwise points).
float signedArea2(const std::vector<Vec2>& pts);
/// Reverses `pts` when it runs clockwise.
void makeCounterClockwise(std::vector<Vec2>& pts);
/// Drops points that repeat their neighbour or lie on the line through both neighbours.
std::vector<Vec2> simplifyOutline(const std::vector<Vec2>& pts);
/// True when the counter clockwise outline turns left at every point.
bool isConvex(const std::vector<Vec2>& ccw);
/// Splits a simple outline of either winding into counter clockwise triangles (ear clipping).
std::vector<std::vector<Vec2>> triangulate(const std::vector<Vec2>& outline);
/// Splits a simple outline into convex counter clockwise pieces of at most kMaxPolygonPoints.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline);
/// True when Box2D accepts the points as one polygon (no welded points, a real area).
bool polygonUsable(const std::vector<Vec2>& ccw);

/// The axis lengths of a linear map: how much it stretches its x and y axes.
Vec2 axisScale(const Affine& m);
/// The object's own transform in its parent's space.
Affine localMatrix(const Object& o);

/// A rigid pose: position and angle in radians.
struct Pose {
    Vec2 position;
    float angle = 0;
    bool operator==(const Pose&) const = default;
};

/// The rigid part of an object's world transform (its scale, mirroring included, stripped).
Pose poseOf(const Object& o);
/// Moves and turns the object so that its world pose is `pose`; scale and depth are kept.
void setPose(Object& o, const Pose& pose);
/// The transform from `from`'s space into the frame of `body` (an ancestor or `from` itself),
/// including `body`'s own world scale.
Affine relativeToBody(const Object& from, const Object& body);

}  // namespace eng
