#pragma once
// The rendering resolution and frame-rate cap the game asks for. The game only states what it
// wants; a host that can change its drawing size installs an applier and does it.
#include <functional>
#include <optional>

namespace eng::display {

/// A rendering resolution in pixels.
struct Mode {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool operator==(const Mode&) const = default;
};

/// Asks for a rendering resolution of `width` by `height` pixels.
void setResolution(int width, int height, bool fullScreen);
/// The latest resolution asked for, if any.
std::optional<Mode> requestedResolution();
/// Caps the frame rate at `fps` (-1 = no cap, the host's own pace).
void setTargetFrameRate(int fps);
/// The frame-rate cap; -1 when none was asked for.
int targetFrameRate();
/// Installs what carries out a resolution request (null = requests are only recorded).
void setApplier(std::function<void(const Mode&)> apply);
/// Forgets every request and the applier (a fresh process).
void reset();

}  // namespace eng::display
