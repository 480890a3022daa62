/*
 * Fades the dialog's group in over 0.3 seconds and accepts input only once the fade has ended;
 * `start` registers the screen with `GameCentre` so that others can reach it.
 */
#include "game/screens/loseUI.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/GameCentre.h"

void loseUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->loseUI = this;
}

void loseUI::showLoseUI() {
    eng::CanvasGroup* g = object().get<eng::CanvasGroup>();
    if (!g) return;
    eng::Ref<eng::CanvasGroup> gr(g);
    eng::play(
        eng::Sequence().append(eng::fadeTo(*g, 1, 0.3f)).owner(object().handle()).onComplete([gr] {
            if (eng::CanvasGroup* c = gr.get()) c->interactable = c->blocksRaycasts = true;
        }));
}
