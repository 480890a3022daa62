/*
 * Gives the game one access point to its services: a component made on first use that holds the
 * installed variant and forwards calls to it. initSDK has to run before the services are used;
 * until then calls are dropped, with an error in the log except for banners. Arguments pass
 * through unchanged and callbacks are moved on, so the behaviour behind each call is the variant's
 * own. The facade is kept across scene changes, and the variant with it.
 */
#include "game/services/Platform_SDK.h"

#include <string>
#include <utility>

#include "engine/core/log.h"

eng::Ref<Platform_SDK> Platform_SDK::platform;
std::mutex Platform_SDK::syncObject;

Platform_SDK* Platform_SDK::Instance() {
    // The usual path, taken without the lock once the facade exists. A facade freed by the engine
    // reads as null here, and a new one is made below.
    if (Platform_SDK* p = platform.get()) return p;
    std::lock_guard lock(syncObject);
    // Repeated under the lock, because another caller may have finished creating the facade while
    // this one waited.
    if (Platform_SDK* p = platform.get()) return p;
    eng::Engine& engine = eng::Engine::get();
    eng::Object* obj = engine.create("Platform");
    // A newly made facade has no variant, so initSDK must be called again after a facade was lost.
    Platform_SDK& facade = obj->add<Platform_SDK>();
    platform = &facade;
    engine.dontDestroyOnLoad(obj);
    return &facade;
}

void Platform_SDK::resetForTests() {
    // Takes the same lock as creation, so the reference is not cleared halfway through it.
    std::lock_guard lock(syncObject);
    platform = {};
}

void Platform_SDK::initSDK(std::shared_ptr<SDK_Interface> theSdk) {
    // Replaces any earlier variant, which is destroyed if nobody else shares it. Passing null
    // returns the facade to its state before installation.
    SDK = std::move(theSdk);
}

// Every caller is expected to run after a variant was installed; when one slips through, the
// log says so instead of the game crashing on an empty variant.
SDK_Interface* Platform_SDK::variant(const char* operation) const {
    if (!SDK) eng::Log::error(std::string("Platform_SDK.") + operation + ": no SDK installed");
    // The facade keeps ownership; callers use the pointer for a single call and do not store it,
    // since initSDK may release the object.
    return SDK.get();
}

void Platform_SDK::InitAds() {
    // What happens depends on the variant: AD_SDK asks the activity to start the ads, while
    // IOS_SDK and None_SDK do nothing.
    if (auto* s = variant("InitAds")) s->InitAds();
}

void Platform_SDK::ShowBanner(bool show) {
    // Checks SDK itself rather than using variant, so an early banner request is dropped without
    // an error line.
    if (SDK) SDK->ShowBanner(show);
}

void Platform_SDK::ShowInterstitialAd() {
    if (auto* s = variant("ShowInterstitialAd")) s->ShowInterstitialAd();
}

void Platform_SDK::ShowRewardedVideoAd(rewardCallback_Delegate callBack) {
    // None_SDK runs the callback before this returns, AD_SDK usually later, when the activity
    // reports a result. Callers must cope with both orders.
    if (auto* s = variant("ShowRewardedVideoAd")) s->ShowRewardedVideoAd(std::move(callBack));
}

void Platform_SDK::ShowFullAD() {
    if (auto* s = variant("ShowFullAD")) s->ShowFullAD();
}

void Platform_SDK::VibrateLong() {
    if (auto* s = variant("VibrateLong")) s->VibrateLong();
}

void Platform_SDK::VibrateShort() {
    if (auto* s = variant("VibrateShort")) s->VibrateShort();
}

void Platform_SDK::StartRecord() {
    if (auto* s = variant("StartRecord")) s->StartRecord();
}

void Platform_SDK::StopRecord() {
    if (auto* s = variant("StopRecord")) s->StopRecord();
}

void Platform_SDK::ShareVideo(rewardCallback_Delegate callBack) {
    if (auto* s = variant("ShareVideo")) s->ShareVideo(std::move(callBack));
}

void Platform_SDK::CloseGame() {
    if (auto* s = variant("CloseGame")) s->CloseGame();
}

void Platform_SDK::MoreGame() {
    if (auto* s = variant("MoreGame")) s->MoreGame();
}

void Platform_SDK::ReportVideoType(const std::string& event_page, const std::string& event_name,
                                   const std::string& event_type) {
    if (auto* s = variant("ReportVideoType"))
        s->ReportVideoType(event_page, event_name, event_type);
}

void Platform_SDK::ReportButtonType(const std::string& event_page, const std::string& event_name,
                                    const std::string& event_type) {
    if (auto* s = variant("ReportButtonType"))
        s->ReportButtonType(event_page, event_name, event_type);
}

void Platform_SDK::ReportNormalType(const std::string& event_page, const std::string& event_name,
                                    const std::string& event_type) {
    if (auto* s = variant("ReportNormalType"))
        s->ReportNormalType(event_page, event_name, event_type);
}

void Platform_SDK::ShowTips(const std::string& msg) {
    if (auto* s = variant("ShowTips")) s->ShowTips(msg);
}

void Platform_SDK::RateApp() {
    if (auto* s = variant("RateApp")) s->RateApp();
}

void Platform_SDK::AddDesktop(rewardCallback_Delegate callBack) {
    // Neither AD_SDK nor None_SDK runs this callback, so nothing the player needs should wait for
    // it.
    if (auto* s = variant("AddDesktop")) s->AddDesktop(std::move(callBack));
}

void Platform_SDK::Callback_RewardAd(const std::string& isFinish) {
    if (auto* s = variant("Callback_RewardAd")) s->Callback_RewardAd(isFinish);
}

void Platform_SDK::initIDFA(const std::string& idfa) {
    if (auto* s = variant("initIDFA")) s->initIDFA(idfa);
}

void Platform_SDK::initUA(const std::string& ua) {
    if (auto* s = variant("initUA")) s->initUA(ua);
}

void Platform_SDK::initDevice(const std::string& device) {
    if (auto* s = variant("initDevice")) s->initDevice(device);
}
