#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScrollRect::Extent ScrollRect::extent() const {
    Extent e;
    RectTransform* c = content.get();
    if (!c) return e;
    UiFrame vp = layoutOf(object());
    UiFrame cf = layoutOf(c->object());
    Rect b = transformedBounds(cf.rect, vp.toCanvas.inverse() * cf.toCanvas);
    float x0 = b.x, y0 = b.y, x1 = b.xMax(), y1 = b.yMax();
    const Rect& v = vp.rect;
    // Vertically the top edges bound one way and the bottom edges the other; content shorter
    // than the viewport stays at the top. Horizontally the same with the left edge.
    e.lo.y = v.yMax() - y1;
    e.hi.y = std::max(e.lo.y, v.y - y0);
    e.hi.x = v.x - x0;
    e.lo.x = std::min(e.hi.x, v.xMax() - x1);
    e.ok = true;
    return e;
}

void ScrollRect::scrollBy(Vec2 delta) {
    RectTransform* c = content.get();
    Extent e = extent();
    if (!c || !e.ok) return;
    Vec2 d{horizontal ? std::clamp(delta.x, e.lo.x, e.hi.x) : 0.0f,
           vertical ? std::clamp(delta.y, e.lo.y, e.hi.y) : 0.0f};
    // A glide stops on the axis where the extent cut it short.
    if (std::abs(d.x - delta.x) > 1e-4f) velocity.x = 0;
    if (std::abs(d.y - delta.y) > 1e-4f) velocity.y = 0;
    if (d.x == 0 && d.y == 0) return;
    Object* parent = c->object().parent();
    Affine toParent =
        (parent ? layoutOf(*parent).toCanvas : Affine{}).inverse() * layoutOf(object()).toCanvas;
    c->anchoredPosition = c->anchoredPosition + toParent.applyVector(d);
}

float ScrollRect::verticalNormalizedPosition() const {
    Extent e = extent();
    if (!e.ok || e.hi.y - e.lo.y <= 1e-4f) return 1.0f;
    return std::clamp(e.hi.y / (e.hi.y - e.lo.y), 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float n) {
    Extent e = extent();
    if (!e.ok) return;
    n = std::clamp(n, 0.0f, 1.0f);
    scrollBy({0, e.hi.y - n * (e.hi.y - e.lo.y)});
}

void ScrollRect::beginDrag() {
    dragging_ = true;
    velocity = {};
}

void ScrollRect::dragBy(Vec2 screenDelta) {
    Object* root = canvasRootOf(object());
    Affine toScreen = canvasToScreen(root) * layoutOf(object()).toCanvas;
    if (std::abs(toScreen.det()) < 1e-12f) return;
    Vec2 d = toScreen.inverse().applyVector(screenDelta);
    scrollBy(d);
    float dt = object().engine().deltaTime();
    if (dt > 0) velocity = {horizontal ? d.x / dt : 0.0f, vertical ? d.y / dt : 0.0f};
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity = {};
}

void ScrollRect::scrollWheel(float steps) {
    // A wheel step away from the player shows what lies above: the content moves down.
    scrollBy({0, -steps * scrollSensitivity});
}

void ScrollRect::update() {
    if (dragging_) return;
    float dt = object().engine().deltaTime();
    if (inertia && (velocity.x != 0 || velocity.y != 0) && dt > 0) {
        velocity = velocity * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (velocity.length() < 1.0f) velocity = {};
        scrollBy(velocity * dt);
    } else {
        clampContent();
    }
}

}  // namespace eng
