#pragma once
// The interface root's scaler: lays the interface out on a reference canvas and scales it to the
// screen, blending between matching the width (0) and matching the height (1).
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{750, 1334};
    /// 0 = match the screen width, 1 = match the height, in between a log-space blend.
    float matchWidthOrHeight = 0;

    /// Screen pixels per reference unit for a screen of `w` by `h` pixels.
    float scaleFactor(float w, float h) const {
        float lw = std::log2(w / referenceResolution.x);
        float lh = std::log2(h / referenceResolution.y);
        return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
    }
};

}  // namespace eng
