#pragma once
// The mask over a slope's grass edge: follows the triangle of the slope picture it sits on, so a
// slope shaped to any size by the level builder clips its grass to the new outline.
#include "engine/core/engine.h"

class slopeMask : public eng::Component {
  public:
    /// Fits the mask to the picture's right triangle once the builder has sized it.
    void start() override;
    /// Sets the mask polygon to the right triangle with legs `size` (corner at the origin).
    void fit(eng::Vec2 size);
};
