#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Maps points into the body frame and restores counter clockwise order (a mirror reverses it).
std::vector<Vec2> mapOutline(const Affine& m, const std::vector<Vec2>& pts, Vec2 offset) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts) out.push_back(m.apply(p + offset));
    makeCounterClockwise(out);
    return out;
}

void addPolygon(std::vector<ShapePiece>& out, std::vector<Vec2> ccw) {
    if (polygonUsable(ccw)) out.push_back(ShapePiece::polygon(std::move(ccw)));
}

void addCircle(std::vector<ShapePiece>& out, Vec2 c, float r, float densityScale = 1) {
    if (r > 1e-4f) out.push_back(ShapePiece::circle(c, r, densityScale));
}

// A box of half extents (hx, hy) around `c` in the collider's space.
std::vector<Vec2> boxOutline(Vec2 c, float hx, float hy) {
    return {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
}

}  // namespace

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    markDirty();
}

std::vector<ShapePiece> BoxCollider2D::buildPieces(const Affine& toBody) const {
    std::vector<ShapePiece> out;
    addPolygon(out, mapOutline(toBody, boxOutline({}, size_.x * 0.5f, size_.y * 0.5f), offset()));
    return out;
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    markDirty();
}

std::vector<ShapePiece> CircleCollider2D::buildPieces(const Affine& toBody) const {
    std::vector<ShapePiece> out;
    Vec2 s = axisScale(toBody);
    addCircle(out, toBody.apply(offset()), radius_ * std::max(s.x, s.y));
    return out;
}

void CapsuleCollider2D::setSize(Vec2 s) {
    size_ = s;
    markDirty();
}

void CapsuleCollider2D::setDirection(CapsuleDirection d) {
    direction_ = d;
    markDirty();
}

std::vector<ShapePiece> CapsuleCollider2D::buildPieces(const Affine& toBody) const {
    std::vector<ShapePiece> out;
    Vec2 s = axisScale(toBody);
    bool vertical = direction_ == CapsuleDirection::Vertical;
    // Work out the round ends in body units, where the circles really are round, then express
    // the straight part back in the collider's own units so the box meets the circles.
    float across = vertical ? size_.x * s.x : size_.y * s.y;
    float along = vertical ? size_.y * s.y : size_.x * s.x;
    float alongScale = vertical ? s.y : s.x;
    float r = std::fabs(across) * 0.5f;
    float half = (std::fabs(along) - 2 * r) * 0.5f;  // half the straight part, body units
    if (half <= 0 || alongScale == 0) {
        addCircle(out, toBody.apply(offset()), r);
        return out;
    }
    float h = half / alongScale;  // the same in the collider's units
    Vec2 axis = vertical ? Vec2{0, h} : Vec2{h, 0};
    Vec2 o = offset();
    if (vertical)
        addPolygon(out, mapOutline(toBody, boxOutline({}, size_.x * 0.5f, h), o));
    else
        addPolygon(out, mapOutline(toBody, boxOutline({}, h, size_.y * 0.5f), o));
    // Half of each end circle lies inside the box: at half density the mass is the capsule's.
    addCircle(out, toBody.apply(o + axis), r, 0.5f);
    addCircle(out, toBody.apply(o - axis), r, 0.5f);
    return out;
}

PolygonCollider2D::PolygonCollider2D() {
    paths_.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

void PolygonCollider2D::setPathCount(size_t n) {
    paths_.resize(n);
    markDirty();
}

const std::vector<Vec2>& PolygonCollider2D::path(size_t i) const {
    static const std::vector<Vec2> kNone;
    return i < paths_.size() ? paths_[i] : kNone;
}

void PolygonCollider2D::setPath(size_t i, std::vector<Vec2> points) {
    if (i >= paths_.size()) paths_.resize(i + 1);
    paths_[i] = std::move(points);
    markDirty();
}

std::vector<ShapePiece> PolygonCollider2D::buildPieces(const Affine& toBody) const {
    std::vector<ShapePiece> out;
    for (const auto& path : paths_) {
        if (path.size() < 3) continue;
        for (auto& piece : convexPieces(mapOutline(toBody, path, offset())))
            addPolygon(out, std::move(piece));
    }
    return out;
}

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    markDirty();
}

void EdgeCollider2D::setEdgeRadius(float r) {
    edgeRadius_ = r;
    markDirty();
}

std::vector<ShapePiece> EdgeCollider2D::buildPieces(const Affine& toBody) const {
    std::vector<ShapePiece> out;
    if (points_.size() < 2) return out;
    Vec2 s = axisScale(toBody);
    float r = edgeRadius_ * std::max(s.x, s.y);
    bool round = r >= kMinHalfThickness;
    float half = round ? r : kMinHalfThickness;
    std::vector<Vec2> pts;
    pts.reserve(points_.size());
    for (Vec2 p : points_) pts.push_back(toBody.apply(p + offset()));
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1], d = b - a;
        float len = d.length();
        if (len < 1e-3f) continue;  // too short for a box; the circles cover it
        Vec2 n{-d.y / len * half, d.x / len * half};
        addPolygon(out, {a - n, b - n, b + n, a + n});
    }
    // Half density as for the capsule: exact for a single segment, close for a gentle line.
    if (round)
        for (Vec2 p : pts) addCircle(out, p, r, 0.5f);
    return out;
}

}  // namespace eng
