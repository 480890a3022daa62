#pragma once
// Text to pixels for interface labels: the body in its colour, with an optional outline around
// it and an optional drop shadow under it, composed into one picture. Alpha is left to the
// draw (vertex colour), so fading a label never renders it again.
#include <string>

#include "engine/render/image.h"

namespace eng {

class Renderer;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Everything that decides the rendered pixels of a label.
struct TextLook {
    std::string text;
    int pixelSize = 24;
    /// Lines wrap at this many pixels; 0 breaks only at newlines.
    int wrapWidth = 0;
    /// How wrapped lines line up with each other.
    HAlign align = HAlign::Left;
    /// The body colour (alpha ignored).
    Rgba colour{255, 255, 255, 255};
    /// Outline thickness in pixels; 0 = none.
    int outline = 0;
    Rgba outlineColour{0, 0, 0, 255};
    /// Shadow offset in pixels (x right, y down); 0, 0 = none.
    int shadowX = 0, shadowY = 0;
    Rgba shadowColour{0, 0, 0, 128};
    bool operator==(const TextLook&) const = default;
};

/// A rendered label and where its body (the text without outline and shadow) sits in it.
struct RenderedText {
    ImagePtr image;
    int bodyX = 0, bodyY = 0, bodyWidth = 0, bodyHeight = 0;
};

/// Renders `look` with `r`'s fonts; an empty image for empty text or a missing font.
RenderedText renderText(Renderer& r, const TextLook& look);

}  // namespace eng
