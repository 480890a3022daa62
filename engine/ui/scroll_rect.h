#pragma once
// A scroll area: its object's rect is the viewport and `content` (a descendant) moves inside
// it. Dragging (pointer down inside, then moving past the drag threshold) and the mouse wheel
// scroll it; the content never leaves the viewport's extent: a taller content's top and bottom
// stay beyond the viewport's, a shorter one stays at the top. A release while moving glides
// on and slows down. The pointer router drives the drag; `update` runs the glide.
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class ScrollRect : public Component {
  public:
    /// What scrolls; usually a direct child anchored to the viewport's top.
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    /// Reference units scrolled per wheel step.
    float scrollSensitivity = 40;
    /// Whether a released drag glides on.
    bool inertia = true;
    /// The share of the glide speed kept after one second.
    float decelerationRate = 0.135f;
    /// Whether content outside the viewport is hidden (and cannot be pressed).
    bool clip = true;
    /// The glide speed in viewport units per second.
    Vec2 velocity{};

    /// Moves the content by `delta` viewport units, as far as its extent allows.
    void scrollBy(Vec2 delta);
    /// Puts the content back inside its extent (after it or the viewport changed size).
    void clampContent() { scrollBy({}); }
    /// 1 with the content's top at the viewport's top, 0 with its bottom at the bottom.
    float verticalNormalizedPosition() const;
    /// Scrolls to a vertical position (1 = top, 0 = bottom).
    void setVerticalNormalizedPosition(float n);
    /// True between the drag threshold being passed and the release.
    bool dragging() const { return dragging_; }

    /// The router's calls: a drag started, moved `screenDelta` pixels, ended; wheel steps.
    void beginDrag();
    void dragBy(Vec2 screenDelta);
    void endDrag();
    void scrollWheel(float steps);

    /// Glides and keeps the content in its extent.
    void update() override;

  private:
    struct Extent {
        Vec2 lo, hi;  // the allowed moves along each axis, in viewport units
        bool ok = false;
    };
    Extent extent() const;
    bool dragging_ = false;
};

}  // namespace eng
