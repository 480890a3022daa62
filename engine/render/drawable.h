#pragma once
// World drawables and the pass they draw into. The renderer walks the active objects once a
// frame, sorts the drawables by sorting order and then creation order, and calls `draw` on each.
#include <SDL_render.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/geometry.h"

namespace eng {

class Renderer;

/// A sprite mask of this frame, already in screen pixels.
struct MaskRegion {
    int front = 0;
    int back = 0;
    std::vector<Vec2> screen;
    /// True when sprites of sorting order `order` are clipped by this mask.
    bool covers(int order) const { return order > back && order <= front; }
};

/// What a drawable draws into: the camera mapping, the masks of this frame and a triangle batch.
class WorldPass {
  public:
    /// A pass drawing for `r`.
    explicit WorldPass(Renderer& r) : renderer_(r) {}
    /// The renderer drawing this frame (textures, rasterised art, fonts).
    Renderer& renderer() const { return renderer_; }
    /// World coordinates to screen pixels.
    const Affine& worldToScreen() const { return worldToScreen_; }
    /// Screen pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Calls `f(const std::vector<Vec2>&)` for every mask whose range (back, front] holds `order`.
    template <class F>
    void forEachMask(int order, F&& f) const {
        for (size_t i = 0; i < maskCount_; ++i)
            if (masks_[i].covers(order)) f(masks_[i].screen);
    }
    /// Scratch vertices for the drawable being drawn (pixels); emptied before each one.
    std::vector<SDL_Vertex>& vertices() { return verts_; }
    /// Scratch triangle indices into `vertices()`.
    std::vector<int>& indices() { return indices_; }
    /// Scratch polygon for clipping.
    std::vector<ClipVertex>& clipBuffer() { return clip_; }
    /// Working space for `clipToConvex`.
    std::vector<ClipVertex>& clipScratch() { return clipScratch_; }
    /// Queues the scratch triangles with `texture` (null = plain colour) and empties the scratch.
    void submit(SDL_Texture* texture);

  private:
    friend class Renderer;
    void begin(const Affine& worldToScreen, float ppu);
    MaskRegion& addMask();
    void flush();

    Renderer& renderer_;
    Affine worldToScreen_;
    float pixelsPerUnit_ = 1;
    std::vector<MaskRegion> masks_;
    size_t maskCount_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<ClipVertex> clip_, clipScratch_;
    // Consecutive submissions with one texture go to SDL as one call.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIndices_;
};

/// A component drawn in the world (sprite, line, text).
class Drawable : public Component {
  public:
    /// Lower orders draw first; equal orders draw in creation order.
    int sortingOrder = 0;
    /// Draws this frame's triangles into `pass`.
    virtual void draw(WorldPass& pass) = 0;
};

}  // namespace eng
