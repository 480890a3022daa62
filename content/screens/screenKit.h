#pragma once
// The pieces the play screens are made of, in one look: honey, sky and grass buttons with thick
// dark outlines, cream panels and white labels with a dark outline.
#include <functional>
#include <string>

#include "engine/render/picture.h"
#include "engine/ui/helpers.h"

namespace playui {

/// The dark brown of every outline.
inline constexpr eng::Color kOutline{0.239f, 0.173f, 0.141f, 1};
/// The brown of text on cream panels.
inline constexpr eng::Color kInk{0.353f, 0.227f, 0.102f, 1};

/// The interface art "ui/NAME".
eng::PicturePtr art(const std::string& name);
/// A screen root spanning the canvas, with its group fader hidden.
eng::Object* screenRoot(eng::Object* canvas, const std::string& name);
/// A darkened backdrop over the whole screen that catches presses.
eng::Object* shade(eng::Object* parent, float opacity);
/// A picture that lets presses through.
eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName);
/// A white label with a dark outline.
eng::Object* label(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& text, float fontSize,
                   eng::Color color = {1, 1, 1, 1}, float outline = 4);
/// A button with its click sound and squeeze; `caption` puts a label across it.
eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption = {},
                    float captionSize = 44);
/// Makes `o` pulse gently for as long as it exists.
void pulse(eng::Object* o);

}  // namespace playui
