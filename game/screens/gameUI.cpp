/*
 * Drives the HUD over a running round: it reads the level number and bone flag from
 * `BattleManager` and the pack from `DataManager`, and sets buttons, labels and pictures to match.
 * `showGameUI` does this in one pass while its fade runs; the end of that fade switches input on
 * and, on two levels, opens the drawing guide. The guide's hand then restarts its own path until
 * the guide frame is hidden. A hint is paid for with a key or a video, and both routes end in
 * `openTip`.
 */
#include "game/screens/gameUI.h"

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/TipUI.h"
#include "game/services/Platform_SDK.h"

namespace {

eng::Object* resolve(eng::Handle h) {
    return eng::engine().resolve(h);
}

void setShown(eng::Handle h, bool shown) {
    if (eng::Object* o = resolve(h)) o->setActive(shown);
}

// Null when there is no `GameCentre` or no round; callers then fall back to level 0 and no bone.
BattleManager* battle() {
    GameCentre* gc = GameCentre::instance.get();
    return gc ? gc->battle_M.get() : nullptr;
}

// The current pack's entry, or 0 when `checkType` lies outside the array: pack 2 of a two-entry
// array gives 0, not a read past the end.
int packValue(const std::vector<int>& perPack) {
    int ct = DataManager::checkType;
    return ct >= 0 && ct < static_cast<int>(perPack.size()) ? perPack[ct] : 0;
}

void openTip() {
    if (GameCentre* gc = GameCentre::instance.get())
        if (TipUI* tip = gc->TipUI.get()) tip->showTipUI();
}

}  // namespace

void gameUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->GameUI = this;
    // Made once: the service layer may keep it while a video plays, and the level number is
    // read when the video ends, not when it was asked for.
    videoCallBack_ = [] {
        BattleManager* bm = battle();
        const int check = bm ? bm->theCheck : 0;
        Platform_SDK::Instance()->ReportVideoType(
            "battle", "getTip_video_" + std::to_string(check) + "_over", "2");
        openTip();
    };
}

eng::CanvasGroup* gameUI::group() const {
    return object().get<eng::CanvasGroup>();
}

void gameUI::showGameUI() {
    BattleManager* bm = battle();
    const int check = bm ? bm->theCheck : 0;
    const bool bone = bm && bm->isBone;

    if (eng::CanvasGroup* g = group()) {
        // The fade outlives this call, so its end handler holds `Ref`s and checks both again
        // before touching them.
        eng::Ref<gameUI> self(this);
        eng::Ref<eng::CanvasGroup> gr(g);
        eng::play(eng::Sequence()
                      .append(eng::fadeTo(*g, 1, 0.3f))
                      .owner(object().handle())
                      .onComplete([self, gr] {
                          if (eng::CanvasGroup* c = gr.get())
                              c->interactable = c->blocksRaycasts = true;
                          gameUI* hud = self.get();
                          BattleManager* b = battle();
                          // The guide belongs to the main pack, and appears only while level 1 or
                          // 11 is also the furthest level reached; replaying level 1 with
                          // `checks[0]` at 5 shows nothing.
                          if (!hud || !b || DataManager::checkType != 0) return;
                          if (b->theCheck == 1 && DataManager::checks[0] == 1)
                              hud->showGuideFrame();
                          if (b->theCheck == 11 && DataManager::checks[0] == 11)
                              hud->showGuideFrame();
                      }));
    }

    if (eng::Object* next = resolve(nextBtn)) {
        // With a last level of 84, level 83 still offers the button and level 84 hides it.
        next->setActive(check < packValue(DataManager::maxCheck));
        if (eng::Object* marker = next->child(0))
            marker->setActive(check == packValue(DataManager::checks));
    }
    if (eng::UiText* label = checkLabel.get()) label->text = std::to_string(check);
    showTipButton(true);
    showResoulPIc(true, true);

    // Exactly one goal label shows: the bee pack's wins over the bone flag, so a bone level in
    // pack 1 still shows child 2.
    if (eng::Object* aims = resolve(aimLabelFrame)) {
        const bool beePack = DataManager::checkType == 1;
        if (eng::Object* a = aims->child(0)) a->setActive(!bone && !beePack);
        if (eng::Object* a = aims->child(1)) a->setActive(bone && !beePack);
        if (eng::Object* a = aims->child(2)) a->setActive(beePack);
    }
}

