#pragma once
// The headless host: no window and no display. Frames are drawn by SDL's software renderer into
// a surface in memory, each one exactly 1/60 s long, so the same input gives the same frames.
#include "engine/host/host.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

struct HeadlessConfig {
    int width = 750;
    int height = 1334;
};

class HeadlessHost : public Host {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    /// Draws `engine`'s frames into memory at the configured size (and sets its screen size).
    explicit HeadlessHost(Engine& engine, HeadlessConfig cfg = {});
    ~HeadlessHost() override;

    /// One frame: this frame's input, the engine's frame of 1/60 s, then the drawn picture.
    void step();
    /// Steps for `seconds` of game time (rounded to whole frames), or until the game quits;
    /// 0 steps until the game quits.
    void run(double seconds = 0) override;
    /// Changes the drawing size (and the engine's screen size); textures are made again.
    void resize(int width, int height);
    /// The surface the frames are drawn into (RGB, `width` by `height`).
    SDL_Surface* surface() const { return surface_; }
    /// The drawing width in pixels.
    int width() const;
    /// The drawing height in pixels.
    int height() const;

  private:
    void makeTarget(int width, int height);
    void freeTarget();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

}  // namespace eng
