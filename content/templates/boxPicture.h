#pragma once
// A board's picture laid over its box collider. The board's collider hangs below its cell line
// (the level builder sizes it to w by 0.4 with its top edge on the cell origin), which no sprite
// pivot can express on the root, so the picture sits on a child that follows the collider.
#include "engine/core/engine.h"

class boxPicture : public eng::Component {
  public:
    /// Sizes and places the picture child once the builder has shaped the collider.
    void start() override;
    /// Copies the root's box collider (size and offset) onto the picture of child 0.
    void fit();
};
