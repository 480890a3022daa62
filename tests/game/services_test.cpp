// The service facade and its variants over the desktop activity.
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

namespace {

// Records each operation with its arguments and runs the callbacks it is handed, so a test can
// see that the facade passed everything through unchanged.
class RecordingSdk : public SDK_Interface {
  public:
    // One entry for each operation, in call order; arguments follow a ':' and are separated by
    // '|'.
    std::vector<std::string> seen;

    void InitAds() override { seen.push_back("InitAds"); }
    void ShowBanner(bool show) override { seen.push_back(show ? "ShowBanner:1" : "ShowBanner:0"); }
    void ShowInterstitialAd() override { seen.push_back("ShowInterstitialAd"); }
    void ShowRewardedVideoAd(rewardCallback_Delegate cb) override {
        take("ShowRewardedVideoAd", cb);
    }
    void ShowFullAD() override { seen.push_back("ShowFullAD"); }
    void VibrateLong() override { seen.push_back("VibrateLong"); }
    void VibrateShort() override { seen.push_back("VibrateShort"); }
    void StartRecord() override { seen.push_back("StartRecord"); }
    void StopRecord() override { seen.push_back("StopRecord"); }
    void ShareVideo(rewardCallback_Delegate cb) override { take("ShareVideo", cb); }
    void CloseGame() override { seen.push_back("CloseGame"); }
    void MoreGame() override { seen.push_back("MoreGame"); }
    void ReportVideoType(const std::string& p, const std::string& n,
                         const std::string& t) override {
        seen.push_back("ReportVideoType:" + p + "|" + n + "|" + t);
    }
    void ReportButtonType(const std::string& p, const std::string& n,
                          const std::string& t) override {
        seen.push_back("ReportButtonType:" + p + "|" + n + "|" + t);
    }
    void ReportNormalType(const std::string& p, const std::string& n,
                          const std::string& t) override {
        seen.push_back("ReportNormalType:" + p + "|" + n + "|" + t);
    }
    void ShowTips(const std::string& msg) override { seen.push_back("ShowTips:" + msg); }
    void RateApp() override { seen.push_back("RateApp"); }
    void AddDesktop(rewardCallback_Delegate cb) override { take("AddDesktop", cb); }
    void Callback_RewardAd(const std::string& s) override {
        seen.push_back("Callback_RewardAd:" + s);
    }
    void initIDFA(const std::string& s) override { seen.push_back("initIDFA:" + s); }
    void initUA(const std::string& s) override { seen.push_back("initUA:" + s); }
    void initDevice(const std::string& s) override { seen.push_back("initDevice:" + s); }

