#pragma once
// The pieces both the menu screens and the play screens are made of: honey, sky and grass
// buttons with thick dark outlines, cream panels and white labels with a dark outline. Each
// screen family picks its art through its own kit (menuKit.h, screenKit.h).
#include <functional>
#include <string>

#include "engine/render/picture.h"
#include "engine/ui/helpers.h"

namespace uikit {

/// The dark brown of every outline.
inline constexpr eng::Color kOutline{0.239f, 0.173f, 0.141f, 1};
/// The brown of text on cream panels.
inline constexpr eng::Color kInk{0.353f, 0.227f, 0.102f, 1};

/// A screen root spanning the canvas with its group fader, shown or hidden.
eng::Object* screenRoot(eng::Object* canvas, const std::string& name, bool shown);
/// A darkened backdrop over the whole parent that catches presses.
eng::Object* shade(eng::Object* parent, float opacity);
/// A white label with a dark outline (`outline` 0 = plain, in `color`).
eng::Object* label(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& text, float fontSize,
                   eng::Color color = {1, 1, 1, 1}, float outline = 4);
/// A picture that lets presses through, stretched to its rect unless `preserveAspect`.
eng::Object* pictureDecor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                          eng::Vec2 pos, eng::Vec2 size, eng::PicturePtr picture,
                          bool preserveAspect);
/// A button showing `picture`, with its click sound and squeeze; `caption` puts a label across
/// it.
eng::Object* pictureButton(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                           eng::Vec2 pos, eng::Vec2 size, eng::PicturePtr picture,
                           std::function<void()> onClick, const std::string& caption,
                           float captionSize);

}  // namespace uikit
