#pragma once
// An interface picture: a picture with a colour and a fill amount, laid out by its rect.
#include "engine/core/engine.h"
#include "engine/render/picture.h"

namespace eng {

class UiImage : public Component {
public:
    PicturePtr picture;
    Color color{1, 1, 1, 1};
    /// 0..1, how much of the picture shows (filled from the left).
    float fillAmount = 1.0f;
    /// The layout size in reference units.
    Vec2 size{100, 100};
    /// Sizes the image to its picture's own pixel size.
    void setNativeSize() {
        if (picture) size = {static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    }
};

}  // namespace eng
