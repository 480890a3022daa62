#pragma once
// Drives a booted game: frames in a window or headless, presses on interface objects, direct
// level starts and screenshots. Shared by the executable and the tests.
#include <memory>
#include <string>

class GameRuntime;

class GameControl {
public:
    enum class Mode {
        Window,    // a desktop window, real frame times, sound
        Headless,  // fixed 1/60 s frames drawn off screen (screenshots work)
        Simulate,  // fixed 1/60 s frames, nothing drawn (level checks, most tests)
    };
    GameControl(GameRuntime& runtime, Mode mode);
    ~GameControl();
    /// Which scene a run opens on.
    enum class Entry {
        Main,     // the main scene at once, the store loaded first (tests, the level tool)
        Loading,  // the loading scene, as the app opens; the main scene follows by itself
    };
    /// Enters the first scene; false when start-up stopped (the log says why).
    bool begin(Entry entry = Entry::Main);
    /// True once the main scene is the current one and its behaviours have started.
    bool mainSceneReady() const;
    /// True when the main scene's start-up stopped (a level table could not be read).
    bool startupFailed() const;
    /// Runs one frame; false when the app should end (window closed, "GameExit").
    bool frame();
    /// Presses (down) or releases the interface object at `path`; false when there is none.
    bool press(const std::string& path, bool down);
    /// Sets the pack and starts `level` through the stamina gate.
    void startLevel(int pack, int level);
    /// Writes the last drawn frame as PNG; false (logged) when it cannot.
    bool screenshot(const std::string& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
