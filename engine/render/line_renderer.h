#pragma once
// A polyline with round joins and caps: the drawn line, hints and trails. Widths are world
// units and ignore the object's scale.
#include <vector>

#include "engine/render/drawable.h"

namespace eng {

class LineRenderer : public Drawable {
  public:
    /// The corners, in the object's space unless `useWorldSpace`.
    std::vector<Vec2> points;
    bool useWorldSpace = false;
    /// Width at the first point, blending by length to `endWidth` at the last.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color{1, 1, 1, 1};

    /// Sets every width at once.
    void setWidth(float w) { startWidth = endWidth = w; }
    /// Draws the segments, joins and caps.
    void draw(WorldPass& pass) override;

  private:
    std::vector<Vec2> screen_;  // reused every frame
};

}  // namespace eng
