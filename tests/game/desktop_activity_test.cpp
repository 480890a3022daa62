// The desktop activity: the phone's side as the game meets it on a computer.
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
#include "game/services/Nativebridge.h"
#include "game/services/None_SDK.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/services_fixture.h"

using namespace services_test;

// ---------------------------------------------------------------------------------------------
// The desktop activity on its own

TEST_F(Services, DesktopActivityAnswersOnlyThePlayerClassAndItsActivity) {
    // Lookups are by exact name. The class handle and the activity handle must differ, and the
    // activity is reachable only as the class's "currentActivity" field, not from itself or from a
    // null handle.
    auto cls = activity.findClass(DesktopActivity::kPlayerClass);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(activity.findClass("com.quillmoor.engine.Other"), nullptr);
    auto act = activity.getStaticObject(cls, "currentActivity");
    ASSERT_NE(act, nullptr);
    EXPECT_NE(act, cls);
    EXPECT_EQ(activity.getStaticObject(cls, "otherField"), nullptr);
    EXPECT_EQ(activity.getStaticObject(act, "currentActivity"), nullptr);
    EXPECT_EQ(activity.getStaticObject(nullptr, "currentActivity"), nullptr);

    // A null target is ignored without an error, while a call on the class handle logs one error
    // line. Neither may be recorded or change the banner state.
    activity.callVoid(nullptr, "showBannerAd", {true});
    EXPECT_TRUE(activity.calls().empty());
    EXPECT_EQ(errorLines(), 0);
    activity.callVoid(cls, "showBannerAd", {true});
    EXPECT_TRUE(activity.calls().empty());
    EXPECT_FALSE(activity.bannerShown());
    EXPECT_EQ(errorLines(), 1);
}

TEST_F(Services, DesktopActivityRecordsEveryCallWithTypedArguments) {
    auto act = activity.getStaticObject(activity.findClass(DesktopActivity::kPlayerClass),
                                        "currentActivity");
    // A method name with no overlay state of its own must still be recorded. The std::string
    // wrapper keeps the text from depending on how a char pointer converts to an argument type.
    activity.callVoid(act, "somethingNew", {true, 7, std::string("seven"), false});
    activity.callVoid(act, "showBannerAd", {true});
    activity.callVoid(act, "showTips", {std::string("Level 3")});
    activity.callVoid(act, "vibrateShort", {});
    json calls = activity.callsJson();
    EXPECT_EQ(calls, json::parse(R"([["somethingNew",true,7,"seven",false],["showBannerAd",true],)"
                                 R"(["showTips","Level 3"],["vibrateShort"]])"));
    // JSON equality treats 7 and 7.0 as equal, so the comparison above can't prove that the number
    // stayed an integer.
    EXPECT_TRUE(calls[0][1].is_boolean());
    EXPECT_TRUE(calls[0][2].is_number_integer());
    ASSERT_EQ(activity.calls().size(), 4u);
    EXPECT_EQ(activity.calls()[0].method, "somethingNew");
    EXPECT_EQ(std::get<int>(activity.calls()[0].args[1]), 7);
    EXPECT_EQ(activity.stateJson()["calls"], calls);
}

TEST_F(Services, DesktopActivityKeepsTheOverlayState) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    // With the clock moved on, a tip time left at zero would fail the comparison with
    // engine.time() below.
    seconds(2);
    facade->InitAds();
    facade->ShowBanner(true);
    facade->ShowTips("Keep going");
    facade->VibrateShort();
    facade->ShowInterstitialAd();
    facade->ShowRewardedVideoAd([] {});
    EXPECT_TRUE(activity.adsStarted());
    EXPECT_TRUE(activity.bannerShown());
    EXPECT_EQ(activity.tip(), "Keep going");
    EXPECT_DOUBLE_EQ(activity.tipTime(), engine.time());
    EXPECT_EQ(activity.vibrations(), 1);
    EXPECT_TRUE(activity.interstitialShowing());
    EXPECT_EQ(activity.interstitialCount(), 1);
    EXPECT_EQ(activity.rewardedPlaying(), 1u);
    json state = activity.stateJson();
    EXPECT_EQ(state["banner"], true);
    EXPECT_EQ(state["interstitial"], true);
    EXPECT_EQ(state["tip"], "Keep going");

    facade->ShowBanner(false);
    activity.closeInterstitial();
    // The timer is checked only after a frame has run, since the closing is reported to the bridge
    // and not set by this test. The engine clock is cast because the timer is compared as a float.
    frames(1);
    EXPECT_FALSE(activity.bannerShown());
    EXPECT_FALSE(activity.interstitialShowing());
    EXPECT_FLOAT_EQ(Nativebridge::Instance()->timer_InterstitialAd,
                    static_cast<float>(engine.time()));
    EXPECT_FALSE(activity.exited());
}

TEST_F(Services, DesktopActivityAnswersEachVideoOnItsOwnSecond) {
    // Ticked by hand here, so every answer can be read off the queue before a frame delivers it.
    engine.removeSystem(&activity);
    auto act = activity.getStaticObject(activity.findClass(DesktopActivity::kPlayerClass),
                                        "currentActivity");
    auto answers = [&] {
        // Ticking first puts due answers on the queue, and draining then empties it, so each call
        // returns only what came due since the previous one.
        activity.tick();
        std::vector<std::string> out;
        for (auto& m : eng::Messages::drain()) {
            EXPECT_EQ(m.object, "Nativebridge");
            EXPECT_EQ(m.operation, "Callback_RewardAd");
            out.push_back(m.text);
        }
        return out;
    };
    activity.callVoid(act, "showRewardedVideoAd", {});  // at 0 s, watched
    frames(30);
    // The answer changes while the first video is still playing. That video must still report
    // "true", so the outcome is fixed when a video starts, not when it ends.
    activity.setRewardedAnswer(false);
    activity.callVoid(act, "showRewardedVideoAd", {});  // at 0.5 s, given up
    EXPECT_EQ(activity.rewardedPlaying(), 2u);
    // At 60 frames a second this is frame 59, one short of the first video's end at frame 60. The
    // second began at frame 30 and is due at frame 90.
    frames(29);  // 0.98 s
    EXPECT_TRUE(answers().empty());
    frames(1);  // 1.0 s
    EXPECT_EQ(answers(), std::vector<std::string>{"true"});
    frames(29);  // 1.48 s
    EXPECT_TRUE(answers().empty());
    frames(1);  // 1.5 s
    EXPECT_EQ(answers(), std::vector<std::string>{"false"});
    EXPECT_EQ(activity.rewardedPlaying(), 0u);
}
