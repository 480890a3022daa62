#pragma once
// A rain cloud: once the battle starts it drops a rain drop every 0.2 s until it is gone.
#include <string>

#include "engine/core/engine.h"

class cloudControl : public eng::Component {
public:
    std::string RanDrop;
    void DropRain();
    void setRainDrop();
    void onDestroy() override;
};
