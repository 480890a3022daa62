// The HUD over a level: back, level number and next along the top, the goal under them, the
// two hint buttons at the bottom, the result picture in the middle and the drawing guide.
#include "game/screens/gameUI.h"

#include "content/screens/playScreens.h"
#include "content/screens/screenKit.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

namespace {

// Looks the controller up anew on each call and gives null when the centre or the controller is
// absent. The button handlers call it at press time, so they capture nothing and hold no pointer
// from when the HUD was built.
BattleManager* battle() {
    GameCentre* gc = GameCentre::instance.get();
    return gc ? gc->battle_M.get() : nullptr;
}

// Makes one goal ribbon centred in `frame`. The three goals share this spot and size, so they
// cover one another unless only one is active.
eng::Object* goal(eng::Object* frame, const std::string& name, const std::string& text) {
    eng::Object* o =
        playui::decor(frame, name, eng::anchor::center, {0, 0}, {520, 92}, "goal_ribbon");
    playui::label(o, "text", eng::anchor::stretch, {0, 10}, {-120, 0}, text, 36);
    return o;
}

}  // namespace

// Builds the HUD's objects under one root and hands the ones that change during play to the gameUI
// component. A new element that the component must reach has to be stored in it here.
void buildGameUI(eng::Object* canvas) {
    using namespace playui;
    eng::Object* root = screenRoot(canvas, "gameUI");
    auto& hud = root->add<gameUI>();

    button(root, "backBtn", eng::anchor::topLeft, {82, -86}, {116, 116}, "btn_back", [] {
        if (BattleManager* bm = battle()) bm->backMain();
    });

    eng::Object* plate =
        decor(root, "levelPlate", eng::anchor::top, {0, -86}, {290, 106}, "level_plate");
    label(plate, "prefix", eng::anchor::center, {-78, 4}, {70, 80}, "第", 46);
    label(plate, "suffix", eng::anchor::center, {78, 4}, {70, 80}, "关", 46);
    eng::Object* number =
        label(plate, "checkLabel", eng::anchor::center, {0, 4}, {110, 90}, "1", 64);
    // This field takes the text component, where most of the others take the object's handle.
    hud.checkLabel = number->get<eng::UiText>();

    eng::Object* next =
        button(root, "nextBtn", eng::anchor::topRight, {-82, -86}, {116, 116}, "btn_next", [] {
            if (BattleManager* bm = battle()) bm->nextCheck();
        });
    // Being a child of the button, the badge moves and hides with it.
    decor(next, "videoMark", eng::anchor::bottomRight, {-6, 10}, {54, 54}, "video_badge");
    hud.nextBtn = next->handle();

    eng::Object* aims = eng::uiPanel(root, "aimLabelFrame", eng::anchor::top, {0, -196}, {520, 92});
    goal(aims, "saveAim", "保护狗狗坚持10秒！");
    goal(aims, "boneAim", "吃到骨头并坚持10秒！");
    goal(aims, "beeAim", "让蜜蜂咬狗狗三次！");
    hud.aimLabelFrame = aims->handle();

    // The two hint handlers capture this reference and test it on each press, so a press after the
    // HUD is gone does nothing.
    eng::Ref<gameUI> self(&hud);
    eng::Object* key = button(root, "keyTipBtn", eng::anchor::bottomLeft, {100, 150}, {150, 150},
                              "btn_tip_key", [self] {
                                  if (gameUI* h = self.get()) h->keyShowTip();
                              });
    label(key, "caption", eng::anchor::bottom, {0, -22}, {170, 44}, "钥匙提示", 32);
    pulse(key);
    eng::Object* video = button(root, "videoTipBtn", eng::anchor::bottomRight, {-100, 150},
                                {150, 150}, "btn_tip_video", [self] {
                                    if (gameUI* h = self.get()) h->videoShowTip();
                                });
    label(video, "caption", eng::anchor::bottom, {0, -22}, {170, 44}, "视频提示", 32);
    pulse(video);
    // Slot 0 is the key hint and slot 1 the video hint.
    hud.tipBtn0 = key->handle();
    hud.tipBtn1 = video->handle();

    eng::Object* results =
        eng::uiPanel(root, "resoulFrame", eng::anchor::center, {0, 120}, {400, 400});
    eng::Object* win = decor(results, "winPic", eng::anchor::stretch, {0, 0}, {0, 0}, "result_win");
    // Only the win picture gets the radial fill; the lose picture keeps its default.
    win->get<eng::UiImage>()->fillMethod = eng::FillMethod::Radial360;
    decor(results, "losePic", eng::anchor::stretch, {0, 0}, {0, 0}, "result_lose");
    hud.resoulFrame = results->handle();

    // The guide's children hang from its centre, so moving the frame moves the whole drawing.
    eng::Object* guide = eng::uiPanel(root, "guideFrame", eng::anchor::center, {0, 0}, {750, 1334});
    decor(guide, "path", eng::anchor::center, {-5, -325}, {550, 210}, "guide_path");
    // The hand starts near the lower left end of the path picture. That picture spans x -280 to
    // 270 and y -430 to -220, so (-250, -400) lies 30 in from its left edge and 30 up from its
    // bottom. With the pivot set below, that point is 24 units from the left of the 96 wide hand
    // and about 114 up its height of 120.
    eng::Object* hand = decor(guide, "hand", eng::anchor::center, {-250, -400}, {96, 120}, "hand");
    // The fingertip, not the middle of the hand, follows the path.
    eng::rectOf(*hand).pivot = {0.25f, 0.947f};
    hud.guideFrame = guide->handle();

    // The two result pictures are switched off one by one while their frame stays active, so
    // turning on a single picture is enough to show it. They are taken by index, which ties this
    // line to the order of creation above: win first, lose second.
    for (eng::Object* o : {results->child(0), results->child(1), guide}) o->setActive(false);
}
