// The game's own services over real JNI: the facade with the phone variant installed, the
// native bridge, a running engine and the Java test activity on a real JVM. Every service call
// must arrive at the activity with its arguments, and what the activity sends back from its own
// threads must reach the bridge on the engine's main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/java/jni_bridge.h"
#include "game/services/AD_SDK.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"
#include "tests/java/test_vm.h"

namespace {

using namespace std::chrono_literals;
using jni_test::takeCalls;
using Calls = std::vector<std::u16string>;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kRewardLine = "1111-------nativebridge--------->>Callback_RewardAd";

std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& line : eng::Log::lines())
        if (line.error) out.push_back(line.text);
    return out;
}

int linesWith(const std::string& text) {
    int n = 0;
    for (const auto& line : eng::Log::lines())
        if (line.text == text) ++n;
    return n;
}

class GameBridgeJni : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaVM* vm = jni_test::testVm();
        ASSERT_NE(vm, nullptr) << "the JVM did not start";
        env = jni_test::testEnv();
        ASSERT_NE(env, nullptr);
        jni_test::takeVmOutput();
        eng::Log::clear();
        (void)eng::Messages::drain();
        takeCalls(env);
        java = std::make_unique<eng::java::JniBridge>(vm);
        eng::java::install(java.get());
        useActivity(jni_test::newActivity(env));

        engine = std::make_unique<eng::Engine>();
        Platform_SDK::resetForTests();
        Nativebridge::resetForTests();
        facade = Platform_SDK::Instance();
        // The phone variant takes its handles of the player class and the activity now.
        facade->initSDK(std::make_shared<AD_SDK>());
        bridge = Nativebridge::Instance();
    }

    void TearDown() override {
        if (!env) return;
        // The engine owns the bridge's handles; they must go while the VM still runs.
        engine.reset();
        Platform_SDK::resetForTests();
        Nativebridge::resetForTests();
        (void)eng::Messages::drain();
        jni_test::setCurrentActivity(env, nullptr);
        if (activityObject) env->DeleteGlobalRef(activityObject);
        eng::java::install(nullptr);
        EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
        EXPECT_EQ(jni_test::takeVmOutput(), "") << "checked JNI complained";
    }

    // Makes `local` the running activity (and drops the local reference).
    void useActivity(jobject local) {
        if (activityObject) env->DeleteGlobalRef(activityObject);
        activityObject = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        jni_test::setCurrentActivity(env, activityObject);
    }

    jobject newFailingActivity() {
        jclass cls = env->FindClass("com/quillmoor/engine/FailingActivity");
        if (!cls) return nullptr;
        jobject made = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
        env->DeleteLocalRef(cls);
        return made;
    }

    // Runs frames, pausing for the Java threads, until `done` holds; false if it never did.
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            engine->frame(kFrame);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }

    JNIEnv* env = nullptr;
    std::unique_ptr<eng::java::JniBridge> java;
    jobject activityObject = nullptr;
    std::unique_ptr<eng::Engine> engine;
    Platform_SDK* facade = nullptr;
    Nativebridge* bridge = nullptr;
};

