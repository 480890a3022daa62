/*
 * Starts the main scene, loads the level tables and runs the stamina clock that gates level
 * starts. awake registers the instance, fits the view, loads the tables, credits stamina earned
 * since the last save and starts a one-second timer; a failed load stops it before the stamina
 * steps. startGame then spends a point or opens the stamina dialog. DataManager::loadData must run
 * before awake, since countPower works on the loaded values and saves the result over the stored
 * ones.
 */
#include "game/core/GameCentre.h"

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_scaler.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "game/core/ExcelToJson.h"
#include "game/round/BattleManager.h"
#include "game/screens/powerUI.h"

eng::Ref<GameCentre> GameCentre::instance;

void GameCentre::awake() {
    if (instance && instance.get() != this) {
        eng::engine().destroy(this);
        return;
    }
    instance = this;

    eng::Engine& e = object().engine();
    // Both sides are cast because integer division would give 0 for a portrait screen. A ratio of
    // 0.45 multiplies the camera size by about 1.25; a ratio of 0.75 takes the other branch and
    // scales the background by about 1.33.
    float ratio = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
    if (ratio < fDefaultRatio) {
        // Narrower than the layout: widen the view so the full grid width stays visible.
        if (eng::Camera* cam = eng::Camera::main()) cam->orthographicSize *= fDefaultRatio / ratio;
    } else {
        float s = ratio / fDefaultRatio;
        if (eng::Object* bg = e.resolve(backGround)) bg->setLocalScale({s, s, s});
        if (eng::Object* canvas = e.resolve(mainCanvas))
            if (auto* scaler = canvas->get<eng::CanvasScaler>()) scaler->matchWidthOrHeight = 1;
    }

    if (!LoadCheckJson()) {
        startupFailed = true;
        return;
    }
    countPower();
    timeRun();
}

// Stops at the first table that fails. Tables parsed before it have already been replaced, while
// the later ones and the level counts keep their old contents.
bool GameCentre::loadTables(const std::string& main, const std::string& bee,
                            const std::string& had) {
    struct Source {
        const std::string* text;
        const char* name;
        std::vector<checkT>* out;
    };
    Source sources[] = {{&main, "battleData_dog", &checkData_main},
                        {&bee, "battleData_dog_bee", &checkData_bee},
                        {&had, "battleData_dog_had", &checkData_had}};
    for (auto& s : sources) {
        std::string error;
        auto table = parseCheckTable(*s.text, s.name, error);
        if (!table) {
            eng::Log::error(error);
            return false;
        }
        *s.out = std::move(table->dataTable);
    }
    getCheckLength();
    return true;
}

bool GameCentre::LoadCheckJson() {
    return loadTables(dataJson_dog_mian, dataJson_dog_bee, dataJson_dog_had);
}

bool GameCentre::LoadCheckExcel() {
    try {
        // C++ leaves the order of these three conversions open, so none may depend on another. If
        // one throws, loadTables never runs and the tables in memory stay as they were, though
        // JSON files already converted remain rewritten.
        return loadTables(ExcelToJson::ReadExcel("battleData_dog"),
                          ExcelToJson::ReadExcel("battleData_dog_bee"),
                          ExcelToJson::ReadExcel("battleData_dog_had"));
    } catch (const std::exception& ex) {
        eng::Log::error(ex.what());
        return false;
    }
}

void GameCentre::getCheckLength() {
    std::vector<int> counts;
    // The table order fixes the indexes of maxCheck: 0 main, 1 bee, 2 had. Each entry is the
    // highest level number and not the row count, so check values "1", "" and "3" give 3; empty
    // and unparsable values are skipped.
    for (const auto* table : {&checkData_main, &checkData_bee, &checkData_had}) {
        int most = 0;
        for (const auto& row : *table) {
            if (row.check.empty()) continue;
            if (auto n = parseDecimal(row.check)) most = std::max(most, *n);
        }
        counts.push_back(most);
    }
    DataManager::maxCheck = counts;
}

void GameCentre::countPower() {
    powerRecoverT = 180;
    eng::DateTime now = eng::engine().now();
    auto& t = DataManager::timers;
    if (t.size() < 4) t = {0, 0, 0, 0};
    // A different day fills stamina to 30 and clears powerLV, both in memory and in the store.
    // powerTime may keep an old value, which does no harm because usePower restarts it at 180 when
    // a point is taken from 30.
    if (t[0] != now.day) {
        DataManager::power = 30;
        DataManager::powerLV = 0;
        eng::prefs().setInt("powerLV", 0);
    } else {
        DataManager::powerLV = eng::prefs().getInt("powerLV", 0);
    }
    int& power = DataManager::power;
    int& powerTime = DataManager::powerTime;
    if (power < 30) {
        // After a day change power is already 30, so this runs just for a stamp with the same day
        // number, and the time of day is enough.
        int elapsed = (now.hour - t[1]) * 3600 + (now.minute - t[2]) * 60 + (now.second - t[3]);
        // The first missing point needs the remaining powerTime and each further one 180 s. With
        // power 27 and powerTime 60, stamina is full after 60 + 180 * 2 = 420 s.
        if (elapsed >= powerTime + 180 * (29 - power)) {
            power = 30;
        } else if (elapsed < powerTime) {
            powerTime = powerTime - elapsed;
        } else {
            // Continuing that example, 300 s away gives (300 - 60) / 180 + 1 = 2 points, so power
            // becomes 29. The 60 s left over count towards the next point, leaving powerTime at
            // 120.
            power = power + (elapsed - powerTime) / 180 + 1;
            powerTime = 180 - ((elapsed - powerTime) % 180);
        }
        if (power >= 30) powerTime = 0;
    }
    // Stamps the store with the current time, so the next launch does not credit the same seconds
    // again.
    savePowerData();
}

