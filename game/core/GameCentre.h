#pragma once
// The main scene's central object: the registry every screen and the round reach first, the
// owner of the three loaded level tables and of the stamina clock.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/checkT.h"
#include "game/services/rewardCallback_Delegate.h"

class BattleManager;
class winUI;
class loseUI;
class checkUI;
class mainUI;
class gameUI;
class TipUI;
class powerUI;

class GameCentre : public eng::Component {
public:
    static eng::Ref<GameCentre> instance;

    eng::Handle mainCanvas;
    eng::Handle backGround;
    float fDefaultRatio = 0.5622189f;
    eng::Ref<BattleManager> battle_M;
    eng::Ref<::winUI> winUI;
    eng::Ref<::loseUI> loseUI;
    eng::Ref<::checkUI> checkUI;
    eng::Ref<::mainUI> mainUI;
    eng::Ref<gameUI> GameUI;
    eng::Ref<::TipUI> TipUI;
    eng::Ref<powerUI> PowerUI;
    std::vector<checkT> checkData_main;
    std::vector<checkT> checkData_bee;
    std::vector<checkT> checkData_had;
    std::string dataJson_dog_mian;
    std::string dataJson_dog_bee;
    std::string dataJson_dog_had;
    std::string dataJson_boy;
    int powerRecoverT = 0;

    /// True when the level tables could not be read; start-up stopped there.
    bool startupFailed = false;

    void awake() override;

    /// Loads the three level tables from their texts, then the level counts. False (with an
    /// error line naming the table and row) when a table cannot be read.
    bool LoadCheckJson();
    /// The same, with each table converted from its spreadsheet (an editor-time path).
    bool LoadCheckExcel();
    void getCheckLength();

    void countPower();
    void timeRun();
    void powerTimer();
    void usePower();
    void savePowerData();
    /// The stamina gate in front of level `check`.
    void startGame(int check, rewardCallback_Delegate callBack, rewardCallback_Delegate closeBack);
    /// The stamina gate without a level: the caller starts the level itself.
    void startGame(rewardCallback_Delegate callBack, rewardCallback_Delegate closeBack);
    void BtnSound();

private:
    /// Spends a point when the gate lets a start through.
    bool spendForStart();
    void openPowerDialog(rewardCallback_Delegate getCallBack, rewardCallback_Delegate closeBack);
    bool loadTables(const std::string& main, const std::string& bee, const std::string& had);
};
