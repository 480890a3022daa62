/*
 * Wraps an SDL surface as an unchanging image with its own number. Both factories give the
 * constructor a non-null RGBA32 surface, and pixel depends on that for its four-byte steps.
 */
#include "engine/render/image.h"

#include <SDL.h>

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_imageIds{0};
}  // namespace

// The counter is raised before it is read, so the first image gets 1.
Image::Image(SDL_Surface* s) : surface_(s), w_(s->w), h_(s->h), id_(++g_imageIds) {}

Image::~Image() {
    SDL_FreeSurface(surface_);
}

std::shared_ptr<const Image> Image::adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // The old surface is freed even when conversion fails, so the caller must not touch it
    // afterwards.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<const Image>(new Image(surface));
}

std::shared_ptr<const Image> Image::blank(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return std::shared_ptr<const Image>(new Image(s));
}

Rgba Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    // Rows lie pitch bytes apart, which padding can make more than w_ * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    // RGBA32 is byte order R, G, B, A on every machine.
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace eng
