/*
 * Schedules the object's destruction once and looks it up again by handle when the timer fires,
 * since it may already be gone by then.
 */
#include "game/actors/rainDropControl.h"

#include "engine/tween/tween.h"

void rainDropControl::setOver() {
    if (hadOver) return;
    hadOver = true;
    eng::Handle h = object().handle();
    eng::delayCall(0.05f, [h] {
        if (eng::Object* o = eng::engine().resolve(h)) eng::engine().destroy(o);
    });
}
