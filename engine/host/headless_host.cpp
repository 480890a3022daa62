#include "engine/host/headless_host.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/input/input.h"

namespace eng {

HeadlessHost::HeadlessHost(Engine& engine, HeadlessConfig cfg) : Host(engine) {
    makeTarget(cfg.width, cfg.height);
    renderer_ = std::make_unique<Renderer>(engine, sdl_);
    // A software surface keeps its pixels after presenting, so captures work at any time.
    renderer_->setTarget(sdl_, true);
}

HeadlessHost::~HeadlessHost() {
    renderer_.reset();  // its textures belong to the SDL renderer freed next
    freeTarget();
}

void HeadlessHost::makeTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("headless size must be positive, got " + std::to_string(width) +
                                    "x" + std::to_string(height));
    // Software rendering into a plain surface needs no video driver, so this runs anywhere.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("headless surface: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("headless renderer: ") + SDL_GetError());
    }
    engine_.setScreenSize(width, height);
}

void HeadlessHost::freeTarget() {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
}

void HeadlessHost::resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    renderer_->setTarget(nullptr, true);  // drops the textures of the old SDL renderer
    freeTarget();
    makeTarget(width, height);
    renderer_->setTarget(sdl_, true);
}

int HeadlessHost::width() const {
    return surface_->w;
}
int HeadlessHost::height() const {
    return surface_->h;
}

void HeadlessHost::step() {
    Input::beginFrame();
    engine_.frame(kFrameTime);
    renderer_->present();
}

void HeadlessHost::run(double seconds) {
    long frames = seconds > 0 ? std::lround(seconds / kFrameTime) : -1;
    for (long i = 0; (frames < 0 || i < frames) && !engine_.quitRequested(); ++i) step();
}

}  // namespace eng
