#pragma once
// Marks a placed level prop and receives its prop text.
#include <string>

#include "engine/core/engine.h"

class propPre : public eng::Component {
public:
    void initProp(const std::string& str);
};
