#pragma once
// The main menu.
#include "engine/core/engine.h"

class mainUI : public eng::Component {
public:
    bool shown = true;
    void start() override;
    void showMainUI();
    void hiedMainUI();
};
