#pragma once
// The menu screens' part of the state dump.
#include <nlohmann/json.hpp>

/// Adds the main menu, the level select and the stamina dialog to "screens" (opacity and
/// input) and their shown labels to "texts" (object path to text).
void addMenuScreenSections(nlohmann::ordered_json& dump);
