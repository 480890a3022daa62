// The stamina dialog: a cream panel under a honey ribbon, three hearts for the tiers with their
// rewards, the tier bar, the video button and the close button; the reward popup over it all.
#include "game/screens/powerUI.h"

#include "content/screens/menuKit.h"
#include "content/screens/menuScreens.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/audio/breathBtn.h"

namespace {

using namespace menuui;

// One text per tier, lowest first. Both arrays are indexed by loops that run to 3, so a new tier
// needs an entry in each and a higher bound in both loops.
constexpr const char* kTierRewards[] = {"+10", "+30", "无限"};
constexpr const char* kPopupTexts[] = {"体力 +10", "体力 +30", "无限体力！"};

}  // namespace

// Builds the dialog hidden and stores in powerUI the handles of the parts that change: the tier
// marks, the bar, the video button and the reward popup.
void buildPowerUI(eng::Object* canvas) {
    eng::Object* root = screenRoot(canvas, "powerUI", false);
    auto& dialog = root->add<powerUI>();
    eng::Ref<powerUI> self(&dialog);

    shade(root, 0.6f);
    decor(root, "panel", eng::anchor::center, {0, -30}, {620, 720}, "panel");
    eng::Object* ribbon =
        decor(root, "ribbon", eng::anchor::center, {0, 330}, {620, 146}, "ribbon");
    label(ribbon, "title", eng::anchor::stretch, {0, 16}, {-170, -40}, "体力不足", 50);
    label(root, "text", eng::anchor::center, {0, 200}, {520, 100},
          "看视频提升体力等级\n等级 3 时体力无限！", 36, kInk, 0);

    eng::Object* marks = eng::uiPanel(root, "lvFrame", eng::anchor::center, {0, 50}, {520, 170});
    dialog.lvFrame = marks->handle();
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the middle mark: i of 0, 1 and 2 gives x of -170, 0 and 170 and the
        // names lv1 to lv3. At 120 wide the hearts stand 50 apart.
        eng::Object* mark = decor(marks, "lv" + std::to_string(i + 1), eng::anchor::center,
                                  {static_cast<float>(i - 1) * 170, 16}, {120, 114}, "heart_empty");
        // The full heart covers the empty one, so switching "on" off uncovers the empty look.
        decor(mark, "on", eng::anchor::stretch, {0, 0}, {0, 0}, "icon_heart");
        label(mark, "reward", eng::anchor::bottom, {0, -30}, {160, 50}, kTierRewards[i], 36);
    }

    // The bar slides in from the left inside its track, which clips it.
    decor(root, "barTrack", eng::anchor::center, {0, -80}, {440, 56}, "bar_track");
    // The scroll rect is here for its clipping alone. Both directions and the inertia are off, so
    // a drag cannot move the bar.
    eng::Object* window = eng::uiPanel(root, "barWindow", eng::anchor::center, {0, -80}, {404, 36});
    auto& clip = window->add<eng::ScrollRect>();
    clip.vertical = clip.horizontal = clip.inertia = false;
    // The bar is as wide as its window, so its x sets the filled share. At -400 just 4 of 404
    // units show, at -200 it is 204, about half, and at 0 the track is full.
    eng::Object* bar =
        decor(window, "prograss", eng::anchor::center, {-400, 0}, {404, 36}, "bar_fill");
    dialog.prograss = bar->handle();

    eng::Object* video = button(
        root, "videoBtn", eng::anchor::center, {0, -210}, {420, 136}, "btn_green",
        [self] {
            if (powerUI* p = self.get()) p->videoGet();
        },
        "看视频领体力", 44);
    // Makes room for the video icon at the button's left end.
    eng::rectOf(*video->find("label")).anchoredPosition = {46, 6};
    decor(video, "video", eng::anchor::left, {74, 8}, {88, 62}, "icon_video");
    video->add<breathBtn>();
    dialog.videoBtn = video->handle();

    button(root, "closeBtn", eng::anchor::center, {272, 332}, {96, 96}, "icon_close", [self] {
        if (powerUI* p = self.get()) p->noClick();
    });

    // Made last so that it lies over the rest of the dialog, close button included.
    eng::Object* popup = eng::uiPanel(root, "rewordFrame", eng::anchor::stretch, {0, 0}, {0, 0});
    dialog.rewordFrame = popup->handle();
    // One full-size card per tier, named reword1 to reword3, each with a shade of its own. They
    // share the same place, so only one should be active while the popup is up.
    for (int i = 0; i < 3; ++i) {
        eng::Object* card = eng::uiPanel(popup, "reword" + std::to_string(i + 1),
                                         eng::anchor::stretch, {0, 0}, {0, 0});
        shade(card, 0.35f);
        decor(card, "panel", eng::anchor::center, {0, 0}, {440, 380}, "panel");
        decor(card, "heart", eng::anchor::center, {0, 50}, {170, 162}, "icon_heart");
        label(card, "text", eng::anchor::center, {0, -100}, {400, 80}, kPopupTexts[i], 54,
              {1.0f, 0.84f, 0.29f, 1}, 5);
    }
    // Switches off the frame alone. The cards keep their own active flags, so code that shows the
    // popup must also choose the card, or all three appear stacked.
    popup->setActive(false);
}
