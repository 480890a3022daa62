#pragma once
// An interface picture laid out by its object's rect: a colour with alpha (times every group
// fader above it), a fill amount for bars and timers, and an optional kept aspect. Without a
// picture it draws a plain rectangle of its colour.
#include "engine/core/engine.h"
#include "engine/render/picture.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class UiPass;

/// How a partly filled image shows its fill amount.
enum class FillMethod {
    Horizontal,  // from the left edge
    Vertical,    // from the bottom edge
    Radial360,   // clockwise from twelve o'clock around the centre
};

class UiImage : public Component {
  public:
    /// The art shown; null draws a plain rectangle of `color`.
    PicturePtr picture;
    /// Multiplies the picture; alpha fades it.
    Color color{1, 1, 1, 1};
    /// 0..1, how much of the picture shows (1 = all of it).
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Fits the picture inside the rect at its own aspect, centred, instead of stretching it.
    bool preserveAspect = false;
    /// Whether the image catches the pointer (and so blocks what lies under it).
    bool raycastTarget = true;

    /// Sizes the rect to the picture's own pixel size in reference units.
    void setNativeSize();
    /// The laid-out size in reference units.
    Vec2 size() const;
    /// Resizes the rect to `s` reference units, whatever its anchors.
    void setSize(Vec2 s);
    /// The part of the rect the picture covers (before filling), in the element's own space.
    Rect drawnRect(const Rect& rect) const;
    /// Queues this image's triangles in `frame` with the groups' combined `alpha`.
    void draw(UiPass& pass, const UiFrame& frame, float alpha) const;
};

}  // namespace eng
