/*
 * Smooths the frame time in update and draws it in onGUI, which also triggers the single drop in
 * resolution. The screen size stored in awake is the base for that drop.
 */
#include "game/screens/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/ui/display_mode.h"
#include "engine/ui/gui.h"

void FPSDisplay::awake() {
    initScreenW = eng::engine().screenWidth();
    initScreenH = eng::engine().screenHeight();
}

void FPSDisplay::update() {
    // The engine has no time scale, so the unscaled and the game frame time are one value.
    const float frame = eng::engine().deltaTime();
    // Moves a tenth of the way to the newest frame: from 0.020 s, a frame of 0.120 s gives 0.030
    // s.
    deltaTime += (frame - deltaTime) * 0.1f;
    tt += frame;
}

std::string FPSDisplay::text(float seconds) {
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000.0f, 1.0f / seconds);
}

void FPSDisplay::onGUI() {
    const int w = eng::engine().screenWidth();
    const int h = eng::engine().screenHeight();
    const int f = h * 2 / 100;
    eng::gui::label({0, 0, static_cast<float>(w), static_cast<float>(f)}, text(deltaTime), f,
                    {1, 1, 1, 1}, eng::HAlign::Left, eng::VAlign::Top);
    // lastTT is still 0 before the change, so the middle test is the warm-up; hadChange rules out
    // a second drop.
    if (1.0f / deltaTime < 20 && tt - lastTT > 5 && !hadChange) changeSCreen();
}

void FPSDisplay::changeSCreen() {
    hadChange = true;
    lastTT = tt;
    eng::display::setResolution(static_cast<int>(initScreenW * 0.85f),
                                static_cast<int>(initScreenH * 0.85f), true);
    eng::display::setTargetFrameRate(30);
}
