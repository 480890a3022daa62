/*
 * Draws a label in two stages: the fields are gathered into a look in whole pixels, which is
 * rendered only when it differs from the one kept, and the resulting image is then queued as one
 * textured quad. Colours are baked into the image while the label's alpha travels in the quad's
 * tint, so a fade reuses the picture.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_pass.h"

namespace eng {
namespace {

Rgba toRgba(Color c) {
    SDL_Color s = toSdl(c);
    return {s.r, s.g, s.b, s.a};
}

}  // namespace

void drawTextIn(UiPass& pass, const RenderedText& t, const Rect& box, const Affine& toScreen,
                float pxPerUnit, HAlign h, VAlign v, SDL_Color tint) {
    if (!t.image || tint.a == 0 || pxPerUnit <= 0) return;
    SDL_Texture* tex = pass.renderer().texture(t.image);
    if (!tex) return;
    float k = 1.0f / pxPerUnit;
    // Alignment uses the body without its margins: at 2 pixels per unit an 80-pixel body is 40
    // units wide, so centred in a box from 0 to 100 it starts at 30.
    float bw = static_cast<float>(t.bodyWidth) * k, bh = static_cast<float>(t.bodyHeight) * k;
    float left = h == HAlign::Left    ? box.x
                 : h == HAlign::Right ? box.xMax() - bw
                                      : box.center().x - bw * 0.5f;
    float top = v == VAlign::Top      ? box.yMax()
                : v == VAlign::Bottom ? box.y + bh
                                      : box.center().y + bh * 0.5f;
    // The image's top left, stepping back over the outline and shadow margins.
    Vec2 tl{left - static_cast<float>(t.bodyX) * k, top + static_cast<float>(t.bodyY) * k};
    float iw = static_cast<float>(t.image->width()), ih = static_cast<float>(t.image->height());
    Vec2 a = toScreen.apply(tl);
    // When toScreen scales by just pxPerUnit it cancels k, so dx.x comes back as iw; the check
    // below relies on that.
    Vec2 dx = toScreen.applyVector({iw * k, 0}), dy = toScreen.applyVector({0, -ih * k});
    // Unturned, unscaled text lands on whole pixels so glyphs stay sharp.
    bool upright =
        dx.y == 0 && dy.x == 0 && std::abs(dx.x - iw) < 1e-3f && std::abs(dy.y - ih) < 1e-3f;
    if (upright) a = {std::round(a.x), std::round(a.y)};
    auto& q = pass.scratch();
    q.clear();
    q.push_back({a, {0, 0}});
    q.push_back({a + dx, {1, 0}});
    q.push_back({a + dx + dy, {1, 1}});
    q.push_back({a + dy, {0, 1}});
    pass.fan(q, tint, tex);
}

void UiText::draw(UiPass& pass, const UiFrame& frame, float alpha) {
    float s = pass.scaleFactor();
    TextLook look;
    look.text = text;
    // The object's scale stays out of the pixel size so a squeezing button does not re-render.
    look.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s)));
    // 0 means unwrapped, so a rect that rounds to no pixels does not wrap either.
    look.wrapWidth =
        wrap ? std::max(0, static_cast<int>(std::floor(frame.rect.width * s + 0.5f))) : 0;
    look.align = hAlign;
    look.colour = toRgba(color);
    // Kept opaque so that fading the colour leaves the look equal and needs no new render.
    look.colour.a = 255;
    if (outlineWidth > 0) {
        look.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * s)));
        look.outlineColour = toRgba(outlineColor);
    }
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        look.shadowX = static_cast<int>(std::lround(shadowOffset.x * s));
        // Negated because the offset has y up and image rows run down.
        look.shadowY = static_cast<int>(std::lround(-shadowOffset.y * s));
        look.shadowColour = toRgba(shadowColor);
    }
    // The counter forces the first render even if the look equals a default one.
    if (rebuilds_ == 0 || !(look == look_)) {
        look_ = std::move(look);
        built_ = renderText(pass.renderer(), look_);
        ++rebuilds_;
        renderedSize_ = {static_cast<float>(built_.bodyWidth) / s,
                         static_cast<float>(built_.bodyHeight) / s};
    }
    Color c = color;
    c.a *= alpha;
    // White leaves the baked colours alone; the alpha fades body, outline and shadow together.
    SDL_Color tint{255, 255, 255, toSdl(c).a};
    drawTextIn(pass, built_, frame.rect, pass.toScreen(frame), s, hAlign, vAlign, tint);
}

}  // namespace eng
