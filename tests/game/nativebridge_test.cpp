// The native bridge: rewarded videos, the interstitial throttle, the ads switch, identifiers and
// the messages the activity sends back.
#include "game/services/Nativebridge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AD_SDK.h"
#include "game/services/Context_SDK.h"
#include "game/services/EventParams.h"
#include "game/services/IOS_SDK.h"
#include "game/services/None_SDK.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/services_fixture.h"

using namespace services_test;

// ---------------------------------------------------------------------------------------------
// Rewarded videos

TEST_F(Services, RewardArrivesOneSecondOfGameTimeLater) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    int rewards = 0;
    facade->ShowRewardedVideoAd([&] { ++rewards; });
    EXPECT_EQ(activity.rewardedPlaying(), 1u);
    // At 60 frames a second, 59 frames stop just short of the one-second delay and the two below
    // step past it, so rounding in the clock cannot decide the result.
    frames(59);
    EXPECT_EQ(rewards, 0) << "answered before one second had passed";
    EXPECT_FALSE(eng::Log::contains(kRewardLine));
    frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(activity.rewardedPlaying(), 0u);
    // Runs well past the answer to show that one request pays once, with one log line, and that
    // the callback slot is empty afterwards.
    seconds(3);
    EXPECT_EQ(rewards, 1);
    auto texts = logTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kRewardLine), 1);
    EXPECT_FALSE(Nativebridge::Instance()->rewardCallback);
}

// The log line records that an answer came, not that a reward was granted: a refusal writes it
// too. The callback stays stored after a refusal, so a later "true" can still run it.
TEST_F(Services, RefusedVideoKeepsTheRewardPendingUntilATrueResult) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    activity.setRewardedAnswer(false);
    int rewards = 0;
    facade->ShowRewardedVideoAd([&] { ++rewards; });
    seconds(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(eng::Log::contains(kRewardLine));
    EXPECT_TRUE(Nativebridge::Instance()->rewardCallback);

    // Posted messages are delivered during the next frame, so each post needs a frame before its
    // effect can be checked.
    eng::Messages::post("Nativebridge", "Callback_RewardAd", "true");
    frames(1);
    EXPECT_EQ(rewards, 1);
    eng::Messages::post("Nativebridge", "Callback_RewardAd", "true");
    frames(1);
    EXPECT_EQ(rewards, 1) << "a second true ran the reward again";
}

// The bridge holds a single reward callback, and the second request overwrites the first. The
// first "true" runs and empties that slot; the second finds nothing to run and only adds its log
// line, hence one reward but two lines.
TEST_F(Services, ANewerRequestReplacesTheOlderReward) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    int first = 0, second = 0;
    facade->ShowRewardedVideoAd([&] { ++first; });
    facade->ShowRewardedVideoAd([&] { ++second; });
    seconds(2);  // the activity answers both requests with "true"
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    auto texts = logTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kRewardLine), 2);
}

TEST_F(Services, OnlyAnExactTrueGrantsTheReward) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    activity.setRewardedAnswer(false);
    int rewards = 0;
    facade->ShowRewardedVideoAd([&] { ++rewards; });
    // The comparison is exact: different case, a space on either side, an empty text and "1" all
    // count as refusals and leave the reward pending for the next text in the list.
    for (const char* text : {"True", "TRUE", "false", "", " true", "true ", "1"}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        eng::Messages::post("Nativebridge", "Callback_RewardAd", text);
        frames(1);
        EXPECT_EQ(rewards, 0);
        EXPECT_TRUE(Nativebridge::Instance()->rewardCallback);
    }
    // A direct call skips the message queue, so the reward has already run when it returns and no
    // frame is needed.
    facade->Callback_RewardAd("true");
    EXPECT_EQ(rewards, 1);
    facade->Callback_RewardAd("true");
    EXPECT_EQ(rewards, 1);
}

TEST_F(Services, TrueWithNothingPendingOnlyLogsAndRestartsTheWait) {
    Nativebridge* bridge = Nativebridge::Instance();
    bridge->Init();
    // Moves the clock away from zero, so the timer check below can only pass if the answer really
    // stamped the current time.
    seconds(10);
    eng::Log::clear();
    bridge->Callback_RewardAd("true");
    EXPECT_EQ(logTexts(), std::vector<std::string>{kRewardLine});
    EXPECT_FLOAT_EQ(bridge->timer_InterstitialAd, static_cast<float>(engine.time()));
    EXPECT_TRUE(activity.calls().empty());
    bridge->ShowInterstitialAd();
    EXPECT_EQ(callsOf("showInterstitialAd"), 0) << "the wait did not restart";
}

