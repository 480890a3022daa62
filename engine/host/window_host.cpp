/*
 * Drives the engine from an SDL window in real time. step() drains the event queue through
 * handle(), which feeds pointer input and sets the closed and paused flags, then waits out the
 * minimum frame time, runs one engine frame and presents it. Positions are converted to renderer
 * pixels, the same unit the engine's screen size is set in. last_ holds the counter value the next
 * frame is measured from, and a return from pause moves it forward so the absence is not counted.
 */
#include "engine/host/window_host.h"

#include "engine/ui/display_mode.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace eng {
namespace {
// Without working vsync (a software renderer only claims it) the loop would spin; this caps it
// near a fast display's rate and keeps every frame time above zero.
constexpr double kMinFrameSeconds = 1.0 / 240.0;
}  // namespace

WindowHost::WindowHost(Engine& engine, WindowConfig cfg) : Host(engine) {
    // A touch must not also arrive as a mouse press, or one tap would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display for the window: ") + SDL_GetError());
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width, cfg.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        // Copied first, as the cleanup calls below may replace SDL's error text.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("window: " + err);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (cfg.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    // Lacking an accelerated renderer is not fatal: software drawing is tried before giving up.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        std::string err = SDL_GetError();
        // The destructor does not run when a constructor throws, so each failure path undoes the
        // earlier steps itself.
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("window renderer: " + err);
    }
    renderer_ = std::make_unique<Renderer>(engine, sdl_);
    renderer_->setTarget(sdl_, false);
    updateSize();
}

WindowHost::~WindowHost() {
    // Left to the base class, the Renderer would go only after this body, when the SDL renderer
    // that owns its textures is already freed.
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowHost::updateSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GetRendererOutputSize(sdl_, &pixelW_, &pixelH_);
    // A zero size leaves the engine's last screen size in place.
    if (pixelW_ > 0 && pixelH_ > 0) engine_.setScreenSize(pixelW_, pixelH_);
}

Vec2 WindowHost::toPixels(int x, int y) const {
    // Mouse events come in window points; on a high-density screen the frame has more pixels.
    float sx = windowW_ > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW_) : 1.0f;
    float sy = windowH_ > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH_) : 1.0f;
    // A window 450 points wide with 900 pixels gives sx 2, so x 100 becomes 200.
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void WindowHost::setPaused(bool p) {
    // Several events can announce the same change, such as minimised and hidden, so a repeat must
    // not reset the accumulator again.
    if (p == paused_) return;
    paused_ = p;
    // Time spent away must not turn into a burst of physics steps on return.
    if (!p) {
        engine_.resetAccumulator();
        resumed_ = true;
    }
}

void WindowHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    setPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Presses that SDL made up from touches are dropped, since the finger events below
            // already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::feedDown(toPixels(e.button.x, e.button.y));
            else
                Input::feedUp(toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::feedMove(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) Input::feedWheel(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are 0..1 across the window; only the first finger is the pointer.
            Vec2 p{e.tfinger.x * static_cast<float>(pixelW_),
                   e.tfinger.y * static_cast<float>(pixelH_)};
            if (e.type == SDL_FINGERDOWN) {
                // A second finger is ignored until the first lifts, so a press is matched by the
                // release of the same finger.
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Input::feedDown(p);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    Input::feedMove(p);
                } else {
                    fingerDown_ = false;
                    Input::feedUp(p);
                }
            }
            break;
        }
        default:
            break;
    }
}

bool WindowHost::step() {
    if (closed_ || engine_.quitRequested()) return false;
    Uint64 freq = SDL_GetPerformanceFrequency();
    if (last_ == 0) last_ = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (closed_) return false;
    if (paused_) {
        // Nothing to draw while away; wake now and then for the event that brings us back.
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
        // Still true, so run() keeps polling; no engine frame runs and nothing is drawn here.
        return true;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    if (resumed_) {
        last_ = now;  // the time away is not game time
        resumed_ = false;
    }
    double elapsed = static_cast<double>(now - last_) / static_cast<double>(freq);
    // The game may cap its frame rate (a slow machine asks for 30).
    int cap = display::targetFrameRate();
    // A cap of 30 gives 33.3 ms, while one of 1000 is held at the 4.2 ms floor; 0 or less means no
    // cap.
    double minFrame = cap > 0 ? std::max(kMinFrameSeconds, 1.0 / cap) : kMinFrameSeconds;
    if (elapsed < minFrame) {
        // The cast drops the fraction and the added 1 makes up for it: 6.67 ms left becomes a 7 ms
        // delay, so the wait does not fall short.
        SDL_Delay(static_cast<Uint32>((minFrame - elapsed) * 1000.0) + 1);
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - last_) / static_cast<double>(freq);
    }
    last_ = now;
    // A 2 s stall reaches the engine as 0.1 s; the rest is dropped because last_ has already moved
    // on.
    float dt = std::min(static_cast<float>(elapsed), kMaxFrameTime);
    Input::beginFrame();
    engine_.frame(dt);
    renderer_->present();
    return !closed_ && !engine_.quitRequested();
}

void WindowHost::run(double stopAfterSeconds) {
    // The limit is counted from the engine time at entry, not from zero, and is checked after a
    // step, so a short limit still lets one step run.
    double start = engine_.time();
    while (step())
        if (stopAfterSeconds > 0 && engine_.time() - start >= stopAfterSeconds) break;
}

}  // namespace eng
