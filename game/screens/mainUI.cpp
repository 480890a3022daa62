/*
 * Runs the main menu: `update` copies the key and stamina counters onto the screen every frame,
 * and the reward and settings handlers change `DataManager` and save it. All three start buttons
 * go through `startPack`, which either hands the pack's reached level to `GameCentre` or opens the
 * unlock dialog. The unlock video then marks the pack open and starts it by the same route.
 * `DataManager::checkType` carries the chosen pack between these steps. This screen initialises
 * the ads only after consent, from `awake` when it was stored earlier or from the agree button.
 */
#include "game/screens/mainUI.h"

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/screens/screenFade.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"

namespace {

eng::Object* resolve(eng::Handle h) {
    return eng::engine().resolve(h);
}

void setText(eng::Object* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->get<eng::UiText>()) t->text = text;
}

// The reference points into `values` and a later resize may invalidate it, so use it at once. Pack
// 2 asked of a one-entry array leaves three entries, the new ones 0.
int& perPack(std::vector<int>& values, int pack) {
    // The store always holds three packs; a short array is grown rather than read past.
    if (pack >= static_cast<int>(values.size())) values.resize(static_cast<size_t>(pack) + 1, 0);
    return values[static_cast<size_t>(pack)];
}

}  // namespace

// Minutes are neither capped nor padded: 59 gives "0:59", 65 gives "1:05" and 3600 gives "60:00".
std::string mainUI::countdownText(int seconds) {
    int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void mainUI::awake() {
    // Consent given in an earlier run: the panel stays away and the ads start right here.
    if (eng::prefs().getInt("IsAgree", 0) == 1) {
        if (eng::Object* panel = resolve(ysxy)) panel->setActive(false);
        Platform_SDK::Instance()->InitAds();
    }
    eng::Ref<mainUI> self(this);
    keyReward_ = [self] {
        if (!self) return;
        Platform_SDK::Instance()->ReportVideoType("main", "getKey_video_over", "2");
        DataManager::keyNum += 1;
        DataManager::saveData();
    };
}

void mainUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->mainUI = this;
    showAddDeskBtnPo();
    showVoiceLogo();
    DataManager::loadData();
}

void mainUI::update() {
    if (eng::Object* keys = resolve(keyTop))
        setText(keys->find("num"), std::to_string(DataManager::keyNum));
    eng::Object* top = resolve(powerTop);
    if (!top) return;
    eng::Object* num = top->find("num");
    eng::Object* time = top->find("time");
    // Tier 3 means unlimited stamina, so no count or countdown applies; the return keeps the lines
    // below from showing the timer again.
    if (DataManager::powerLV >= 3) {
        setText(num, "∞");
        if (time) time->setActive(false);
        return;
    }
    setText(num, std::to_string(DataManager::power));
    setText(time, countdownText(DataManager::powerTime));
    // The countdown shows below 30 stamina: at 29 it is visible, at 30 it is hidden.
    if (time) time->setActive(DataManager::power < 30);
}

void mainUI::showMainUI() {
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::show(*g, 0.1f);
    showVoiceLogo();
}

void mainUI::hiedMainUI() {
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::hide(*g, 0.1f, false);
}

void mainUI::startGame() {
    startPack(0);
}
void mainUI::startBeeGame() {
    startPack(1);
}
void mainUI::startHeadGame() {
    startPack(2);
}

void mainUI::startPack(int pack) {
    // Set even when the pack is locked: the unlock video's reward reads it later to know which
    // pack to open.
    DataManager::checkType = pack;
    // The main pack is always open; the others wait for their unlock video.
    if (pack != 0 && perPack(DataManager::checkUnlock, pack) != 1) {
        showUnLockFrame();
        return;
    }
    Platform_SDK::Instance()->ReportButtonType("main", "startGame", "0");
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    eng::Ref<mainUI> self(this);
    // The menu does not hide here; that waits until `gc->startGame` runs the callback.
    gc->startGame(
        perPack(DataManager::checks, pack),
        [self] {
            if (mainUI* m = self.get()) m->hiedMainUI();
        },
        nullptr);
}

void mainUI::showUnLockFrame() {
    if (auto* g = screenFade::groupOf(unLockFrame)) screenFade::show(*g, 0.1f);
}

void mainUI::hideUnlockFrame() {
    if (auto* g = screenFade::groupOf(unLockFrame)) screenFade::hide(*g, 0.1f, true);
}

void mainUI::videoUnlcokCheckType() {
    Platform_SDK::Instance()->ReportVideoType("main", "unlockCheck_video_start", "1");
    eng::Ref<mainUI> self(this);
    Platform_SDK::Instance()->ShowRewardedVideoAd([self] {
        mainUI* m = self.get();
        if (!m) return;
        Platform_SDK::Instance()->ReportVideoType("main", "unlockCheck_video_over", "2");
        // Must come before the start below: `startPack` checks this value again, and anything but
        // 1 would send the player back to the unlock dialog.
        perPack(DataManager::checkUnlock, DataManager::checkType) = 1;
        DataManager::saveData();
        if (DataManager::checkType == 1)
            m->startBeeGame();
        else
            m->startHeadGame();
        m->hideUnlockFrame();
    });
}

void mainUI::videoGetKey() {
    Platform_SDK::Instance()->ReportVideoType("main", "getKey_video_start", "1");
    Platform_SDK::Instance()->ShowRewardedVideoAd(keyReward_);
}

void mainUI::changeVoice() {
    DataManager::voice = !DataManager::voice;
    soundManager::playMainBgm(DataManager::voice);
    DataManager::saveData();
    showVoiceLogo();
}

void mainUI::showVoiceLogo() {
    eng::Object* btn = resolve(voiceBtn);
    // The second child is the muted mark, so it shows while `voice` is off.
    if (eng::Object* mark = btn ? btn->child(1) : nullptr) mark->setActive(!DataManager::voice);
}

void mainUI::AddDeskTop() {
    eng::Ref<mainUI> self(this);
    Platform_SDK::Instance()->AddDesktop([self] {
        mainUI* m = self.get();
        // Granted once per installation, however often the platform confirms.
        if (!m || DataManager::hadAddDesk) return;
        DataManager::keyNum += 3;
        DataManager::hadAddDesk = true;
        DataManager::saveData();
        m->showAddDeskBtnPo();
    });
}

void mainUI::showAddDeskBtnPo() {
    eng::Object* btn = resolve(addDeskBtn);
    if (eng::Object* bubble = btn ? btn->find("bubble") : nullptr)
        bubble->setActive(!DataManager::hadAddDesk);
}

void mainUI::showLogTip(const std::string& msg) {
    if (eng::UiText* t = tipF.get()) t->text = msg + "\n" + t->text;
}

void mainUI::AgreeBtnClick() {
    // Stored so that `awake` finds it in the next run, hides the panel and starts the ads without
    // asking again.
    eng::prefs().setInt("IsAgree", 1);
    if (eng::Object* panel = resolve(ysxy)) panel->setActive(false);
    Platform_SDK::Instance()->InitAds();
    eng::Log::info("点击同意按钮");
}

void mainUI::DisAgreeBtnClick() {
    Nativebridge::Instance()->GameExit();
    eng::Log::info("点击不同意按钮");
}
