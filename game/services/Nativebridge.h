#pragma once
// The one place that talks to the game's phone activity. Outbound it calls activity methods by
// name through the installed Java bridge; inbound the activity sends messages to the engine
// object "Nativebridge", which this behaviour lives on and which survives scene changes.
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/java/bridge.h"
#include "game/services/rewardCallback_Delegate.h"

class Nativebridge : public eng::Component {
  public:
    // The IP look-up service's reply; only ip is used. Members the reply leaves out read as empty.
    struct Root {
        std::string ip;
        std::string pro;
        std::string proCode;
        std::string city;
        std::string cityCode;
        std::string region;
        std::string regionCode;
        std::string addr;
        std::string regionNames;
        std::string err;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Root, ip, pro, proCode, city, cityCode, region,
                                                    regionCode, addr, regionNames, err)
    };

    // Weak, so a bridge whose object the engine has freed reads as missing and is made anew.
    static eng::Ref<Nativebridge> nativebridge;
    // Guards only the creation of the single bridge.
    static std::mutex syncObject;

    eng::java::RefPtr ajc;
    eng::java::RefPtr currentActivity;
    // Pending until a "true" result arrives; a newer request replaces it.
    rewardCallback_Delegate rewardCallback;
    float timeInterival_InterstitialAd = 50;
    // Game seconds; starting a full interval back lets the first interstitial show at once.
    float timer_InterstitialAd = -50;
    bool HaveAD = true;
    std::string _idfa;
    std::string _ua;
    std::string _device;

    // The single bridge, made on first use (an engine must be running).
    static Nativebridge* Instance();
    // Takes fresh handles of the player class and its running activity.
    void Init();

    void InitAds();
    void ShowBanner(bool show);
    void ShowRectAd(bool show);
    void ShowInterstitialAd();
    void ShowRewardedVideoAd();
    void ShowVib();
    void ShowTips(const std::string& msg);
    void ShowRateApp();
    void TJEvent(const std::string& eve, int value);
    void reportAnalytics(const std::string& eventName, const std::string& page,
                         const std::string& type);
    void GameExit();
    void ShowFullAd();

    void Callback_RewardAd(const std::string& isCompleted);
    void InterstitialAd_Closed();
    void initIDFA(const std::string& idfa);
    void initUA(const std::string& ua);
    void initDevice(const std::string& device);

    // The player event upload; its body lives with the upload in Nativebridge_PostRequest.cpp.
    eng::Routine PostRequest(std::string url);

    bool onMessage(const std::string& op, const std::string& text) override;

    // Tests only: forget the single bridge so the next engine starts without one.
    static void resetForTests();

  private:
    // Does nothing without an installed bridge or an activity handle.
    void callActivity(const std::string& method, const std::vector<eng::java::Arg>& args = {});
};
