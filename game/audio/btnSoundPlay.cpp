/*
 * Hooks the object's button so that a click plays the shared button sound and, with scaleChange
 * set, a press shrinks the object until release. Without a button on the object it does nothing.
 */
#include "game/audio/btnSoundPlay.h"

#include "engine/ui/button.h"
#include "game/audio/soundManager.h"

namespace {
// One listener serves every button.
void clickListener() { soundManager::btnSound(); }
}  // namespace

void btnSoundPlay::awake() {
    eng::Button* button = object().get<eng::Button>();
    if (!button) return;
    button->addClickListener(clickListener);
    // The button keeps the listeners, so they hold a checked reference instead of a raw pointer to
    // this component.
    eng::Ref<btnSoundPlay> self(this);
    button->addPointerDownListener([self] {
        if (auto* s = self.get()) s->onPointerDown();
    });
    button->addPointerUpListener([self] {
        if (auto* s = self.get()) s->onPointerUp();
    });
}

void btnSoundPlay::onPointerDown() {
    if (scaleChange) object().setLocalScale({0.9f, 0.9f, 0.9f});
}

void btnSoundPlay::onPointerUp() {
    // Sets a fixed scale instead of restoring the earlier one, so an object using scaleChange
    // needs a resting scale of 1.
    if (scaleChange) object().setLocalScale({1, 1, 1});
}
