/*
 * Gives the menu screens their building blocks by turning a short art name into a menu picture and
 * passing it to the shared kit.
 */
#include "content/screens/menuKit.h"

#include <utility>

namespace menuui {

eng::PicturePtr art(const std::string& name) {
    // For example, "bg" becomes "ui/menu_bg". Callers must leave the prefix out, or it is added
    // twice.
    return eng::Picture::load("ui/menu_" + name);
}

eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName) {
    return uikit::pictureDecor(parent, name, anchors, pos, size, art(artName), false);
}

eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption, float captionSize) {
    return uikit::pictureButton(parent, name, anchors, pos, size, art(artName), std::move(onClick),
                                caption, captionSize);
}

}  // namespace menuui
