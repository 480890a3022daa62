#include "game/screens/mainUI.h"

#include "game/core/GameCentre.h"

void mainUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->mainUI = this;
}

void mainUI::showMainUI() { shown = true; }
void mainUI::hiedMainUI() { shown = false; }
