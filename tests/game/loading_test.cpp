// The loading scene as the app opens on it: the bar that fills one percent a frame while the main
// scene is built in the background, the switch once the bar is full, the privacy-terms panel
// (agree, refuse, no answer, consent from an earlier run) and the privacy-policy page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/LoadingScene.h"
#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/soundManager.h"
#include "game/screens/LoadUI.h"
#include "game/screens/mainUI.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/menu_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every key the game keeps in its store; the privacy policy must name each one.
const char* const kStoreKeys[] = {"power",  "powerTime",   "timers",     "powerLV",
                                  "checks", "checkUnlock", "firstCheck", "keyNum",
                                  "voice",  "hadAddDesk",  "IsAgree"};

// What one frame of the loading scene showed.
struct FrameSeen {
    int bar;         // the bar's fill, in percent
    int aim;         // the percentage it moved toward
    float progress;  // the background load's progress after the frame
};

class LoadingTest : public MenuTest {
  protected:
    bool bootLoading(FixtureOptions o = {}) {
        o.throughLoading = true;
        return boot(std::move(o));
    }

    LoadUI* loader() {
        eng::Object* o = at("Canvas/LoadUI");
        return o ? o->get<LoadUI>() : nullptr;
    }
    bool inMainScene() {
        return engine().sceneName() == "MainScene" && GameCentre::instance.get() != nullptr;
    }
    int barPercent() {
        eng::Object* o = at("Canvas/LoadUI/bar/prograss");
        auto* img = o ? o->get<eng::UiImage>() : nullptr;
        return img ? static_cast<int>(img->fillAmount * 100.0f + 0.5f) : -1;
    }
    bool hasLog(const std::string& line) {
        for (const auto& l : eng::Log::lines())
            if (l.text == line) return true;
        return false;
    }

    /// Runs frames until the main scene has taken over (at most `limit`), recording every frame
    /// that still showed the loading scene.
    std::vector<FrameSeen> runUntilMain(int limit = 400) {
        std::vector<FrameSeen> seen;
        for (int i = 0; i < limit && !inMainScene(); ++i) {
            LoadUI* l = loader();
            if (!l) break;
            float p = l->sceneLoad() ? l->sceneLoad()->progress() : 0.0f;
            seen.push_back({barPercent(), l->aimProGrass, p});
            frames(1);
        }
        return seen;
    }
};

// The bar's rules, whatever the load does: it never moves back, never more than one percent a
// frame, never ahead of what the load reported while it runs, takes a new target only once it
// reached the old one, and the switch follows the frame that showed it full.
void expectBarRules(const std::vector<FrameSeen>& seen) {
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i) {
        const FrameSeen& a = seen[i - 1];
        const FrameSeen& b = seen[i];
        EXPECT_GE(b.bar, a.bar) << "frame " << i;
        EXPECT_LE(b.bar - a.bar, 1) << "frame " << i;
        if (b.aim != a.aim) {
            EXPECT_EQ(a.bar, a.aim) << "target renewed early at frame " << i;
        }
        if (b.aim < 100) {
            EXPECT_LE(b.bar, static_cast<int>(a.progress * 100 + 1e-3f)) << "frame " << i;
        }
    }
    EXPECT_EQ(seen.back().bar, 100);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& f) { return f.bar == 100; }), 1)
        << "the main scene takes over in the frame after the bar shows 100 %";
}

TEST_F(LoadingTest, BarFillsOnePercentAFrameAndTheMainSceneTakesOverWhenFull) {
    ASSERT_TRUE(bootLoading());
    EXPECT_EQ(engine().sceneName(), kLoadingSceneName);
    EXPECT_TRUE(hasLog("-------------加载"));
    EXPECT_TRUE(hasLog("1------------2"));
    EXPECT_EQ(callsTo("showBannerAd"), std::vector<nlohmann::json>({{"showBannerAd", true}}));
    Platform_SDK* facade = Platform_SDK::Instance();
    Nativebridge* bridge = Nativebridge::Instance();

    auto seen = runUntilMain();
    expectBarRules(seen);
    ASSERT_TRUE(inMainScene());
    EXPECT_EQ(at("Canvas/LoadUI"), nullptr) << "the loading scene is gone";
    frames(1);
    EXPECT_TRUE(GameCentre::instance->started());
    EXPECT_NE(GameCentre::instance->mainUI.get(), nullptr) << "the screens registered";
    EXPECT_EQ(Platform_SDK::Instance(), facade) << "the facade survives the switch";
    EXPECT_EQ(Nativebridge::Instance(), bridge) << "the bridge survives the switch";
    for (const auto& line : eng::Log::lines()) EXPECT_FALSE(line.error) << line.text;
}

