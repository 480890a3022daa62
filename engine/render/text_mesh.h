#pragma once
// Text in the world (the countdown number), centred on its object and carried by its full
// world transform. The rendered text is kept and made again only when the text or the pixel
// size it needs changes; colour changes cost nothing.
#include <string>

#include "engine/render/drawable.h"
#include "engine/render/image.h"

namespace eng {

class TextMesh : public Drawable {
  public:
    std::string text;
    /// Height of one line in world units (before the object's scale).
    float fontSize = 1.0f;
    Color color{1, 1, 1, 1};

    /// Renders the text when it changed, then draws it.
    void draw(WorldPass& pass) override;
    /// How often the text has been rendered anew.
    int rebuilds() const { return rebuilds_; }
    /// The rendered text (white on transparent), null before the first draw or when empty.
    ImagePtr image() const { return image_; }

  private:
    std::string builtText_;
    int builtPixels_ = 0;
    int rebuilds_ = 0;
    ImagePtr image_;
};

}  // namespace eng
