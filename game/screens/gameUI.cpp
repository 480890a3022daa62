#include "game/screens/gameUI.h"

#include "game/core/GameCentre.h"

void gameUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->GameUI = this;
}

void gameUI::showGameUI() {
    shown = true;
    showTipButton(true);
    showResoulPIc(true, true);
}

void gameUI::hideGameUI() { shown = false; }
void gameUI::hiedGameUI() { hideGameUI(); }
void gameUI::showTipButton(bool isShow) { tipButtonsShown = isShow; }

void gameUI::showResoulPIc(bool isWin, bool isFresh) { result = isFresh ? 0 : (isWin ? 1 : 2); }

void gameUI::showGuideFrame() { guideShown = true; }
void gameUI::hideGuideFrame() { guideShown = false; }
