#pragma once
// The variant for builds without platform services: rewards and shares succeed at once, so every
// screen stays playable, and banner requests leave a trace in the log.
#include "game/services/SDK_Interface.h"

class None_SDK : public SDK_Interface {
  public:
    void InitAds() override;
    void ShowBanner(bool show) override;
    void ShowInterstitialAd() override;
    // Runs callBack before returning.
    void ShowRewardedVideoAd(rewardCallback_Delegate callBack) override;
    void ShowFullAD() override;
    void VibrateLong() override;
    void VibrateShort() override;
    void StartRecord() override;
    void StopRecord() override;
    // Runs callBack before returning.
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
    // callBack never runs: there is no home screen to add to.
    void AddDesktop(rewardCallback_Delegate callBack) override;
    void Callback_RewardAd(const std::string& isFinish) override;
    void initIDFA(const std::string& idfa) override;
    void initUA(const std::string& ua) override;
    void initDevice(const std::string& device) override;
};
