#pragma once
// The string under a balloon: a thin line from the knot to whatever the balloon's spring joint
// holds, or a short loose end while it holds nothing.
#include "engine/core/engine.h"

class balloonString : public eng::Component {
  public:
    /// How far the loose end hangs below the knot.
    float looseLength = 0.35f;

    void update() override;
    /// Lays the line between the knot and the joint's other end as they are now.
    void follow();
};
