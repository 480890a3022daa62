#pragma once
// An axis-aligned rectangle. Canvas rects have their origin at the bottom left with y up;
// screen rects have it at the top left with y down, like the pointer.
#include <algorithm>

#include "engine/core/math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    /// The far x edge.
    float xMax() const { return x + width; }
    /// The far y edge.
    float yMax() const { return y + height; }
    /// The centre point.
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The width and height.
    Vec2 size() const { return {width, height}; }
    /// True when `p` lies inside (edges at the low side included, the far side excluded).
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax(); }
    /// The overlap of two rects (zero-sized when they do not meet).
    Rect intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

/// The axis-aligned bounds of `r` carried through `m`.
inline Rect transformedBounds(const Rect& r, const Affine& m) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p :
         {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}}) {
        Vec2 q = m.apply(p);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