// Each firing schedules the next, so one call keeps the clock going. A second call would start a
// parallel chain and make stamina recover twice as fast.
void GameCentre::timeRun() {
    eng::Ref<GameCentre> self(this);
    eng::delayCall(
        1.0f,
        [self] {
            GameCentre* gc = self.get();
            if (!gc) return;
            // The countdown rests while stamina is full, and also at powerLV 3, where starts cost
            // nothing.
            if (DataManager::power < 30 && DataManager::powerLV <= 2) gc->powerTimer();
            gc->timeRun();
        },
        object().handle());
}

void GameCentre::powerTimer() {
    int& powerTime = DataManager::powerTime;
    // Zero means no countdown is running; without this guard the next tick would grant a point for
    // free.
    if (powerTime <= 0) return;
    powerTime -= 1;
    if (powerTime <= 0) {
        DataManager::power += 1;
        // Going from 28 to 29 starts another 180 s, while going from 29 to 30 leaves the clock at
        // 0 because stamina is full.
        if (DataManager::power < 30) powerTime = 180;
    }
    savePowerData();
}

void GameCentre::usePower() {
    // Has to come before the subtraction, since it detects the step down from full. The test is
    // for exactly 30, so going from 31 to 30 starts no countdown, but going from 30 to 29 does.
    if (DataManager::power == 30) DataManager::powerTime = 180;
    if (DataManager::powerLV <= 2) DataManager::power -= 1;
    eng::prefs().setInt("power", DataManager::power);
}

void GameCentre::savePowerData() {
    eng::DateTime now = eng::engine().now();
    // countPower reads these four by position, so the order must stay day, hour, minute, second.
    // Just the store is updated: DataManager::timers keeps the loaded stamp, so a second
    // countPower without a reload would credit the same gap again.
    eng::prefs().setString("timers", DataManager::join({now.day, now.hour, now.minute, now.second}));
    eng::prefs().setInt("powerTime", DataManager::powerTime);
    eng::prefs().setInt("power", DataManager::power);
}

bool GameCentre::spendForStart() {
    // powerLV 3 passes even with no points left, and usePower then leaves the count alone. Below
    // that at least one point is needed, which keeps power from going negative here.
    if (DataManager::power <= 0 && DataManager::powerLV != 3) return false;
    usePower();
    return true;
}

void GameCentre::openPowerDialog(rewardCallback_Delegate getCallBack,
                                 rewardCallback_Delegate closeBack) {
    // Without a dialog the request ends here with a log line, and neither callback runs.
    powerUI* dialog = PowerUI.get();
    if (!dialog) {
        eng::Log::error("No stamina and no stamina dialog in the scene");
        return;
    }
    // A slot whose argument is not given keeps what it held.
    if (getCallBack) dialog->getCallBack = std::move(getCallBack);
    if (closeBack) dialog->closeCallBack = std::move(closeBack);
    dialog->showPowerUI();
}

void GameCentre::startGame(int check, rewardCallback_Delegate callBack,
                           rewardCallback_Delegate closeBack) {
    if (spendForStart()) {
        // On this path the level starts before callBack runs; through the dialog the order is
        // reversed, so callBack must work both ways.
        if (BattleManager* bm = battle_M.get()) bm->gameStart(check);
        if (callBack) callBack();
        return;
    }
    rewardCallback_Delegate thenStart;
    if (callBack) {
        // The dialog may hold this callback for a long time, so it keeps a checked reference and
        // looks up the battle manager when it runs.
        eng::Ref<GameCentre> self(this);
        thenStart = [callBack, self, check] {
            callBack();
            if (GameCentre* gc = self.get())
                if (BattleManager* bm = gc->battle_M.get()) bm->gameStart(check);
        };
    }
    openPowerDialog(std::move(thenStart), std::move(closeBack));
}

void GameCentre::startGame(rewardCallback_Delegate callBack, rewardCallback_Delegate closeBack) {
    if (spendForStart()) {
        if (callBack) callBack();
        return;
    }
    openPowerDialog(std::move(callBack), std::move(closeBack));
}

void GameCentre::BtnSound() { soundManager::btnSound(); }
