#pragma once
// The win dialog.
#include "engine/core/engine.h"

class winUI : public eng::Component {
public:
    bool shown = false;
    int shots = 0;

    void start() override;
    void setShotPic();
    void showWinUI();
    void hideWinUI();
};
