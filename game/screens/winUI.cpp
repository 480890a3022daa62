/*
 * Handles a won level: it shows the win dialog, moves the pack's progress on and takes a picture
 * of the screen for sharing. `showWinUI` reads the level from the round and the pack from
 * `DataManager`, updates progress, title and buttons, then calls for ads and saves. From there
 * `nextCheck` asks for the following level and `backMain` returns to the level select. The picture
 * is a separate path: `setShotPic` starts a routine that waits for the end of the frame, copies
 * the screen and puts it into `sharePic`.
 */
#include "game/screens/winUI.h"

#include <SDL_surface.h>

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/checkUI.h"
#include "game/services/Platform_SDK.h"

namespace {

// Title n belongs to level n of every pack.
const std::array<const char*, 84> kTitles = {
    "你成功了！",
    "轻松完成!",
    "太简单了!",
    "不愧是你！",
    "你怎么做到的！",
    "飞向天空！",
    "好高呀！",
    "做得好！",
    "你真优秀！",
    "太棒啦\t！",
    "完美！",
    "你想像力真棒！",
    "天啦，你竟然做到了\t！",
    "你真棒！",
    "你简直是天才！",
    "天啦，你竟然做到了！",
    "峡谷间飞行！",
    "你简直是天才！",
    "轻而易举。",
    "毫无难度。",
    "已经准备好迎接下一个关了。",
    "大家一起飞行",
    "滑滑梯！",
    "爬楼梯！",
    "给我一个支点！",
    "你发现了支点！",
    "你拯救了他们！",
    "掉进坑里了！",
    "都是阶梯！",
    "真是太聪明了！",
    "小心刺！",
    "跷跷板！",
    "小心屁股！",
    "深不见底！",
    "危险的滑梯！",
    "危险的跷跷板！",
    "好多的刺！",
    "左右逢源。",
    "一起玩跷跷板。",
    "内部的洞窟。",
    "跷跷板一人一边。",
    "感谢跷跷板！",
    "两个支点！",
    "这么危险你都挺过来了。",
    "镜像世界！",
    "又是两个支点！",
    "双重跷跷板！",
    "挡住了！挡住了！",
    "这真是管用！",
    "这都被你想到了。",
    "好险！",
    "叠叠乐！",
    "完美的形状！",
    "三兄弟！",
    "竟然是气球！",
    "在天上！",
    "悬崖中漫步！",
    "一起飞行！",
    "两边好危险！",
    "飞不上去了！",
    "一定要抓紧！",
    "别落在碎石上。",
    "真好呀，跷跷板。",
    "落下来！",
    "真是太聪明了！",
    "无与伦比的创意！",
    "有骨头真是太棒了！",
    "狗狗吃饱了很开心！",
    "蜜蜂有时候也是朋友！",
    "一定要靠边站！",
    "叠高高可真有趣！",
    "集体的力量。",
    "太艰难了，吃骨头。",
    "不公平的跷跷板。",
    "一定要封紧所有洞。",
    "吃到骨头也是历经艰辛。",
    "绝处逢生！",
    "小心滑落！",
    "狗狗吃骨头一定要主动！",
    "真是坚不可摧！",
    "掉落速度很重要！",
    "真是太危险了！",
    "相互付出的狗狗！",
    "左右都是危险！",
};

int packValue(const std::vector<int>& perPack) {
    int ct = DataManager::checkType;
    return ct >= 0 && ct < static_cast<int>(perPack.size()) ? perPack[ct] : 0;
}

int theCheck() {
    GameCentre* gc = GameCentre::instance.get();
    BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
    return bm ? bm->theCheck : 0;
}

}  // namespace

void winUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->winUI = this;
    winLabelGroup.assign(kTitles.begin(), kTitles.end());
    shareCallBack_ = [] { eng::Log::info("分享成功"); };
}

eng::CanvasGroup* winUI::group() const {
    return object().get<eng::CanvasGroup>();
}

void winUI::setShotPic() {
    eng::engine().routines().start(*this, setScreemShot());
}

eng::Routine winUI::setScreemShot() {
    // Waiting for the end of the frame keeps the capture from catching a half-drawn one.
    co_await eng::endOfFrame();
    eng::Engine& e = eng::engine();
    eng::ImagePtr tex = CaptureScreenshot2(
        {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())});
    if (!tex) co_return;
    shotImage_ = tex;
    shot_ = eng::Picture::fromImage("shot", tex);
    eng::Object* pic = e.resolve(sharePic);
    if (!pic) co_return;
    eng::RectTransform& rt = eng::rectOf(*pic);
    rt.sizeDelta = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    float parentWidth = 0;
    if (eng::Object* parent = pic->parent())
        if (auto* prt = parent->get<eng::RectTransform>()) parentWidth = prt->size().x;
    // One factor for both axes fits the picture to the parent's width and keeps its shape: a
    // 720-pixel picture in a 360-wide parent gets 0.5. The divisor can't be 0, as
    // `CaptureScreenshot2` returns null for an empty rectangle.
    const float s = parentWidth / static_cast<float>(tex->width());
    pic->setLocalScale({s, s, 1});
    if (eng::UiImage* img = pic->get<eng::UiImage>()) {
        img->picture = shot_;
        img->enabled = true;
    }
}

