/*
 * Turns the game's service calls into calls on the single Nativebridge, which passes most of them
 * to the phone activity by method name. Nothing is stored here: the pending reward, the
 * identifiers and the interstitial timer live in the bridge, so two instances of this class would
 * share them. Recording, sharing, closing, more games and desktop shortcuts have empty bodies
 * here.
 */
#include "game/services/AD_SDK.h"

#include <utility>

#include "game/services/Nativebridge.h"

// Instance makes the bridge when none is alive, so an engine must be running before this variant
// is constructed.
AD_SDK::AD_SDK() {
    Nativebridge::Instance()->Init();
}

void AD_SDK::InitAds() {
    Nativebridge::Instance()->InitAds();
}

void AD_SDK::ShowBanner(bool show) {
    Nativebridge::Instance()->ShowBanner(show);
}

void AD_SDK::ShowInterstitialAd() {
    Nativebridge::Instance()->ShowInterstitialAd();
}

void AD_SDK::ShowRewardedVideoAd(rewardCallback_Delegate callBack) {
    Nativebridge* bridge = Nativebridge::Instance();
    // The bridge keeps only the latest request: an unanswered earlier one is given up.
    bridge->rewardCallback = [callBack = std::move(callBack)] {
        // The wrapper itself is never empty, so the bridge's own check for a missing callback
        // cannot catch an empty callBack; this one does.
        if (callBack) callBack();
    };
    // The callback has to be in place first: with HaveAD off the bridge answers inside this very
    // call and runs whatever is pending.
    bridge->ShowRewardedVideoAd();
}

void AD_SDK::ShowFullAD() {
    Nativebridge::Instance()->ShowFullAd();
}

void AD_SDK::VibrateLong() {
    Nativebridge::Instance()->ShowVib();
}

void AD_SDK::VibrateShort() {
    Nativebridge::Instance()->ShowVib();
}

void AD_SDK::StartRecord() {}

void AD_SDK::StopRecord() {}

void AD_SDK::ShareVideo(rewardCallback_Delegate) {}

void AD_SDK::CloseGame() {}

void AD_SDK::MoreGame() {}

// The three reports differ only for the reader of the code; the activity sees one kind.
void AD_SDK::ReportVideoType(const std::string& event_page, const std::string& event_name,
                             const std::string& event_type) {
    Nativebridge::Instance()->reportAnalytics(event_page, event_name, event_type);
}

void AD_SDK::ReportButtonType(const std::string& event_page, const std::string& event_name,
                              const std::string& event_type) {
    Nativebridge::Instance()->reportAnalytics(event_page, event_name, event_type);
}

void AD_SDK::ReportNormalType(const std::string& event_page, const std::string& event_name,
                              const std::string& event_type) {
    Nativebridge::Instance()->reportAnalytics(event_page, event_name, event_type);
}

void AD_SDK::ShowTips(const std::string& msg) {
    Nativebridge::Instance()->ShowTips(msg);
}

void AD_SDK::RateApp() {
    Nativebridge::Instance()->ShowRateApp();
}

void AD_SDK::AddDesktop(rewardCallback_Delegate) {}

// Ends in the same bridge method as the activity's own message, so only the exact text "true" runs
// the pending reward.
void AD_SDK::Callback_RewardAd(const std::string& isFinish) {
    Nativebridge::Instance()->Callback_RewardAd(isFinish);
}

void AD_SDK::initIDFA(const std::string& idfa) {
    Nativebridge::Instance()->initIDFA(idfa);
}

// Stored without a log line, unlike the advertising identifier.
void AD_SDK::initUA(const std::string& ua) {
    Nativebridge::Instance()->_ua = ua;
}

void AD_SDK::initDevice(const std::string& device) {
    Nativebridge::Instance()->_device = device;
}
