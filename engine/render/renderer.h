#pragma once
// The renderer: draws the world through the main camera, then the interface overlays, with
// SDL_Renderer geometry. The host owns the SDL renderer and presents each frame; this class
// owns the textures it made and the fonts it opened.
#include <SDL_render.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/drawable.h"
#include "engine/render/picture.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Camera;
class Renderer;

/// A layer drawn after the world, in the order added (the interface plugs in here).
class Overlay {
  public:
    virtual ~Overlay() = default;
    /// Draws in screen pixels with `r` (its SDL renderer, textures and fonts).
    virtual void drawOverlay(Renderer& r) = 0;
    /// Draws the last things of the frame (immediate-mode labels), just before it is shown.
    virtual void beforePresent(Renderer& /*r*/) {}
};

class Renderer : public System {
  public:
    /// The font every text is drawn with: it covers Chinese as well as Latin.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    /// Draws with `sdl` (not owned) and joins `engine`'s frame loop; the engine must outlive it.
    Renderer(Engine& engine, SDL_Renderer* sdl);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Frame phase 5: clears with the camera's background, draws the world, then the overlays.
    void draw() override;
    /// Lets the overlays finish the frame, then shows it (the host calls this after the
    /// engine's frame).
    void present();
    /// Switches to another SDL renderer (the old textures are dropped). `keepsFrame` says whether
    /// the drawn pixels can still be read after presenting (true for a software surface).
    void setTarget(SDL_Renderer* sdl, bool keepsFrame);
    /// The SDL renderer drawn with (overlays draw through it).
    SDL_Renderer* sdl() const { return sdl_; }

    /// Draws `o` (not owned) after the world every frame, after those added before it.
    void addOverlay(Overlay* o);
    /// Stops drawing `o`.
    void removeOverlay(Overlay* o);

    /// A picture of the last drawn frame, or null (with an error line) when it cannot be read:
    /// nothing drawn yet, or a window frame already presented. Call it at the end of the frame.
    PicturePtr captureFrame();
    /// Writes the last drawn frame to a PNG file; false (with an error line) on failure.
    bool writePng(const std::string& path);

    /// The texture of `image` on this renderer, made once and kept while the image lives.
    SDL_Texture* texture(const ImagePtr& image);
    /// The pixels to draw `picture` about `w` by `h` pixels large: scalable art is rasterised at
    /// the next size step up, so gradual scaling reuses a few sizes.
    ImagePtr imageFor(const Picture& picture, float w, float h);
    /// The text font at `pixelSize` pixels, or null (with one error line) when it cannot be opened.
    TTF_Font* font(int pixelSize);

    /// The width of the drawn frame in pixels.
    int outputWidth() const;
    /// The height of the drawn frame in pixels.
    int outputHeight() const;
    /// Frames drawn so far.
    uint64_t framesDrawn() const { return frames_; }
    /// Textures kept on the SDL renderer.
    size_t textureCount() const { return textures_.size(); }

  private:
    void drawWorld(Camera& camera);
    void collect(Object& o);
    void dropTextures();
    void sweepTextures();
    SDL_Surface* readPixels(const char* what);

    struct CachedTexture {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;
    };
    struct Item {
        int order;
        uint64_t id;
        Drawable* drawable;
    };

    Engine& engine_;
    SDL_Renderer* sdl_;
    bool keepsFrame_ = false;
    bool presented_ = false;
    uint64_t frames_ = 0;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::unordered_map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    std::vector<Overlay*> overlays_;
    std::vector<Item> items_;
    WorldPass pass_;
};

}  // namespace eng
