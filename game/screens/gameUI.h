#pragma once
// The in-game HUD.
#include "engine/core/engine.h"

class gameUI : public eng::Component {
public:
    bool shown = false;
    bool tipButtonsShown = false;
    bool guideShown = false;
    /// The result picture: 0 none, 1 win, 2 lose.
    int result = 0;

    void start() override;
    void showGameUI();
    void hideGameUI();
    void hiedGameUI();
    void showTipButton(bool isShow);
    void showResoulPIc(bool isWin, bool isFresh);
    void showGuideFrame();
    void hideGuideFrame();
};
