/*
 * Plays an endless scale tween from 1 to 1.1 and back, 0.5 s per cycle including the pause, with
 * the object as its owner.
 */
#include "game/audio/breathBtn.h"

#include "engine/tween/tween.h"

void breathBtn::awake() {
    eng::Sequence s;
    s.append(eng::scaleTo(object(), 1.1f, 0.2f))
        .append(eng::scaleTo(object(), 1.0f, 0.2f))
        .interval(0.1f)
        .loops(-1)
        .owner(object().handle());
    eng::play(std::move(s));
}
