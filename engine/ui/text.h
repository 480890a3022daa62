#pragma once
// An interface text label (UTF-8, Chinese included) laid out in its object's rect. The rendered
// text is kept and made again only when what it shows changes: the text, the pixel size, the
// wrap width, the colour or the outline and shadow. Alpha, group fades and the object's scale
// are applied when drawing and cost nothing.
#include <SDL_pixels.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_render.h"

namespace eng {

class UiPass;

class UiText : public Component {
  public:
    std::string text;
    /// Line height in reference units.
    float fontSize = 32;
    /// The text colour; alpha fades it.
    Color color{1, 1, 1, 1};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    /// Breaks lines at the rect's width (else only at newlines).
    bool wrap = true;
    /// Outline thickness in reference units; 0 = none.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    /// Shadow offset in reference units (y up); 0, 0 = none.
    Vec2 shadowOffset{};
    Color shadowColor{0, 0, 0, 0.5f};
    /// Whether the label catches the pointer; labels let presses through to what they cover.
    bool raycastTarget = false;

    /// How often the text has been rendered anew.
    int rebuilds() const { return rebuilds_; }
    /// The rendered text, null before the first draw or when empty.
    ImagePtr image() const { return built_.image; }
    /// The size of the rendered text body in reference units (after the last draw).
    Vec2 renderedSize() const { return renderedSize_; }
    /// Renders the text when it changed and queues it in `frame` with the groups' `alpha`.
    void draw(UiPass& pass, const UiFrame& frame, float alpha);

  private:
    TextLook look_;
    RenderedText built_;
    int rebuilds_ = 0;
    Vec2 renderedSize_{};
};

/// Queues `rendered` in `pass`, lined up inside `box` (own space, y up) of `toScreen`; `pxPerUnit`
/// is the rendered pixels per unit of that space.
void drawTextIn(UiPass& pass, const RenderedText& rendered, const Rect& box, const Affine& toScreen,
                float pxPerUnit, HAlign h, VAlign v, SDL_Color tint);

}  // namespace eng
