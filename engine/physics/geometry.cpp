#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace eng {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dist2(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// How far from straight a turn must be before it counts as a corner: sine of the angle.
constexpr float kStraight = 1e-5f;

// Positive for a left turn a -> b -> c, zero when straight, relative to the two edge lengths.
float turn(Vec2 a, Vec2 b, Vec2 c) {
    Vec2 e1 = b - a, e2 = c - b;
    float l = e1.length() * e2.length();
    return l > 0 ? cross(e1, e2) / l : 0.0f;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Joins two counter clockwise pieces that share the edge i0 -> i1 of `a` (i1 -> i0 in `b`).
std::vector<Vec2> joinAt(const std::vector<Vec2>& a, size_t ia, const std::vector<Vec2>& b,
                         size_t ib) {
    // a: ..., a[ia], a[ia+1], ...   b: ..., b[ib] == a[ia+1], b[ib+1] == a[ia], ...
    std::vector<Vec2> out;
    size_t na = a.size(), nb = b.size();
    for (size_t k = 0; k < na; ++k) out.push_back(a[(ia + 1 + k) % na]);  // a[ia+1] .. a[ia]
    for (size_t k = 2; k < nb; ++k) out.push_back(b[(ib + k) % nb]);      // b past the edge
    return out;
}

}  // namespace

float signedArea2(const std::vector<Vec2>& pts) {
    float s = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) s += cross(pts[i], pts[(i + 1) % n]);
    return s;
}

void makeCounterClockwise(std::vector<Vec2>& pts) {
    if (signedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
}

std::vector<Vec2> simplifyOutline(const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    for (Vec2 p : pts)
        if (out.empty() || dist2(out.back(), p) > 1e-12f) out.push_back(p);
    while (out.size() > 1 && dist2(out.front(), out.back()) <= 1e-12f) out.pop_back();
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            size_t n = out.size();
            Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            if (std::fabs(turn(a, b, c)) < kStraight) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return out;
}

bool isConvex(const std::vector<Vec2>& ccw) {
    size_t n = ccw.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (turn(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < kStraight) return false;
    return true;
}

std::vector<std::vector<Vec2>> triangulate(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts = simplifyOutline(outline);
    makeCounterClockwise(pts);
    std::vector<std::vector<Vec2>> out;
    std::vector<size_t> idx(pts.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        size_t m = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            Vec2 a = pts[idx[(i + m - 1) % m]], b = pts[idx[i]], c = pts[idx[(i + 1) % m]];
            if (turn(a, b, c) < kStraight) continue;  // reflex or straight: not an ear
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                Vec2 p = pts[idx[j]];
                if (p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: the outline crosses itself or folds back. Drop its flattest corner and go on,
        // so a sloppy outline still gives a body rather than nothing.
        size_t worst = 0;
        float best = 2;
        for (size_t i = 0; i < m; ++i) {
            float t =
                std::fabs(turn(pts[idx[(i + m - 1) % m]], pts[idx[i]], pts[idx[(i + 1) % m]]));
            if (t < best) best = t, worst = i;
        }
        idx.erase(idx.begin() + static_cast<long>(worst));
    }
    if (idx.size() == 3) {
        std::vector<Vec2> t{pts[idx[0]], pts[idx[1]], pts[idx[2]]};
        if (signedArea2(t) > 0) out.push_back(std::move(t));
    }
    return out;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts = simplifyOutline(outline);
    makeCounterClockwise(pts);
    if (pts.size() < 3) return {};
    if (pts.size() <= static_cast<size_t>(kMaxPolygonPoints) && isConvex(pts)) return {pts};
    std::vector<std::vector<Vec2>> pieces = triangulate(pts);
    // Merge neighbours while the union stays convex and small enough: fewer fixtures, and fewer
    // inner edges for a sliding body to catch on.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto &a = pieces[i], &b = pieces[j];
                for (size_t ia = 0; ia < a.size() && !merged; ++ia)
                    for (size_t ib = 0; ib < b.size() && !merged; ++ib) {
                        if (!(a[ia] == b[(ib + 1) % b.size()] && a[(ia + 1) % a.size()] == b[ib]))
                            continue;
                        std::vector<Vec2> u = simplifyOutline(joinAt(a, ia, b, ib));
                        if (u.size() > static_cast<size_t>(kMaxPolygonPoints) || !isConvex(u))
                            continue;
                        pieces[i] = std::move(u);
                        pieces.erase(pieces.begin() + static_cast<long>(j));
                        merged = true;
                    }
            }
    }
    return pieces;
}

bool polygonUsable(const std::vector<Vec2>& ccw) {
    if (ccw.size() < 3 || ccw.size() > static_cast<size_t>(kMaxPolygonPoints)) return false;
    // Box2D welds points closer than half its linear slop (0.0025) and asserts on what is left.
    for (size_t i = 0; i < ccw.size(); ++i)
        for (size_t j = i + 1; j < ccw.size(); ++j)
            if (dist2(ccw[i], ccw[j]) < 1e-5f) return false;
    return signedArea2(ccw) > 2e-5f && isConvex(ccw);
}

Vec2 axisScale(const Affine& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

Affine localMatrix(const Object& o) {
    Vec3 p = o.localPosition(), s = o.localScale();
    return Affine::trs({p.x, p.y}, o.localRotation(), {s.x, s.y});
}

namespace {
// The angle of a linear map that is a rotation times diag(sx, sy).
float angleOf(const Affine& m, Vec2 s) {
    if (s.x != 0) {
        float k = s.x < 0 ? -1.0f : 1.0f;
        return std::atan2(m.b * k, m.a * k);
    }
    if (s.y != 0) {
        float k = s.y < 0 ? -1.0f : 1.0f;
        return std::atan2(-m.c * k, m.d * k);
    }
    return 0;
}
}  // namespace

Pose poseOf(const Object& o) {
    Affine w = o.worldMatrix();
    return {{w.tx, w.ty}, angleOf(w, o.worldScale())};
}

void setPose(Object& o, const Pose& pose) {
    float z = o.localPosition().z;
    Object* parent = o.parent();
    if (!parent) {
        o.setLocalPosition({pose.position.x, pose.position.y, z});
        o.setLocalRotation(pose.angle * kRad2Deg);
        return;
    }
    Affine world = Affine::trs(pose.position, pose.angle * kRad2Deg, o.worldScale());
    Affine local = parent->worldMatrix().inverse() * world;
    Vec3 ls = o.localScale();
    o.setLocalPosition({local.tx, local.ty, z});
    o.setLocalRotation(angleOf(local, {ls.x, ls.y}) * kRad2Deg);
}

Affine relativeToBody(const Object& from, const Object& body) {
    Affine m;
    if (&from != &body) {
        m = localMatrix(from);
        for (const Object* o = from.parent(); o && o != &body; o = o->parent())
            m = localMatrix(*o) * m;
    }
    Vec2 s = body.worldScale();
    return Affine{s.x, 0, 0, s.y, 0, 0} * m;
}

}  // namespace eng