TEST_F(GameBridgeJni, EveryServiceArrivesAtTheActivityWithItsArguments) {
    const struct {
        const char* what;
        std::function<void(Platform_SDK&, Nativebridge&)> call;
        Calls arrived;
    } cases[] = {
        {"InitAds", [](auto& f, auto&) { f.InitAds(); }, {u"Initzemusdk()"}},
        {"ShowBanner(true)", [](auto& f, auto&) { f.ShowBanner(true); }, {u"showBannerAd(true)"}},
        {"ShowBanner(false)",
         [](auto& f, auto&) { f.ShowBanner(false); },
         {u"showBannerAd(false)"}},
        {"ShowInterstitialAd",
         [](auto& f, auto&) { f.ShowInterstitialAd(); },
         {u"showInterstitialAd()"}},
        {"VibrateLong", [](auto& f, auto&) { f.VibrateLong(); }, {u"vibrateShort()"}},
        {"VibrateShort", [](auto& f, auto&) { f.VibrateShort(); }, {u"vibrateShort()"}},
        {"ShowTips",
         [](auto& f, auto&) { f.ShowTips("恭喜过关! Level 3"); },
         {u"showTips(恭喜过关! Level 3)"}},
        {"RateApp", [](auto& f, auto&) { f.RateApp(); }, {u"ShowRateApp()"}},
        // The variant hands page, name and type on as event name, page and type.
        {"ReportNormalType",
         [](auto& f, auto&) { f.ReportNormalType("battle", "winGame_3", "0"); },
         {u"postMessage(battle,{\"page_location\":\"winGame_3\",\"type\":\"0\"})",
          u"TJ_Event(winGame_3,1)"}},
        {"ReportVideoType",
         [](auto& f, auto&) { f.ReportVideoType("main", "getKey_video_start", "1"); },
         {u"postMessage(main,{\"page_location\":\"getKey_video_start\",\"type\":\"1\"})",
          u"TJ_Event(getKey_video_start,1)"}},
        {"ReportButtonType",
         [](auto& f, auto&) { f.ReportButtonType("main", "startGame", "0"); },
         {u"postMessage(main,{\"page_location\":\"startGame\",\"type\":\"0\"})",
          u"TJ_Event(startGame,1)"}},
        {"ShowRectAd", [](auto&, auto& b) { b.ShowRectAd(true); }, {u"showRectAd(true)"}},
        {"TJEvent",
         [](auto&, auto& b) { b.TJEvent("level_start", 12); },
         {u"TJ_Event(level_start,12)"}},
        {"GameExit", [](auto&, auto& b) { b.GameExit(); }, {u"GameExit()"}},
        // Services the phone does not offer reach nothing.
        {"the rest",
         [](auto& f, auto&) {
             f.ShowFullAD();
             f.StartRecord();
             f.StopRecord();
             f.ShareVideo([] {});
             f.AddDesktop([] {});
             f.CloseGame();
             f.MoreGame();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(*facade, *bridge);
        EXPECT_EQ(takeCalls(env), c.arrived);
        // A frame in between: the calls go out at once, never queued for later.
        frames(1);
        EXPECT_EQ(takeCalls(env), Calls{});
    }
    EXPECT_EQ(linesWith("-----初始化"), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(GameBridgeJni, ARewardedVideoAnsweredFromAJavaThreadRunsTheCallbackOnce) {
    int rewards = 0;
    std::thread::id rewardedOn;
    facade->ShowRewardedVideoAd([&] {
        ++rewards;
        rewardedOn = std::this_thread::get_id();
    });
    EXPECT_EQ(takeCalls(env), Calls{u"showRewardedVideoAd()"});
    EXPECT_EQ(rewards, 0) << "the reward came before the activity answered";

    ASSERT_TRUE(framesUntil([&] { return rewards > 0; })) << "no answer from the ad thread";
    EXPECT_EQ(rewardedOn, std::this_thread::get_id()) << "the reward ran off the main thread";
    frames(30);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(linesWith(kRewardLine), 1);
    EXPECT_FALSE(bridge->rewardCallback);
    // The answer restarted the interstitial wait: an interstitial right after it is dropped.
    facade->ShowInterstitialAd();
    EXPECT_EQ(takeCalls(env), Calls{});
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(GameBridgeJni, TheIdentifiersSentFromJavaLandInTheBridge) {
    const std::string idfa = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    const std::string ua = "Mozilla/5.0 (Linux; Android 14; 像素 8) a&b=c";
    const std::string device = "Pixel 8 Pro";
    java->callVoid(java->findClass("com.quillmoor.engine.DeviceIdentity"), "sendLater",
                   {idfa, ua, device});
    EXPECT_EQ(bridge->_idfa, "") << "delivered outside a frame";

    ASSERT_TRUE(framesUntil([&] { return !bridge->_device.empty(); }));
    EXPECT_EQ(bridge->_idfa, idfa);
    EXPECT_EQ(bridge->_ua, ua);
    EXPECT_EQ(bridge->_device, device);
    EXPECT_EQ(linesWith("------initIDFA--------_>>" + idfa), 1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(GameBridgeJni, AJavaExceptionIsLoggedAndTheNextCallWorks) {
    jobject failing = newFailingActivity();
    ASSERT_NE(failing, nullptr);
    useActivity(failing);
    // A new variant takes the new activity, as the store's next load does.
    facade->initSDK(std::make_shared<AD_SDK>());

    const std::string threw =
        "java: com.quillmoor.engine.FailingActivity.showTips(Ljava/lang/String;)V threw "
        "java.lang.IllegalStateException: no tips for ";
    for (const char* tip : {"first", "second"}) {
        SCOPED_TRACE(tip);
        eng::Log::clear();
        facade->ShowTips(tip);
        EXPECT_FALSE(env->ExceptionCheck());
        const std::vector<std::string> errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].substr(0, threw.size() + std::string(tip).size()), threw + tip);
        EXPECT_EQ(takeCalls(env), Calls{});

        facade->VibrateShort();
        facade->ShowBanner(true);
        EXPECT_EQ(takeCalls(env), (Calls{u"vibrateShort()", u"showBannerAd(true)"}));
        frames(2);
        EXPECT_EQ(errorLines().size(), 1u);
    }
}

}  // namespace
