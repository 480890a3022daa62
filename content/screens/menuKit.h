#pragma once
// The pieces the menu screens are made of: honey, sky and grass buttons with thick dark
// outlines, cream panels and white labels with a dark outline, all from data/art/ui/menu_*.
#include <functional>
#include <string>

#include "content/screens/uiKit.h"
#include "engine/render/picture.h"
#include "engine/ui/helpers.h"

namespace menuui {

using uikit::kInk;
using uikit::kOutline;
using uikit::label;
using uikit::screenRoot;
using uikit::shade;

/// The menu art "ui/menu_NAME".
eng::PicturePtr art(const std::string& name);
/// A picture that lets presses through, stretched to its rect.
eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName);
/// A button with its click sound and squeeze; `caption` puts a label across it.
eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption = {},
                    float captionSize = 44);

}  // namespace menuui
