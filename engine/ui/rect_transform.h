#pragma once
// Interface layout. An element's rect sits in its parent's rect by anchors (fractions of the
// parent's rect), a pivot (the fraction of its own rect that sits at the anchored position), an
// anchored position and a size delta (added to the span between the anchors), all in reference
// units of the canvas. The object's local scale and rotation turn and scale the element about
// its pivot and carry over to its children, so a pressed button can squeeze.
//
// A canvas root is an object with a CanvasScaler. Its rect spans the screen in reference units
// (canvas size = screen / scale factor) with the origin at the bottom left and y up; screen
// pixels are canvas units times the scale factor, origin top left, y down. Objects without a
// RectTransform pass their parent's rect through unchanged.
#include <array>

#include "engine/core/engine.h"
#include "engine/ui/rect.h"

namespace eng {

class RectTransform : public Component {
  public:
    /// The parent-rect fraction the element's low corner hangs from.
    Vec2 anchorMin{0.5f, 0.5f};
    /// The parent-rect fraction the element's high corner hangs from.
    Vec2 anchorMax{0.5f, 0.5f};
    /// The fraction of the element's own rect placed at the anchored position.
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from its point between the anchors, in reference units.
    Vec2 anchoredPosition{};
    /// The size beyond the span between the anchors, in reference units.
    Vec2 sizeDelta{100, 100};

    /// The rect in the element's own space (the pivot at the origin), in reference units.
    Rect rect() const;
    /// The laid-out width and height in reference units (before the object's scale).
    Vec2 size() const { return rect().size(); }
    /// The element's own space to canvas space.
    Affine canvasMatrix() const;
    /// The corners in canvas space, counter-clockwise from the bottom left.
    std::array<Vec2, 4> canvasCorners() const;
    /// The bounds in canvas space (origin bottom left, y up, reference units).
    Rect canvasRect() const;
    /// The bounds in screen pixels (origin top left, y down).
    Rect screenRect() const;
    /// True when the screen pixel `p` lies inside the rect, turned and scaled as drawn.
    bool containsScreenPoint(Vec2 p) const;
    /// Sets anchors, pivot, position and size in one call.
    void set(Vec2 anchorLo, Vec2 anchorHi, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
};

/// Where an element lies: its own space to canvas space, and its rect in its own space.
struct UiFrame {
    Affine toCanvas;
    Rect rect;
};

/// The nearest object with a CanvasScaler at or above `o`, or null.
Object* canvasRootOf(const Object& o);
/// Screen pixels per reference unit under `root` at the engine's screen size (1 without a root).
float canvasScaleFactor(const Object* root);
/// The frame of a canvas root: its whole canvas, identity to canvas space.
UiFrame canvasFrame(const Object* root);
/// Canvas space of `root` to screen pixels.
Affine canvasToScreen(const Object* root);
/// The frame of `child` inside its parent's frame `parent`.
UiFrame layoutChild(const UiFrame& parent, const Object& child);
/// The frame of `o`, laid out from its canvas root down (the screen at scale 1 without one).
UiFrame layoutOf(const Object& o);
/// The RectTransform of `o`, added first when it has none.
RectTransform& rectOf(Object& o);

}  // namespace eng
