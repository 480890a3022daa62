#pragma once
// Gives a button its click sound, and optionally a squeeze while it is held.
#include "engine/core/engine.h"

class btnSoundPlay : public eng::Component {
public:
    bool scaleChange = false;
    void awake() override;
    void onPointerDown();
    void onPointerUp();
};
