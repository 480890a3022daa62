/*
 * Carries calls between the game and the phone activity over one engine component. Init takes the
 * activity handle, and callActivity sends outbound calls through it, dropping them silently while
 * the handle is missing. Replies come back through onMessage, which picks the handler by name. A
 * rewarded video spans both directions: the callback waits in rewardCallback until a "true" result
 * arrives. Interstitials and reward results share one timer that spaces out interstitials.
 */
#include "game/services/Nativebridge.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "game/services/EventParams.h"

eng::Ref<Nativebridge> Nativebridge::nativebridge;
std::mutex Nativebridge::syncObject;

Nativebridge* Nativebridge::Instance() {
    if (Nativebridge* nb = nativebridge.get()) return nb;
    std::lock_guard lock(syncObject);
    // Looks again under the lock, since another caller may have made the bridge while this one
    // waited; without this check there would be two.
    if (Nativebridge* nb = nativebridge.get()) return nb;
    eng::Engine& engine = eng::Engine::get();
    eng::Object* obj = engine.create("Nativebridge");
    Nativebridge& bridge = obj->add<Nativebridge>();
    nativebridge = &bridge;
    engine.dontDestroyOnLoad(obj);
    return &bridge;
}

void Nativebridge::resetForTests() {
    std::lock_guard lock(syncObject);
    // Only the reference is forgotten; the object itself stays with its engine.
    nativebridge = {};
}

void Nativebridge::Init() {
    if (!HaveAD) return;
    eng::java::Bridge* java = eng::java::current();
    // Each step depends on the one before, so a missing Java bridge or class leaves
    // currentActivity null, and callActivity then does nothing.
    ajc = java ? java->findClass("com.quillmoor.engine.GamePlayer") : nullptr;
    currentActivity = ajc ? java->getStaticObject(ajc, "currentActivity") : nullptr;
}

void Nativebridge::callActivity(const std::string& method,
                                const std::vector<eng::java::Arg>& args) {
    eng::java::Bridge* java = eng::java::current();
    if (!java || !currentActivity) return;
    java->callVoid(currentActivity, method, args);
}

void Nativebridge::InitAds() {
    callActivity("Initzemusdk");
    eng::Log::info("-----初始化");
}

void Nativebridge::ShowBanner(bool show) {
    if (!HaveAD) return;
    callActivity("showBannerAd", {show});
}

void Nativebridge::ShowRectAd(bool show) {
    callActivity("showRectAd", {show});
}

void Nativebridge::ShowInterstitialAd() {
    if (!HaveAD) return;
    // Dropped, not queued: an ad shown late would break into whatever the player does then.
    double now = eng::Engine::get().time();
    // With the interval at 50 and the timer at 120, requests before second 170 are dropped and one
    // at 170 goes through. At time 0 the starting value gives 0 - (-50) = 50, which is enough.
    if (now - timer_InterstitialAd < timeInterival_InterstitialAd) return;
    // Restarts the interval at the request already, so a second request is held back even before
    // the activity reports the ad closed. That report restarts it once more.
    InterstitialAd_Closed();
    callActivity("showInterstitialAd");
}

void Nativebridge::ShowRewardedVideoAd() {
    if (!HaveAD) {
        // No ads on this device: the player gets the reward without a video.
        Callback_RewardAd("true");
        return;
    }
    callActivity("showRewardedVideoAd");
}

// Not tied to HaveAD, unlike tips and rating; only the handle check in callActivity applies.
void Nativebridge::ShowVib() {
    callActivity("vibrateShort");
}

void Nativebridge::ShowTips(const std::string& msg) {
    if (!HaveAD) return;
    callActivity("showTips", {msg});
}

void Nativebridge::ShowRateApp() {
    if (!HaveAD) return;
    callActivity("ShowRateApp");
}

void Nativebridge::TJEvent(const std::string& eve, int value) {
    if (!HaveAD) return;
    callActivity("TJ_Event", {eve, value});
}

void Nativebridge::reportAnalytics(const std::string& eventName, const std::string& page,
                                   const std::string& type) {
    if (!HaveAD) return;
    // The conversion uses to_json from EventParams.h; page "win" and type "click" become
    // {"page_location":"win","type":"click"}.
    nlohmann::ordered_json params = EventParams(page, type);
    callActivity("postMessage", {eventName, params.dump()});
    callActivity("TJ_Event", {page, 1});
}

void Nativebridge::GameExit() {
    callActivity("GameExit");
}

void Nativebridge::ShowFullAd() {}

void Nativebridge::Callback_RewardAd(const std::string& isCompleted) {
    // Runs for every result, even a failed one, so no interstitial follows within the interval
    // after a rewarded video.
    InterstitialAd_Closed();
    eng::Log::info("1111-------nativebridge--------->>Callback_RewardAd");
    // Any text other than exactly "true" leaves the callback pending, so a later "true" can still
    // run it.
    if (isCompleted != "true" || !rewardCallback) return;
    // Cleared before it runs: a reward that asks for the next video must keep that request.
    rewardCallback_Delegate reward = std::move(rewardCallback);
    // Reset explicitly, so that being empty does not depend on what the move leaves behind.
    rewardCallback = nullptr;
    reward();
}

void Nativebridge::InterstitialAd_Closed() {
    timer_InterstitialAd = static_cast<float>(eng::Engine::get().time());
}

void Nativebridge::initIDFA(const std::string& idfa) {
    eng::Log::info("------initIDFA--------_>>" + idfa);
    _idfa = idfa;
}

void Nativebridge::initUA(const std::string& ua) {
    _ua = ua;
}

void Nativebridge::initDevice(const std::string& device) {
    _device = device;
}

// Names must match exactly, including case. The result tells the caller whether the message was
// known; an unknown one changes nothing.
bool Nativebridge::onMessage(const std::string& op, const std::string& text) {
    if (op == "Callback_RewardAd")
        Callback_RewardAd(text);
    else if (op == "InterstitialAd_Closed")
        InterstitialAd_Closed();
    else if (op == "initIDFA")
        initIDFA(text);
    else if (op == "initUA")
        initUA(text);
    else if (op == "initDevice")
        initDevice(text);
    else
        return false;
    return true;
}
