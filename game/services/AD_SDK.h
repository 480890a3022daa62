#pragma once
// The phone variant: every service goes to the native bridge, which calls the game's activity.
#include "game/services/SDK_Interface.h"

class AD_SDK : public SDK_Interface {
  public:
    // Renews the bridge's handles on the activity, so every installation sees the current one.
    AD_SDK();

    void InitAds() override;
    void ShowBanner(bool show) override;
    void ShowInterstitialAd() override;
    void ShowRewardedVideoAd(rewardCallback_Delegate callBack) override;
    void ShowFullAD() override;
    // Both vibrations are the activity's short one: it offers no long one.
    void VibrateLong() override;
    void VibrateShort() override;
    // The activity has no screen recording.
    void StartRecord() override;
    void StopRecord() override;
    // No sharing on this platform: callBack never runs.
    void ShareVideo(rewardCallback_Delegate callBack) override;
    void CloseGame() override;
    void MoreGame() override;
    void ReportVideoType(const std::string& event_page, const std::string& event_name,
                         const std::string& event_type) override;
    void ReportButtonType(const std::string& event_page, const std::string& event_name,
                          const std::string& event_type) override;
    void ReportNormalType(const std::string& event_page, const std::string& event_name,
                          const std::string& event_type) override;
    void ShowTips(const std::string& msg) override;
    void RateApp() override;
    // No shortcuts on this platform: callBack never runs.
    void AddDesktop(rewardCallback_Delegate callBack) override;
    void Callback_RewardAd(const std::string& isFinish) override;
    void initIDFA(const std::string& idfa) override;
    void initUA(const std::string& ua) override;
    void initDevice(const std::string& device) override;
};
