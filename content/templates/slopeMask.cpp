/*
 * Cuts the mask to the lower-left half of the parent picture's box at start, and skips quietly if
 * either is missing.
 */
#include "content/templates/slopeMask.h"

#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

void slopeMask::start() {
    eng::Object* pic = object().parent();
    if (auto* sr = pic ? pic->get<eng::SpriteRenderer>() : nullptr) fit(sr->size);
}

void slopeMask::fit(eng::Vec2 size) {
    if (auto* mask = object().get<eng::SpriteMask>())
        mask->polygon = {{0, 0}, {size.x, 0}, {0, size.y}};
}
