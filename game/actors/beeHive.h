#pragma once
// A hive: solid in some levels, and in the bee pack the trigger of every bee release.
#include "engine/core/engine.h"

class beeHive : public eng::Component {
public:
    bool isOut = false;
    // Runs once the builder has put the hive on its cell.
    void start() override;
    void onCollisionEnter(const eng::Collision& c) override;
};
