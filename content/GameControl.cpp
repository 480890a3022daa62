#include "content/GameControl.h"

#include "content/Boot.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/screens/checkUI.h"
#include "game/screens/mainUI.h"

namespace {
void hideMenus() {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    if (mainUI* m = gc->mainUI.get()) m->hiedMainUI();
    if (checkUI* c = gc->checkUI.get()) c->hideCheckUI();
}
}  // namespace

struct GameControl::Impl {
    GameRuntime& runtime;
    Mode mode;
    std::unique_ptr<eng::HeadlessHost> offscreen;
    std::unique_ptr<eng::WindowHost> window;
    eng::Host* host = nullptr;
    // Routes the pointer to the screens and, with a host, draws them over the world.
    std::unique_ptr<eng::UiSystem> ui;
};

GameControl::GameControl(GameRuntime& runtime, Mode mode)
    : impl_(std::make_unique<Impl>(Impl{runtime, mode, nullptr, nullptr, nullptr, nullptr})) {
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

bool GameControl::begin(Entry entry) {
    eng::Input::reset();
    if (entry == Entry::Loading) return impl_->runtime.enterLoadingScene();
    return impl_->runtime.enterMainScene();
}

bool GameControl::mainSceneReady() const {
    GameCentre* gc = GameCentre::instance.get();
    return impl_->runtime.engine().sceneName() == "MainScene" && gc && gc->started();
}

bool GameControl::startupFailed() const {
    GameCentre* gc = GameCentre::instance.get();
    return gc && gc->startupFailed;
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
    // A press is the pointer going down and up on the object's centre, routed like a player's
    // finger: whatever lies on top there takes it, and a hidden screen lets it through.
    eng::Engine& e = impl_->runtime.engine();
    eng::Object* o = e.findPath(path);
    auto* rect = o && o->activeInHierarchy() ? o->get<eng::RectTransform>() : nullptr;
    if (!rect) return false;
    eng::Vec2 at = rect->screenRect().center();
    if (down)
        eng::Input::feedDown(at);
    else
        eng::Input::feedUp(at);
    return true;
}

void GameControl::startLevel(int pack, int level) {
    DataManager::checkType = pack;
    // As a pack's start button does: the screens in front of the play step aside.
    if (GameCentre* gc = GameCentre::instance.get())
        gc->startGame(level, [] { hideMenus(); }, nullptr);
}

bool GameControl::screenshot(const std::string& file) {
    if (impl_->host && impl_->host->renderer().writePng(file)) return true;
    eng::Log::error("Cannot write the screenshot " + file);
    return false;
}
