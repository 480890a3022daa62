#include "game/screens/LoadUI.h"

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/ui/image.h"
#include "game/core/DataManager.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"

void LoadUI::awake() {
    // The main scene's start-up reads the stored stamina, so the store is loaded before it is
    // built. Loading it also brings up the service facade and the bridge, which outlive this scene.
    DataManager::loadData();
}

void LoadUI::start() {
    object().engine().routines().start(*this, loginScene());
}

eng::Routine LoadUI::loginScene() {
    eng::Log::info("-------------加载");
    uiProGrass = 0;
    aimProGrass = 0;
    load_ = object().engine().loadSceneAsync("MainScene");
    Platform_SDK::Instance()->ShowBanner(true);
    eng::Log::info("1------------2");
    load_->allowActivation = false;

    // The load is read at most once a frame; the bar walks toward what it said, one percent a
    // frame, without looking again until it gets there. A held load stops at 0.9.
    float progress = load_->progress();
    while (progress < 0.9f) {
        aimProGrass = static_cast<int>(progress * 100);
        bool stepped = false;
        while (uiProGrass < aimProGrass) {
            ++uiProGrass;
            setProGrass(uiProGrass);
            stepped = true;
            co_await eng::endOfFrame();
        }
        if (!stepped) co_await eng::endOfFrame();
        progress = load_->progress();
    }

    aimProGrass = 100;
    while (uiProGrass < 100) {
        ++uiProGrass;
        setProGrass(uiProGrass);
        co_await eng::endOfFrame();
    }
    load_->allowActivation = true;
}

void LoadUI::AgreeBtnClick() {
    eng::prefs().setInt("IsAgree", 1);
    if (eng::Object* panel = object().engine().resolve(ysxy)) panel->setActive(false);
    Platform_SDK::Instance()->InitAds();
    eng::Log::info("点击同意按钮");
}

void LoadUI::DisAgreeBtnClick() {
    Nativebridge::Instance()->GameExit();
    eng::Log::info("点击不同意按钮");
}

void LoadUI::setProGrass(int grass) {
    eng::Object* bar = object().engine().resolve(prograss);
    if (auto* image = bar ? bar->get<eng::UiImage>() : nullptr)
        image->fillAmount = static_cast<float>(grass) / 100.0f;
}
