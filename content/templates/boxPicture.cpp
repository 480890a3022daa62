/*
 * Matches a picture child to its parent's box collider once, at start; a collider reshaped later
 * needs another call to fit().
 */
#include "content/templates/boxPicture.h"

#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"

void boxPicture::start() {
    fit();
}

void boxPicture::fit() {
    auto* box = object().get<eng::BoxCollider2D>();
    eng::Object* pic = object().child(0);
    auto* sr = pic ? pic->get<eng::SpriteRenderer>() : nullptr;
    if (!box || !sr) return;
    sr->size = box->size();
    pic->setLocalPosition({box->offset().x, box->offset().y, 0});
}
