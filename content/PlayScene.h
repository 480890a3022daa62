#pragma once
// The play objects of the main scene around the round controller.
class BattleManager;

namespace eng {
class Object;
}

/// Gives the round controller its templates, and builds the permanent scenery under its prop
/// container, the countdown, the line controller and the background picture on `background`.
void buildPlayScene(BattleManager& battle, eng::Object& background);
