/*
 * Keeps the requested resolution, frame-rate cap and applier in one process-wide state.
 */
#include "engine/ui/display_mode.h"

namespace eng::display {
namespace {

struct State {
    std::optional<Mode> requested;
    int fps = -1;
    std::function<void(const Mode&)> apply;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void setResolution(int width, int height, bool fullScreen) {
    Mode m{width, height, fullScreen};
    state().requested = m;
    // The request is recorded first, so it survives without an applier. One installed later is not
    // called for it and must read requestedResolution().
    if (state().apply) state().apply(m);
}

std::optional<Mode> requestedResolution() {
    return state().requested;
}

void setTargetFrameRate(int fps) {
    state().fps = fps;
}

int targetFrameRate() {
    return state().fps;
}

void setApplier(std::function<void(const Mode&)> apply) {
    state().apply = std::move(apply);
}

void reset() {
    state() = State{};
}

}  // namespace eng::display
