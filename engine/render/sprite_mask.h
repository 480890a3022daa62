#pragma once
// A sprite mask: a convex polygon in its object's space. Sprites that show only inside masks
// and whose sorting order lies in (backSortingOrder, frontSortingOrder] are clipped to it.
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class SpriteMask : public Component {
  public:
    /// Corners of a convex polygon in the object's space, either winding.
    std::vector<Vec2> polygon;
    int frontSortingOrder = 0;
    int backSortingOrder = -1;

    /// Makes the polygon a `size` box centred on the object.
    void setBox(Vec2 size) {
        float hx = size.x * 0.5f, hy = size.y * 0.5f;
        polygon = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    }
};

}  // namespace eng
