#include "engine/render/sprite_renderer.h"

#include "engine/render/renderer.h"

namespace eng {

std::array<Vec2, 4> SpriteRenderer::localCorners() const {
    Vec2 lo = pivot == Pivot::Center ? Vec2{-size.x * 0.5f, -size.y * 0.5f} : Vec2{0, 0};
    Vec2 hi = lo + size;
    return {Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}, Vec2{lo.x, hi.y}};
}

std::array<Vec2, 4> SpriteRenderer::worldCorners() const {
    Affine m = object().worldMatrix();
    auto c = localCorners();
    for (Vec2& p : c) p = m.apply(p);
    return c;
}

void SpriteRenderer::draw(WorldPass& pass) {
    if (!picture || color.a <= 0) return;
    Affine toScreen = pass.worldToScreen() * object().worldMatrix();
    // The pixels the quad covers decide the size scalable art is rasterised at.
    float pw = toScreen.applyVector({size.x, 0}).length();
    float ph = toScreen.applyVector({0, size.y}).length();
    if (pw < 0.01f || ph < 0.01f) return;
    Renderer& r = pass.renderer();
    SDL_Texture* tex = r.texture(r.imageFor(*picture, pw, ph));
    if (!tex) return;

    // Texture row 0 is the picture's top, which sits at the quad's high y.
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    auto local = localCorners();
    SDL_Color col = toSdl(color);
    auto& quad = pass.clipBuffer();
    auto fill = [&] {
        quad.clear();
        for (int i = 0; i < 4; ++i) quad.push_back({toScreen.apply(local[i]), kUv[i]});
    };
    bool masked = false;
    if (maskInteraction == MaskInteraction::VisibleInsideMask) {
        // Overlapping masks each draw their part, so a translucent sprite shows darker where
        // two masks overlap; the game's masks do not overlap.
        pass.forEachMask(sortingOrder, [&](const std::vector<Vec2>& mask) {
            masked = true;
            fill();
            clipToConvex(quad, mask, pass.clipScratch());
            appendFan(quad, col, pass.vertices(), pass.indices());
        });
    }
    if (!masked) {
        fill();
        appendFan(quad, col, pass.vertices(), pass.indices());
    }
    pass.submit(tex);
}

}  // namespace eng
