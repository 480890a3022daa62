#pragma once
// Headless scripts: a JSON array of timed actions, each run after the previous one finished.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct ScriptAction {
    enum Kind { Wait, Click, Down, Move, Up, Drag, Message, Start, Screenshot, Dump } kind = Wait;
    double seconds = 0;
    std::string text;                     // click path, screenshot or dump file
    std::vector<eng::Vec2> points;        // down, move, drag
    std::array<std::string, 3> message;   // object, operation, text
    int pack = 0, level = 0;
};

/// Reads a script; nullopt with `error` naming the action when anything is malformed.
std::optional<std::vector<ScriptAction>> parseScript(const std::string& text, std::string& error);

/// What a script does to the game, supplied by the host or the test fixture.
struct ScriptHooks {
    /// Presses (`down` true) or releases the interface object at `path`; false when missing.
    std::function<bool(const std::string& path, bool down)> press;
    std::function<void(int pack, int level)> start;
    std::function<void(const std::string& file)> screenshot;
    std::function<void(const std::string& file)> dump;
};

/// Plays a script over frames: call `beforeFrame` before each frame and `afterFrame` after it.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptAction> actions, ScriptHooks hooks);
    void beforeFrame();
    void afterFrame();
    bool finished() const { return index_ >= actions_.size(); }

private:
    void runInstant();
    void next();
    std::vector<ScriptAction> actions_;
    ScriptHooks hooks_;
    size_t index_ = 0;
    int frame_ = 0;         // frames spent in the current action
    double startTime_ = -1; // game time the current wait began
};