  private:
    // Notes the operation first, then runs the callback at once, so a test can read its counter as
    // soon as the call returns. An empty callback is accepted.
    void take(const std::string& op, const rewardCallback_Delegate& cb) {
        seen.push_back(op);
        if (cb) cb();
    }
};

// Every operation of the interface, called once with recognisable arguments.
struct Operation {
    // Doubles as a key: takesCallback() compares it, and the test without a variant looks for it
    // in the logged error.
    const char* name;
    // Raises `rewards` when the operation hands its callback on and the callback runs; operations
    // without a callback ignore it.
    std::function<void(SDK_Interface&, int& rewards)> call;
    const char* recorded;  // what RecordingSdk writes for it
};

std::vector<Operation> allOperations() {
    // Makes a callback that adds to the caller's counter by reference, so the counter must outlive
    // it. The entries below capture this helper by copy, because they are still used after this
    // function has returned.
    auto reward = [](int& n) { return [&n] { ++n; }; };
    return {
        {"InitAds", [](SDK_Interface& s, int&) { s.InitAds(); }, "InitAds"},
        {"ShowBanner", [](SDK_Interface& s, int&) { s.ShowBanner(true); }, "ShowBanner:1"},
        {"ShowInterstitialAd", [](SDK_Interface& s, int&) { s.ShowInterstitialAd(); },
         "ShowInterstitialAd"},
        {"ShowRewardedVideoAd", [=](SDK_Interface& s, int& n) { s.ShowRewardedVideoAd(reward(n)); },
         "ShowRewardedVideoAd"},
        {"ShowFullAD", [](SDK_Interface& s, int&) { s.ShowFullAD(); }, "ShowFullAD"},
        {"VibrateLong", [](SDK_Interface& s, int&) { s.VibrateLong(); }, "VibrateLong"},
        {"VibrateShort", [](SDK_Interface& s, int&) { s.VibrateShort(); }, "VibrateShort"},
        {"StartRecord", [](SDK_Interface& s, int&) { s.StartRecord(); }, "StartRecord"},
        {"StopRecord", [](SDK_Interface& s, int&) { s.StopRecord(); }, "StopRecord"},
        {"ShareVideo", [=](SDK_Interface& s, int& n) { s.ShareVideo(reward(n)); }, "ShareVideo"},
        {"CloseGame", [](SDK_Interface& s, int&) { s.CloseGame(); }, "CloseGame"},
        {"MoreGame", [](SDK_Interface& s, int&) { s.MoreGame(); }, "MoreGame"},
        {"ReportVideoType",
         [](SDK_Interface& s, int&) { s.ReportVideoType("battle", "skipCheck_2_start", "1"); },
         "ReportVideoType:battle|skipCheck_2_start|1"},
        {"ReportButtonType",
         [](SDK_Interface& s, int&) { s.ReportButtonType("main", "startGame", "0"); },
         "ReportButtonType:main|startGame|0"},
        {"ReportNormalType",
         [](SDK_Interface& s, int&) { s.ReportNormalType("battle", "loseGame_7", "0"); },
         "ReportNormalType:battle|loseGame_7|0"},
        {"ShowTips", [](SDK_Interface& s, int&) { s.ShowTips("hello"); }, "ShowTips:hello"},
        {"RateApp", [](SDK_Interface& s, int&) { s.RateApp(); }, "RateApp"},
        {"AddDesktop", [=](SDK_Interface& s, int& n) { s.AddDesktop(reward(n)); }, "AddDesktop"},
        {"Callback_RewardAd", [](SDK_Interface& s, int&) { s.Callback_RewardAd("true"); },
         "Callback_RewardAd:true"},
        {"initIDFA", [](SDK_Interface& s, int&) { s.initIDFA("idfa-1"); }, "initIDFA:idfa-1"},
        {"initUA", [](SDK_Interface& s, int&) { s.initUA("ua-1"); }, "initUA:ua-1"},
        {"initDevice", [](SDK_Interface& s, int&) { s.initDevice("dev-1"); }, "initDevice:dev-1"},
    };
}

// Must name the same operations that allOperations() gives a reward callback; the forwarding test
// expects one reward for these and none for the rest.
bool takesCallback(const std::string& op) {
    return op == "ShowRewardedVideoAd" || op == "ShareVideo" || op == "AddDesktop";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The facade

TEST_F(Services, FacadeIsOneObjectThatOutlivesSceneChanges) {
    // Each scene makes one marker object, so the test can tell that the switch really took place
    // before judging what survived it.
    engine.registerScene("A",
                         [](eng::SceneBuild& b) { b.step([] { eng::engine().create("propA"); }); });
    engine.registerScene("B",
                         [](eng::SceneBuild& b) { b.step([] { eng::engine().create("propB"); }); });
    engine.loadScene("A");

    Platform_SDK* first = Platform_SDK::Instance();
    EXPECT_EQ(Platform_SDK::Instance(), first);
    eng::Object* obj = engine.findByName("Platform");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->get<Platform_SDK>(), first);
    first->initSDK(std::make_shared<None_SDK>());
    // A Ref becomes empty when its object is destroyed, so it can be tested after the switch,
    // where the raw pointer could dangle.
    eng::Ref<Platform_SDK> kept(first);

    engine.loadScene("B");
    frames(1);
    ASSERT_EQ(engine.findByName("propA"), nullptr) << "scene A was not unloaded";
    ASSERT_NE(engine.findByName("propB"), nullptr);
    ASSERT_TRUE(kept) << "the facade was destroyed with scene A";
    EXPECT_EQ(Platform_SDK::Instance(), kept.get());
    // The variant is held by the facade, so losing it would mean a new facade had been made or the
    // old one reset.
    EXPECT_NE(kept->SDK, nullptr) << "the installed variant was lost";
    EXPECT_EQ(countRoots("Platform"), 1);
}

// The loading scene installs the services while it is still being built in the background: the
// facade and the bridge made there must end up at the top level and survive later switches.
TEST_F(Services, ServicesMadeDuringBackgroundLoadSurviveTheSwitches) {
    engine.registerScene("Loading", [](eng::SceneBuild& b) {
        b.step([] { eng::engine().create("loadingUI"); });
        // Making AD_SDK also brings the bridge into being, so one build step creates both objects
        // under test.
        b.step([] { Platform_SDK::Instance()->initSDK(std::make_shared<AD_SDK>()); });
    });
    engine.registerScene(
        "MainScene", [](eng::SceneBuild& b) { b.step([] { eng::engine().create("mainUI"); }); });
    auto load = engine.loadSceneAsync("Loading");
    // Limited to 10 frames, so a load that never finishes fails at the next assertion instead of
    // hanging the run.
    for (int i = 0; i < 10 && !load->isDone(); ++i) frames(1);
    ASSERT_TRUE(load->isDone());
    // Reads the static references and not Instance(), which would make a missing object and so
    // hide that the load had failed to create it.
    eng::Ref<Platform_SDK> facade(Platform_SDK::platform.get());
    eng::Ref<Nativebridge> bridge(Nativebridge::nativebridge.get());
    ASSERT_TRUE(facade);
    ASSERT_TRUE(bridge);
    // Marks the bridge with a pending callback and an id. If the bridge were silently made again
    // during the switch, both would be gone.
    bridge->rewardCallback = [] {};
    bridge->_idfa = "kept";

    engine.loadScene("MainScene");
    frames(1);
    ASSERT_NE(engine.findByName("mainUI"), nullptr);
    ASSERT_EQ(engine.findByName("loadingUI"), nullptr);
    ASSERT_TRUE(facade);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(Platform_SDK::Instance(), facade.get());
    EXPECT_EQ(Nativebridge::Instance(), bridge.get());
    // No parent means top level; an object still attached to something in the loading scene would
    // go away with that scene.
    EXPECT_EQ(facade->object().parent(), nullptr);
    EXPECT_EQ(bridge->object().parent(), nullptr);
    EXPECT_TRUE(bridge->rewardCallback) << "the pending reward did not survive";
    EXPECT_EQ(bridge->_idfa, "kept");
    EXPECT_EQ(countRoots("Platform"), 1);
    EXPECT_EQ(countRoots("Nativebridge"), 1);
    // The bridge still reaches the activity after the switches.
    Platform_SDK::Instance()->ShowBanner(true);
    EXPECT_TRUE(activity.bannerShown());
}

TEST_F(Services, SingleInstancesAreMadeAnewOnceTheirObjectsAreGone) {
    eng::Ref<Platform_SDK> oldFacade(Platform_SDK::Instance());
    eng::Ref<Nativebridge> oldBridge(Nativebridge::Instance());
    engine.destroy(&oldFacade->object());
    engine.destroy(&oldBridge->object());
    // Destruction is completed by the next frame, after which the references must read as empty.
    frames(1);
    ASSERT_FALSE(oldFacade);
    ASSERT_FALSE(oldBridge);

    Platform_SDK* facade = Platform_SDK::Instance();
    Nativebridge* bridge = Nativebridge::Instance();
    ASSERT_NE(facade, nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(facade->object().name(), "Platform");
    EXPECT_EQ(bridge->object().name(), "Nativebridge");
    // A facade made again starts without a variant, so initSDK() has to be called before it can
    // forward anything.
    EXPECT_EQ(facade->SDK, nullptr);
    EXPECT_EQ(countRoots("Platform"), 1);
    EXPECT_EQ(countRoots("Nativebridge"), 1);
}

// Runs the same list of operations through the facade and through Context_SDK, with a fresh
// recorder for each. An operation passes when the recorder holds exactly one entry with the
// expected arguments, which also rules out forwarding twice.
TEST_F(Services, FacadeAndContextForwardEveryOperationUnchanged) {
    for (bool viaContext : {false, true}) {
        SCOPED_TRACE(viaContext ? "Context_SDK" : "Platform_SDK");
        auto rec = std::make_shared<RecordingSdk>();
        Context_SDK context(rec);
        SDK_Interface& sdk = viaContext ? static_cast<SDK_Interface&>(context) : *facadeWith(rec);
        for (const Operation& op : allOperations()) {
            SCOPED_TRACE(op.name);
            rec->seen.clear();
            int rewards = 0;
            op.call(sdk, rewards);
            // The one operation that the context doesn't forward. The recorder must stay empty,
            // and the remaining checks don't apply.
            if (viaContext && std::string(op.name) == "InitAds") {
                EXPECT_TRUE(rec->seen.empty()) << "the context starts no ad services";
                continue;
            }
            EXPECT_EQ(rec->seen, std::vector<std::string>{op.recorded});
            // The recorder runs a callback once, so 1 shows that the caller's own callback
            // arrived, and 0 that no other operation touched the counter.
            EXPECT_EQ(rewards, takesCallback(op.name) ? 1 : 0) << "the callback was not passed on";
        }
    }
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(Services, InstallingAVariantReplacesThePreviousOne) {
    auto first = std::make_shared<RecordingSdk>();
    auto second = std::make_shared<RecordingSdk>();
    Platform_SDK* facade = facadeWith(first);
    facade->ShowTips("one");
    facade->initSDK(second);
    facade->ShowTips("two");
    EXPECT_EQ(first->seen, std::vector<std::string>{"ShowTips:one"});
    EXPECT_EQ(second->seen, std::vector<std::string>{"ShowTips:two"});
    // A count of 1 leaves the test's own pointer as the sole owner.
    EXPECT_EQ(first.use_count(), 1) << "the facade still holds the replaced variant";
}

TEST_F(Services, WithoutAVariantShowBannerIsSilentAndTheRestSayWhy) {
    Platform_SDK* facade = Platform_SDK::Instance();
    // Built with no variant, so it is in the same state as a facade before initSDK().
    Context_SDK context;
    for (SDK_Interface* sdk :
         {static_cast<SDK_Interface*>(facade), static_cast<SDK_Interface*>(&context)}) {
        eng::Log::clear();
        sdk->ShowBanner(true);
        sdk->ShowBanner(false);
        EXPECT_TRUE(eng::Log::lines().empty());
        for (const Operation& op : allOperations()) {
            std::string name = op.name;
            // ShowBanner was checked above and logs nothing. InitAds is passed over for the
            // context alone; the facade must still report it.
            if (name == "ShowBanner" || (sdk == &context && name == "InitAds")) continue;
            SCOPED_TRACE(name);
            eng::Log::clear();
            int rewards = 0;
            op.call(*sdk, rewards);
            EXPECT_EQ(rewards, 0);
            // Exactly one error per operation, and its text has to contain the operation's name so
            // that the log tells which call was lost.
            ASSERT_EQ(errorLines(), 1);
            EXPECT_NE(eng::Log::lines()[0].text.find(name), std::string::npos);
        }
    }
    // The failed calls must have no side effects either: nothing reaches the activity, and no
    // bridge object is created along the way.
    EXPECT_TRUE(activity.calls().empty());
    EXPECT_EQ(engine.findByName("Nativebridge"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The no-op variant

TEST_F(Services, NoneVariantAnswersRewardsAndSharesAtOnceAndLogsBanners) {
    Platform_SDK* facade = facadeWith(std::make_shared<None_SDK>());
    int watched = 0, shared = 0, added = 0;
    // The counters are read straight after each call, with no frame in between, so an answer
    // delayed to a later frame would fail.
    facade->ShowRewardedVideoAd([&] { ++watched; });
    EXPECT_EQ(watched, 1) << "must run before returning";
    facade->ShareVideo([&] { ++shared; });
    EXPECT_EQ(shared, 1) << "must run before returning";
    facade->AddDesktop([&] { ++added; });

    eng::Log::clear();
    facade->ShowBanner(false);
    facade->ShowBanner(true);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"banner", "banner"}));

    // Everything except ShowBanner must be silent in this variant, so the log is emptied again and
    // ShowBanner is left out of the loop.
    eng::Log::clear();
    for (const Operation& op : allOperations()) {
        if (std::string(op.name) == "ShowBanner") continue;
        int rewards = 0;
        op.call(*facade, rewards);
    }
    // Leaves two seconds for a late answer. `added` must still be 0 afterwards: this variant drops
    // the AddDesktop callback, unlike the reward and share ones.
    seconds(2);
    EXPECT_EQ(added, 0);
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(eng::Log::lines().empty()) << logTexts().front();
    EXPECT_TRUE(activity.calls().empty());
    EXPECT_EQ(engine.findByName("Nativebridge"), nullptr) << "the no-op variant needs no bridge";
}

// ---------------------------------------------------------------------------------------------
// The phone variants

struct PhoneCase {
    // Has to match a key of the `run` map exactly, since at() throws for an unknown one.
    const char* op;
    const char* ad;   // activity calls for the Android variant
    const char* ios;  // and for the iOS one
};

// The parameter picks the variant: false for AD_SDK on Android, true for IOS_SDK.
class PhoneVariants : public Services, public ::testing::WithParamInterface<bool> {};

TEST_P(PhoneVariants, EachOperationMakesItsActivityCalls) {
    const bool ios = GetParam();
    // One report makes two calls: postMessage with the event name and the parameters as a JSON
    // string, then TJ_Event with the page location and the number 1. The quotes inside the inner
    // JSON are escaped because it travels as a string. cases points into this text, so it must
    // live as long as they do.
    const std::string report =
        R"([["postMessage","battle","{\"page_location\":\"winGame_3\",\"type\":\"0\"}"],)"
        R"(["TJ_Event","winGame_3",1]])";
    // An empty list means that the operation makes no call on the activity. InitAds is the only
    // row whose two columns differ, and VibrateLong makes the same call as VibrateShort.
    const std::vector<PhoneCase> cases = {
        {"InitAds", R"([["Initzemusdk"]])", "[]"},
        {"ShowBanner(true)", R"([["showBannerAd",true]])", R"([["showBannerAd",true]])"},
        {"ShowBanner(false)", R"([["showBannerAd",false]])", R"([["showBannerAd",false]])"},
        {"ShowInterstitialAd", R"([["showInterstitialAd"]])", R"([["showInterstitialAd"]])"},
        {"ShowRewardedVideoAd", R"([["showRewardedVideoAd"]])", R"([["showRewardedVideoAd"]])"},
        {"ShowFullAD", "[]", "[]"},
        {"VibrateLong", R"([["vibrateShort"]])", R"([["vibrateShort"]])"},
        {"VibrateShort", R"([["vibrateShort"]])", R"([["vibrateShort"]])"},
        {"StartRecord", "[]", "[]"},
        {"StopRecord", "[]", "[]"},
        {"ShareVideo", "[]", "[]"},
        {"CloseGame", "[]", "[]"},
        {"MoreGame", "[]", "[]"},
        {"ReportVideoType", report.c_str(), report.c_str()},
        {"ReportButtonType", report.c_str(), report.c_str()},
        {"ReportNormalType", report.c_str(), report.c_str()},
        {"ShowTips", R"([["showTips","well done"]])", R"([["showTips","well done"]])"},
        {"RateApp", R"([["ShowRateApp"]])", R"([["ShowRateApp"]])"},
        {"AddDesktop", "[]", "[]"},
        {"initIDFA", "[]", "[]"},
        {"initUA", "[]", "[]"},
        {"initDevice", "[]", "[]"},
    };
    // Each branch is converted to the interface pointer, because the two variant types have no
    // common type that ?: could find by itself.
    std::shared_ptr<SDK_Interface> variant =
        ios ? std::shared_ptr<SDK_Interface>(std::make_shared<IOS_SDK>())
            : std::shared_ptr<SDK_Interface>(std::make_shared<AD_SDK>());
    Platform_SDK* facade = facadeWith(variant);
    // Creating and installing a variant must leave the record empty, so that each call seen below
    // comes from an operation.
    ASSERT_TRUE(activity.calls().empty()) << "making a variant calls nothing on the activity";

    int shared = 0, added = 0;
    // The actions use the facade and the counters by reference, and all of them run inside this
    // test while those are alive.
    const std::map<std::string, std::function<void()>> run = {
        {"InitAds", [&] { facade->InitAds(); }},
        {"ShowBanner(true)", [&] { facade->ShowBanner(true); }},
        {"ShowBanner(false)", [&] { facade->ShowBanner(false); }},
        {"ShowInterstitialAd", [&] { facade->ShowInterstitialAd(); }},
        {"ShowRewardedVideoAd", [&] { facade->ShowRewardedVideoAd([] {}); }},
        {"ShowFullAD", [&] { facade->ShowFullAD(); }},
        {"VibrateLong", [&] { facade->VibrateLong(); }},
        {"VibrateShort", [&] { facade->VibrateShort(); }},
        {"StartRecord", [&] { facade->StartRecord(); }},
        {"StopRecord", [&] { facade->StopRecord(); }},
        {"ShareVideo", [&] { facade->ShareVideo([&] { ++shared; }); }},
        {"CloseGame", [&] { facade->CloseGame(); }},
        {"MoreGame", [&] { facade->MoreGame(); }},
        {"ReportVideoType", [&] { facade->ReportVideoType("battle", "winGame_3", "0"); }},
        {"ReportButtonType", [&] { facade->ReportButtonType("battle", "winGame_3", "0"); }},
        {"ReportNormalType", [&] { facade->ReportNormalType("battle", "winGame_3", "0"); }},
        {"ShowTips", [&] { facade->ShowTips("well done"); }},
        {"RateApp", [&] { facade->RateApp(); }},
        {"AddDesktop", [&] { facade->AddDesktop([&] { ++added; }); }},
        {"initIDFA", [&] { facade->initIDFA("x"); }},
        {"initUA", [&] { facade->initUA("y"); }},
        {"initDevice", [&] { facade->initDevice("z"); }},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(c.op);
        // Compares just the calls added by this operation, so rows don't depend on the ones before
        // them. JSON values are compared, not text, so spacing in the tables has no effect.
        EXPECT_EQ(callsDuring(run.at(c.op)), json::parse(ios ? c.ios : c.ad));
    }
    // The three init operations make no activity call; their effect is the value stored in the
    // bridge, read here after the whole table has run.
    EXPECT_EQ(Nativebridge::Instance()->_ua, "y");
    EXPECT_EQ(Nativebridge::Instance()->_device, "z");
    EXPECT_EQ(Nativebridge::Instance()->_idfa, "x");
    // The same log is expected from the Android variant and must be absent for iOS, in line with
    // the InitAds row.
    EXPECT_EQ(eng::Log::contains("-----初始化"), !ios);

    seconds(3);  // let the activity answer the video
    // These variants never run the share and desktop callbacks, even after the activity has had
    // time to answer the video request.
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(added, 0);
}

// The name function makes the two runs end in "Android" and "Ios" instead of an index.
INSTANTIATE_TEST_SUITE_P(AndroidAndIos, PhoneVariants, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Ios" : "Android"; });

TEST_F(Services, ReportsReachTheActivityAndTheAnalyticsFile) {
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    facade->ReportNormalType("battle", "winGame_3", "0");
    facade->ReportVideoType("battle", "winGame_3", "0");
    facade->ReportButtonType("battle", "winGame_3", "0");
    facade->ReportVideoType("powerUI", "addPowerLv_2_video_start", "1");

    // The keys must stand in this order, because the argument is compared as a plain string here
    // and not parsed.
    const std::string event3 = R"({"page_location":"winGame_3","type":"0"})";
    // Four reports with two calls each.
    ASSERT_EQ(activity.calls().size(), 8u);
    // Steps through the first three reports, whose pairs begin at 0, 2 and 4: postMessage at the
    // even index, TJ_Event right after it. Video, button and normal reports give identical calls,
    // so one expectation serves all three; the fourth report has other arguments and is left to
    // the file check.
    for (size_t i = 0; i < 6; i += 2) {
        SCOPED_TRACE(i);
        const auto& post = activity.calls()[i];
        EXPECT_EQ(post.method, "postMessage");
        EXPECT_EQ(post.args, (std::vector<eng::java::Arg>{std::string("battle"), event3}));
        const auto& tj = activity.calls()[i + 1];
        EXPECT_EQ(tj.method, "TJ_Event");
        EXPECT_EQ(tj.args, (std::vector<eng::java::Arg>{std::string("winGame_3"), 1}));
    }

    // The file gets one line per report, not per call: the eight calls above leave four lines.
    std::ifstream in(dataDir / "analytics.jsonl");
    ASSERT_TRUE(in) << "no analytics file in " << dataDir;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // In the file the parameters are a nested object, although they reached the activity as a JSON
    // string.
    const std::string won =
        R"({"event":"battle","params":{"page_location":"winGame_3","type":"0"}})";
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            won, won, won,
            R"({"event":"powerUI","params":{"page_location":"addPowerLv_2_video_start","type":"1"}})"}));
}

