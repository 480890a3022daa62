#pragma once
// Builders of the menu screens: the main menu, the level select and the stamina dialog. Each
// makes its screen under `canvas` (the interface root) as the flows expect it before any code
// runs: the menu shown with its consent panel up, the level select and the dialog hidden.
namespace eng {
class Object;
}

/// The main menu, "Canvas/mainUI".
void buildMainUI(eng::Object* canvas);
/// The level select, "Canvas/checkUI", with its level button template.
void buildCheckUI(eng::Object* canvas);
/// The stamina dialog, "Canvas/powerUI".
void buildPowerUI(eng::Object* canvas);
