#pragma once
// The state dump of a headless run: one JSON object.
#include <string>

#include <nlohmann/json.hpp>

class GameRuntime;

/// The whole state: time, progress fields, stored prefs, activity calls, log, battle, screens.
nlohmann::ordered_json buildDump(GameRuntime& runtime);
/// Writes the dump to `path`; false (with an error line) when the file cannot be written.
bool writeDump(GameRuntime& runtime, const std::string& path);
