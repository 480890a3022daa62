/*
 * Builds interface objects by creating an object under a parent and adding the components it
 * needs. The box, button, text and scroll builders all start from uiPanel(), which sets the
 * layout, and then add their own parts. The returned pointers are for further setup or for use as
 * the parent of the next call.
 */
#include "engine/ui/helpers.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace eng {

Object* uiCanvas(const std::string& name, float matchWidthOrHeight, Object* parent) {
    Object* o = engine().create(name, parent);
    o->add<CanvasScaler>().matchWidthOrHeight = matchWidthOrHeight;
    return o;
}

Object* uiPanel(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                PicturePtr picture) {
    Object* o = engine().create(name, parent);
    o->add<RectTransform>().set(anchors.min, anchors.max, pos, size);
    // Without a picture no UiImage is added, so callers such as uiBox() can add their own.
    if (picture) o->add<UiImage>().picture = std::move(picture);
    return o;
}

Object* uiBox(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
              Color color) {
    Object* o = uiPanel(parent, name, anchors, pos, size);
    o->add<UiImage>().color = color;
    return o;
}

Object* uiButton(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                 PicturePtr picture, std::function<void()> onClick) {
    Object* o = uiPanel(parent, name, anchors, pos, size, std::move(picture));
    auto& b = o->add<Button>();
    // An empty function is not registered, because calling it on a click would throw.
    if (onClick) b.addClickListener(std::move(onClick));
    return o;
}

Object* uiText(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
               const std::string& text, float fontSize, Color color, HAlign h, VAlign v) {
    Object* o = uiPanel(parent, name, anchors, pos, size);
    auto& t = o->add<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.hAlign = h;
    t.vAlign = v;
    return o;
}

Object* uiScroll(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                 float contentHeight) {
    Object* o = uiPanel(parent, name, anchors, pos, size);
    Object* content = engine().create("content", o);
    auto& rt = content->add<RectTransform>();
    // Anchored across the parent's top edge, the width of 0 is a zero margin, so the content is as
    // wide as the area; the pivot at its top centre makes it hang downwards.
    rt.set(anchor::topStretch.min, anchor::topStretch.max, {0, 0}, {0, contentHeight}, {0.5f, 1});
    o->add<ScrollRect>().content = &rt;
    return o;
}

CanvasGroup& uiGroup(Object* o, bool shown) {
    // An existing group is reused, since a second one on the same object would multiply its alpha
    // with the first.
    CanvasGroup* g = o->get<CanvasGroup>();
    if (!g) g = &o->add<CanvasGroup>();
    g->setShown(shown);
    return *g;
}

}  // namespace eng