// The bridge must empty its slot before it runs the callback. Clearing it afterwards would erase
// the request that the callback has just stored.
TEST_F(Services, ARewardThatAsksForTheNextVideoKeepsThatRequest) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    int second = 0;
    facade->ShowRewardedVideoAd([&] { facade->ShowRewardedVideoAd([&] { ++second; }); });
    // The first answer comes at about 1 s and starts the second video, whose answer is due about 1
    // s later. This stop lies between the two, and 2.2 s in total is past both.
    seconds(1.1);
    EXPECT_TRUE(Nativebridge::Instance()->rewardCallback) << "the follow-up request was wiped";
    seconds(1.1);
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------------------------------------
// The interstitial throttle

struct ThrottleCase {
    // Picks the branch in the test body; a text other than "interstitial" or "reward" takes the
    // closing branch. It also becomes part of the test's name, so keep to letters, digits and
    // underscores.
    const char* restartBy;  // what starts the wait
    int later;              // seconds between that and the next request
    bool shown;
};

class InterstitialThrottle : public Services, public ::testing::WithParamInterface<ThrottleCase> {};

// An interstitial shown, a reward answer and an interstitial closed each restart the same wait. A
// request 49 s after the restart is dropped, while one at exactly 50 s goes through.
TEST_P(InterstitialThrottle, WaitsFiftySecondsFromTheLatestRestart) {
    const ThrottleCase c = GetParam();
    // Whole-second frames keep the game clock on exact values, so 50 s is exactly the edge.
    auto wholeSeconds = [&](int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f);
    };
    Nativebridge* bridge = Nativebridge::Instance();
    bridge->Init();
    const std::string by = c.restartBy;
    if (by == "interstitial") {
        bridge->ShowInterstitialAd();  // at 0 s: the start value lets the first one through
        ASSERT_EQ(callsOf("showInterstitialAd"), 1) << "the first interstitial must never wait";
    } else if (by == "reward") {
        // Even a refused video restarts the wait. The message is handled within the one-second
        // frame that follows, and the seconds in `later` are counted from the end of that frame.
        eng::Messages::post("Nativebridge", "Callback_RewardAd", "false");
        wholeSeconds(1);
    } else {
        // Opens the interstitial on the activity itself, past the bridge's own ShowInterstitialAd,
        // so that only the closing message can start the wait.
        activity.callVoid(bridge->currentActivity, "showInterstitialAd", {});
        activity.closeInterstitial();
        wholeSeconds(1);
        EXPECT_FALSE(activity.interstitialShowing());
    }
    // Setting up may already have recorded a showInterstitialAd call, so only the difference from
    // this count shows what the request below did.
    const int before = callsOf("showInterstitialAd");
    wholeSeconds(c.later);
    bridge->ShowInterstitialAd();
    EXPECT_EQ(callsOf("showInterstitialAd") - before, c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialThrottle,
    ::testing::Values(ThrottleCase{"interstitial", 0, false},
                      ThrottleCase{"interstitial", 49, false},
                      ThrottleCase{"interstitial", 50, true},
                      ThrottleCase{"interstitial", 120, true}, ThrottleCase{"reward", 49, false},
                      ThrottleCase{"reward", 50, true}, ThrottleCase{"closed", 49, false},
                      ThrottleCase{"closed", 50, true}),
    [](const auto& info) {
        // Gives names such as interstitial_49s. GoogleTest needs each name to be unique, so two
        // rows must not share both the starter and the seconds.
        return std::string(info.param.restartBy) + "_" + std::to_string(info.param.later) + "s";
    });

// ---------------------------------------------------------------------------------------------
// Without ads

