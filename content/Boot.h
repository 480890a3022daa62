#pragma once
// Start-up shared by the game executable, the level tool and the tests: the store, the platform
// bridge, the scenes, then the first scene.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/store.h"

namespace eng {
class Physics;
}
namespace eng::java {
class DesktopActivity;
}

struct BootOptions {
    /// The store file; ":memory:" keeps nothing.
    std::string prefsPath = ":memory:";
    /// Where the desktop activity writes its analytics log; empty = nowhere.
    std::string userDataDir;
    /// Whether the desktop activity's rewarded videos are watched to the end.
    bool rewardedWatch = true;
};

/// Everything the running game owns outside the engine's object tree.
class GameRuntime {
public:
    GameRuntime(eng::Engine& engine, const BootOptions& options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Loads the progress store, then enters the main scene at once (tests and tools that skip
    /// the loading scene). False when start-up stopped.
    bool enterMainScene();
    /// Enters the loading scene, as the app opens: it loads the store and brings up the main
    /// scene in the background. False when it cannot be entered.
    bool enterLoadingScene();
    eng::java::DesktopActivity& activity() { return *activity_; }
    eng::Engine& engine() { return engine_; }
    /// The physics world of the play; it must go before the engine, so the runtime owns it.
    eng::Physics& physics() { return *physics_; }

private:
    eng::Engine& engine_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::Physics> physics_;
    std::unique_ptr<eng::java::DesktopActivity> activity_;
};

/// Registers every scene of the game with the engine.
void registerGameScenes(eng::Engine& engine);
/// Resets every class-wide field of the game, as a fresh process has them.
void resetGameStatics();
/// The user's data folder ($XDG_DATA_HOME/buzzline or ~/.local/share/buzzline).
std::string defaultUserDataDir();
