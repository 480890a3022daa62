/*
 * Sets up what a run needs around the engine and takes it down again. Constructing a GameRuntime
 * clears the class-wide state, installs the store and the desktop activity, adds the activity and
 * physics to the engine, and registers the scenes by name. Only then can an enter method load one
 * of them.
 */
#include "content/Boot.h"

#include <cstdlib>
#include <filesystem>

#include "content/LoadingScene.h"
#include "content/PlayTemplates.h"
#include "engine/core/log.h"
#include "engine/java/bridge.h"
#include "engine/java/desktop_activity.h"
#include "engine/physics/physics.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"

void MainScene_build(eng::SceneBuild& build);  // content/MainScene.cpp

GameRuntime::GameRuntime(eng::Engine& engine, const BootOptions& options) : engine_(engine) {
    // Comes first, so a second runtime in one process does not start with the instances an earlier
    // one left behind.
    resetGameStatics();
    store_ = options.prefsPath == ":memory:" ? eng::makeMemoryStore()
                                             : eng::openSqliteStore(options.prefsPath);
    eng::installPrefs(store_.get());
    activity_ = std::make_unique<eng::java::DesktopActivity>(options.userDataDir);
    activity_->setRewardedAnswer(options.rewardedWatch);
    engine_.addSystem(activity_.get());
    eng::java::install(activity_.get());
    physics_ = std::make_unique<eng::Physics>(engine_);
    engine_.addSystem(physics_.get());
    registerGameScenes(engine_);
}

// The members are freed after this body, so the installed store and activity pointers are cleared
// while their objects still exist.
GameRuntime::~GameRuntime() {
    physics_.reset();  // leaves the frame loop; the scene's bodies forget their world
    engine_.removeSystem(activity_.get());
    eng::java::install(nullptr);
    eng::installPrefs(nullptr);
}

bool GameRuntime::enterMainScene() {
    DataManager::loadData();
    engine_.loadScene("MainScene");
    GameCentre* gc = GameCentre::instance.get();
    // Also false when loading left no GameCentre instance.
    return gc && !gc->startupFailed;
}

bool GameRuntime::enterLoadingScene() {
    engine_.loadScene(kLoadingSceneName);
    return engine_.sceneName() == kLoadingSceneName;
}

void registerGameScenes(eng::Engine& engine) {
    engine.registerScene(kLoadingSceneName, LoadingScene_build);
    engine.registerScene("MainScene", MainScene_build);
    registerPlayTemplates();
}

void resetGameStatics() {
    DataManager::resetFields();
    GameCentre::instance = {};
    soundManager::Instance = {};
    Platform_SDK::resetForTests();
    Nativebridge::resetForTests();
}

std::string defaultUserDataDir() {
    namespace fs = std::filesystem;
    // A variable set to an empty string counts as unset: with XDG_DATA_HOME="" and HOME=/home/u
    // the result is /home/u/.local/share/buzzline.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "buzzline").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (fs::path(h) / ".local" / "share" / "buzzline").string();
    return (fs::temp_directory_path() / "buzzline").string();
}
