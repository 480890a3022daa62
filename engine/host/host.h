#pragma once
// Hosts run the engine's frames on a platform: a desktop window with real time and pointer
// events, or headless with a fixed frame time drawing into memory. The game code is the same.
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace eng {

class Host {
  public:
    /// Hosts `engine`, which must outlive the host.
    explicit Host(Engine& engine) : engine_(engine) {}
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Runs frames until the game quits or `stopAfterSeconds` of game time have passed
    /// (0 = until the game quits).
    virtual void run(double stopAfterSeconds = 0) = 0;
    /// The hosted engine.
    Engine& engine() const { return engine_; }
    /// The renderer drawing the engine's frames.
    Renderer& renderer() const { return *renderer_; }

  protected:
    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
