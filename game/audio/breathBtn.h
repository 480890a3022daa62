#pragma once
// Makes a button pulse for as long as it exists.
#include "engine/core/engine.h"

class breathBtn : public eng::Component {
public:
    void awake() override;
};
