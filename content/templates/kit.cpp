/*
 * Assembles template objects: children, their sprites, and recursive passes that stamp a layer,
 * tag or order on a whole tree. Those passes reach only what exists when they run, so templates
 * call them after adding their children.
 */
#include "content/templates/kit.h"

#include "engine/core/engine.h"
#include "engine/render/picture.h"

namespace play {

eng::Object& child(eng::Object& parent, const std::string& name, eng::Vec2 at) {
    eng::Object* o = parent.engine().create(name, &parent);
    o->setLocalPosition({at.x, at.y, 0});
    return *o;
}

eng::SpriteRenderer& picture(eng::Object& o, const std::string& art, eng::Vec2 size, int order,
                             eng::Pivot pivot) {
    auto& sr = o.add<eng::SpriteRenderer>();
    sr.picture = eng::Picture::load(art);
    sr.size = size;
    sr.sortingOrder = order;
    sr.pivot = pivot;
    return sr;
}

void setLayerTree(eng::Object& o, const std::string& layer) {
    o.layer = layer;
    for (eng::Object* c : o.children()) setLayerTree(*c, layer);
}

void setTagTree(eng::Object& o, const std::string& tag) {
    o.tag = tag;
    for (eng::Object* c : o.children()) setTagTree(*c, tag);
}

// Orders are shifted from their present values, so a second call shifts them again. A negative
// `by` lowers them: the stone passes -20 - 20 = -40.
void raiseOrders(eng::Object& o, int by) {
    for (eng::Drawable* d : o.getAll<eng::Drawable>()) d->sortingOrder += by;
    for (eng::Object* c : o.children()) raiseOrders(*c, by);
}

}  // namespace play