void gameUI::hideGameUI() {
    eng::CanvasGroup* g = group();
    if (!g) return;
    // Input goes off before the fade, so a press during the 0.1 seconds can't reach a button on
    // its way out.
    g->interactable = g->blocksRaycasts = false;
    eng::play(eng::Sequence().append(eng::fadeTo(*g, 0, 0.1f)).owner(object().handle()));
}

void gameUI::hiedGameUI() {
    hideGameUI();
}

void gameUI::showTipButton(bool isShow) {
    setShown(tipBtn0, isShow);
    setShown(tipBtn1, isShow);
}

void gameUI::showResoulPIc(bool isWin, bool isFresh) {
    eng::Object* frame = resolve(resoulFrame);
    if (!frame) return;
    eng::Object* win = frame->child(0);
    eng::Object* lose = frame->child(1);
    // A fresh start clears both pictures whatever `isWin` says; without it the previous level's
    // result would stay on screen.
    if (isFresh) {
        if (win) win->setActive(false);
        if (lose) lose->setActive(false);
        return;
    }
    if (isWin) {
        if (!win) return;
        win->setActive(true);
        if (eng::UiImage* img = win->get<eng::UiImage>()) {
            img->fillAmount = 0;
            eng::play(eng::Sequence().append(eng::fillTo(*img, 1, 0.2f)).owner(win->handle()));
        }
    } else {
        if (!lose) return;
        lose->setActive(true);
        lose->setLocalScale({2, 2, 2});
        eng::play(eng::Sequence().append(eng::scaleTo(*lose, 1.0f, 0.2f)).owner(lose->handle()));
    }
}

void gameUI::showGuideFrame() {
    eng::Object* guide = resolve(guideFrame);
    if (!guide) return;
    const int reached = DataManager::checks.empty() ? 0 : DataManager::checks[0];
    if (reached == 1) eng::rectOf(*guide).anchoredPosition = {0, 0};
    if (reached == 11) eng::rectOf(*guide).anchoredPosition = {0, 200};
    guide->setActive(true);
    runGuideHand();
}

// One lap takes 2.5 seconds, five moves of 0.5 each. The end handler calls this method again,
// which puts the hand back at the start, and the laps stop once the guide frame is found inactive.
void gameUI::runGuideHand() {
    eng::Object* guide = resolve(guideFrame);
    eng::Object* hand = guide ? guide->child(1) : nullptr;
    if (!hand) return;
    eng::RectTransform& rt = eng::rectOf(*hand);
    rt.anchoredPosition = {-250, -400};
    // Right, up, right, down, right: a line drawn over a bump.
    static constexpr eng::Vec2 kPath[] = {
        {-80, -400}, {-80, -250}, {70, -250}, {70, -400}, {240, -400}};
    eng::Sequence s;
    for (eng::Vec2 p : kPath) s.append(eng::anchorMoveTo(rt, p, 0.5f));
    eng::Ref<gameUI> self(this);
    eng::Handle guideH = guideFrame;
    s.owner(hand->handle()).onComplete([self, guideH] {
        gameUI* hud = self.get();
        eng::Object* g = eng::engine().resolve(guideH);
        if (hud && g && g->activeSelf()) hud->runGuideHand();
    });
    eng::play(std::move(s));
}

void gameUI::hideGuideFrame() {
    eng::Object* guide = resolve(guideFrame);
    if (guide && guide->activeSelf()) guide->setActive(false);
}

void gameUI::keyShowTip() {
    if (DataManager::keyNum <= 0) return;
    BattleManager* bm = battle();
    const int check = bm ? bm->theCheck : 0;
    Platform_SDK::Instance()->ReportVideoType("battle", "getTip_key_" + std::to_string(check), "0");
    // The key is taken and saved before the hint opens, so closing the game while the hint is up
    // does not give the key back.
    DataManager::keyNum -= 1;
    DataManager::saveData();
    openTip();
}

void gameUI::videoShowTip() {
    BattleManager* bm = battle();
    const int check = bm ? bm->theCheck : 0;
    Platform_SDK::Instance()->ReportVideoType(
        "battle", "getTip_video_" + std::to_string(check) + "_start", "1");
    Platform_SDK::Instance()->ShowRewardedVideoAd(videoCallBack_);
}