TEST_F(LoadingTest, MainSceneIsBuiltOverManyFramesAndAwakesOnlyAtTheSwitch) {
    ASSERT_TRUE(bootLoading());
    std::vector<float> reported;
    for (int i = 0; i < 200 && !inMainScene(); ++i) {
        LoadUI* l = loader();
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->sceneLoad(), nullptr);
        reported.push_back(l->sceneLoad()->progress());
        // The background build stays asleep: no game centre or sound manager yet.
        EXPECT_EQ(GameCentre::instance.get(), nullptr) << "frame " << i;
        EXPECT_EQ(soundManager::Instance.get(), nullptr) << "frame " << i;
        frames(1);
    }
    ASSERT_TRUE(inMainScene());
    EXPECT_NE(soundManager::Instance.get(), nullptr);
    EXPECT_FALSE(GameCentre::instance->startupFailed);
    EXPECT_EQ(DataManager::maxCheck.size(), 3u) << "the game centre's awake loaded the tables";

    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    std::set<float> building;
    for (float p : reported)
        if (p > 0 && p < 0.9f) building.insert(p);
    // Split into many steps, each a small share of the work, so the bar follows real work.
    EXPECT_GE(building.size(), 6u);
    for (size_t i = 1; i < reported.size(); ++i)
        EXPECT_LE(reported[i] - reported[i - 1], 0.9f / 6 + 1e-4f) << "step " << i;
    EXPECT_FLOAT_EQ(reported.back(), 0.9f) << "a held load waits at 0.9";
}

// A small game whose main scene is a stand-in of `steps` empty steps, so the bar can be watched
// against a load of a known shape.
class LoadShapeTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        eng::EngineConfig cfg;
        engine_ = std::make_unique<eng::Engine>(cfg);
        runtime_ = std::make_unique<GameRuntime>(*engine_, BootOptions{});
        const int steps = GetParam();
        engine_->registerScene("MainScene", [steps](eng::SceneBuild& b) {
            for (int i = 0; i < steps; ++i)
                b.step([i] { eng::engine().create("part" + std::to_string(i)); });
        });
        control_ = std::make_unique<GameControl>(*runtime_, GameControl::Mode::Simulate);
        ASSERT_TRUE(control_->begin(GameControl::Entry::Loading));
    }
    void TearDown() override {
        control_.reset();
        runtime_.reset();
        engine_.reset();
        resetGameStatics();
    }
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<GameControl> control_;
};

TEST_P(LoadShapeTest, BarClimbsOnePercentAFrameWhateverTheLoadReports) {
    const int steps = GetParam();
    std::vector<FrameSeen> seen;
    int framesRun = 0;
    while (engine_->sceneName() != "MainScene" && framesRun < 400) {
        control_->frame();
        ++framesRun;
        eng::Object* o = engine_->findPath("Canvas/LoadUI");
        LoadUI* l = o ? o->get<LoadUI>() : nullptr;
        if (!l) continue;
        auto* img = engine_->findPath("Canvas/LoadUI/bar/prograss")->get<eng::UiImage>();
        seen.push_back({static_cast<int>(img->fillAmount * 100 + 0.5f), l->aimProGrass,
                        l->sceneLoad()->progress()});
    }
    ASSERT_EQ(engine_->sceneName(), "MainScene");
    if (steps > 0) {
        EXPECT_NE(engine_->findPath("part" + std::to_string(steps - 1)), nullptr);
    }
    expectBarRules(seen);
    // The routine starts in the first frame and resumes at that frame's end, before any step
    // ran; a load with steps reads nothing until the second frame, which moves the bar to 1 %,
    // so the bar is full after frame 101 and frame 102 switches. A load with no step reads 0.9 at
    // once: its bar climbs from the start of the first frame (1 % drawn, 2 % at its end) and the
    // switch comes in frame 100.
    EXPECT_EQ(framesRun, steps == 0 ? 100 : 102);
    if (steps == 0) {
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].bar, static_cast<int>(i) + 2);
    }
}

