#pragma once
// Builders of the screens over the play: the HUD, the hint overlay, the win and lose dialogs
// and the frame-time overlay. Each makes its screen under `canvas` (the interface root) hidden,
// as the round expects it before its first show.
namespace eng {
class Object;
}

/// The HUD, "Canvas/gameUI".
void buildGameUI(eng::Object* canvas);
/// The hint overlay, "Canvas/TipUI".
void buildTipUI(eng::Object* canvas);
/// The win dialog, "Canvas/winUI".
void buildWinUI(eng::Object* canvas);
/// The lose dialog, "Canvas/loseUI".
void buildLoseUI(eng::Object* canvas);
/// The frame-time overlay, a top-level object "FPSDisplay".
void buildFPSDisplay();
