#pragma once
// A protected character drawn with plain pictures: counts bites and loses the level itself.
#include "engine/core/engine.h"

class master : public eng::Component {
public:
    bool byBite = false;
    bool dieh = false;
    int bitNum = 0;

    void awake() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(const eng::TriggerEvent& t) override;
    void cryChange();
    void roleDied();
};
