#include "game/round/BattleManager.h"

#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"

void BattleManager::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->battle_M = this;
    if (PropPres.empty()) PropPres.resize(1);
    PropPres[0] = DataManager::isDog ? dogPre : boyPre;
}

void BattleManager::gameStart(int check) {
    if (check == -1) check = theCheck;
    theCheck = check;
    gameIng = true;
}
