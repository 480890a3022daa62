#pragma once
// The pieces the menu screens are made of: honey, sky and grass buttons with thick dark
// outlines, cream panels and white labels with a dark outline, all from data/art/ui/menu_*.
#include <functional>
#include <string>

#include "engine/render/picture.h"
#include "engine/ui/helpers.h"

namespace menuui {

/// The dark brown of every outline.
inline constexpr eng::Color kOutline{0.239f, 0.173f, 0.141f, 1};
/// The brown of text on cream panels.
inline constexpr eng::Color kInk{0.353f, 0.227f, 0.102f, 1};

/// The menu art "ui/menu_NAME".
eng::PicturePtr art(const std::string& name);
/// A screen root spanning the canvas with its group fader, shown or hidden.
eng::Object* screenRoot(eng::Object* canvas, const std::string& name, bool shown);
/// A darkened backdrop over the whole parent that catches presses.
eng::Object* shade(eng::Object* parent, float opacity);
/// A picture that lets presses through, stretched to its rect.
eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName);
/// A white label with a dark outline (`outline` 0 = plain, in `color`).
eng::Object* label(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& text, float fontSize,
                   eng::Color color = {1, 1, 1, 1}, float outline = 4);
/// A button with its click sound and squeeze; `caption` puts a label across it.
eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption = {},
                    float captionSize = 44);

}  // namespace menuui
