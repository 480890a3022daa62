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

}  // namespace eng
