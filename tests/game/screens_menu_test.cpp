// The main menu as a player meets it: the counters, the pack starts through the stamina gate,
// the unlock dialog, the key video, the sound switch, the home-screen shortcut and consent.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "game/audio/soundManager.h"
#include "game/screens/mainUI.h"
#include "game/services/AD_SDK.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/menu_fixture.h"

namespace {

// These tests press the menu's buttons by object path and let simulated time run. They then
// compare four things: what is on screen, the static fields of DataManager, the stored preferences
// and the calls that reached the platform. A test starts with a boot, and those that need a second
// clean state boot again. Reports pile up during a boot, so a test notes their count before a
// press and looks at what came after it. Waits are sized to outlast a fade or a video, so
// shortening one can make a check run too early.
constexpr const char* kMenu = "Canvas/mainUI/";

class MainMenuTest : public MenuTest {
  protected:
    // Most tests start past the consent panel, as every run after the first does.
    bool bootAgreed(FixtureOptions o = {}) {
        // The caller's hook is copied out before the field is overwritten, because the new hook
        // has to call it.
        auto prepare = o.prepareStore;
        o.prepareStore = [prepare] {
            // Consent is written first, so a test's own hook runs last and has the final word on
            // the store.
            eng::prefs().setInt("IsAgree", 1);
            if (prepare) prepare();
        };
        return boot(std::move(o));
    }
    std::string menu(const std::string& rest) { return kMenu + rest; }
    // The menu's own events (the round reports its level starts on its own page).
    std::vector<std::string> menuReportsSince(size_t before) {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match only at the very beginning, so
        // "main|startGame|0" stays and a report from another page is dropped.
        for (auto& r : reportsSince(before))
            if (r.rfind("main|", 0) == 0) out.push_back(r);
        return out;
    }
    // Looks the menu up through the current game on each call, so it needs a successful boot
    // first.
    mainUI& menuUI() { return *GameCentre::instance->mainUI.get(); }
    eng::AudioSource& music() { return *soundManager::Instance->musicSource.get(); }
};

TEST_F(MainMenuTest, CountersShowKeysStaminaAndTheCountdown) {
    ASSERT_TRUE(bootAgreed());
    // Time is shown as minutes and two-digit seconds: 185 is 3 * 60 + 5, so "3:05", and 9 gives
    // "0:09". From 30 stamina up the countdown is hidden. Tier 3 shows the endless sign whatever
    // the number is, even at 5 stamina with 100 seconds left.
    struct Case {
        int power, powerTime, powerLV;
        const char* num;
        const char* time;  // null = countdown hidden
    } cases[] = {
        {12, 185, 0, "12", "3:05"}, {12, 9, 0, "12", "0:09"},  {12, 600, 0, "12", "10:00"},
        {29, 59, 2, "29", "0:59"},  {30, 0, 0, "30", nullptr}, {31, 0, 1, "31", nullptr},
        {5, 100, 3, "∞", nullptr},  {40, 0, 3, "∞", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " / " + std::to_string(c.powerTime) + " / tier " +
                     std::to_string(c.powerLV));
        DataManager::power = c.power;
        DataManager::powerTime = c.powerTime;
        DataManager::powerLV = c.powerLV;
        // Keys are kept three above stamina, so a label that showed the wrong counter would fail.
        DataManager::keyNum = c.power + 3;
        // The fields are set directly, so a frame has to pass before the labels show them.
        frames(1);
        EXPECT_EQ(textAt(menu("powerTop/num")), c.num);
        EXPECT_EQ(textAt(menu("keyTop/num")), std::to_string(c.power + 3));
        EXPECT_EQ(shown(menu("powerTop/time")), c.time != nullptr);
        // The dump is checked besides the objects: a hidden countdown must be absent from its
        // texts, not merely empty.
        auto texts = dump()["texts"];
        if (c.time) {
            EXPECT_EQ(textAt(menu("powerTop/time")), c.time);
            EXPECT_EQ(texts.value(menu("powerTop/time"), ""), c.time);
        } else {
            EXPECT_FALSE(texts.contains(menu("powerTop/time")));
        }
        EXPECT_EQ(texts.value(menu("powerTop/num"), ""), c.num);
    }
}

TEST_F(MainMenuTest, CountdownRunsDownOnScreen) {
    ASSERT_TRUE(bootAgreed());
    GameCentre::instance->usePower();  // leaving the full mark starts the clock at 3:00
    ASSERT_EQ(DataManager::power, 29);
    // 180 - 61 leaves 119 seconds, which is 1:59. The wait stays below the full three minutes, so
    // stamina is still 29.
    run(61);
    EXPECT_EQ(textAt(menu("powerTop/time")), "1:59");
    EXPECT_EQ(textAt(menu("powerTop/num")), "29");
}

TEST_F(MainMenuTest, MainPackStartsAtItsReachedLevelAndHidesTheMenu) {
    // The first number is the main pack's progress. Storing 2 tells the reached level apart from a
    // plain start at level 1.
    ASSERT_TRUE(bootAgreed({.prepareStore = [] { eng::prefs().setString("checks", "2,1,1"); }}));
    ASSERT_GE(DataManager::maxCheck[0], 2);
    ASSERT_TRUE(screenOpen("mainUI"));
    size_t before = reports().size();
    press(menu("startBtn"));
    EXPECT_EQ(DataManager::checkType, 0);
    EXPECT_EQ(battle().theCheck, 2);
    // A start from the menu costs one stamina, 30 down to 29.
    EXPECT_EQ(DataManager::power, 29);
    EXPECT_EQ(menuReportsSince(before), (std::vector<std::string>{"main|startGame|0"}));
    EXPECT_FALSE(screen("mainUI")["input"].get<bool>());  // input goes off at once
    run(0.15);
    EXPECT_TRUE(screenClosed("mainUI"));
    EXPECT_FALSE(reachable(menu("beeBtn")));

    GameCentre::instance->mainUI->showMainUI();
    run(0.15);
    EXPECT_TRUE(screenOpen("mainUI"));
}

TEST_F(MainMenuTest, MainPackWithoutStaminaWaitsForTheDialog) {
    ASSERT_TRUE(bootAgreed());
    // Set after the boot and before the press, so the stamina gate finds nothing to spend.
    DataManager::power = 0;
    press(menu("startBtn"));
    run(0.3);
    EXPECT_TRUE(screenOpen("PowerUI"));
    EXPECT_TRUE(screenOpen("mainUI"));  // the menu hides only once stamina is bought
    // Zero means that no level has been started since the boot.
    EXPECT_EQ(battle().theCheck, 0);
    press("Canvas/powerUI/videoBtn");
    // Long enough for the video, the reward popup that stays for a second after it, and the
    // closing fades.
    run(2.5);
    EXPECT_EQ(battle().theCheck, 1);
    EXPECT_TRUE(screenClosed("mainUI"));
    EXPECT_TRUE(screenClosed("PowerUI"));
}

// The bee and head packs, locked on a fresh installation.
struct LockedPack {
    const char* button;
    // Index into DataManager::checkUnlock, and the value checkType takes when the button is
    // pressed.
    int pack;
    const char* stored;  // "checkUnlock" after the unlock
};
const LockedPack kLockedPacks[] = {{"beeBtn", 1, "1,1,0"}, {"headBtn", 2, "1,0,1"}};

TEST_F(MainMenuTest, LockedPackOpensTheUnlockDialogAndTheVideoUnlocksAndStartsIt) {
    for (const auto& p : kLockedPacks) {
        SCOPED_TRACE(p.button);
        // Each pack gets its own boot, so the first unlock does not show up in the second pack's
        // stored "1,0,1".
        ASSERT_TRUE(bootAgreed());
        EXPECT_TRUE(shown(menu(std::string(p.button) + "/lock/lockIcon")));
        size_t before = reports().size();
        press(menu(p.button));
        // The press selects the pack even while it is locked, but no level starts and nothing is
        // reported yet.
        EXPECT_EQ(DataManager::checkType, p.pack);
        EXPECT_TRUE(menuReportsSince(before).empty());
        EXPECT_EQ(battle().theCheck, 0);
        run(0.15);
        ASSERT_TRUE(reachable(menu("unLockFrame/videoBtn")));

        press(menu("unLockFrame/videoBtn"));
        EXPECT_EQ(menuReportsSince(before),
                  (std::vector<std::string>{"main|unlockCheck_video_start|1"}));
        run(1.2);
        // The whole list is compared, so a missing, repeated or reordered report fails. The level
        // start comes after the video's end.
        EXPECT_EQ(menuReportsSince(before),
                  (std::vector<std::string>{"main|unlockCheck_video_start|1",
                                            "main|unlockCheck_video_over|2", "main|startGame|0"}));
        EXPECT_EQ(DataManager::checkUnlock[static_cast<size_t>(p.pack)], 1);
        EXPECT_EQ(eng::prefs().getString("checkUnlock"), p.stored);
        EXPECT_EQ(DataManager::checkType, p.pack);
        EXPECT_EQ(battle().theCheck, 1);
        // Unlocking does not make the start free: it still takes one stamina.
        EXPECT_EQ(DataManager::power, 29);
        run(0.15);
        EXPECT_TRUE(screenClosed("mainUI"));
        EXPECT_FALSE(reachable(menu("unLockFrame/videoBtn")));
        EXPECT_FALSE(shown(menu(std::string(p.button) + "/lock/lockIcon")));
    }
}

TEST_F(MainMenuTest, UnlockDialogCloseAndARefusedVideoUnlockNothing) {
    ASSERT_TRUE(bootAgreed({.rewardedWatch = false}));
    press(menu("beeBtn"));
    run(0.15);
    size_t before = reports().size();
    press(menu("unLockFrame/videoBtn"));
    // Longer than the 1.2 seconds that suffice for a watched video, so a late reward would be
    // noticed.
    run(2);
    EXPECT_EQ(menuReportsSince(before),
              (std::vector<std::string>{"main|unlockCheck_video_start|1"}));
    EXPECT_EQ(DataManager::checkUnlock[1], 0);
    EXPECT_EQ(battle().theCheck, 0);
    EXPECT_TRUE(reachable(menu("unLockFrame/closeBtn")));  // the dialog stays open

    press(menu("unLockFrame/closeBtn"));
    // The dialog keeps its input until its fade ends.
    EXPECT_TRUE(eng::groupBlocksRaycasts(*at(menu("unLockFrame/closeBtn"))));
    run(0.15);
    EXPECT_FALSE(reachable(menu("unLockFrame/closeBtn")));
    EXPECT_TRUE(screenOpen("mainUI"));
    press(menu("beeBtn"));  // still locked
    run(0.15);
    EXPECT_TRUE(reachable(menu("unLockFrame/videoBtn")));
}

TEST_F(MainMenuTest, KeyVideoEarnsOneKeyPerWatchedVideo) {
    ASSERT_TRUE(bootAgreed());
    // The starting number is read rather than assumed, and the checks count up from it.
    int keys = DataManager::keyNum;
    size_t before = reports().size();
    // The second round shows that the button can be used again and pays one key each time.
    for (int i = 1; i <= 2; ++i) {
        press(menu("keyVideoBtn"));
        run(1.2);
        EXPECT_EQ(DataManager::keyNum, keys + i);
        EXPECT_EQ(eng::prefs().getInt("keyNum"), keys + i);
        EXPECT_EQ(textAt(menu("keyTop/num")), std::to_string(keys + i));
    }
    EXPECT_EQ(menuReportsSince(before),
              (std::vector<std::string>{"main|getKey_video_start|1", "main|getKey_video_over|2",
                                        "main|getKey_video_start|1", "main|getKey_video_over|2"}));
}

TEST_F(MainMenuTest, RefusedKeyVideoEarnsNothing) {
    ASSERT_TRUE(bootAgreed({.rewardedWatch = false}));
    int keys = DataManager::keyNum;
    press(menu("keyVideoBtn"));
    run(2);
    EXPECT_EQ(DataManager::keyNum, keys);
    // The start is still the newest report, so no end was reported for the refused video.
    EXPECT_EQ(reports().back(), "main|getKey_video_start|1");
}

TEST_F(MainMenuTest, SoundSwitchStopsAndRestartsTheMusicWithTheMutedMark) {
    ASSERT_TRUE(bootAgreed());
    ASSERT_TRUE(music().isPlaying());
    EXPECT_FALSE(shown(menu("voiceBtn/mute")));
    // Lets the music play on for a second. Without it, the later check for under 0.1 played
    // seconds could not tell a restart from a resume.
    run(1);
    press(menu("voiceBtn"));
    EXPECT_FALSE(DataManager::voice);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_TRUE(shown(menu("voiceBtn/mute")));
    // The default of -1 keeps a stored 0 apart from a key that was never written.
    EXPECT_EQ(eng::prefs().getInt("voice", -1), 0);

    press(menu("voiceBtn"));
    EXPECT_TRUE(DataManager::voice);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, soundManager::Instance->mainBgm);
    EXPECT_LT(music().playedSeconds(), 0.1);
    EXPECT_FALSE(shown(menu("voiceBtn/mute")));
    EXPECT_EQ(eng::prefs().getInt("voice", -1), 1);
}

