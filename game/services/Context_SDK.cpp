/*
 * Forwards service calls to the one variant held in SDK, which may be empty and, being public, may
 * be swapped at any time. Most calls go through variant, which logs an error and gives null when
 * nothing is wrapped; the caller then skips the forward. InitAds and ShowBanner step outside that
 * pattern. Callbacks are moved on to the variant, so whether and when they run is its decision.
 */
#include "game/services/Context_SDK.h"

#include <string>
#include <utility>

#include "engine/core/log.h"

// Shares ownership of the variant, so it lives at least as long as this wrapper holds it. The
// default null is a valid state.
Context_SDK::Context_SDK(std::shared_ptr<SDK_Interface> theSdk) : SDK(std::move(theSdk)) {}

// As in the facade: an empty variant is reported in the log rather than crashing the game.
SDK_Interface* Context_SDK::variant(const char* operation) const {
    // The operation name makes the line traceable, for example "Context_SDK.ShowTips: no SDK
    // installed".
    if (!SDK) eng::Log::error(std::string("Context_SDK.") + operation + ": no SDK installed");
    // A borrowed pointer, meant for the one call that follows: replacing SDK may destroy the
    // object behind it.
    return SDK.get();
}

void Context_SDK::InitAds() {}

void Context_SDK::ShowBanner(bool show) {
    // Tests SDK directly instead of calling variant, so a banner request with nothing wrapped
    // leaves no error in the log.
    if (SDK) SDK->ShowBanner(show);
}

void Context_SDK::ShowInterstitialAd() {
    if (auto* s = variant("ShowInterstitialAd")) s->ShowInterstitialAd();
}

void Context_SDK::ShowRewardedVideoAd(rewardCallback_Delegate callBack) {
    // With nothing wrapped the callback is dropped without running, so a caller must not count on
    // an answer.
    if (auto* s = variant("ShowRewardedVideoAd")) s->ShowRewardedVideoAd(std::move(callBack));
}

void Context_SDK::ShowFullAD() {
    if (auto* s = variant("ShowFullAD")) s->ShowFullAD();
}

void Context_SDK::VibrateLong() {
    if (auto* s = variant("VibrateLong")) s->VibrateLong();
}

void Context_SDK::VibrateShort() {
    if (auto* s = variant("VibrateShort")) s->VibrateShort();
}

void Context_SDK::StartRecord() {
    if (auto* s = variant("StartRecord")) s->StartRecord();
}

void Context_SDK::StopRecord() {
    if (auto* s = variant("StopRecord")) s->StopRecord();
}

void Context_SDK::ShareVideo(rewardCallback_Delegate callBack) {
    // The outcome depends on the variant: None_SDK runs callBack before returning, while AD_SDK
    // drops it.
    if (auto* s = variant("ShareVideo")) s->ShareVideo(std::move(callBack));
}

void Context_SDK::CloseGame() {
    if (auto* s = variant("CloseGame")) s->CloseGame();
}

void Context_SDK::MoreGame() {
    if (auto* s = variant("MoreGame")) s->MoreGame();
}

void Context_SDK::ReportVideoType(const std::string& event_page, const std::string& event_name,
                                  const std::string& event_type) {
    // The three report calls stay separate up to the variant, which is free to treat them alike,
    // as AD_SDK does.
    if (auto* s = variant("ReportVideoType"))
        s->ReportVideoType(event_page, event_name, event_type);
}

void Context_SDK::ReportButtonType(const std::string& event_page, const std::string& event_name,
                                   const std::string& event_type) {
    if (auto* s = variant("ReportButtonType"))
        s->ReportButtonType(event_page, event_name, event_type);
}

void Context_SDK::ReportNormalType(const std::string& event_page, const std::string& event_name,
                                   const std::string& event_type) {
    if (auto* s = variant("ReportNormalType"))
        s->ReportNormalType(event_page, event_name, event_type);
}

void Context_SDK::ShowTips(const std::string& msg) {
    if (auto* s = variant("ShowTips")) s->ShowTips(msg);
}

void Context_SDK::RateApp() {
    if (auto* s = variant("RateApp")) s->RateApp();
}

void Context_SDK::AddDesktop(rewardCallback_Delegate callBack) {
    if (auto* s = variant("AddDesktop")) s->AddDesktop(std::move(callBack));
}

void Context_SDK::Callback_RewardAd(const std::string& isFinish) {
    if (auto* s = variant("Callback_RewardAd")) s->Callback_RewardAd(isFinish);
}

void Context_SDK::initIDFA(const std::string& idfa) {
    if (auto* s = variant("initIDFA")) s->initIDFA(idfa);
}

void Context_SDK::initUA(const std::string& ua) {
    if (auto* s = variant("initUA")) s->initUA(ua);
}

void Context_SDK::initDevice(const std::string& device) {
    if (auto* s = variant("initDevice")) s->initDevice(device);
}
