#pragma once
// The game's parts of the state dump.
#include <nlohmann/json.hpp>

/// Every progress field by its name.
nlohmann::ordered_json dumpData();
/// Every stored key with its value.
nlohmann::ordered_json dumpPrefs();
/// Adds the sections of the play and the screens ("battle", "screens", "texts") when present.
void addGameSections(nlohmann::ordered_json& dump);
