/*
 * Fades a canvas group in or out and switches its input at a chosen moment. Showing turns input on
 * after the fade; hiding turns it off before or after, as the caller asks.
 */
#include "game/screens/screenFade.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace screenFade {

void setInput(eng::CanvasGroup& group, bool on) {
    group.interactable = group.blocksRaycasts = on;
}

void show(eng::CanvasGroup& group, float seconds) {
    eng::Ref<eng::CanvasGroup> ref(&group);
    eng::Sequence s;
    s.append(eng::fadeTo(group, 1.0f, seconds))
        .callback([ref] {
            if (eng::CanvasGroup* g = ref.get()) setInput(*g, true);
        })
        .owner(group.object().handle());
    eng::play(std::move(s));
}

void hide(eng::CanvasGroup& group, float seconds, bool inputOffAtEnd) {
    // Off before the fade starts, so a half-faded screen can't be pressed; otherwise it still
    // takes presses until the callback below.
    if (!inputOffAtEnd) setInput(group, false);
    eng::Ref<eng::CanvasGroup> ref(&group);
    eng::Sequence s;
    s.append(eng::fadeTo(group, 0.0f, seconds)).owner(group.object().handle());
    if (inputOffAtEnd)
        s.callback([ref] {
            if (eng::CanvasGroup* g = ref.get()) setInput(*g, false);
        });
    eng::play(std::move(s));
}

eng::CanvasGroup* groupOf(eng::Handle h) {
    eng::Object* o = eng::engine().resolve(h);
    return o ? o->get<eng::CanvasGroup>() : nullptr;
}

}  // namespace screenFade
