#pragma once
// The level select.
#include "engine/core/engine.h"

class checkUI : public eng::Component {
public:
    bool shown = false;
    void start() override;
    void showCheckUI();
    void hideCheckUI();
};