// No step (the load jumps to 0.9 at once), a load at 45 % after one frame, and finer ones.
INSTANTIATE_TEST_SUITE_P(Loads, LoadShapeTest, ::testing::Values(0, 1, 2, 7, 12, 40));

TEST_F(LoadingTest, ConsentPanelAnswers) {
    enum class Answer { None, Agree, Refuse };
    struct Case {
        const char* name;
        bool agreedBefore;
        Answer answer;
        bool panelAtStart;       // the loading scene's panel shows
        size_t adsWhileLoading;  // "Initzemusdk" calls before the switch
        bool ends;               // the app was asked to end
        size_t adsAfter;         // "Initzemusdk" calls once the main menu is up
        bool menuAsksAgain;      // the main menu's own panel shows
    } cases[] = {
        {"fresh, agree", false, Answer::Agree, true, 1, false, 2, false},
        {"fresh, refuse", false, Answer::Refuse, true, 0, true, 0, false},
        {"fresh, no answer", false, Answer::None, true, 0, false, 0, true},
        {"agreed before", true, Answer::None, false, 0, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureOptions o;
        if (c.agreedBefore) o.prepareStore = [] { eng::prefs().setInt("IsAgree", 1); };
        ASSERT_TRUE(bootLoading(o));
        EXPECT_EQ(reachable("Canvas/LoadUI/ysxy/agreeBtn"), c.panelAtStart);
        EXPECT_EQ(reachable("Canvas/LoadUI/ysxy/disagreeBtn"), c.panelAtStart);
        frames(20);  // the player reads a little while the bar runs
        if (c.answer == Answer::Agree) press("Canvas/LoadUI/ysxy/agreeBtn");
        if (c.answer == Answer::Refuse) press("Canvas/LoadUI/ysxy/disagreeBtn");
        ASSERT_EQ(engine().sceneName(), kLoadingSceneName) << "answered while still loading";

        EXPECT_EQ(callsTo("Initzemusdk").size(), c.adsWhileLoading);
        EXPECT_EQ(engine().quitRequested(), c.ends);
        EXPECT_EQ(activity().exited(), c.ends);
        EXPECT_EQ(callsTo("GameExit").size(), c.ends ? 1u : 0u);
        EXPECT_EQ(hasLog("点击同意按钮"), c.answer == Answer::Agree);
        EXPECT_EQ(hasLog("点击不同意按钮"), c.answer == Answer::Refuse);
        const bool agreed = c.agreedBefore || c.answer == Answer::Agree;
        EXPECT_EQ(eng::prefs().getInt("IsAgree", 0), agreed ? 1 : 0);
        if (c.answer == Answer::Agree) {
            EXPECT_FALSE(shown("Canvas/LoadUI/ysxy"));
        }
        if (c.ends) continue;  // the activity ends the app; nothing of the game runs on

        runUntilMain();
        ASSERT_TRUE(inMainScene());
        frames(1);
        EXPECT_EQ(callsTo("Initzemusdk").size(), c.adsAfter);
        EXPECT_EQ(shown("Canvas/mainUI/ysxy"), c.menuAsksAgain);
    }
}

TEST_F(LoadingTest, AgreeingAgainStoresAndStartsTheAdsAgain) {
    ASSERT_TRUE(bootLoading());
    press("Canvas/LoadUI/ysxy/agreeBtn");
    eng::prefs().setInt("IsAgree", 0);
    loader()->AgreeBtnClick();
    EXPECT_EQ(eng::prefs().getInt("IsAgree", 0), 1);
    EXPECT_EQ(callsTo("Initzemusdk").size(), 2u);
    EXPECT_FALSE(shown("Canvas/LoadUI/ysxy"));
}

TEST_F(LoadingTest, PolicyPageOpensFromTheLinkAndClosesBackToThePanel) {
    ASSERT_TRUE(bootLoading());
    EXPECT_FALSE(reachable("Canvas/LoadUI/yszc/closeBtn")) << "hidden until asked for";
    press("Canvas/LoadUI/ysxy/link");
    frames(20);
    ASSERT_TRUE(reachable("Canvas/LoadUI/yszc/closeBtn"));
    EXPECT_FALSE(reachable("Canvas/LoadUI/ysxy/agreeBtn")) << "the page lies over the panel";
    const std::string text = textAt("Canvas/LoadUI/yszc/scroll/content/text");
    for (const char* key : kStoreKeys) EXPECT_NE(text.find(key), std::string::npos) << key;
    for (const char* word :
         {"SQLite", "IP", "HTTPS", "广告标识符", "用户代理", "设备型号", "不同意"})
        EXPECT_NE(text.find(word), std::string::npos) << word;

    press("Canvas/LoadUI/yszc/closeBtn");
    frames(20);
    EXPECT_FALSE(reachable("Canvas/LoadUI/yszc/okBtn"));
    EXPECT_TRUE(reachable("Canvas/LoadUI/ysxy/agreeBtn"));
    // Reading the policy answers nothing, and the loading went on all the while.
    EXPECT_TRUE(callsTo("Initzemusdk").empty());
    EXPECT_GT(barPercent(), 30);
}

TEST(PrivacyPolicy, DocumentNamesEveryStoredKeyAndWhatIsSent) {
    std::ifstream in(fs::path(BUZZ_DATA_DIR) / ".." / "docs" / "privacy.md");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    for (const char* key : kStoreKeys)
        EXPECT_NE(doc.find(std::string("`") + key + "`"), std::string::npos) << key;
    for (const char* word : {"prefs.db", "advertising id", "user agent", "device model",
                             "IP address", "uploadPlayerEventIos", "ends the app"})
        EXPECT_NE(doc.find(word), std::string::npos) << word;
}

TEST_F(LoadingTest, ScreenshotOfTheLoadingSceneWithThePanel) {
    const fs::path shots = fs::path(BUZZ_DATA_DIR) / ".." / "docs" / "screenshots";
    fs::create_directories(shots);
    ASSERT_TRUE(bootLoading({.draw = true}));
    frames(30);
    ASSERT_TRUE(shown("Canvas/LoadUI/ysxy"));
    const std::string file = (shots / "loading.png").string();
    ASSERT_TRUE(screenshot(file));
    EXPECT_GT(fs::file_size(file), 20000u) << "a drawn scene, not a blank one";
    for (const auto& line : eng::Log::lines()) EXPECT_FALSE(line.error) << line.text;
}

// The executable as a player starts it: it opens on the loading scene.
class LoadingRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("buzz-loading-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int run(const std::string& script, const std::string& args) {
        std::ofstream(dir / "s.json") << script;
        std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() +
                          "/xdg' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                          std::string(BUZZ_BIN_DIR) +
                          "/buzzline' --headless --prefs :memory: --script s.json " + args +
                          " > out.txt 2> err.txt";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    nlohmann::json readJson(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    fs::path dir;
};

TEST_F(LoadingRunTest, OpensOnTheLoadingSceneAndRunsOnIntoTheMainScene) {
    ASSERT_EQ(run(R"([{"wait": 0.2}, {"dump": "a.json"}])", "--dump b.json"), 0);
    auto a = readJson("a.json");
    EXPECT_FALSE(a.contains("screens")) << "still on the loading scene";
    EXPECT_EQ(a["log"][0], "-------------加载");
    auto b = readJson("b.json");
    EXPECT_TRUE(b.contains("screens")) << "a run without --seconds lasts until the main scene";
    EXPECT_EQ(b["screens"]["mainUI"]["input"], true);
}

TEST_F(LoadingRunTest, RefusingEndsTheAppAtOnce) {
    ASSERT_EQ(run(R"([{"wait": 0.3}, {"click": "Canvas/LoadUI/ysxy/disagreeBtn"}, {"wait": 5}])",
                  "--dump d.json"),
              0);
    auto d = readJson("d.json");
    EXPECT_LT(d["time"].get<double>(), 1.0) << "the app ended while it was still loading";
    EXPECT_FALSE(d.contains("screens"));
    EXPECT_TRUE(d["activity"].dump().find("GameExit") != std::string::npos);
    EXPECT_FALSE(d["prefs"].contains("IsAgree"));
}

TEST_F(LoadingRunTest, StartOptionWaitsForTheMainScene) {
    ASSERT_EQ(run("[]", "--start 0:1 --seconds 3 --dump d.json"), 0);
    auto d = readJson("d.json");
    ASSERT_TRUE(d.contains("battle"));
    EXPECT_EQ(d["battle"]["theCheck"], 1);
    EXPECT_GT(d["battle"]["characters"].get<int>(), 0) << "the level was built";
}

}  // namespace