TEST_F(MainMenuTest, MutedMarkFollowsTheStoredSwitchAtStart) {
    ASSERT_TRUE(bootAgreed({.prepareStore = [] { eng::prefs().setInt("voice", 0); }}));
    EXPECT_TRUE(shown(menu("voiceBtn/mute")));
    EXPECT_FALSE(music().isPlaying());
}

// A platform that performs the shortcut and confirms it twice.
class ShortcutSDK : public AD_SDK {
  public:
    void AddDesktop(rewardCallback_Delegate callBack) override {
        // Counts requests, not confirmations: two presses give 2 although the callback runs four
        // times.
        ++asked;
        callBack();
        callBack();
    }
    int asked = 0;
};

TEST_F(MainMenuTest, HomeScreenShortcutGrantsThreeKeysOnceAndDropsTheBubble) {
    ASSERT_TRUE(bootAgreed());
    EXPECT_TRUE(shown(menu("addDeskBtn/bubble")));
    int keys = DataManager::keyNum;
    press(menu("addDeskBtn"));  // the phone's own variant makes no shortcut
    EXPECT_EQ(DataManager::keyNum, keys);
    EXPECT_TRUE(shown(menu("addDeskBtn/bubble")));

    // The test keeps its own shared pointer, so it can read the counter after handing the object
    // over.
    auto sdk = std::make_shared<ShortcutSDK>();
    Platform_SDK::Instance()->initSDK(sdk);
    press(menu("addDeskBtn"));
    press(menu("addDeskBtn"));
    EXPECT_EQ(sdk->asked, 2);
    // Four confirmations arrive in all, yet the keys grow by three once, not by twelve.
    EXPECT_EQ(DataManager::keyNum, keys + 3);
    EXPECT_TRUE(DataManager::hadAddDesk);
    EXPECT_EQ(eng::prefs().getInt("hadAddDesk", 0), 1);
    EXPECT_FALSE(shown(menu("addDeskBtn/bubble")));
    EXPECT_TRUE(shown(menu("addDeskBtn")));

    // A new boot with the stored flag shows that the bubble stays away because of the saved value,
    // not just the running game's state.
    ASSERT_TRUE(bootAgreed({.prepareStore = [] { eng::prefs().setInt("hadAddDesk", 1); }}));
    EXPECT_FALSE(shown(menu("addDeskBtn/bubble")));
}