TEST_F(Services, EventParamsAreCompactAndKeepTheirOrder) {
    // Converts to JSON and back. dump() without an indent adds no spaces, which the string
    // comparisons on reported events rely on.
    nlohmann::ordered_json j = EventParams("zeta", "alpha");
    EXPECT_EQ(j.dump(), R"({"page_location":"zeta","type":"alpha"})");
    EventParams back = j.get<EventParams>();
    EXPECT_EQ(back.page_location, "zeta");
    EXPECT_EQ(back.type, "alpha");
}

TEST_F(Services, ActivityWithoutADataFolderWritesNoFile) {
    // A file of this name may already lie in the working directory; its absence can be checked at
    // the end only if it was absent at the start.
    const bool existedBefore = fs::exists("analytics.jsonl");
    DesktopActivity quiet;
    eng::java::install(&quiet);
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    facade->ReportNormalType("battle", "winGame_1", "0");
    // Calls are still recorded without a folder, the usual two for a report; just the file is left
    // out.
    EXPECT_EQ(quiet.calls().size(), 2u);
    EXPECT_TRUE(quiet.analyticsFile().empty());
    if (!existedBefore) {
        EXPECT_FALSE(fs::exists("analytics.jsonl"));
    }
    EXPECT_FALSE(fs::exists(dataDir / "analytics.jsonl"));
    // `quiet` is destroyed when the test body ends, so the fixture's activity is put back first
    // and no pointer to a dead object stays installed.
    eng::java::install(&activity);
}

