#pragma once
// One rain drop: vanishes 0.05 s after it first touches anything.
#include "engine/core/engine.h"

class rainDropControl : public eng::Component {
public:
    bool hadOver = false;
    void onCollisionEnter(const eng::Collision&) override { setOver(); }
    void onTriggerEnter(const eng::TriggerEvent&) override { setOver(); }
    void setOver();
};
