#include "content/GameControl.h"

#include "content/Boot.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"

struct GameControl::Impl {
    GameRuntime& runtime;
    Mode mode;
    eng::Handle pressed;
    std::unique_ptr<eng::HeadlessHost> offscreen;
    std::unique_ptr<eng::WindowHost> window;
    eng::Host* host = nullptr;
    // Routes the pointer to the screens and, with a host, draws them over the world.
    std::unique_ptr<eng::UiSystem> ui;
};

GameControl::GameControl(GameRuntime& runtime, Mode mode)
    : impl_(std::make_unique<Impl>(Impl{runtime, mode, {}, nullptr, nullptr, nullptr, nullptr})) {
    eng::Engine& e = runtime.engine();
    if (mode == Mode::Simulate) {
        impl_->ui = std::make_unique<eng::UiSystem>(e);
        return;
    }
    if (mode == Mode::Headless) {
        impl_->offscreen = std::make_unique<eng::HeadlessHost>(
            e, eng::HeadlessConfig{e.screenWidth(), e.screenHeight()});
        impl_->host = impl_->offscreen.get();
    } else {
        // Sound only where a player hears it; headless runs keep the silent backend.
        eng::audio::open();
        impl_->window = std::make_unique<eng::WindowHost>(e);
        impl_->host = impl_->window.get();
    }
    impl_->ui = std::make_unique<eng::UiSystem>(e, &impl_->host->renderer());
}

GameControl::~GameControl() {
    impl_->ui.reset();
    impl_->window.reset();
    impl_->offscreen.reset();
    if (impl_->mode == Mode::Window) eng::audio::close();
}

bool GameControl::begin() {
    eng::Input::reset();
    return impl_->runtime.enterMainScene();
}

bool GameControl::frame() {
    if (impl_->mode == Mode::Simulate) {
        eng::Input::beginFrame();
        impl_->runtime.engine().frame(eng::Engine::kFixedStep);
        return !impl_->runtime.engine().quitRequested();
    }
    if (impl_->offscreen) {
        impl_->offscreen->step();
        return !impl_->runtime.engine().quitRequested();
    }
    return impl_->window->step();
}

bool GameControl::press(const std::string& path, bool down) {
    eng::Engine& e = impl_->runtime.engine();
    eng::Object* o = e.findPath(path);
    eng::Button* b = o && o->activeInHierarchy() ? o->get<eng::Button>() : nullptr;
    if (!b) return false;
    if (down) {
        impl_->pressed = o->handle();
        b->pointerDown();
    } else {
        b->pointerUp();
        if (impl_->pressed == o->handle()) b->click();
        impl_->pressed = {};
    }
    return true;
}

void GameControl::startLevel(int pack, int level) {
    DataManager::checkType = pack;
    if (GameCentre* gc = GameCentre::instance.get())
        gc->startGame(
            level, [] {}, nullptr);
}

bool GameControl::screenshot(const std::string& file) {
    if (impl_->host && impl_->host->renderer().writePng(file)) return true;
    eng::Log::error("Cannot write the screenshot " + file);
    return false;
}
