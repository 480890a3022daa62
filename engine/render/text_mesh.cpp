#include "engine/render/text_mesh.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

void TextMesh::draw(WorldPass& pass) {
    Renderer& r = pass.renderer();
    // The object's scale is left out of the pixel size so a pulsing number does not re-render
    // every frame; the texture is stretched instead.
    int px = std::max(1, static_cast<int>(std::lround(fontSize * pass.pixelsPerUnit())));
    if (rebuilds_ == 0 || text != builtText_ || px != builtPixels_) {
        builtText_ = text;
        builtPixels_ = px;
        ++rebuilds_;
        image_.reset();
        TTF_Font* font = text.empty() ? nullptr : r.font(px);
        if (font) {
            // White, so the vertex colour tints it; wrap width 0 breaks lines only at newlines.
            SDL_Surface* s =
                TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0);
            if (!s) Log::error("Text '" + text + "' cannot be rendered: " + TTF_GetError());
            image_ = Image::adopt(s);
        }
    }
    if (!image_ || color.a <= 0) return;
    SDL_Texture* tex = r.texture(image_);
    if (!tex) return;
    float hw = static_cast<float>(image_->width()) / static_cast<float>(px) * fontSize * 0.5f;
    float hh = static_cast<float>(image_->height()) / static_cast<float>(px) * fontSize * 0.5f;
    Affine toScreen = pass.worldToScreen() * object().worldMatrix();
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    auto& quad = pass.clipBuffer();
    quad.clear();
    for (int i = 0; i < 4; ++i) quad.push_back({toScreen.apply(local[i]), kUv[i]});
    appendFan(quad, toSdl(color), pass.vertices(), pass.indices());
    pass.submit(tex);
}

}  // namespace eng
