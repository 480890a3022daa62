#include "game/screens/powerUI.h"

#include "game/core/GameCentre.h"

void powerUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->PowerUI = this;
}

void powerUI::showPowerUI() { shown = true; }

void powerUI::hidePowerUI() { shown = false; }

void powerUI::runGetCallBack() {
    auto f = std::move(getCallBack);
    getCallBack = nullptr;
    hidePowerUI();
    if (f) f();
}

void powerUI::closeBtnClick() {
    auto f = std::move(closeCallBack);
    closeCallBack = nullptr;
    hidePowerUI();
    if (f) f();
}
