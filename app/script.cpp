/*
 * Turns a JSON script into a checked list of actions and plays it into the engine frame by frame.
 * parseScript rejects the whole script at the first bad action, so the player relies on the fields
 * each kind needs being filled. The player holds one current action with its own frame count:
 * beforeFrame feeds input for the coming frame, afterFrame counts that frame and decides whether
 * the action is over. Points are world coordinates, converted to screen ones as they are fed.
 */
#include "app/script.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace {

using nlohmann::json;

bool readPoint(const json& j, eng::Vec2& p) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    p = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Called anew for each feed, so a camera that moves during a drag is followed.
eng::Vec2 toScreen(eng::Vec2 world) {
    if (eng::Camera* cam = eng::Camera::main()) return cam->worldToScreen(world);
    return world;
}

// At least one frame, so a very short drag still gets a move and beforeFrame can divide by the
// count. At 60 steps a second, 0.5 s gives 30, while 0.001 s rounds to 0 and becomes 1.
int framesFor(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / eng::Engine::kFixedStep)));
}

// The point a fraction `t` (0..1) along the polyline, by length.
eng::Vec2 along(const std::vector<eng::Vec2>& pts, float t) {
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).length();
    // A single point, or points that all coincide, have no length: the pointer stays on the last
    // one. The list must not be empty.
    if (total <= 0) return pts.back();
    float want = t * total;
    for (size_t i = 1; i < pts.size(); ++i) {
        float seg = (pts[i] - pts[i - 1]).length();
        // `want` is the distance still to go from pts[i - 1]. For (0,0), (3,0), (3,1) and t = 0.5
        // the total is 4 and `want` is 2, so the first segment answers at 2/3 of its length,
        // (2,0). Testing seg > 0 skips repeated points, which would give 0 / 0 at t = 0.
        if (want <= seg && seg > 0) return pts[i - 1] + (pts[i] - pts[i - 1]) * (want / seg);
        want -= seg;
    }
    return pts.back();
}

}  // namespace

std::optional<std::vector<ScriptAction>> parseScript(const std::string& text, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value. An empty array passes and
    // gives a script that is finished from the start.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "script: not a JSON array of actions";
        return std::nullopt;
    }
    std::vector<ScriptAction> out;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& a = doc[i];
        std::string where = "script action " + std::to_string(i + 1);
        auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return std::nullopt;
        };
        if (!a.is_object() || a.empty()) return fail("not an action object");
        // nlohmann's json sorts object keys, so "drag" comes before "seconds" whichever was
        // written first.
        std::string key = a.begin().key();
        where += " (\"" + key + "\")";
        size_t allowed = key == "drag" ? 2 : 1;
        // The drag branch depends on this check: operator[] on a const object must not be given a
        // missing key.
        if (a.size() > allowed || (key == "drag" && !a.contains("seconds")))
            return fail(key == "drag" ? "drag wants exactly \"drag\" and \"seconds\""
                                      : "one key per action");
        ScriptAction act;
        const json& v = a[key];
        if (key == "wait") {
            if (!v.is_number() || v.get<double>() < 0) return fail("wants seconds >= 0");
            act.kind = ScriptAction::Wait;
            act.seconds = v.get<double>();
        } else if (key == "click") {
            if (!v.is_string() || v.get<std::string>().empty()) return fail("wants an object path");
            act.kind = ScriptAction::Click;
            act.text = v.get<std::string>();
        } else if (key == "down" || key == "move") {
            eng::Vec2 p;
            if (!readPoint(v, p)) return fail("wants [x, y]");
            act.kind = key == "down" ? ScriptAction::Down : ScriptAction::Move;
            act.points = {p};
        } else if (key == "up") {
            if (!v.is_boolean() || !v.get<bool>()) return fail("wants true");
            act.kind = ScriptAction::Up;
        } else if (key == "drag") {
            if (!v.is_array() || v.size() < 1) return fail("wants a list of [x, y] points");
            for (const auto& p : v) {
                eng::Vec2 q;
                if (!readPoint(p, q)) return fail("wants a list of [x, y] points");
                act.points.push_back(q);
            }
            const json& s = a["seconds"];
            if (!s.is_number() || s.get<double>() <= 0) return fail("wants \"seconds\" > 0");
            act.kind = ScriptAction::Drag;
            act.seconds = s.get<double>();
        } else if (key == "message") {
            if (!v.is_array() || v.size() != 3) return fail("wants [object, operation, text]");
            for (size_t k = 0; k < 3; ++k) {
                if (!v[k].is_string()) return fail("wants [object, operation, text]");
                act.message[k] = v[k].get<std::string>();
            }
            act.kind = ScriptAction::Message;
        } else if (key == "start") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
                !v[1].is_number_integer())
                return fail("wants [pack, level]");
            act.pack = v[0].get<int>();
            act.level = v[1].get<int>();
            if (act.pack < 0 || act.pack > 2 || act.level < 1)
                return fail("wants a pack 0..2 and a level from 1");
            act.kind = ScriptAction::Start;
        } else if (key == "screenshot" || key == "dump") {
            if (!v.is_string() || v.get<std::string>().empty()) return fail("wants a file name");
            act.kind = key == "dump" ? ScriptAction::Dump : ScriptAction::Screenshot;
            act.text = v.get<std::string>();
        } else {
            return fail("unknown action");
        }
        out.push_back(std::move(act));
    }
    return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, ScriptHooks hooks)
    : actions_(std::move(actions)), hooks_(std::move(hooks)) {}

