#include "game/screens/checkUI.h"

#include "game/core/GameCentre.h"

void checkUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->checkUI = this;
}

void checkUI::showCheckUI() { shown = true; }
void checkUI::hideCheckUI() { shown = false; }
