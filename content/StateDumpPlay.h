#pragma once
// The dump sections of the round and of the screens over it.
#include <nlohmann/json.hpp>

/// Adds "battle" (the round's state, the level's objects and each character's bites) and the
/// HUD, hint overlay and win and lose dialogs to "screens" and "texts".
void addPlaySections(nlohmann::ordered_json& dump);
