/*
 * Draws a frame in two layers, the world and then the overlays, and caches the textures and fonts
 * they use. For the world, collect walks the object tree for drawables and mask polygons, the
 * drawables are sorted, and what they submit is merged into batches by texture. draw comes before
 * present; presented_ and keepsFrame_ then decide whether readPixels may still read the frame.
 * Textures are tied to one SDL renderer and go when the target changes, while fonts stay.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_mask.h"

namespace eng {
namespace {
// Textures of images nobody holds any more are released this often (in frames).
constexpr uint64_t kSweepEvery = 120;
// Rasterised sizes step by a quarter octave: at most 19% more pixels than needed.
constexpr float kStepsPerOctave = 4;
// Longest side in pixels for rasterised art; imageFor scales down art that is larger than this.
constexpr int kMaxRaster = 4096;
}  // namespace

// --- the world pass ---

void WorldPass::begin(const Affine& worldToScreen, float ppu) {
    worldToScreen_ = worldToScreen;
    pixelsPerUnit_ = ppu;
    // Only the count is reset, so regions from earlier frames are reused with their point buffers.
    maskCount_ = 0;
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchVerts_.clear();
    batchIndices_.clear();
}

// Only the points of a reused region are cleared; the caller must set front and back itself.
MaskRegion& WorldPass::addMask() {
    if (maskCount_ == masks_.size()) masks_.emplace_back();
    MaskRegion& m = masks_[maskCount_++];
    m.screen.clear();
    return m;
}

void WorldPass::submit(SDL_Texture* texture) {
    if (!indices_.empty()) {
        // Only neighbours in draw order are merged, which keeps what covers what. Textures A, A,
        // B, A take three draw calls.
        if (texture != batchTexture_) flush();
        batchTexture_ = texture;
        // A shape's indices count from its own first vertex. With 4 vertices already waiting, 0,
        // 1, 2 become 4, 5, 6.
        int base = static_cast<int>(batchVerts_.size());
        batchVerts_.insert(batchVerts_.end(), verts_.begin(), verts_.end());
        for (int i : indices_) batchIndices_.push_back(base + i);
    }
    verts_.clear();
    indices_.clear();
}

void WorldPass::flush() {
    if (!batchIndices_.empty())
        SDL_RenderGeometry(renderer_.sdl(), batchTexture_, batchVerts_.data(),
                           static_cast<int>(batchVerts_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    batchVerts_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

// --- the renderer ---

Renderer::Renderer(Engine& engine, SDL_Renderer* sdl) : engine_(engine), sdl_(sdl), pass_(*this) {
    if (TTF_Init() != 0) Log::error(std::string("Text drawing is unavailable: ") + TTF_GetError());
    engine_.addSystem(this);
}

Renderer::~Renderer() {
    engine_.removeSystem(this);
    dropTextures();
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    TTF_Quit();
}

void Renderer::setTarget(SDL_Renderer* sdl, bool keepsFrame) {
    // A texture works only with the SDL renderer that made it, and destroying that renderer frees
    // it too. Call this while the old renderer still exists.
    if (sdl != sdl_) dropTextures();
    sdl_ = sdl;
    keepsFrame_ = keepsFrame;
    presented_ = false;
}

void Renderer::dropTextures() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
}

void Renderer::sweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache holds images weakly, so it does not keep them alive. Ids are not reused, so an
        // entry waiting for the sweep cannot be mistaken for a newer image's.
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* Renderer::texture(const ImagePtr& image) {
    if (!image || !sdl_) return nullptr;
    auto it = textures_.find(image->id());
    if (it != textures_.end()) return it->second.texture;
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, image->surface());
    if (!t) {
        Log::error(std::string("Texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_[image->id()] = {image, t};
    return t;
}

ImagePtr Renderer::imageFor(const Picture& picture, float w, float h) {
    if (!picture.scalable()) return picture.image();
    float need =
        std::max(w / static_cast<float>(picture.width()), h / static_cast<float>(picture.height()));
    // Written as "not greater" so that a NaN is refused along with zero and negative sizes.
    if (!(need > 0)) return nullptr;
    // Rounds the scale up to the next quarter power of two: 100-pixel art drawn at 110 needs 1.1
    // and gets about 1.19, so 119 pixels. The small subtraction stops rounding error from pushing
    // an exact step, such as 1.0, up to the next one.
    float step = std::exp2(std::ceil(std::log2(need) * kStepsPerOctave - 1e-4f) / kStepsPerOctave);
    float limit = static_cast<float>(kMaxRaster) /
                  static_cast<float>(std::max(picture.width(), picture.height()));
    step = std::min(step, limit);
    // At least 1, because Picture::image takes 0 to mean "follow the other side".
    int rw = std::max(1, static_cast<int>(std::lround(picture.width() * step)));
    int rh = std::max(1, static_cast<int>(std::lround(picture.height() * step)));
    return picture.image(rw, rh);
}

TTF_Font* Renderer::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(kFontPath, pixelSize, 0);
    if (!f) {
        // Failures are not cached, so each call tries the file again; the flag only keeps the log
        // to one line.
        if (!fontFailed_)
            Log::error(std::string("Font ") + kFontPath +
                       " cannot be opened (install fonts-wqy-microhei): " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

void Renderer::addOverlay(Overlay* o) {
    if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end())
        overlays_.push_back(o);
}

void Renderer::removeOverlay(Overlay* o) {
    std::erase(overlays_, o);
}

void Renderer::draw() {
    if (!sdl_) return;
    Camera* cam = Camera::main();
    SDL_Color bg = toSdl(cam ? cam->background : Color{0, 0, 0, 1});
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    if (cam) drawWorld(*cam);
    // An overlay may remove itself or another while drawing.
    for (Overlay* o : std::vector<Overlay*>(overlays_))
        if (std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end())
            o->drawOverlay(*this);
    // From here until present the new frame can be read back.
    ++frames_;
    presented_ = false;
    if (frames_ % kSweepEvery == 0) sweepTextures();
}

void Renderer::collect(Object& o) {
    // An inactive object hides its whole subtree, masks included.
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        if (!c->enabled || !c->awoken()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) {
            // Items are plain pointers, so a drawable must not be destroyed before drawWorld has
            // finished with the list.
            items_.push_back({d->sortingOrder, d->id(), d});
        } else if (auto* m = dynamic_cast<SpriteMask*>(c.get())) {
            if (m->polygon.size() < 3) continue;
            MaskRegion& r = pass_.addMask();
            r.front = m->frontSortingOrder;
            r.back = m->backSortingOrder;
            Affine toScreen = pass_.worldToScreen() * o.worldMatrix();
            for (Vec2 p : m->polygon) r.screen.push_back(toScreen.apply(p));
        }
    }
    for (Object* ch : o.children()) collect(*ch);
}

void Renderer::drawWorld(Camera& camera) {
    pass_.begin(camera.worldToScreenMatrix(), camera.pixelsPerUnit());
    items_.clear();
    for (Object* r : engine_.roots()) collect(*r);
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // std::sort may reorder equal items; the id breaks ties so that overlapping drawables keep
        // the same order from frame to frame.
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    for (const Item& it : items_) {
        // Triangles that the previous drawable appended but did not submit must not leak into this
        // one.
        pass_.verts_.clear();
        pass_.indices_.clear();
        it.drawable->draw(pass_);
    }
    // The last batch is still waiting here and has to reach SDL before the overlays draw on top.
    pass_.flush();
}

void Renderer::present() {
    if (!sdl_) return;
    // Presenting again without a new draw shows the frame without running the overlays' last step
    // twice.
    if (!presented_)
        for (Overlay* o : std::vector<Overlay*>(overlays_))
            if (std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end())
                o->beforePresent(*this);
    SDL_RenderPresent(sdl_);
    presented_ = true;
}

// The caller owns the surface returned; `what` begins the error line.
SDL_Surface* Renderer::readPixels(const char* what) {
    if (!sdl_ || frames_ == 0) {
        Log::error(std::string(what) + ": no frame has been drawn yet");
        return nullptr;
    }
    // SDL leaves the back buffer undefined after presenting, unless the target is one that keeps
    // its pixels.
    if (presented_ && !keepsFrame_) {
        Log::error(std::string(what) +
                   ": the frame was already shown; ask for it at the end of the frame");
        return nullptr;
    }
    int w = outputWidth(), h = outputHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::error(std::string(what) + ": the frame cannot be read: " + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

PicturePtr Renderer::captureFrame() {
    // adopt takes over the surface, and a failed read passes through both calls as null.
    return Picture::fromImage("capture", Image::adopt(readPixels("Screen capture")));
}

bool Renderer::writePng(const std::string& path) {
    SDL_Surface* s = readPixels("Screenshot");
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::error("Screenshot " + path + " cannot be written: " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
