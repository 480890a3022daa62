#include "engine/input/input.h"

#include <mutex>
#include <vector>

namespace eng {
namespace {
struct Event {
    enum Kind { Down, Move, Up, Wheel } kind;
    Vec2 pos;
    float wheel = 0;
};
struct State {
    std::vector<Event> pending;
    bool held = false, down = false, up = false;
    Vec2 pos;
    float wheel = 0;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

bool Input::pointerDown() { return st().down; }
bool Input::pointerHeld() { return st().held; }
bool Input::pointerUp() { return st().up; }
Vec2 Input::pointerPosition() { return st().pos; }
float Input::wheel() { return st().wheel; }

void Input::feedDown(Vec2 p) { st().pending.push_back({Event::Down, p}); }
void Input::feedMove(Vec2 p) { st().pending.push_back({Event::Move, p}); }
void Input::feedUp(Vec2 p) { st().pending.push_back({Event::Up, p}); }
void Input::feedWheel(float s) { st().pending.push_back({Event::Wheel, {}, s}); }

void Input::beginFrame() {
    State& s = st();
    s.down = s.up = false;
    s.wheel = 0;
    // One press or release shows per frame: a second transition, and everything after it, waits
    // for the next frame, so a quick tap still shows as a down and then an up.
    size_t i = 0;
    bool changed = false;
    for (; i < s.pending.size(); ++i) {
        const Event& e = s.pending[i];
        if (e.kind == Event::Down || e.kind == Event::Up) {
            bool wantHeld = e.kind == Event::Down;
            if (wantHeld == s.held) {
                s.pos = e.pos;  // a repeated press or release changes nothing
                continue;
            }
            if (changed) break;
            changed = true;
            s.held = wantHeld;
            (wantHeld ? s.down : s.up) = true;
            s.pos = e.pos;
        } else if (e.kind == Event::Move) {
            s.pos = e.pos;
        } else {
            s.wheel += e.wheel;
        }
    }
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<long>(i));
}

void Input::reset() { st() = State{}; }

}  // namespace eng
