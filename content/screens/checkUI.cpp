// The level select: a honeycomb backdrop, a ribbon title, the back button and the scrolling grid
// of hexagonal level tiles.
#include "game/screens/checkUI.h"

#include "content/screens/menuKit.h"
#include "content/screens/menuScreens.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/audio/btnSoundPlay.h"

namespace {

using namespace menuui;

constexpr const char* kLevelButton = "checkOne";

// One level tile: the ahead look is the button's own picture; the passed and current looks lie
// over it and are switched by the screen.
void levelButton(eng::Object& root) {
    auto& rt = eng::rectOf(root);
    rt.sizeDelta = {180, 150};
    auto& img = root.add<eng::UiImage>();
    img.picture = art("tile_ahead");
    root.add<eng::Button>();
    root.add<btnSoundPlay>().scaleChange = true;
    decor(&root, "overDi", eng::anchor::stretch, {0, 0}, {0, 0}, "tile_over");
    decor(&root, "nowDi", eng::anchor::stretch, {0, 0}, {0, 0}, "tile_now");
    decor(&root, "startB", eng::anchor::center, {0, 4}, {92, 92}, "icon_play");
    label(&root, "num", eng::anchor::stretch, {0, 6}, {0, 0}, "", 60);
}

}  // namespace

void buildCheckUI(eng::Object* canvas) {
    eng::Templates::add(kLevelButton, levelButton);
    eng::Object* root = screenRoot(canvas, "checkUI", false);
    auto& select = root->add<checkUI>();
    select.onePre = kLevelButton;
    eng::Ref<checkUI> self(&select);

    eng::uiPanel(root, "bg", eng::anchor::stretch, {0, 0}, {0, 0}, art("select_bg"));
    // The grid scrolls under the header, from below the ribbon to the bottom edge.
    eng::Object* scroll =
        eng::uiScroll(root, "scroll", eng::anchor::stretch, {0, -110}, {0, -260}, 0);
    eng::Object* grid = scroll->child(0);
    grid->setName("oneFrame");
    select.oneFrame = grid->handle();

    eng::Object* ribbon = decor(root, "ribbon", eng::anchor::top, {0, -120}, {560, 130}, "ribbon");
    label(ribbon, "title", eng::anchor::stretch, {0, 14}, {-150, -40}, "选择关卡", 50);
    button(root, "backBtn", eng::anchor::topLeft, {74, -120}, {104, 104}, "round_blue", [self] {
        if (checkUI* c = self.get()) c->backMain();
    });
    decor(root->find("backBtn"), "icon", eng::anchor::center, {-2, 2}, {64, 64}, "icon_back");
}