// Copies `rect`, in screen pixels, into a new image; null when nothing is drawn, the capture fails
// or the rectangle is empty.
eng::ImagePtr winUI::CaptureScreenshot2(const eng::Rect& rect) {
    eng::UiSystem* ui = eng::UiSystem::current();
    if (!ui || !ui->renderer()) {
        // Runs without drawing (simulated frames) have no screen to take.
        eng::Log::info("No screen picture: nothing is drawn");
        return nullptr;
    }
    eng::PicturePtr frame = ui->captureScreen();
    eng::ImagePtr whole = frame ? frame->image() : nullptr;
    if (!whole) return nullptr;
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // The rectangle counts rows from the bottom; the frame's rows run from the top.
    const int x = static_cast<int>(rect.x);
    // In a 1000-row frame, a rectangle at y 100 with height 200 starts at row 1000 - 100 - 200 =
    // 700.
    const int top = whole->height() - static_cast<int>(rect.y) - h;
    SDL_Rect from{x, top, w, h};
    SDL_Surface* src = whole->surface();
    // Without blending the blit copies pixels as they are; blending would mix them with the empty
    // surface by their alpha.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src, &from, out, nullptr);
    // Kept opaque, as the screen is.
    auto* px = static_cast<uint8_t*>(out->pixels);
    // RGBA32 stores red, green, blue, alpha in that byte order, 4 bytes a pixel, so +3 is the
    // alpha. Rows are stepped by `pitch`, which may be wider than `w * 4`.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) px[row * out->pitch + col * 4 + 3] = 255;
    return eng::Image::adopt(out);
}

void winUI::showWinUI() {
    eng::Log::info("showWinUI");
    if (eng::CanvasGroup* g = group()) {
        eng::Ref<eng::CanvasGroup> gr(g);
        eng::play(eng::Sequence()
                      .append(eng::fadeTo(*g, 1, 0.3f))
                      .owner(object().handle())
                      .onComplete([gr] {
                          if (eng::CanvasGroup* c = gr.get())
                              c->interactable = c->blocksRaycasts = true;
                      }));
    }
    const int check = theCheck();
    const int ct = DataManager::checkType;
    const int last = packValue(DataManager::maxCheck);
    // Only a win on the furthest level reached moves progress, and not past the last: winning 5 at
    // progress 5 gives 6, winning 3 leaves it at 5, and winning the last level keeps it there.
    if (ct >= 0 && ct < static_cast<int>(DataManager::checks.size()) &&
        check == DataManager::checks[ct])
        DataManager::checks[ct] = std::min(check + 1, last);

    // Level 1 takes entry 0. A level beyond the 84 titles leaves the label as it was.
    if (check >= 1 && check <= static_cast<int>(winLabelGroup.size()))
        if (eng::UiText* label = winLabel.get()) label->text = winLabelGroup[check - 1];

    // Next and back exclude each other: back appears only when no later level is left.
    if (eng::Object* next = eng::engine().resolve(nextBtn)) next->setActive(check < last);
    if (eng::Object* back = eng::engine().resolve(BackBtn)) back->setActive(!(check < last));

    if (!DataManager::maxCheck.empty() && check >= DataManager::maxCheck[0])
        DataManager::checkUnlock = {1, 1, 1};

    Platform_SDK::Instance()->ShowBanner(true);
    Platform_SDK::Instance()->ShowInterstitialAd();
    // Saved last, after progress and unlocks have changed, so one write covers both.
    DataManager::saveData();
}

void winUI::hideWinUI() {
    eng::CanvasGroup* g = group();
    if (!g) return;
    g->interactable = g->blocksRaycasts = false;
    eng::play(eng::Sequence().append(eng::fadeTo(*g, 0, 0.1f)).owner(object().handle()));
}

void winUI::backMain() {
    hideWinUI();
    if (GameCentre* gc = GameCentre::instance.get())
        if (checkUI* c = gc->checkUI.get()) c->showCheckUI();
}

void winUI::nextCheck() {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    eng::Ref<winUI> self(this);
    // The first callback closes this dialog; the second also opens the level select, through
    // `backMain`. Which of them runs is left to `gc->startGame`.
    gc->startGame(
        theCheck() + 1,
        [self] {
            if (winUI* w = self.get()) w->hideWinUI();
        },
        [self] {
            if (winUI* w = self.get()) w->backMain();
        });
}

void winUI::shareVideo() {
    Platform_SDK::Instance()->ShareVideo(shareCallBack_);
}
