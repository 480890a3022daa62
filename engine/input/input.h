#pragma once
// The primary pointer (the first touch, or the left mouse button), sampled once per frame.
// Hosts feed raw events in; scripts inject them the same way, so both paths behave alike.
#include "engine/core/math.h"

namespace eng {

class Input {
public:
    /// True in the frame the pointer went down.
    static bool pointerDown();
    /// True while the pointer is held (including the frame it went down).
    static bool pointerHeld();
    /// True in the frame the pointer went up.
    static bool pointerUp();
    /// Pointer position in screen pixels (origin top left, y down).
    static Vec2 pointerPosition();
    /// Mouse wheel steps this frame (positive = away from the player).
    static float wheel();

    /// Raw events (host or script): the pointer pressed, moved or released at `pixel`.
    static void feedDown(Vec2 pixel);
    static void feedMove(Vec2 pixel);
    static void feedUp(Vec2 pixel);
    static void feedWheel(float steps);
    /// Turns the events fed since the last call into this frame's state (host, phase 1).
    static void beginFrame();
    /// Forgets every state (tests).
    static void reset();
};

}  // namespace eng
