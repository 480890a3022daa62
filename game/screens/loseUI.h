#pragma once
// The lose dialog. Nothing in the game opens it: a lost level restarts by itself.
#include "engine/core/engine.h"

class loseUI : public eng::Component {
  public:
    void start() override;
    void showLoseUI();
};
