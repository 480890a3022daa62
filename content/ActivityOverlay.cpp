/*
 * Puts the state of the desktop activity on screen: a banner, an interstitial, a rewarded video
 * with a countdown, a fading toast for tips and a camera shake for vibrations.
 * buildActivityOverlay creates the panels hidden and stores their handles in the component; update
 * then reads the activity and shows or hides them to match. The close buttons report back to the
 * activity, which holds the state.
 */
#include "content/ActivityOverlay.h"

#include <algorithm>
#include <cmath>

#include "content/screens/screenKit.h"
#include "engine/java/bridge.h"
#include "engine/java/desktop_activity.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// A handle whose object is gone is ignored, and setActive is called just on a change, so update
// can call this freely.
void setShown(eng::Handle h, bool shown) {
    eng::Object* o = eng::engine().resolve(h);
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

}  // namespace

// Null when there is no current activity or it is of another type; callers must check.
eng::java::DesktopActivity* ActivityOverlay::activity() {
    return dynamic_cast<eng::java::DesktopActivity*>(eng::java::current());
}

int ActivityOverlay::secondsLeft() const {
    eng::java::DesktopActivity* a = activity();
    if (!a || a->rewardedPlaying() == 0) return 0;
    const double length =
        a->interactive() ? kVideoLength : eng::java::DesktopActivity::kRewardDelay;
    const double left = length - (eng::engine().time() - a->rewardedSince());
    // Rounds up, so 2.4 s left shows 3, and 0 appears once the time is up. The 1e-9 keeps rounding
    // noise from turning an exact 3 into 4.
    return std::max(0, static_cast<int>(std::ceil(left - 1e-9)));
}

void ActivityOverlay::update() {
    eng::java::DesktopActivity* a = activity();
    if (!a) return;
    const double now = eng::engine().time();

    setShown(banner, a->bannerShown());
    setShown(interstitial, a->interstitialShowing());

    // Read before the video may be answered below, so the panel stays up for this update and a
    // later one hides it.
    const bool playing = a->rewardedPlaying() > 0;
    setShown(rewarded, playing);
    if (playing) {
        // In the window the player's patience answers; headless the activity answers itself.
        if (a->interactive() && now - a->rewardedSince() >= kVideoLength) a->answerRewarded(true);
        if (eng::UiText* t = countdown.get())
            t->text = "奖励将在 " + std::to_string(secondsLeft()) + " 秒后发放";
    }

    const double tipAge = now - a->tipTime();
    const bool tipShown = !a->tip().empty() && tipAge >= 0 && tipAge < kToastTime;
    setShown(toast, tipShown);
    // The alpha is the time left divided by a third of the total, clamped: 1 through the first two
    // thirds, 0.5 at five sixths. It is set at each update, so a new tip starts opaque again.
    if (tipShown) {
        if (eng::UiText* t = toastText.get()) t->text = a->tip();
        // The last third of its time it fades out.
        if (eng::Object* o = eng::engine().resolve(toast))
            if (auto* g = o->get<eng::CanvasGroup>())
                g->alpha = static_cast<float>(
                    std::clamp((kToastTime - tipAge) / (kToastTime / 3), 0.0, 1.0));
    }

    // With no vibration yet, the start is put far in the past, so its age is beyond kShakeTime and
    // no shake begins.
    shake(now, a->vibrations() > 0 ? a->vibrationTime() : -1e9);
}

void ActivityOverlay::shake(double now, double since) {
    const double age = now - since;
    eng::Camera* cam = eng::Camera::main();
    eng::Object* camObj = cam ? &cam->object() : nullptr;
    if (age >= 0 && age < kShakeTime && camObj) {
        // The rest position is taken once per shake. A second vibration meanwhile restarts the age
        // but keeps it; reading the position again would take the wobble's offset for rest and
        // leave the camera displaced.
        if (!shaking_) {
            shaking_ = true;
            shakenCamera_ = camObj->handle();
            cameraRest_ = camObj->localPosition();
        }
        // A fading wobble of a tenth of a grid cell.
        const float fade = static_cast<float>(1.0 - age / kShakeTime);
        const float t = static_cast<float>(age * 60.0);
        camObj->setLocalPosition({cameraRest_.x + 0.1f * fade * std::sin(t * 1.9f),
                                  cameraRest_.y + 0.07f * fade * std::sin(t * 2.7f + 1.0f),
                                  cameraRest_.z});
        return;
    }
    if (shaking_) {
        shaking_ = false;
        if (eng::Object* o = eng::engine().resolve(shakenCamera_)) o->setLocalPosition(cameraRest_);
    }
}

