#pragma once
// The desktop host: a resizable portrait window titled "Buzzline". Mouse (left button) and
// touch events become the game's pointer; frames take real time, at most 0.1 s each.
#include <string>

#include "engine/host/host.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

struct WindowConfig {
    std::string title = "Buzzline";
    int width = 450;
    int height = 800;
    bool vsync = true;
};

class WindowHost : public Host {
  public:
    /// The longest frame time handed to the engine; a stall beyond it slows the game instead.
    static constexpr float kMaxFrameTime = 0.1f;

    /// Opens the window; throws std::runtime_error when there is no display.
    explicit WindowHost(Engine& engine, WindowConfig cfg = {});
    ~WindowHost() override;

    /// Runs frames until the window closes, the game quits, or `stopAfterSeconds` of game
    /// time have passed (0 = no limit).
    void run(double stopAfterSeconds = 0) override;
    /// One frame: events, the engine's frame of real time, the drawn picture. False once the
    /// window closed or the game quit.
    bool step();
    /// Handles one SDL event (the run loop calls it; tests can feed events directly).
    void handle(const SDL_Event& e);
    /// True once the window was closed.
    bool closed() const { return closed_; }
    /// True while the app is minimised or in the background.
    bool paused() const { return paused_; }
    /// The SDL window.
    SDL_Window* window() const { return window_; }

  private:
    void updateSize();
    Vec2 toPixels(int x, int y) const;
    void setPaused(bool p);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    unsigned long long last_ = 0;  // performance counter of the last frame
    bool closed_ = false;
    bool paused_ = false;
    bool resumed_ = false;
    bool fingerDown_ = false;
    long long finger_ = 0;  // the touch that drives the pointer
    int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
};

}  // namespace eng
