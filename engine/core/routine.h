#pragma once
// Routines: C++20 coroutines resumed by the frame loop. A routine belongs to a component; when
// that component or its object is destroyed the routine is dropped, which runs the destructors
// of its locals (so a request it holds is released).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

enum class Resume { NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        Resume when = Resume::NextFrame;
        std::function<bool()> until;  // resume once this holds (checked every frame)
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    bool done() const { return !h_ || h_.done(); }
    handle_type release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

/// co_await nextFrame(): resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const noexcept {
        h.promise().when = Resume::NextFrame;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

/// co_await endOfFrame(): resume after this frame was drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const noexcept {
        h.promise().when = Resume::EndOfFrame;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};
inline EndOfFrame endOfFrame() { return {}; }

/// co_await waitUntil(pred): resume in the first frame in which `pred` holds.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::handle_type h) {
        h.promise().when = Resume::NextFrame;
        h.promise().until = std::move(pred);
    }
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }

class Routines {
public:
    ~Routines();
    /// Starts `r` for `owner`: it runs to its first suspension at once.
    void start(Component& owner, Routine r);
    /// Stops and disposes every routine of `owner`.
    void stopAll(Component& owner);
    /// Resumes the routines waiting for `when` (the frame loop calls this).
    void resume(Resume when);
    size_t running() const { return items_.size(); }

private:
    struct Item {
        Ref<Component> owner;
        Routine::handle_type h;
        bool dead = false;
    };
    void sweep();
    std::vector<std::unique_ptr<Item>> items_;
    bool resuming_ = false;
};

}  // namespace eng
