#pragma once
// Everything the game asks of its platform. The virtual functions are declared in the slot
// order the native side and every variant agree on; keep new ones at the end.
#include <string>

#include "game/services/rewardCallback_Delegate.h"

class SDK_Interface {
  public:
    virtual ~SDK_Interface() = default;

    // Only after the player agreed to the privacy terms.
    virtual void InitAds() = 0;
    virtual void ShowBanner(bool show) = 0;
    virtual void ShowInterstitialAd() = 0;
    // callBack runs only for a video watched to the end.
    virtual void ShowRewardedVideoAd(rewardCallback_Delegate callBack) = 0;
    virtual void ShowFullAD() = 0;
    virtual void VibrateLong() = 0;
    virtual void VibrateShort() = 0;
    virtual void StartRecord() = 0;
    virtual void StopRecord() = 0;
    // callBack runs when sharing succeeded.
    virtual void ShareVideo(rewardCallback_Delegate callBack) = 0;
    virtual void CloseGame() = 0;
    virtual void MoreGame() = 0;
    // Analytics: event_type is "0" plain, "1" a rewarded video starts, "2" it was watched.
    virtual void ReportVideoType(const std::string& event_page, const std::string& event_name,
                                 const std::string& event_type) = 0;
    virtual void ReportButtonType(const std::string& event_page, const std::string& event_name,
                                  const std::string& event_type) = 0;
    virtual void ReportNormalType(const std::string& event_page, const std::string& event_name,
                                  const std::string& event_type) = 0;
    virtual void ShowTips(const std::string& msg) = 0;
    virtual void RateApp() = 0;
    // callBack runs when the shortcut was added.
    virtual void AddDesktop(rewardCallback_Delegate callBack) = 0;

    // Called by the native side only: "true" means the video was watched to the end.
    virtual void Callback_RewardAd(const std::string& isFinish) = 0;
    virtual void initIDFA(const std::string& idfa) = 0;
    virtual void initUA(const std::string& ua) = 0;
    virtual void initDevice(const std::string& device) = 0;
};
