/*
 * Picks one of two pictures on waking and sets it on the object's interface image and sprite
 * renderer, where present.
 */
#include "game/actors/PIcChange.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/core/DataManager.h"

void PIcChange::awake() {
    eng::PicturePtr pic = DataManager::isDog ? DogPic : BoyPic;
    if (auto* img = object().get<eng::UiImage>()) {
        img->picture = pic;
        img->setNativeSize();
    }
    if (auto* sr = object().get<eng::SpriteRenderer>()) sr->picture = pic;
}
