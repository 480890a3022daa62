/*
 * Fronts uikit for the play screens, so that callers such as buildWinUI pass bare art names
 * instead of pictures. Roots built here start hidden and decor keeps its picture's aspect; a
 * caller that wants it stretched clears preserveAspect afterwards, as the win dialog does for its
 * panel.
 */
#include "content/screens/screenKit.h"

#include <utility>

#include "game/audio/breathBtn.h"

namespace playui {

eng::PicturePtr art(const std::string& name) {
    // The name "panel" loads "ui/panel".
    return eng::Picture::load("ui/" + name);
}

eng::Object* screenRoot(eng::Object* canvas, const std::string& name) {
    return uikit::screenRoot(canvas, name, false);
}

eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& artName) {
    return uikit::pictureDecor(parent, name, anchors, pos, size, art(artName), true);
}

eng::Object* button(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                    eng::Vec2 pos, eng::Vec2 size, const std::string& artName,
                    std::function<void()> onClick, const std::string& caption, float captionSize) {
    return uikit::pictureButton(parent, name, anchors, pos, size, art(artName), std::move(onClick),
                                caption, captionSize);
}

void pulse(eng::Object* o) {
    o->add<breathBtn>();
}

}  // namespace playui
