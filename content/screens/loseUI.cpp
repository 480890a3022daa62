// The lose dialog: a grey ribbon, the crying dog and a retry button that takes the level again
// through the stamina gate.
#include "game/screens/loseUI.h"

#include "content/screens/playScreens.h"
#include "content/screens/screenKit.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

// Builds the dialog under its own root. The retry handler needs no loseUI method: it works on the
// root's canvas group and the game centre directly.
void buildLoseUI(eng::Object* canvas) {
    using namespace playui;
    eng::Object* root = screenRoot(canvas, "loseUI");
    root->add<loseUI>();
    shade(root, 0.55f);
    eng::Object* panel = decor(root, "panel", eng::anchor::center, {0, -20}, {620, 700}, "panel");
    // Lets the panel art fill the full 620 by 700 whatever its own proportions.
    panel->get<eng::UiImage>()->preserveAspect = false;
    eng::Object* ribbon =
        decor(root, "ribbon", eng::anchor::center, {0, 320}, {660, 156}, "ribbon_grey");
    label(ribbon, "title", eng::anchor::stretch, {0, 18}, {-200, -40}, "差一点点！", 48);
    decor(root, "sadDog", eng::anchor::center, {0, 70}, {300, 260}, "sad_dog");
    label(root, "hint", eng::anchor::center, {0, -120}, {520, 60}, "换一条线试试吧", 38, kInk, 0);
    // The handler keeps a handle and resolves it on the press, so it never holds a pointer to a
    // destroyed dialog.
    eng::Handle rootH = root->handle();
    eng::Object* retry = button(
        root, "retryBtn", eng::anchor::center, {0, -250}, {300, 110}, "btn_yellow",
        [rootH] {
            // The dialog is hidden through its group before the level is requested, so it is
            // already down when startGame runs.
            if (eng::Object* r = eng::engine().resolve(rootH))
                if (auto* g = r->get<eng::CanvasGroup>()) g->setShown(false);
            GameCentre* gc = GameCentre::instance.get();
            BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
            // A controller can only have come from a centre, so this one test covers both
            // pointers. The controller's current level number is passed on, which makes this a
            // retry of the same level.
            if (bm)
                gc->startGame(
                    bm->theCheck, [] {}, nullptr);
        },
        "再试一次", 44);
    pulse(retry);
}
