#pragma once
// The one door to the platform's services. It lives on its own engine object "Platform" that
// survives scene changes, so a variant installed on the loading scene still serves the main one.
#include <memory>
#include <mutex>

#include "engine/core/engine.h"
#include "game/services/SDK_Interface.h"

class Platform_SDK : public eng::Component, public SDK_Interface {
  public:
    // Weak, so a facade whose object the engine has freed reads as missing and is made anew.
    static eng::Ref<Platform_SDK> platform;
    // Guards only the creation of the single facade.
    static std::mutex syncObject;

    std::shared_ptr<SDK_Interface> SDK;

    // The single facade, made on first use (an engine must be running).
    static Platform_SDK* Instance();
    // Replaces the installed variant; the previous one is dropped.
    void initSDK(std::shared_ptr<SDK_Interface> theSdk);

    void InitAds() override;
    // Does nothing while no variant is installed (screens may ask before the store loaded).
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

    // Tests only: forget the single facade so the next engine starts without one.
    static void resetForTests();

  private:
    SDK_Interface* variant(const char* operation) const;
};
