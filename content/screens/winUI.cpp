// The win dialog: a cream panel with the level's title on a honey ribbon, three stars, the
// picture of the won level in a photo frame, and share with next (or back at a pack's end).
#include "game/screens/winUI.h"

#include "content/screens/playScreens.h"
#include "content/screens/screenKit.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void buildWinUI(eng::Object* canvas) {
    using namespace playui;
    eng::Object* root = screenRoot(canvas, "winUI");
    auto& win = root->add<winUI>();
    shade(root, 0.55f);
    eng::Object* panel = decor(root, "panel", eng::anchor::center, {0, -10}, {640, 1000}, "panel");
    panel->get<eng::UiImage>()->preserveAspect = false;
    eng::Object* ribbon =
        decor(root, "ribbon", eng::anchor::center, {0, 480}, {680, 160}, "ribbon");
    eng::Object* title =
        label(ribbon, "winLabel", eng::anchor::stretch, {0, 18}, {-200, -40}, "你成功了！", 44);
    win.winLabel = title->get<eng::UiText>();
    decor(root, "stars", eng::anchor::center, {0, 350}, {360, 128}, "stars");

    eng::Object* frame =
        decor(root, "photoFrame", eng::anchor::center, {0, 0}, {346, 582}, "photo_frame");
    frame->get<eng::UiImage>()->preserveAspect = false;
    // The picture's parent is as wide as the picture should be; its height keeps the reference
    // screen's proportions.
    eng::Object* holder = eng::uiPanel(frame, "photo", eng::anchor::center, {0, 0}, {310, 551});
    eng::Object* pic = eng::uiPanel(holder, "sharePic", eng::anchor::center, {0, 0}, {750, 1334});
    auto& img = pic->add<eng::UiImage>();
    img.raycastTarget = false;
    img.enabled = false;
    win.sharePic = pic->handle();

    eng::Ref<winUI> self(&win);
    button(
        root, "shareBtn", eng::anchor::center, {-150, -400}, {260, 104}, "btn_yellow",
        [self] {
            if (winUI* w = self.get()) w->shareVideo();
        },
        "分享", 44);
    eng::Object* next = button(
        root, "nextBtn", eng::anchor::center, {150, -400}, {260, 104}, "btn_green",
        [self] {
            if (winUI* w = self.get()) w->nextCheck();
        },
        "下一关", 44);
    pulse(next);
    eng::Object* back = button(
        root, "BackBtn", eng::anchor::center, {150, -400}, {260, 104}, "btn_blue",
        [self] {
            if (winUI* w = self.get()) w->backMain();
        },
        "返回", 44);
    win.nextBtn = next->handle();
    win.BackBtn = back->handle();
    back->setActive(false);
}
