#pragma once
// The collider shapes: box, circle, capsule, polygon paths and edge lines with a radius.
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider2D : public Collider2D {
  public:
    /// A 1 x 1 box.
    BoxCollider2D() = default;
    /// A box of the given width and height.
    explicit BoxCollider2D(Vec2 size) : size_(size) {}
    /// Width and height in the object's own space, centred on the offset.
    Vec2 size() const { return size_; }
    /// Sets width and height; rebuilds the fixtures.
    void setSize(Vec2 s);
    /// One four-point polygon.
    std::vector<ShapePiece> buildPieces(const Affine& toBody) const override;

  private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
  public:
    /// A circle of radius 0.5.
    CircleCollider2D() = default;
    /// A circle of the given radius.
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    /// Radius in the object's own space; a non-uniform scale uses its larger axis.
    float radius() const { return radius_; }
    /// Sets the radius; rebuilds the fixtures.
    void setRadius(float r);
    /// One circle.
    std::vector<ShapePiece> buildPieces(const Affine& toBody) const override;

  private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
  public:
    /// A vertical capsule 0.5 wide and 1 high.
    CapsuleCollider2D() = default;
    /// A capsule of the given bounding size with its round ends along `d`.
    CapsuleCollider2D(Vec2 size, CapsuleDirection d) : size_(size), direction_(d) {}
    /// The bounding width and height; one no longer than it is wide is a circle that wide.
    Vec2 size() const { return size_; }
    /// Sets the bounding size; rebuilds the fixtures.
    void setSize(Vec2 s);
    /// Which way the round ends lie.
    CapsuleDirection direction() const { return direction_; }
    /// Sets the direction; rebuilds the fixtures.
    void setDirection(CapsuleDirection d);
    /// A box for the straight part and a circle at each end.
    std::vector<ShapePiece> buildPieces(const Affine& toBody) const override;

  private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

/// Solid outlines: each path is one simple polygon (either winding) split into convex pieces.
class PolygonCollider2D : public Collider2D {
  public:
    /// One path: a 1 x 1 square around the origin.
    PolygonCollider2D();
    /// The number of paths.
    size_t pathCount() const { return paths_.size(); }
    /// Keeps the first `n` paths, adding empty ones as needed.
    void setPathCount(size_t n);
    /// The points of path `i`; empty when there is no such path.
    const std::vector<Vec2>& path(size_t i) const;
    /// Replaces path `i`, adding paths up to it when needed.
    void setPath(size_t i, std::vector<Vec2> points);
    /// Convex pieces of at most eight points for every path.
    std::vector<ShapePiece> buildPieces(const Affine& toBody) const override;

  private:
    std::vector<std::vector<Vec2>> paths_;
};

/// A solid open line through its points, as thick as twice its edge radius. Built from one
/// thin box per segment and a circle at every point, so it has mass and collides with other
/// lines.
class EdgeCollider2D : public Collider2D {
  public:
    /// A line from (-0.5, 0) to (0.5, 0).
    EdgeCollider2D();
    /// The points in the object's own space.
    const std::vector<Vec2>& points() const { return points_; }
    /// Replaces the points; fewer than two give no shape. Rebuilds the fixtures.
    void setPoints(std::vector<Vec2> pts);
    /// Half the line's thickness.
    float edgeRadius() const { return edgeRadius_; }
    /// Sets half the thickness; rebuilds the fixtures.
    void setEdgeRadius(float r);
    /// A box per segment and, with a radius, a circle per point.
    std::vector<ShapePiece> buildPieces(const Affine& toBody) const override;

    /// The half thickness used when the edge radius is smaller.
    static constexpr float kMinHalfThickness = 0.005f;

  private:
    std::vector<Vec2> points_;
    float edgeRadius_ = 0;
};

}  // namespace eng
