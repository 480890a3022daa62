/*
 * Gathers the running game's state into one ordered JSON object, whose keys keep the order of
 * assignment, and writes it out as indented text.
 */
#include "app/dump.h"

#include <fstream>

#include "content/Boot.h"
#include "content/StateDump.h"
#include "engine/core/log.h"
#include "engine/java/desktop_activity.h"

nlohmann::ordered_json buildDump(GameRuntime& runtime) {
    nlohmann::ordered_json d;
    d["time"] = runtime.engine().time();
    d["data"] = dumpData();
    d["prefs"] = dumpPrefs();
    d["activity"] = runtime.activity().callsJson();
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    // Errors keep their place among the other lines; the prefix alone marks them.
    for (const auto& l : eng::Log::lines()) log.push_back(l.error ? "error: " + l.text : l.text);
    d["log"] = std::move(log);
    addGameSections(d);
    return d;
}

bool writeDump(GameRuntime& runtime, const std::string& path) {
    // Opened before the dump is built, so a bad path costs nothing; an earlier dump there is
    // replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        eng::Log::error("Cannot write the dump to " + path);
        return false;
    }
    out << buildDump(runtime).dump(2) << "\n";
    return static_cast<bool>(out);
}