TEST_F(Services, MakingAVariantRenewsTheActivityHandles) {
    // With no activity installed, the variant made next finds no handle to take, and the bridge's
    // currentActivity stays null.
    eng::java::install(nullptr);
    Platform_SDK* facade = facadeWith(std::make_shared<AD_SDK>());
    EXPECT_EQ(Nativebridge::Instance()->currentActivity, nullptr);
    // Installing an activity doesn't reach a variant that already exists, so the three calls below
    // go nowhere.
    eng::java::install(&activity);
    facade->ShowBanner(true);
    facade->VibrateShort();
    facade->InitAds();
    EXPECT_TRUE(activity.calls().empty()) << "no handle was taken, so nothing may be called";

    // Making another variant takes the handle of the activity installed by now. The first
    // ShowBanner call isn't replayed: the record holds just the one made after this line.
    facade->initSDK(std::make_shared<AD_SDK>());
    facade->ShowBanner(true);
    EXPECT_EQ(activity.callsJson(), json::parse(R"([["showBannerAd",true]])"));

    // A new activity (the phone recreated it) is reached once a variant is made again.
    DesktopActivity next(dataDir / "next");
    eng::java::install(&next);
    facade->initSDK(std::make_shared<AD_SDK>());
    facade->ShowBanner(false);
    EXPECT_EQ(next.callsJson(), json::parse(R"([["showBannerAd",false]])"));
    // The earlier activity still has its single call, so the last ShowBanner went to the new one
    // alone.
    EXPECT_EQ(activity.calls().size(), 1u);
    // `next` ends with this test body, so the fixture's activity is installed again before that.
    eng::java::install(&activity);
}
