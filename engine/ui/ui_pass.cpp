/*
 * Gathers triangle fans and hands them to SDL in one call per run of equal texture. A change of
 * texture or clip sends the batch, as does `flush`, so whoever draws last must end with one of
 * these or the queued triangles are lost.
 */
#include "engine/ui/ui_pass.h"

#include <cmath>

#include "engine/render/renderer.h"

namespace eng {

void UiPass::beginCanvas(const Object* root) {
    canvasToScreen_ = eng::canvasToScreen(root);
    scale_ = canvasScaleFactor(root);
}

void UiPass::fan(const std::vector<ClipVertex>& poly, SDL_Color color, SDL_Texture* texture) {
    if (poly.size() < 3) return;
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    appendFan(poly, color, verts_, indices_);
}

void UiPass::flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_.sdl(), batchTexture_, verts_.data(),
                           static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void UiPass::setClip(const std::optional<Rect>& screen) {
    // Queued triangles belong to the old clip, so they go out before it changes.
    flush();
    if (!screen) {
        SDL_RenderSetClipRect(renderer_.sdl(), nullptr);
        return;
    }
    // Rounds outwards to keep partly covered edge pixels: x from 10.4 to 20.2 clips 10 to 21.
    int x0 = static_cast<int>(std::floor(screen->x)), y0 = static_cast<int>(std::floor(screen->y));
    int x1 = static_cast<int>(std::ceil(screen->xMax()));
    int y1 = static_cast<int>(std::ceil(screen->yMax()));
    // SDL reads an empty clip rect as "no clipping": keep one pixel off screen instead.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_.sdl(), &r);
}

}  // namespace eng
