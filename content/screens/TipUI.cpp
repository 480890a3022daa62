// The hint overlay: a green board over a dimmed level, the solution picture on it and a close
// button at its corner.
#include "game/screens/TipUI.h"

#include "content/screens/playScreens.h"
#include "content/screens/screenKit.h"
#include "engine/ui/image.h"

void buildTipUI(eng::Object* canvas) {
    using namespace playui;
    eng::Object* root = screenRoot(canvas, "TipUI");
    auto& tip = root->add<TipUI>();
    shade(root, 0.6f);
    eng::Object* board = decor(root, "board", eng::anchor::center, {0, 0}, {660, 900}, "tip_board");
    label(board, "title", eng::anchor::top, {0, -70}, {400, 90}, "提示", 60);
    eng::Object* pic = eng::uiPanel(board, "tipPic", eng::anchor::center, {0, -38}, {560, 690});
    auto& img = pic->add<eng::UiImage>();
    img.preserveAspect = true;
    img.raycastTarget = false;
    // Nothing to show until a hint is bought.
    img.enabled = false;
    tip.tipPic = pic->handle();
    eng::Ref<TipUI> self(&tip);
    // On the board's top-right corner, but a child of the root so scripts find it there.
    button(root, "closeBtn", eng::anchor::center, {300, 420}, {110, 110}, "btn_close", [self] {
        if (TipUI* t = self.get()) t->hideTipUI();
    });
}
