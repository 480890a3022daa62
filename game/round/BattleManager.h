#pragma once
// The round controller: builds a level from its table rows and plays it from drawing to win or
// loss, with restart, level skip and leaving.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/round/hivData.h"

namespace eng {
class TextMesh;
}

enum class BattleType { Save = 0, Bone = 1 };

class BattleManager : public eng::Component {
public:
    std::string beePre;
    eng::Handle beeFrame;
    eng::Handle checkFrame;
    eng::Handle lineFrame;
    std::string dogPre;
    std::string boyPre;
    std::vector<std::string> PropPres;
    std::vector<std::vector<int>> propData;
    eng::Handle timerNum;
    std::vector<eng::Handle> masters;
    int mastrNum = 0;
    std::vector<hivData> hivDatas;
    bool canDrow = true;
    int theCheck = 0;
    int timer = 10;
    bool gameIng = false;
    bool isBone = false;
    BattleType battleType = BattleType::Save;

    void start() override;

    // Building
    void setMap();
    void setProp(int x, int y, const std::string& propStr);

    // The round
    void gameStart(int check);
    void FreshGame();
    void startBattle();
    void outBee();
    void touchOutBee();
    void setBee(bool isBig, eng::Handle biv);
    void timerRun();
    void DogByBite();
    void DogDied();
    void gameLose();
    void gameWin();
    void restartGame();
    void nextCheck();
    void backMain();
};
