#pragma once
// The menu screens' part of the state dump, and the entry every screen has under "screens".
#include <nlohmann/json.hpp>

namespace eng {
class Component;
}

/// Adds the main menu, the level select and the stamina dialog to "screens" (opacity and
/// input) and their shown labels to "texts" (object path to text).
void addMenuScreenSections(nlohmann::ordered_json& dump);
/// Adds `screen` under "screens" as `name`: its group's opacity and whether it takes input
/// (fully shown and taking input when it has no group). Nothing when `screen` is null.
void addScreenSection(nlohmann::ordered_json& dump, const char* name, const eng::Component* screen);
