#pragma once
// A picture that exists in a dog and a boy version: shows the one of this build.
#include "engine/core/engine.h"
#include "engine/render/picture.h"

class PIcChange : public eng::Component {
public:
    eng::PicturePtr BoyPic;
    eng::PicturePtr DogPic;
    void awake() override;
};
