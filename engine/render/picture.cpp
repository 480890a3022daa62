/*
 * Finds art on disk, keeps it in a cache keyed by file path and produces its pixels at the size
 * asked for. load passes SVG text to fromSvg and decoded PNG pixels to fromImage, so a picture
 * holds either text with a map of rasterised sizes or one fixed image. image answers from
 * whichever it has and rasterises only when the map has no such size.
 */
#include "engine/render/picture.h"

#include "engine/core/files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/log.h"

namespace eng {
namespace {

std::unordered_map<std::string, PicturePtr>& cache() {
    static std::unordered_map<std::string, PicturePtr> c;
    return c;
}

SDL_Surface* rasterise(const std::string& svg, int w, int h) {
    // The stream reads the string in place without copying, so it is closed before svg can go
    // away.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

std::string Picture::dataDir() { return eng::dataDir(); }

PicturePtr Picture::load(const std::string& name) {
    std::string base = dataDir() + "/art/" + name;
    for (const char* ext : {".svg", ".png"}) {
        std::string path = base + ext;
        // A cached PNG still costs a try at the .svg path first, and an SVG found there wins.
        auto it = cache().find(path);
        if (it != cache().end()) return it->second;
        std::optional<std::string> file = readFile(path);
        if (!file) continue;
        std::string bytes = std::move(*file);
        PicturePtr pic;
        if (ext[1] == 's') {
            pic = fromSvg(name, std::move(bytes));
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes SDL_image close the stream. A failed decode passes through adopt and
            // fromImage as null, so the check below covers both formats.
            pic = fromImage(name, Image::adopt(rw ? IMG_Load_RW(rw, 1) : nullptr));
        }
        if (!pic) {
            Log::error("Picture " + path + " could not be read: " + IMG_GetError());
            return nullptr;
        }
        cache()[path] = pic;
        return pic;
    }
    Log::error("Picture '" + name + "' not found: add " + base + ".svg or .png");
    return nullptr;
}

PicturePtr Picture::fromSvg(std::string name, std::string svg) {
    // Rasterising at the art's own size tells its size and whether the text is an SVG at all.
    ImagePtr own = Image::adopt(rasterise(svg, 0, 0));
    if (!own || own->width() <= 0 || own->height() <= 0) return nullptr;
    auto pic = std::shared_ptr<Picture>(new Picture());
    pic->name_ = std::move(name);
    pic->svg_ = std::move(svg);
    pic->w_ = own->width();
    pic->h_ = own->height();
    // Keeps the probe's pixels, so asking for the art's own size needs no second rasterising.
    pic->sizes_[{pic->w_, pic->h_}] = std::move(own);
    return pic;
}

PicturePtr Picture::fromImage(std::string name, ImagePtr image) {
    if (!image) return nullptr;
    auto pic = std::shared_ptr<Picture>(new Picture());
    pic->name_ = std::move(name);
    pic->w_ = image->width();
    pic->h_ = image->height();
    pic->fixed_ = std::move(image);
    return pic;
}

void Picture::clearCache() {
    cache().clear();
}

ImagePtr Picture::image(int w, int h) const {
    if (fixed_) return fixed_;
    if (w <= 0 && h <= 0) return image(w_, h_);
    // Fit inside the box with the art's aspect, as the rasteriser does, so one size has one key.
    double sx = w > 0 ? static_cast<double>(w) / w_ : 1e30;
    double sy = h > 0 ? static_cast<double>(h) / h_ : 1e30;
    // The smaller scale wins, and an open side's 1e30 never does. For 100x50 art, 60x60 gives 0.6
    // and 1.2, so the key is 60x30; 60x0 gives the same key.
    double s = std::min(sx, sy);
    int fw = std::max(1, static_cast<int>(std::lround(w_ * s)));
    int fh = std::max(1, static_cast<int>(std::lround(h_ * s)));
    auto key = std::make_pair(fw, fh);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    ImagePtr img = Image::adopt(rasterise(svg_, fw, fh));
    if (!img) {
        Log::error("Picture " + name_ + " could not be rasterised at " + std::to_string(fw) + "x" +
                   std::to_string(fh));
        return nullptr;
    }
    sizes_[key] = img;
    return img;
}

}  // namespace eng
