#include "engine/anim/part_picture.h"

#include "engine/render/picture.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

void assignPicture(Object& holder, const PartData& part) {
    auto& sprite = holder.add<SpriteRenderer>();
    // Missing art leaves an empty sprite (and the picture's own error line): the part still
    // moves, it just draws nothing.
    sprite.picture = Picture::load(part.picture);
    sprite.size = part.size;
    sprite.pivot = Pivot::Center;
    sprite.sortingOrder = part.order;
}

}  // namespace eng