TEST_F(Services, WithoutAdsTheRewardComesAtOnceAndNothingReachesTheActivity) {
    // Has to be off before the facade is set up: the bridge then takes no handle to the activity,
    // and both pointers stay null.
    Nativebridge::Instance()->HaveAD = false;
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    EXPECT_EQ(Nativebridge::Instance()->ajc, nullptr);
    EXPECT_EQ(Nativebridge::Instance()->currentActivity, nullptr);
    int rewards = 0;
    facade->ShowRewardedVideoAd([&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "must run before returning";
    EXPECT_TRUE(eng::Log::contains(kRewardLine));
    facade->InitAds();
    facade->ShowBanner(true);
    facade->ShowInterstitialAd();
    facade->ShowTips("tip");
    facade->RateApp();
    facade->VibrateShort();
    facade->ReportNormalType("battle", "winGame_1", "0");
    Nativebridge::Instance()->TJEvent("x", 2);
    // With no handle taken, even the exit call ends here. The next test shows it going through
    // with ads off once a handle exists.
    Nativebridge::Instance()->GameExit();
    // Gives a delayed call or answer time to show up before the list is checked.
    seconds(2);
    EXPECT_TRUE(activity.calls().empty()) << activity.callsJson().dump();
    EXPECT_FALSE(engine.quitRequested());
}

// With a handle already taken, switching ads off silences only the ad and analytics calls.
TEST_F(Services, AdsSwitchedOffLaterGateOnlyTheGatedCalls) {
    // The order matters: the facade is set up while ads are still on, so the bridge already holds
    // its handle when the flag drops.
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    Nativebridge* bridge = Nativebridge::Instance();
    bridge->HaveAD = false;
    // Each pair holds an action and the activity calls it must cause, as JSON; "[]" means that
    // nothing gets through. VibrateLong arrives as "vibrateShort", so the two vibrations are one
    // call on the activity's side.
    const std::vector<std::pair<std::function<void()>, const char*>> cases = {
        {[&] { facade->ShowBanner(true); }, "[]"},
        {[&] { facade->ShowInterstitialAd(); }, "[]"},
        {[&] { facade->ShowTips("tip"); }, "[]"},
        {[&] { facade->RateApp(); }, "[]"},
        {[&] { facade->ReportButtonType("main", "startGame", "0"); }, "[]"},
        {[&] { bridge->TJEvent("x", 2); }, "[]"},
        {[&] { facade->ShowRewardedVideoAd([] {}); }, "[]"},
        {[&] { facade->InitAds(); }, R"([["Initzemusdk"]])"},
        {[&] { bridge->ShowRectAd(true); }, R"([["showRectAd",true]])"},
        {[&] { facade->VibrateLong(); }, R"([["vibrateShort"]])"},
        {[&] { bridge->GameExit(); }, R"([["GameExit"]])"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].second + std::string(" #") + std::to_string(i));
        EXPECT_EQ(callsDuring(cases[i].first), json::parse(cases[i].second));
    }
    // Switching back on needs no new set-up: the handle was kept, and the event goes out with its
    // name and number.
    bridge->HaveAD = true;
    bridge->TJEvent("levelDone", 4);
    EXPECT_EQ(activity.callsJson().back(), json::parse(R"(["TJ_Event","levelDone",4])"));
}

// ---------------------------------------------------------------------------------------------
// Identifiers and inbound messages

TEST_F(Services, AdvertisingIdentifierIsLoggedAndStored) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    // The empty identifier is a case of its own: it is still logged, with nothing after the arrow,
    // and still stored.
    for (const char* idfa : {"6D92078A-8246-4BA4-AE5B-76104861E7DC", ""}) {
        SCOPED_TRACE(idfa);
        eng::Log::clear();
        facade->initIDFA(idfa);
        EXPECT_EQ(logTexts(),
                  std::vector<std::string>{std::string("------initIDFA--------_>>") + idfa});
        EXPECT_EQ(Nativebridge::Instance()->_idfa, idfa);
    }
    eng::Log::clear();
    facade->initUA("Mozilla/5.0 (Linux; Android 13)");
    facade->initDevice("Pixel 7");
    EXPECT_TRUE(eng::Log::lines().empty()) << "user agent and device are stored silently";
    EXPECT_EQ(Nativebridge::Instance()->_ua, "Mozilla/5.0 (Linux; Android 13)");
    EXPECT_EQ(Nativebridge::Instance()->_device, "Pixel 7");
}

TEST_F(Services, InboundMessagesReachTheBridge) {
    Nativebridge* bridge = Nativebridge::Instance();
    bridge->Init();
    activity.sendIdentifiers("idfa-7", "ua-7", "device-7");
    EXPECT_EQ(bridge->_idfa, "") << "delivered before the next frame";
    frames(1);
    EXPECT_EQ(bridge->_idfa, "idfa-7");
    EXPECT_EQ(bridge->_ua, "ua-7");
    EXPECT_EQ(bridge->_device, "device-7");
    EXPECT_TRUE(eng::Log::contains("------initIDFA--------_>>idfa-7"));

    // Lets the clock run on, so that a timer equal to the current time proves that the closing
    // message set it.
    seconds(5);
    eng::Messages::post("Nativebridge", "InterstitialAd_Closed", "");
    frames(1);
    EXPECT_FLOAT_EQ(bridge->timer_InterstitialAd, static_cast<float>(engine.time()));

    // showBannerAd is a call the bridge sends out, not a message it takes in, so onMessage answers
    // false to report it as unhandled.
    EXPECT_FALSE(bridge->onMessage("showBannerAd", "true"));
    eng::Log::clear();
    eng::Messages::post("Nativebridge", "NoSuchOperation", "x");
    frames(1);
    EXPECT_EQ(errorLines(), 1) << "an unknown operation must stay unhandled";
}

TEST_F(Services, GameExitEndsTheApp) {
    Nativebridge* bridge = Nativebridge::Instance();
    bridge->Init();
    EXPECT_FALSE(engine.quitRequested());
    // Leaving takes effect on both sides within this call, the activity and the engine, with no
    // frame in between.
    bridge->GameExit();
    EXPECT_TRUE(activity.exited());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(activity.callsJson(), json::parse(R"([["GameExit"]])"));
}
