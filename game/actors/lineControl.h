#pragma once
// Reads the pointer every frame while drawing is allowed and turns the stroke into a line.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

class line;

class lineControl : public eng::Component {
public:
    std::string linePre;
    eng::Handle lineFrame;
    eng::Ref<eng::AudioSource> lineSource;
    eng::Ref<line> currenLine;
    bool mouseDown = false;
    float lineWidth = 0.2f;

    void start() override;
    void update() override;
    void startDraw();
    void DrawIng();
    void endDraw();
    void playLineSound();
};