TEST_F(MainMenuTest, FreshInstallationAsksForConsentAndAgreeingStartsTheAds) {
    // Uses the plain boot, since bootAgreed would store the consent and skip the panel.
    ASSERT_TRUE(boot());
    EXPECT_TRUE(shown(menu("ysxy")));
    // The ads must not start before the player agrees.
    EXPECT_TRUE(callsTo("Initzemusdk").empty());
    press(menu("ysxy/agreeBtn"));
    EXPECT_EQ(eng::prefs().getInt("IsAgree", 0), 1);
    EXPECT_FALSE(shown(menu("ysxy")));
    EXPECT_EQ(callsTo("Initzemusdk").size(), 1u);
    EXPECT_TRUE(eng::Log::contains("点击同意按钮"));

    // Every later start skips the panel and starts the ads itself.
    ASSERT_TRUE(bootAgreed());
    EXPECT_FALSE(shown(menu("ysxy")));
    EXPECT_EQ(callsTo("Initzemusdk").size(), 1u);
}

TEST_F(MainMenuTest, RefusingConsentEndsTheGameThroughTheActivity) {
    ASSERT_TRUE(boot());
    press(menu("ysxy/disagreeBtn"));
    EXPECT_EQ(callsTo("GameExit").size(), 1u);
    EXPECT_TRUE(activity().exited());
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(eng::Log::contains("点击不同意按钮"));
    // A refusal is not stored, so the store still looks as it did before the question.
    EXPECT_FALSE(eng::prefs().hasKey("IsAgree"));
    EXPECT_TRUE(callsTo("Initzemusdk").empty());
}

TEST_F(MainMenuTest, LogMessagesStackNewestFirst) {
    ASSERT_TRUE(bootAgreed());
    menuUI().showLogTip("a");
    menuUI().showLogTip("b");
    // Each message goes in front of the earlier text with its own line break: "a\n" becomes
    // "b\na\n".
    EXPECT_EQ(textAt(menu("tipF")), "b\na\n");
}

}  // namespace
