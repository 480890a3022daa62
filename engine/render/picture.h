#pragma once
// Pictures: a piece of art by name. SVG art is scalable and rasterised at the size it is drawn
// (each size once); PNG art and screen captures are fixed images.
//
// Art lives in the data folder as art/NAME.svg or art/NAME.png. The data folder is the build's
// BUZZ_DATA_DIR unless the environment variable BUZZ_DATA names another one.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/image.h"

namespace eng {

class Picture {
  public:
    /// The art `name` ("bee", "ui/start") from the data folder, SVG first, then PNG; cached by
    /// file, so every load of the same art shares one picture. Null (and an error line) when
    /// there is no such art.
    static std::shared_ptr<const Picture> load(const std::string& name);
    /// A scalable picture from SVG text in memory; null when the text is not an SVG.
    static std::shared_ptr<const Picture> fromSvg(std::string name, std::string svg);
    /// A fixed picture of `image` (a screen capture, generated art); null when `image` is.
    static std::shared_ptr<const Picture> fromImage(std::string name, ImagePtr image);
    /// Forgets every loaded picture (their images live on while something still holds them).
    static void clearCache();
    /// The data folder in use.
    static std::string dataDir();

    /// The art's name ("bee", "ui/start"), or the name given.
    const std::string& name() const { return name_; }
    /// True for SVG art, which is rasterised at any size asked for.
    bool scalable() const { return !svg_.empty(); }
    /// The art's own width in pixels.
    int width() const { return w_; }
    /// The art's own height in pixels.
    int height() const { return h_; }
    /// The picture as pixels fitting `w` by `h` (0 = follow the other side's aspect).
    /// Scalable art is rasterised once per size; fixed art comes at its own size.
    ImagePtr image(int w, int h) const;
    /// The picture at its own size.
    ImagePtr image() const { return image(w_, h_); }
    /// How many rasterised sizes are kept.
    size_t cachedSizes() const { return sizes_.size(); }

  private:
    Picture() = default;
    std::string name_;
    std::string svg_;
    ImagePtr fixed_;
    int w_ = 0, h_ = 0;
    mutable std::map<std::pair<int, int>, ImagePtr> sizes_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace eng
