/*
 * Builds the shared widgets by laying an engine panel, text or button under the given parent and
 * then adjusting the components on it. Pictures arrive already loaded, so each screen family
 * decides where its art comes from, and every builder returns its object for further children or
 * changes.
 */
#include "content/screens/uiKit.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/btnSoundPlay.h"

namespace uikit {

eng::Object* screenRoot(eng::Object* canvas, const std::string& name, bool shown) {
    eng::Object* root = eng::uiPanel(canvas, name, eng::anchor::stretch, {0, 0}, {0, 0});
    eng::uiGroup(root, shown);
    return root;
}

eng::Object* shade(eng::Object* parent, float opacity) {
    eng::Object* o = eng::uiPanel(parent, "shade", eng::anchor::stretch, {0, 0}, {0, 0});
    // raycastTarget is left as it comes, unlike in pictureDecor, because the backdrop has to catch
    // presses.
    o->add<eng::UiImage>().color = {0.12f, 0.16f, 0.21f, opacity};
    return o;
}

eng::Object* label(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, const std::string& text, float fontSize,
                   eng::Color color, float outline) {
    eng::Object* o = eng::uiText(parent, name, anchors, pos, size, text, fontSize, color);
    auto* t = o->get<eng::UiText>();
    t->outlineWidth = outline;
    t->outlineColor = kOutline;
    // The shadow drops straight down by the outline's width, so the default 4 gives an offset of
    // {0, -4}; a plain label gets no shadow here.
    if (outline > 0) {
        t->shadowOffset = {0, -outline};
        t->shadowColor = {kOutline.r, kOutline.g, kOutline.b, 0.6f};
    }
    return o;
}

eng::Object* pictureDecor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                          eng::Vec2 pos, eng::Vec2 size, eng::PicturePtr picture,
                          bool preserveAspect) {
    eng::Object* o = eng::uiPanel(parent, name, anchors, pos, size, std::move(picture));
    if (auto* img = o->get<eng::UiImage>()) {
        img->raycastTarget = false;
        // This only switches the flag on; passing false leaves the image's own setting untouched.
        if (preserveAspect) img->preserveAspect = true;
    }
    return o;
}

eng::Object* pictureButton(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                           eng::Vec2 pos, eng::Vec2 size, eng::PicturePtr picture,
                           std::function<void()> onClick, const std::string& caption,
                           float captionSize) {
    eng::Object* o =
        eng::uiButton(parent, name, anchors, pos, size, std::move(picture), std::move(onClick));
    o->add<btnSoundPlay>().scaleChange = true;
    // The caption is a child stretched over the button and shifted by 6 on y; an empty caption
    // creates no child.
    if (!caption.empty())
        label(o, "label", eng::anchor::stretch, {0, 6}, {0, 0}, caption, captionSize);
    return o;
}

}  // namespace uikit
