/*
 * Keeps the player's state in static fields and moves it to and from the key-value store. loadData
 * fills the fields, and saveData writes the general ones back, leaving timers and powerTime to
 * GameCentre::savePowerData. powerLV is not loaded here: GameCentre::countPower reads it, so a
 * saveData before that would store the initial 0 over the saved value.
 */
#include "game/core/DataManager.h"

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "game/core/ToolLogic.h"
#include "game/services/AD_SDK.h"
#include "game/services/Context_SDK.h"
#include "game/services/Platform_SDK.h"

int DataManager::power = 0;
int DataManager::checkType = 0;
std::vector<int> DataManager::checks;
std::vector<int> DataManager::maxCheck;
std::vector<int> DataManager::checkUnlock;
int DataManager::keyNum = 0;
int DataManager::powerLV = 0;
std::vector<int> DataManager::timers;
int DataManager::powerTime = 0;
bool DataManager::hadAddDesk = false;
bool DataManager::voice = false;
std::shared_ptr<Context_SDK> DataManager::sdk;
int DataManager::firstCheck = 0;
bool DataManager::isDog = false;

// These values must match the initialisers above, so a new field needs an entry in both places.
void DataManager::resetFields() {
    power = 0;
    checkType = 0;
    checks.clear();
    maxCheck.clear();
    checkUnlock.clear();
    keyNum = 0;
    powerLV = 0;
    timers.clear();
    powerTime = 0;
    hadAddDesk = false;
    voice = false;
    sdk.reset();
    firstCheck = 0;
    isDog = false;
}

std::string DataManager::join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

// The fallback does two jobs: its length is handed to the parser, and its values are returned when
// the key is absent or the text does not parse.
std::vector<int> DataManager::loadArray(const std::string& key, std::vector<int> fallback) {
    eng::KeyValueStore& store = eng::prefs();
    if (!store.hasKey(key)) return fallback;
    std::string text = store.getString(key, "");
    // A damaged value (hand-edited or cut short) must not take the game down: the default
    // stands in, and the log says which key was bad.
    if (auto values = ToolLogic::parseStrict(text, fallback.size())) return *values;
    eng::Log::error("Stored \"" + key + "\" is damaged (\"" + text + "\"); using " + join(fallback));
    return fallback;
}

void DataManager::loadData() {
    eng::KeyValueStore& store = eng::prefs();
    isDog = true;
    Platform_SDK::Instance()->initSDK(std::make_shared<AD_SDK>());
    // On a first run the 50 does not last: the default timers hold day 0, which matches no
    // calendar day, so GameCentre::countPower sets power to 30.
    power = store.getInt("power", 50);
    powerTime = store.getInt("powerTime", 0);
    timers = loadArray("timers", {0, 0, 0, 0});
    checks = loadArray("checks", {1, 1, 1});
    checkUnlock = loadArray("checkUnlock", {1, 0, 0});
    firstCheck = store.getInt("firstCheck", 0);
    keyNum = store.getInt("keyNum", 1);
    // Sound is on when nothing was stored; once the key exists, just the value 1 means on.
    voice = !store.hasKey("voice") || store.getInt("voice", 0) == 1;
    hadAddDesk = store.hasKey("hadAddDesk");
}

void DataManager::saveData() {
    eng::KeyValueStore& store = eng::prefs();
    store.setInt("power", power);
    store.setInt("powerLV", powerLV);
    store.setString("checks", join(checks));
    store.setString("checkUnlock", join(checkUnlock));
    store.setInt("keyNum", keyNum);
    store.setInt("voice", voice ? 1 : 0);
    // loadData tests whether the key exists and ignores its value, so writing 0 here would read
    // back as granted.
    if (hadAddDesk) store.setInt("hadAddDesk", 1);
}
