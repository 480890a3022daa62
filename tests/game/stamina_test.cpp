// The stamina economy: the daily reset, the offline regain, the tick and the gate.
#include <gtest/gtest.h>

#include "engine/prefs/store.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "tests/game/menu_fixture.h"

namespace {

class StaminaTest : public MenuTest {
  protected:
    // Calls the gate and lets the stamina dialog, when it opens, finish its fade.
    void gate(int check, rewardCallback_Delegate cb, rewardCallback_Delegate close) {
        GameCentre::instance->startGame(check, std::move(cb), std::move(close));
        run(0.3);
    }

    // A store saved on day 10 at 10:00:00 with 25 points and 100 s to the next one.
    static void savedAtTen(int power = 25, int powerTime = 100) {
        eng::prefs().setInt("power", power);
        eng::prefs().setInt("powerTime", powerTime);
        eng::prefs().setString("timers", "10,10,0,0");
    }
};

TEST_F(StaminaTest, FirstRunResetsToThirtyAndSavesTheClock) {
    ASSERT_TRUE(boot({.clock = "2026-03-10T09:08:07"}));
    EXPECT_EQ(DataManager::power, 30);
    EXPECT_EQ(DataManager::powerLV, 0);
    EXPECT_EQ(eng::prefs().getInt("power"), 30);
    EXPECT_EQ(eng::prefs().getInt("powerLV", -1), 0);
    EXPECT_EQ(eng::prefs().getString("timers"), "10,9,8,7");
}

TEST_F(StaminaTest, OfflineRegainExamples) {
    struct Case {
        const char* clock;
        int power, powerTime;
    } cases[] = {
        {"2026-03-10T10:10:00", 28, 40},   // 600 s: 25 + 500/180 + 1, 180 - 500 % 180
        {"2026-03-10T10:01:00", 25, 40},   // 60 s, still waiting for the pending point
        {"2026-03-10T10:13:10", 29, 30},   // 790 s, just below the full mark of 820
        {"2026-03-10T10:13:40", 30, 0},    // 820 s: full
        {"2026-04-10T10:10:00", 28, 40},   // the same day of the next month counts as today
        {"2026-03-10T09:59:00", 25, 160},  // clock set back: the wait grows
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(boot({.clock = c.clock, .prepareStore = [] { savedAtTen(); }})) << c.clock;
        EXPECT_EQ(DataManager::power, c.power) << c.clock;
        EXPECT_EQ(DataManager::powerTime, c.powerTime) << c.clock;
        EXPECT_EQ(eng::prefs().getInt("power"), c.power) << c.clock;
    }
}

TEST_F(StaminaTest, StoredTierIsKeptOnTheSameDayAndResetOnANewOne) {
    ASSERT_TRUE(boot({.clock = "2026-03-10T10:00:00", .prepareStore = [] {
                          savedAtTen(30, 0);
                          eng::prefs().setInt("powerLV", 2);
                      }}));
    EXPECT_EQ(DataManager::powerLV, 2);
    ASSERT_TRUE(boot({.clock = "2026-03-11T10:00:00", .prepareStore = [] {
                          savedAtTen(3, 50);
                          eng::prefs().setInt("powerLV", 2);
                      }}));
    EXPECT_EQ(DataManager::powerLV, 0);
    EXPECT_EQ(DataManager::power, 30);
    EXPECT_EQ(eng::prefs().getInt("powerLV", -1), 0);
}

TEST_F(StaminaTest, SpendingFromFullStartsTheClockAndTicksRefill) {
    ASSERT_TRUE(boot());
    GameCentre* gc = GameCentre::instance.get();
    gc->usePower();
    EXPECT_EQ(DataManager::power, 29);
    EXPECT_EQ(DataManager::powerTime, 180);
    run(90);
    EXPECT_NEAR(DataManager::powerTime, 90, 1);
    EXPECT_EQ(eng::prefs().getInt("powerTime"), DataManager::powerTime);
    run(91);
    EXPECT_EQ(DataManager::power, 30);
    EXPECT_EQ(DataManager::powerTime, 0);
}

TEST_F(StaminaTest, AboveFullSpendsWithoutStartingTheClock) {
    ASSERT_TRUE(boot());
    DataManager::power = 31;
    GameCentre::instance->usePower();
    EXPECT_EQ(DataManager::power, 30);
    EXPECT_EQ(DataManager::powerTime, 0);
}

TEST_F(StaminaTest, UnlimitedTierPassesEveryStartAndStopsTheClock) {
    ASSERT_TRUE(boot());
    DataManager::powerLV = 3;
    DataManager::power = 0;
    DataManager::powerTime = 50;
    int passed = 0;
    for (int i = 0; i < 3; ++i)
        GameCentre::instance->startGame(
            1, [&] { ++passed; }, nullptr);
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(DataManager::power, 0);
    run(5);
    EXPECT_EQ(DataManager::powerTime, 50);
}

TEST_F(StaminaTest, GatePassesWithStaminaAndSpendsOnePoint) {
    ASSERT_TRUE(boot());
    bool ran = false;
    GameCentre::instance->startGame(
        1, [&] { ran = true; }, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(DataManager::power, 29);
    EXPECT_EQ(eng::prefs().getInt("power"), 29);
}

TEST_F(StaminaTest, EmptyGateOpensTheDialogAndEachSlotRunsOnce) {
    ASSERT_TRUE(boot());
    DataManager::power = 0;
    std::vector<std::string> ran;
    gate(
        1, [&] { ran.push_back("cb"); }, [&] { ran.push_back("close1"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(DataManager::power, 0);
    press("Canvas/powerUI/closeBtn");  // refused
    EXPECT_EQ(ran, (std::vector<std::string>{"close1"}));

    // The close slot was emptied when it ran; the purchase slot still holds the first caller's.
    gate(2, nullptr, nullptr);
    press("Canvas/powerUI/closeBtn");
    EXPECT_EQ(ran, (std::vector<std::string>{"close1"}));

    // A caller without a purchase follow-up leaves the first one in place: the video buys the
    // first caller's level, and the start through the dialog costs no point.
    gate(3, nullptr, [&] { ran.push_back("close2"); });
    press("Canvas/powerUI/videoBtn");
    run(2.5);  // the video's answer, then the reward popup's second
    EXPECT_EQ(ran, (std::vector<std::string>{"close1", "cb"}));
    EXPECT_EQ(GameCentre::instance->battle_M->theCheck, 1);
    EXPECT_EQ(DataManager::powerLV, 1);
    EXPECT_EQ(DataManager::power, 10);

    // The unused close slot is still filled for the next refusal.
    DataManager::power = 0;
    gate(1, nullptr, nullptr);
    press("Canvas/powerUI/closeBtn");
    EXPECT_EQ(ran, (std::vector<std::string>{"close1", "cb", "close2"}));
}

TEST_F(StaminaTest, LevelFreeGateRunsTheCallerItself) {
    ASSERT_TRUE(boot());
    int ran = 0;
    GameCentre::instance->startGame([&] { ++ran; }, nullptr);
    EXPECT_EQ(ran, 1);
    DataManager::power = 0;
    GameCentre::instance->startGame([&] { ran += 10; }, nullptr);
    EXPECT_EQ(ran, 1);
    run(0.3);
    press("Canvas/powerUI/videoBtn");
    run(2.5);
    EXPECT_EQ(ran, 11);
}

}  // namespace
