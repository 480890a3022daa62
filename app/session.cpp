#include "app/session.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/dump.h"
#include "content/Boot.h"
#include "content/GameControl.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/java/desktop_activity.h"

namespace {

// Frames the loading scene may take at most; it fills its bar in about a hundred, one percent a
// frame, however long a frame takes.
constexpr uint64_t kLoadingFrameLimit = 600;

eng::EngineConfig engineConfig(const Options& opt) {
    eng::EngineConfig cfg;
    cfg.seed = opt.seed;
    if (!opt.clock.empty()) {
        eng::DateTime t;
        eng::WallClock::parse(opt.clock, t);
        cfg.clock = eng::WallClock(t);
    }
    cfg.screenWidth = opt.width;
    cfg.screenHeight = opt.height;
    return cfg;
}

}  // namespace

int runSession(const Options& opt, std::vector<ScriptAction> actions) {
    eng::Engine engine(engineConfig(opt));
    BootOptions boot;
    boot.userDataDir = defaultUserDataDir();
    boot.prefsPath = opt.prefs ? *opt.prefs : boot.userDataDir + "/prefs.db";
    boot.rewardedWatch = opt.rewardedWatch;
    std::unique_ptr<GameRuntime> runtime;
    try {
        runtime = std::make_unique<GameRuntime>(engine, boot);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "buzzline: %s\n", ex.what());
        return 1;
    }
    std::unique_ptr<GameControl> controlPtr;
    try {
        controlPtr = std::make_unique<GameControl>(
            *runtime, opt.headless ? GameControl::Mode::Headless : GameControl::Mode::Window);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "buzzline: %s (use --headless without a display)\n", ex.what());
        return 1;
    }
    GameControl& control = *controlPtr;
    // In the window the player watches or closes each rewarded video on the overlay.
    if (!opt.headless) runtime->activity().setInteractive(true);
    auto startupStopped = [&] {
        for (const auto& l : eng::Log::lines())
            if (l.error) std::fprintf(stderr, "buzzline: %s\n", l.text.c_str());
        if (!opt.dump.empty()) writeDump(*runtime, opt.dump);
        return 1;
    };
    // The app opens on the loading scene; the main scene takes over when its bar is full.
    if (!control.begin(GameControl::Entry::Loading)) return startupStopped();
    bool startPending = !opt.start.empty();

    ScriptHooks hooks;
    hooks.press = [&](const std::string& path, bool down) { return control.press(path, down); };
    hooks.start = [&](int pack, int level) { control.startLevel(pack, level); };
    hooks.screenshot = [&](const std::string& file) { control.screenshot(file); };
    hooks.dump = [&](const std::string& file) { writeDump(*runtime, file); };
    ScriptPlayer player(std::move(actions), hooks);

    bool scripted = !player.finished();
    auto timeUp = [&] { return opt.seconds && engine.time() + 1e-6 >= *opt.seconds; };
    for (;;) {
        if (engine.quitRequested()) break;
        const bool mainReady = control.mainSceneReady();
        if (mainReady && control.startupFailed()) return startupStopped();
        if (mainReady && startPending) {
            startPending = false;
            int pack = 0, level = 1;
            std::sscanf(opt.start.c_str(), "%d:%d", &pack, &level);
            control.startLevel(pack, level);
        }
        if (!mainReady && engine.frameCount() > kLoadingFrameLimit) {
            eng::Log::error("The main scene did not take over from the loading scene");
            return startupStopped();
        }
        if (opt.headless) {
            // Headless: until the script ends, or until --seconds; without --seconds at least
            // until the main scene has taken over and every behaviour of it has started.
            if (opt.seconds ? timeUp() : (mainReady && (!scripted || player.finished()))) break;
        } else if (timeUp()) {
            break;
        }
        player.beforeFrame();
        if (!control.frame()) break;
        player.afterFrame();
    }
    if (!opt.dump.empty() && !writeDump(*runtime, opt.dump)) return 1;
    return 0;
}
