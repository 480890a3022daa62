/*
 * Builds the game's share of the state dump as ordered JSON. Progress fields and stored
 * preferences each come back as an object of their own, while the screen and round sections are
 * written into a dump the caller passes in, menu screens first.
 */
#include "content/StateDump.h"

#include "content/StateDumpPlay.h"
#include "content/StateDumpScreens.h"
#include "engine/prefs/store.h"
#include "game/core/DataManager.h"

nlohmann::ordered_json dumpData() {
    nlohmann::ordered_json d;
    d["power"] = DataManager::power;
    d["checkType"] = DataManager::checkType;
    d["checks"] = DataManager::checks;
    d["maxCheck"] = DataManager::maxCheck;
    d["checkUnlock"] = DataManager::checkUnlock;
    d["keyNum"] = DataManager::keyNum;
    d["powerLV"] = DataManager::powerLV;
    d["timers"] = DataManager::timers;
    d["powerTime"] = DataManager::powerTime;
    d["hadAddDesk"] = DataManager::hadAddDesk;
    d["voice"] = DataManager::voice;
    // The pointer itself has no JSON form: a set one becomes a fixed string, an unset one null.
    d["sdk"] = DataManager::sdk ? nlohmann::ordered_json("Context_SDK") : nlohmann::ordered_json();
    d["firstCheck"] = DataManager::firstCheck;
    d["isDog"] = DataManager::isDog;
    return d;
}

// Starting from an explicit object makes an empty store dump as {} and not as null.
nlohmann::ordered_json dumpPrefs() {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& e : eng::prefs().entries()) {
        if (auto* i = std::get_if<int>(&e.value))
            p[e.key] = *i;
        else
            p[e.key] = std::get<std::string>(e.value);
    }
    return p;
}

void addGameSections(nlohmann::ordered_json& dump) {
    addMenuScreenSections(dump);
    addPlaySections(dump);
}
