/*
 * Offers stamina tiers for rewarded videos. `videoGet` asks for a video, whose reward raises
 * `powerLV`, grants stamina, refreshes the marks and bar, and shows a popup for one second; then
 * the opener's `getCallBack`, if set, runs and the dialog closes. Refusing goes through `noClick`,
 * which closes the dialog and runs `closeCallBack` instead. The tier and the stamina live in
 * `DataManager`, and both follow-ups are slots that the opener fills beforehand.
 */
#include "game/screens/powerUI.h"

#include <algorithm>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/screens/screenFade.h"
#include "game/services/Platform_SDK.h"

namespace {
eng::Object* resolve(eng::Handle h) {
    return eng::engine().resolve(h);
}
}  // namespace

// `x` is written only on success. The steps are uneven: tier 1 gives -300 and tier 2 gives -150.
bool powerUI::barPosition(int tier, float& x) {
    static constexpr float kAt[] = {-400, -300, -150, 0};
    if (tier < 0 || tier > 3) return false;
    x = kAt[tier];
    return true;
}

void powerUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->PowerUI = this;
}

void powerUI::showPowerUI() {
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::show(*g, 0.2f);
    showLvState();
    if (eng::Object* btn = resolve(videoBtn)) btn->setActive(DataManager::powerLV < 3);
}

// A mark lights when the tier exceeds its index: at tier 2 marks 0 and 1 are lit and mark 2 is
// not.
void powerUI::showLvState() {
    if (eng::Object* marks = resolve(lvFrame))
        for (size_t i = 0; i < 3; ++i)
            if (eng::Object* mark = marks->child(i))
                if (eng::Object* reached = mark->child(0))
                    reached->setActive(DataManager::powerLV > static_cast<int>(i));
    float x = 0;
    if (eng::Object* bar = resolve(prograss); bar && barPosition(DataManager::powerLV, x))
        eng::rectOf(*bar).anchoredPosition = {x, 0};
}

void powerUI::videoGet() {
    // Adds 1 to name the tier being bought, so from tier 1 this and the later `_over` report both
    // say 2.
    Platform_SDK::Instance()->ReportVideoType(
        "powerUI", "addPowerLv_" + std::to_string(DataManager::powerLV + 1) + "_video_start", "1");
    eng::Ref<powerUI> self(this);
    Platform_SDK::Instance()->ShowRewardedVideoAd([self] {
        if (powerUI* p = self.get()) p->videoReward();
    });
}

void powerUI::videoReward() {
    // Raised first, because the grant, marks, popup and report all read the new tier. From tier 1
    // it becomes 2 and adds 30 stamina; at tier 3 `std::min` keeps it there.
    DataManager::powerLV = std::min(DataManager::powerLV + 1, 3);
    switch (DataManager::powerLV) {
        case 3:
            DataManager::power = 30;
            break;
        case 2:
            DataManager::power += 30;
            break;
        default:
            DataManager::power += 10;
            break;
    }
    showLvState();
    showReword();
    DataManager::saveData();
    Platform_SDK::Instance()->ReportVideoType(
        "powerUI", "addPowerLv_" + std::to_string(DataManager::powerLV) + "_video_over", "2");
}

void powerUI::showReword() {
    eng::Object* popup = resolve(rewordFrame);
    if (popup) {
        popup->setActive(true);
        for (size_t i = 0; i < popup->childCount(); ++i)
            popup->child(i)->setActive(static_cast<int>(i) == DataManager::powerLV - 1);
    }
    eng::Ref<powerUI> self(this);
    eng::delayCall(
        1.0f,
        [self] {
            powerUI* p = self.get();
            if (!p) return;
            if (eng::Object* pop = resolve(p->rewordFrame)) pop->setActive(false);
            // Without a follow-up the dialog closes only at tier 3; below that it stays open for
            // another video.
            if (p->getCallBack) {
                // Run from a copy: the follow-up may write the slot while it runs.
                auto follow = p->getCallBack;
                follow();
                p = self.get();
                if (!p) return;
                p->getCallBack = nullptr;
                p->closePowerUI();
            } else if (DataManager::powerLV == 3) {
                p->closePowerUI();
            }
        },
        object().handle());
}

void powerUI::closePowerUI() {
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::hide(*g, 0.2f, true);
}

void powerUI::noClick() {
    closePowerUI();
    if (closeCallBack) {
        auto follow = closeCallBack;  // a copy, for the same reason as the purchase follow-up
        follow();
    }
    closeCallBack = nullptr;
}