void ScriptPlayer::next() {
    ++index_;
    frame_ = 0;
    startTime_ = -1;
}

void ScriptPlayer::runInstant() {
    // Actions that take no frame run back to back.
    while (!finished()) {
        ScriptAction& a = actions_[index_];
        switch (a.kind) {
            case ScriptAction::Message:
                eng::Messages::post(a.message[0], a.message[1], a.message[2]);
                break;
            case ScriptAction::Start:
                // Hooks may be left empty; the action is then skipped and the script goes on.
                if (hooks_.start) hooks_.start(a.pack, a.level);
                break;
            case ScriptAction::Screenshot:
                if (hooks_.screenshot) hooks_.screenshot(a.text);
                break;
            case ScriptAction::Dump:
                if (hooks_.dump) hooks_.dump(a.text);
                break;
            case ScriptAction::Wait:
                if (a.seconds > 0) return;
                break;
            default:
                return;
        }
        next();
    }
}

void ScriptPlayer::beforeFrame() {
    runInstant();
    if (finished()) return;
    ScriptAction& a = actions_[index_];
    eng::Engine& e = eng::engine();
    switch (a.kind) {
        case ScriptAction::Wait:
            // A negative start means not yet begun, so the time is taken once, before the wait's
            // first frame.
            if (startTime_ < 0) startTime_ = e.time();
            break;
        case ScriptAction::Down:
            eng::Input::feedDown(toScreen(a.points[0]));
            break;
        case ScriptAction::Move:
            eng::Input::feedMove(toScreen(a.points[0]));
            break;
        case ScriptAction::Up:
            eng::Input::feedUp(eng::Input::pointerPosition());
            break;
        case ScriptAction::Click:
            // Frame 0 presses and frame 1 releases, so the two fall in separate frames. A missing
            // object is logged and the script carries on.
            if (hooks_.press && !hooks_.press(a.text, frame_ == 0))
                eng::Log::error("script: no interface object at '" + a.text + "'");
            break;
        case ScriptAction::Drag: {
            // Frame 0 puts the pointer down, frames 1 to n move it and frame n + 1 lifts it. The
            // last move has t = 1, so the pointer reaches the end before the release. At 60 steps
            // a second, 0.5 s takes 32 frames.
            int n = framesFor(a.seconds);
            if (frame_ == 0)
                eng::Input::feedDown(toScreen(a.points.front()));
            else if (frame_ <= n)
                eng::Input::feedMove(toScreen(along(a.points, static_cast<float>(frame_) / n)));
            else
                eng::Input::feedUp(toScreen(a.points.back()));
            break;
        }
        default:
            break;
    }
}

void ScriptPlayer::afterFrame() {
    if (finished()) return;
    ScriptAction& a = actions_[index_];
    ++frame_;
    switch (a.kind) {
        case ScriptAction::Wait:
            // A small tolerance so that 1 s is 60 frames despite rounding in the sum of steps.
            if (eng::engine().time() + 1e-6 >= startTime_ + a.seconds) next();
            break;
        case ScriptAction::Click:
            if (frame_ >= 2) next();
            break;
        case ScriptAction::Drag:
            // Must match the frame plan in beforeFrame: ending one frame sooner would skip the
            // release and leave the pointer down.
            if (frame_ > framesFor(a.seconds) + 1) next();
            break;
        default:
            next();
            break;
    }
    // Runs what follows at once, so a screenshot after a click is requested before another frame
    // passes, and a script ending in such actions needs no extra frame.
    runInstant();
}
