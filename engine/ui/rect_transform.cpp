/*
 * Turns anchors, pivots and deltas into positions by finding the nearest canvas root and folding
 * frames from it down to the element. A frame pairs a matrix to canvas space with a rect in the
 * element's own space; a second matrix takes canvas units to screen pixels. Nothing is cached:
 * corner, bounds and hit queries repeat the walk, so an edited field shows at the next call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/ui/canvas_scaler.h"

namespace eng {

Object* canvasRootOf(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->get<CanvasScaler>()) return const_cast<Object*>(p);
    return nullptr;
}

float canvasScaleFactor(const Object* root) {
    const CanvasScaler* scaler = root ? root->get<CanvasScaler>() : nullptr;
    if (!scaler) return 1.0f;
    Engine& e = root->engine();
    float s = scaler->scaleFactor(static_cast<float>(e.screenWidth()),
                                  static_cast<float>(e.screenHeight()));
    // Callers divide by this factor, so a zero, negative or NaN result becomes 1.
    return s > 0 ? s : 1.0f;
}

UiFrame canvasFrame(const Object* root) {
    Engine& e = root ? root->engine() : Engine::get();
    float s = canvasScaleFactor(root);
    return {
        Affine{},
        {0, 0, static_cast<float>(e.screenWidth()) / s, static_cast<float>(e.screenHeight()) / s}};
}

Affine canvasToScreen(const Object* root) {
    Engine& e = root ? root->engine() : Engine::get();
    // At 1080 pixels high and factor 2 the canvas is 540 units tall: y 0 lands on row 1080 and y
    // 540 on row 0.
    float s = canvasScaleFactor(root);
    // Canvas y grows upwards, screen rows grow downwards.
    return {s, 0, 0, -s, 0, static_cast<float>(e.screenHeight())};
}

UiFrame layoutChild(const UiFrame& parent, const Object& child) {
    const RectTransform* rt = child.get<RectTransform>();
    // The child's own scale and rotation are skipped too.
    if (!rt) return parent;
    const Rect& p = parent.rect;
    Vec2 lo{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
    Vec2 hi{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
    // With a parent from x 0 to 800, anchors 0 and 1, pivot 0.5 and a sizeDelta of -20, the width
    // is 780, the pivot sits at 400 and the rect runs from -390 to 390.
    Vec2 size = (hi - lo) + rt->sizeDelta;
    Vec2 at{lo.x + (hi.x - lo.x) * rt->pivot.x + rt->anchoredPosition.x,
            lo.y + (hi.y - lo.y) * rt->pivot.y + rt->anchoredPosition.y};
    Vec3 scale = child.localScale();
    Affine local = Affine::trs(at, child.localRotation(), {scale.x, scale.y});
    return {parent.toCanvas * local,
            {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y}};
}

UiFrame layoutOf(const Object& o) {
    Object* root = canvasRootOf(o);
    if (root == &o) return canvasFrame(root);
    std::vector<const Object*> chain;
    // Collected child first and walked in reverse, because each frame needs its parent's. The root
    // is left out, as canvasFrame stands for it.
    for (const Object* p = &o; p && p != root; p = p->parent()) chain.push_back(p);
    UiFrame f = canvasFrame(root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = layoutChild(f, **it);
    return f;
}

RectTransform& rectOf(Object& o) {
    if (auto* rt = o.get<RectTransform>()) return *rt;
    return o.add<RectTransform>();
}

Rect RectTransform::rect() const {
    return layoutOf(object()).rect;
}

Affine RectTransform::canvasMatrix() const {
    return layoutOf(object()).toCanvas;
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
    UiFrame f = layoutOf(object());
    const Rect& r = f.rect;
    return {f.toCanvas.apply({r.x, r.y}), f.toCanvas.apply({r.xMax(), r.y}),
            f.toCanvas.apply({r.xMax(), r.yMax()}), f.toCanvas.apply({r.x, r.yMax()})};
}

namespace {
Rect bounds(const std::array<Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect RectTransform::canvasRect() const {
    return bounds(canvasCorners());
}

Rect RectTransform::screenRect() const {
    Affine toScreen = canvasToScreen(canvasRootOf(object()));
    auto c = canvasCorners();
    // Converted before the bounds are taken, because the y flip swaps which corners are lowest.
    for (Vec2& p : c) p = toScreen.apply(p);
    return bounds(c);
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
    UiFrame f = layoutOf(object());
    Affine m = canvasToScreen(canvasRootOf(object())) * f.toCanvas;
    if (std::abs(m.det()) < 1e-12f) return false;  // squeezed to nothing
    // Testing in the element's own space fits a turned rect's true shape, not its bounds.
    return f.rect.contains(m.inverse().apply(p));
}

void RectTransform::set(Vec2 anchorLo, Vec2 anchorHi, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorLo;
    anchorMax = anchorHi;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

}  // namespace eng
