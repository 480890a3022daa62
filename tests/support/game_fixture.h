#pragma once
// The headless game for tests: boots the scenes with an in-memory store, a fixed clock, a fixed
// seed and the desktop activity, then lets a test press, drag, click by path, wait and read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "content/Boot.h"
#include "content/GameControl.h"
#include "engine/core/engine.h"
#include "engine/java/desktop_activity.h"

struct FixtureOptions {
    std::string clock = "2026-03-10T10:00:00";
    unsigned long long seed = 1;
    int width = 750, height = 1334;
    bool rewardedWatch = true;
    /// Draw every frame off screen (needed for screenshots; slower).
    bool draw = false;
    /// Runs on the empty store before the game loads it (to prepare stored values).
    std::function<void()> prepareStore;
    /// Opens on the loading scene, as the app does, instead of entering the main scene at once;
    /// the main scene takes over after the bar has filled (about 100 frames).
    bool throughLoading = false;
};

class GameFixture : public ::testing::Test {
protected:
    ~GameFixture() override;
    /// Boots the game into the main scene (or the loading scene, with `throughLoading`) and runs
    /// its first frame. False when start-up stopped.
    bool boot(FixtureOptions options = {});
    /// Runs `n` frames of 1/60 s.
    void frames(int n);
    /// Runs frames for `seconds` of game time.
    void run(double seconds);
    /// Plays a script (the same actions the executable takes); fails the test if it is malformed.
    void play(const std::string& scriptJson);
    /// Presses and releases the interface object at `path`; false when there is none.
    bool click(const std::string& path);
    /// Starts `level` of `pack` through the stamina gate.
    void start(int pack, int level);
    /// Writes the last drawn frame (boot with `draw`); false when it cannot.
    bool screenshot(const std::string& file);
    /// The state dump, as the executable writes it.
    nlohmann::ordered_json dump();

    eng::Engine& engine() { return *engine_; }
    GameRuntime& runtime() { return *runtime_; }
    eng::java::DesktopActivity& activity() { return runtime_->activity(); }
    /// The activity calls named `method`, as [method, args...] arrays.
    std::vector<nlohmann::json> callsTo(const std::string& method);

private:
    void shutdown();
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<GameControl> control_;
};
