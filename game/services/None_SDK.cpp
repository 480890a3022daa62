/*
 * Stands in for the platform services by doing nothing, apart from a log line for banners and
 * callbacks that are run on the spot. It holds no state and needs no bridge or activity.
 */
#include "game/services/None_SDK.h"

#include "engine/core/log.h"

void None_SDK::InitAds() {}

void None_SDK::ShowBanner(bool) {
    // Logs the same word for showing and hiding.
    eng::Log::info("banner");
}

void None_SDK::ShowInterstitialAd() {}

void None_SDK::ShowRewardedVideoAd(rewardCallback_Delegate callBack) {
    // Runs inside the call, so the caller must have its own state ready beforehand. An empty
    // callBack is skipped.
    if (callBack) callBack();
}

void None_SDK::ShowFullAD() {}

void None_SDK::VibrateLong() {}

void None_SDK::VibrateShort() {}

void None_SDK::StartRecord() {}

void None_SDK::StopRecord() {}

void None_SDK::ShareVideo(rewardCallback_Delegate callBack) {
    if (callBack) callBack();
}

void None_SDK::CloseGame() {}

void None_SDK::MoreGame() {}

void None_SDK::ReportVideoType(const std::string&, const std::string&, const std::string&) {}

void None_SDK::ReportButtonType(const std::string&, const std::string&, const std::string&) {}

void None_SDK::ReportNormalType(const std::string&, const std::string&, const std::string&) {}

void None_SDK::ShowTips(const std::string&) {}

void None_SDK::RateApp() {}

void None_SDK::AddDesktop(rewardCallback_Delegate) {}

// No reward is ever left waiting here, so a result has nothing to settle.
void None_SDK::Callback_RewardAd(const std::string&) {}

void None_SDK::initIDFA(const std::string&) {}

void None_SDK::initUA(const std::string&) {}

void None_SDK::initDevice(const std::string&) {}
