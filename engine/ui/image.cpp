#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/ui/ui_pass.h"

namespace eng {

void UiImage::setNativeSize() {
    if (picture)
        setSize({static_cast<float>(picture->width()), static_cast<float>(picture->height())});
}

Vec2 UiImage::size() const {
    return layoutOf(object()).rect.size();
}

void UiImage::setSize(Vec2 s) {
    RectTransform& rt = rectOf(object());
    rt.sizeDelta = rt.sizeDelta + (s - rt.size());
}

Rect UiImage::drawnRect(const Rect& r) const {
    if (!preserveAspect || !picture || picture->width() <= 0 || picture->height() <= 0) return r;
    float aspect = static_cast<float>(picture->width()) / static_cast<float>(picture->height());
    float w = r.width, h = r.height;
    if (w > h * aspect)
        w = h * aspect;
    else
        h = w / aspect;
    Vec2 c = r.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

namespace {

// Corners of the unit square in a rect's own space: (u, v) in 0..1 with v up; the texture's
// row 0 is the picture's top.
ClipVertex corner(const Rect& r, const Affine& toScreen, float u, float v) {
    return {toScreen.apply({r.x + r.width * u, r.y + r.height * v}), {u, 1 - v}};
}

// The point where the ray from the centre at `deg` (clockwise from up) leaves the unit square.
Vec2 squareEdge(float deg) {
    float a = deg * kDeg2Rad;
    float dx = std::sin(a), dy = std::cos(a);
    float m = std::max(std::abs(dx), std::abs(dy));
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

}  // namespace

void UiImage::draw(UiPass& pass, const UiFrame& frame, float alpha) const {
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0 || fill <= 0) return;
    Rect r = drawnRect(frame.rect);
    Affine toScreen = pass.toScreen(frame);
    float pw = toScreen.applyVector({r.width, 0}).length();
    float ph = toScreen.applyVector({0, r.height}).length();
    if (pw < 0.01f || ph < 0.01f) return;
    SDL_Texture* tex = nullptr;
    if (picture) {
        Renderer& rn = pass.renderer();
        tex = rn.texture(rn.imageFor(*picture, pw, ph));
        if (!tex) return;
    }
    auto& poly = pass.scratch();
    poly.clear();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            for (auto [u, v] : {Vec2{0, 0}, Vec2{fill, 0}, Vec2{fill, 1}, Vec2{0, 1}})
                poly.push_back(corner(r, toScreen, u, v));
            break;
        case FillMethod::Vertical:
            for (auto [u, v] : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, fill}, Vec2{0, fill}})
                poly.push_back(corner(r, toScreen, u, v));
            break;
        case FillMethod::Radial360: {
            // A fan about the centre through every square corner the sweep passes; the swept
            // shape is star-shaped about the centre, so the fan covers it exactly.
            float end = fill * 360.0f;
            poly.push_back(corner(r, toScreen, 0.5f, 0.5f));
            Vec2 p = squareEdge(0);
            poly.push_back(corner(r, toScreen, p.x, p.y));
            for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
                if (deg >= end) break;
                p = squareEdge(deg);
                poly.push_back(corner(r, toScreen, p.x, p.y));
            }
            p = squareEdge(end);
            poly.push_back(corner(r, toScreen, p.x, p.y));
            break;
        }
    }
    pass.fan(poly, toSdl(c), tex);
}

}  // namespace eng
