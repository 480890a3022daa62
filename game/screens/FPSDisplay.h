#pragma once
// The frame-time overlay in the top-left corner. It also adapts the display once: when the
// frame rate first falls below 20 after the first 5 s, the game renders at 85 % of the
// display's resolution and caps itself at 30 frames a second.
#include "engine/core/engine.h"

class FPSDisplay : public eng::Component {
  public:
    /// Smoothed frame time, seconds.
    float deltaTime = 0;
    bool hadChange = false;
    /// Game time since the overlay was made, seconds.
    float tt = 0;
    /// `tt` when the resolution was lowered.
    float lastTT = 0;
    int initScreenW = 0;
    int initScreenH = 0;

    void awake() override;
    void update() override;
    void onGUI() override;
    void changeSCreen();

    /// The overlay's text for a smoothed frame time of `seconds`: "25.0 ms (40 fps)".
    static std::string text(float seconds);
};
