#pragma once
// Timed sequences: a timeline of tweens, waits and callbacks ticked once per frame by the
// manager. A sequence may carry an identifier (killing it stops every running sequence with
// it), a loop count (-1 = endless) and a completion callback. Nothing runs inside the call that
// schedules a sequence: a new sequence first advances on the next frame's tick. A sequence whose
// owner is gone ends quietly, and a tween whose target is gone is skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;

/// One value tween: `begin` reads the start value when the tween is first reached and returns
/// the function that applies the eased progress 0..1.
struct Tween {
    float duration = 0;
    Handle target;  // skipped when this object is gone (empty = no target to check)
    std::function<std::function<void(float)>()> begin;
};

/// The one easing used by every tween (out-quad).
float ease(float t);

/// Scales `obj` uniformly to `to` over `seconds`.
Tween scaleTo(Object& obj, float to, float seconds);
Tween scaleTo(Object& obj, Vec3 to, float seconds);
/// Moves `obj` in its parent's space to `to` over `seconds`.
Tween moveLocalTo(Object& obj, Vec3 to, float seconds);
/// A tween of any float reached through get and set on `target`.
Tween floatTo(Handle target, std::function<float()> get, std::function<void(float)> set, float to,
              float seconds);

class Sequence {
public:
    /// Adds a tween after everything so far.
    Sequence& append(Tween t);
    /// Adds a tween starting at `at` seconds, in parallel with what is there.
    Sequence& insert(float at, Tween t);
    /// Adds a tween starting with the last appended one.
    Sequence& join(Tween t);
    /// Adds a wait of `seconds` after everything so far.
    Sequence& interval(float seconds);
    /// Adds a callback after everything so far.
    Sequence& callback(std::function<void()> f);
    /// Adds a callback at `at` seconds.
    Sequence& insertCallback(float at, std::function<void()> f);
    Sequence& id(std::string ident);
    /// How often the timeline runs; -1 = endless.
    Sequence& loops(int n);
    Sequence& onComplete(std::function<void()> f);
    /// The sequence ends quietly once this object is gone.
    Sequence& owner(Handle obj);
    float duration() const { return end_; }

private:
    friend class Tweens;
    struct Item {
        float at = 0;
        Tween tween;                  // duration and begin, when a tween
        std::function<void()> call;   // when a callback
        std::function<void(float)> apply;
        bool begun = false;
        bool done = false;
    };
    std::vector<Item> items_;
    float end_ = 0;
    float lastStart_ = 0;
    std::string id_;
    int loops_ = 1;
    std::function<void()> onComplete_;
    Handle owner_;
    bool hasOwner_ = false;
    // running state
    float elapsed_ = 0;
    int loopsDone_ = 0;
    bool killed_ = false;
    bool fresh_ = true;
};

class Tweens {
public:
    /// Starts a sequence; it first advances on the next tick. Returns a serial for tests.
    uint64_t play(Sequence s);
    /// Stops every running sequence with identifier `id`; false when none ran.
    bool kill(const std::string& id);
    /// Stops every running sequence owned by `obj`.
    void killOwner(Handle obj);
    /// Advances every sequence by `dt` (the frame loop calls this once a frame).
    void tick(float dt);
    /// Running sequences with identifier `id`.
    int count(const std::string& id) const;
    size_t running() const;

private:
    bool advance(Sequence& s, float dt);  // false when finished
    std::vector<std::unique_ptr<Sequence>> seqs_;
    bool ticking_ = false;
};

/// Starts `s` on the engine's tween manager.
uint64_t play(Sequence s);
/// Runs `f` after `seconds` (an untagged sequence owned by `owner` when given).
void delayCall(float seconds, std::function<void()> f, Handle owner = {});

}  // namespace eng
