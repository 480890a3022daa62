#include "game/screens/winUI.h"

#include "game/core/GameCentre.h"

void winUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->winUI = this;
}

void winUI::setShotPic() { ++shots; }
void winUI::showWinUI() { shown = true; }
void winUI::hideWinUI() { shown = false; }
