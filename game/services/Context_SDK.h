#pragma once
// A plain wrapper around one variant with the facade's forwarding rules. The progress store
// keeps one; the game itself reaches its services through Platform_SDK.
#include <memory>

#include "game/services/SDK_Interface.h"

class Context_SDK : public SDK_Interface {
  public:
    explicit Context_SDK(std::shared_ptr<SDK_Interface> theSdk = nullptr);

    std::shared_ptr<SDK_Interface> SDK;

    // Does nothing: the ad services are started through the facade only.
    void InitAds() override;
    // Does nothing while no variant is wrapped, like the facade.
    void ShowBanner(bool show) override;
    void ShowInterstitialAd() override;
    void ShowRewardedVideoAd(rewardCallback_Delegate callBack) override;
    void ShowFullAD() override;
    void VibrateLong() override;
    void VibrateShort() override;
    void StartRecord() override;
    void StopRecord() override;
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
    void AddDesktop(rewardCallback_Delegate callBack) override;
    void Callback_RewardAd(const std::string& isFinish) override;
    void initIDFA(const std::string& idfa) override;
    void initUA(const std::string& ua) override;
    void initDevice(const std::string& device) override;

  private:
    SDK_Interface* variant(const char* operation) const;
};
