#include "content/GameControl.h"

#include "content/Boot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"

struct GameControl::Impl {
    GameRuntime& runtime;
    bool headless;
    eng::Handle pressed;
};

GameControl::GameControl(GameRuntime& runtime, bool headless)
    : impl_(std::make_unique<Impl>(Impl{runtime, headless, {}})) {}

GameControl::~GameControl() = default;

bool GameControl::begin() {
    eng::Input::reset();
    return impl_->runtime.enterMainScene();
}

bool GameControl::frame() {
    eng::Engine& e = impl_->runtime.engine();
    eng::Input::beginFrame();
    e.frame(eng::Engine::kFixedStep);
    return !e.quitRequested();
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
    if (GameCentre* gc = GameCentre::instance.get()) gc->startGame(level, nullptr, nullptr);
}

bool GameControl::screenshot(const std::string& file) {
    eng::Log::error("Screenshots need the renderer: " + file);
    return false;
}
