#pragma once
// The pieces the play screens are made of, in one look: honey, sky and grass buttons with thick
// dark outlines, cream panels and white labels with a dark outline.
#include <functional>
#include <string>

#include "content/screens/uiKit.h"
#include "engine/render/picture.h"
#include "engine/ui/helpers.h"

namespace playui {

using uikit::kInk;
using uikit::kOutline;
using uikit::label;
using uikit::shade;

/// The interface art "ui/NAME".
eng::PicturePtr art(const std::string& name);
/// A screen root spanning the canvas, with its group fader hidden.
eng::Object* screenRoot(eng::Object* canvas, const std::string& name);
/// A picture that lets presses through, keeping its aspect.
eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName);
/// A button with its click sound and squeeze; `caption` puts a label across it.
eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption = {},
                    float captionSize = 44);
/// Makes `o` pulse gently for as long as it exists.
void pulse(eng::Object* o);

}  // namespace playui
