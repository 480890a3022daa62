#pragma once
// What interface elements draw into: the canvas being drawn, its mapping to screen pixels and a
// triangle batch. Consecutive triangles with one texture go to SDL as one call.
#include <SDL_render.h>

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/geometry.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Renderer;

class UiPass {
  public:
    /// A pass drawing with `r`.
    explicit UiPass(Renderer& r) : renderer_(r) {}
    /// The renderer drawing this frame (textures, rasterised art, fonts).
    Renderer& renderer() const { return renderer_; }
    /// Starts drawing the canvas under `root`.
    void beginCanvas(const Object* root);
    /// Canvas space to screen pixels for the canvas being drawn.
    const Affine& canvasToScreen() const { return canvasToScreen_; }
    /// Screen pixels per reference unit on the canvas being drawn.
    float scaleFactor() const { return scale_; }
    /// An element's own space to screen pixels.
    Affine toScreen(const UiFrame& f) const { return canvasToScreen_ * f.toCanvas; }
    /// Queues `poly` (screen pixels, texture coordinates) as a fan in `color` with `texture`.
    void fan(const std::vector<ClipVertex>& poly, SDL_Color color, SDL_Texture* texture);
    /// Limits drawing to `screen` pixels (null = the whole screen); draws what is queued first.
    void setClip(const std::optional<Rect>& screen);
    /// Sends the queued triangles to SDL.
    void flush();
    /// Scratch polygon for building a fan.
    std::vector<ClipVertex>& scratch() { return scratch_; }

  private:
    Renderer& renderer_;
    Affine canvasToScreen_;
    float scale_ = 1;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<ClipVertex> scratch_;
};

}  // namespace eng