// Without this, a shake cut short would leave the camera off its rest position, with no later
// update to put it back.
void ActivityOverlay::onDestroy() {
    if (shaking_)
        if (eng::Object* o = eng::engine().resolve(shakenCamera_)) o->setLocalPosition(cameraRest_);
}

void ActivityOverlay::closeInterstitial() {
    if (eng::java::DesktopActivity* a = activity()) a->closeInterstitial();
    setShown(interstitial, false);
}

void ActivityOverlay::closeRewarded() {
    eng::java::DesktopActivity* a = activity();
    // False reports that the video was closed early. With none playing there is nothing to answer
    // and just the panel is hidden.
    if (a && a->rewardedPlaying() > 0) a->answerRewarded(false);
    setShown(rewarded, false);
}

void buildActivityOverlay() {
    using namespace playui;
    eng::Object* root = eng::uiCanvas("ActivityOverlay");
    auto& ov = root->add<ActivityOverlay>();
    // The close buttons capture this Ref instead of a plain pointer and check it, so a click after
    // the component is gone does nothing.
    eng::Ref<ActivityOverlay> self(&ov);

    eng::Object* banner = eng::uiPanel(root, "banner", eng::anchor::bottomStretch, {0, 60},
                                       {0, 120}, art("ad_banner"));
    // Keeps the banner's image from catching presses meant for what lies under it.
    banner->get<eng::UiImage>()->raycastTarget = false;
    label(banner, "title", eng::anchor::left, {330, 14}, {420, 50}, "蜂巢大作战 · 免费畅玩", 34,
          kInk, 0);
    label(banner, "ad", eng::anchor::left, {200, -26}, {160, 30}, "广告", 22, {0.5f, 0.5f, 0.5f, 1},
          0);
    label(banner, "get", eng::anchor::right, {-94, 2}, {136, 56}, "下载", 32);
    ov.banner = banner->handle();

    eng::Object* inter = eng::uiPanel(root, "interstitial", eng::anchor::stretch, {0, 0}, {0, 0});
    shade(inter, 0.75f);
    eng::Object* card = decor(inter, "card", eng::anchor::center, {0, 0}, {600, 760}, "ad_card");
    label(card, "name", eng::anchor::center, {0, -40}, {520, 70}, "蜂巢大作战", 52, kInk, 0);
    label(card, "pitch", eng::anchor::center, {0, -120}, {520, 50}, "画一条线，挡住所有蜜蜂！", 34,
          kInk, 0);
    label(card, "play", eng::anchor::bottom, {0, 115}, {300, 90}, "立即试玩", 40);
    label(card, "ad", eng::anchor::topLeft, {64, -52}, {80, 36}, "广告", 24, {1, 1, 1, 1}, 2);
    button(inter, "closeBtn", eng::anchor::center, {270, 350}, {96, 96}, "btn_close", [self] {
        if (ActivityOverlay* o = self.get()) o->closeInterstitial();
    });
    ov.interstitial = inter->handle();

    eng::Object* video = eng::uiPanel(root, "rewarded", eng::anchor::stretch, {0, 0}, {0, 0});
    shade(video, 0.92f);
    decor(video, "screen", eng::anchor::center, {0, 80}, {640, 420}, "ad_video");
    label(video, "name", eng::anchor::center, {0, 350}, {600, 70}, "观看完整视频领取奖励", 44);
    eng::Object* count =
        label(video, "countdown", eng::anchor::center, {0, -200}, {600, 60}, "", 38);
    ov.countdown = count->get<eng::UiText>();
    label(video, "warn", eng::anchor::center, {0, -260}, {600, 50}, "提前关闭将无法获得奖励", 28,
          {0.85f, 0.85f, 0.85f, 1}, 0);
    button(video, "closeBtn", eng::anchor::topRight, {-70, -70}, {96, 96}, "btn_close", [self] {
        if (ActivityOverlay* o = self.get()) o->closeRewarded();
    });
    ov.rewarded = video->handle();

    eng::Object* toast = decor(root, "toast", eng::anchor::bottom, {0, 300}, {560, 100}, "toast");
    toast->get<eng::UiImage>()->preserveAspect = false;
    // The toast must not catch presses either; update() fades it through its CanvasGroup.
    eng::uiGroup(toast, true).blocksRaycasts = false;
    eng::Object* text =
        label(toast, "text", eng::anchor::stretch, {0, 0}, {-40, 0}, "", 34, {1, 1, 1, 1}, 0);
    ov.toastText = text->get<eng::UiText>();
    ov.toast = toast->handle();

    // Nothing shows until update() finds that the activity wants it.
    for (eng::Object* o : {banner, inter, video, toast}) o->setActive(false);
}
