#pragma once
// Pixels in memory: 8-bit RGBA, immutable once made. Shared between pictures, the renderer's
// texture cache and screen captures; the renderer keys its textures by `id()`.
#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace eng {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class Image {
  public:
    /// Takes ownership of `surface` (converted to RGBA); null when `surface` is null.
    static std::shared_ptr<const Image> adopt(SDL_Surface* surface);
    /// A blank (fully transparent) image of `w` by `h` pixels.
    static std::shared_ptr<const Image> blank(int w, int h);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Width in pixels.
    int width() const { return w_; }
    /// Height in pixels.
    int height() const { return h_; }
    /// The pixels as an SDL surface (RGBA32); do not change them.
    SDL_Surface* surface() const { return surface_; }
    /// The pixel at column `x`, row `y` (row 0 at the top); transparent outside the image.
    Rgba pixel(int x, int y) const;
    /// Unique for the life of the process.
    uint64_t id() const { return id_; }

  private:
    explicit Image(SDL_Surface* s);
    SDL_Surface* surface_;
    int w_, h_;
    uint64_t id_;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace eng
