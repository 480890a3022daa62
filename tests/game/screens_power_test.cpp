// The stamina dialog as a player meets it: the tier marks and bar, one video per tier step with
// its reward popup, the follow-up slots written by the stamina gate, and refusing.
#include <gtest/gtest.h>

#include "engine/prefs/store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/powerUI.h"
#include "tests/game/menu_fixture.h"

namespace {

constexpr const char* kDialog = "Canvas/powerUI/";

class StaminaDialogTest : public MenuTest {
  protected:
    bool bootAt(int tier, FixtureOptions o = {}) {
        o.prepareStore = [tier] {
            eng::prefs().setInt("IsAgree", 1);
            // Saved earlier today, so the stored tier holds.
            eng::prefs().setString("timers", "10,9,0,0");
            eng::prefs().setInt("powerLV", tier);
        };
        return boot(std::move(o));
    }
    std::string dialog(const std::string& rest) { return kDialog + rest; }
    powerUI& power() { return *GameCentre::instance->PowerUI.get(); }
    // Opens the dialog the way the gate does, and lets it fade in.
    void open() {
        power().showPowerUI();
        run(0.25);
    }
    eng::Vec2 bar() {
        return at(dialog("barWindow/prograss"))->get<eng::RectTransform>()->anchoredPosition;
    }
    void expectTierShown(int tier) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(dialog("lvFrame/lv" + std::to_string(i + 1) + "/on")), tier > i) << i;
        float x = 0;
        ASSERT_TRUE(powerUI::barPosition(tier, x));
        EXPECT_EQ(bar(), (eng::Vec2{x, 0}));
    }
};

TEST_F(StaminaDialogTest, TierMarksAndBarFollowTheStoredTier) {
    const float bars[] = {-400, -300, -150, 0};
    for (int tier = 0; tier <= 3; ++tier) {
        SCOPED_TRACE(tier);
        ASSERT_TRUE(bootAt(tier));
        ASSERT_EQ(DataManager::powerLV, tier);
        EXPECT_TRUE(screenClosed("PowerUI"));
        open();
        EXPECT_TRUE(screenOpen("PowerUI"));
        expectTierShown(tier);
        EXPECT_EQ(bar(), (eng::Vec2{bars[tier], 0}));
        EXPECT_EQ(shown(dialog("videoBtn")), tier < 3);
        EXPECT_FALSE(shown(dialog("rewordFrame")));
    }
}

TEST_F(StaminaDialogTest, EachVideoRaisesTheTierWithItsRewardPopup) {
    struct Case {
        int tier, power;
        int wantPower;
        bool closes;  // without a follow-up, only the unlimited tier closes the dialog
    } cases[] = {{0, 0, 10, false}, {1, 5, 35, false}, {2, 7, 30, true}, {2, 50, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + ", power " + std::to_string(c.power));
        ASSERT_TRUE(bootAt(c.tier));
        DataManager::power = c.power;
        open();
        size_t before = reports().size();
        press(dialog("videoBtn"));
        std::string next = std::to_string(c.tier + 1);
        EXPECT_EQ(reportsSince(before),
                  (std::vector<std::string>{"powerUI|addPowerLv_" + next + "_video_start|1"}));
        EXPECT_EQ(DataManager::powerLV, c.tier);  // nothing before the video was watched
        run(1.1);
        EXPECT_EQ(DataManager::powerLV, c.tier + 1);
        EXPECT_EQ(DataManager::power, c.wantPower);
        EXPECT_EQ(eng::prefs().getInt("powerLV", -1), c.tier + 1);
        EXPECT_EQ(eng::prefs().getInt("power", -1), c.wantPower);
        EXPECT_EQ(reportsSince(before),
                  (std::vector<std::string>{"powerUI|addPowerLv_" + next + "_video_start|1",
                                            "powerUI|addPowerLv_" + next + "_video_over|2"}));
        expectTierShown(c.tier + 1);
        // The popup shows the new tier's reward for a second.
        ASSERT_TRUE(shown(dialog("rewordFrame")));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(dialog("rewordFrame/reword" + std::to_string(i + 1))), i == c.tier)
                << i;
        run(1.0);
        EXPECT_FALSE(shown(dialog("rewordFrame")));
        run(0.25);
        EXPECT_EQ(screenClosed("PowerUI"), c.closes);
        EXPECT_EQ(screenOpen("PowerUI"), !c.closes);
    }
}

TEST_F(StaminaDialogTest, PurchaseFollowUpStartsTheWaitingLevelOnce) {
    ASSERT_TRUE(bootAt(0));
    DataManager::power = 0;
    int hid = 0;
    GameCentre::instance->startGame(
        2, [&] { ++hid; }, nullptr);
    run(0.25);
    EXPECT_TRUE(screenOpen("PowerUI"));
    press(dialog("videoBtn"));
    run(1.9);
    EXPECT_EQ(hid, 0);  // the popup shows first
    EXPECT_EQ(battle().theCheck, 0);
    run(0.2);
    EXPECT_EQ(hid, 1);
    EXPECT_EQ(battle().theCheck, 2);
    EXPECT_EQ(DataManager::power, 10);  // the start through the dialog spends nothing
    EXPECT_FALSE(power().getCallBack);
    run(0.25);
    EXPECT_TRUE(screenClosed("PowerUI"));

    // Opened again without a new follow-up, a video only raises the tier.
    open();
    press(dialog("videoBtn"));
    run(2.5);
    EXPECT_EQ(hid, 1);
    EXPECT_EQ(DataManager::powerLV, 2);
    EXPECT_TRUE(screenOpen("PowerUI"));
}

TEST_F(StaminaDialogTest, RefusedVideoGrantsNothingAndKeepsTheDialogOpen) {
    ASSERT_TRUE(bootAt(1, {.rewardedWatch = false}));
    DataManager::power = 0;
    int ran = 0;
    GameCentre::instance->startGame(
        1, [&] { ++ran; }, nullptr);
    run(0.25);
    size_t before = reports().size();
    press(dialog("videoBtn"));
    run(3);
    EXPECT_EQ(reportsSince(before),
              (std::vector<std::string>{"powerUI|addPowerLv_2_video_start|1"}));
    EXPECT_EQ(DataManager::powerLV, 1);
    EXPECT_EQ(DataManager::power, 0);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(power().getCallBack);
    EXPECT_TRUE(screenOpen("PowerUI"));
    EXPECT_FALSE(shown(dialog("rewordFrame")));
}

TEST_F(StaminaDialogTest, ClosingRunsTheCloseFollowUpOnceAndFadesOutBeforeInputGoesOff) {
    ASSERT_TRUE(bootAt(0));
    DataManager::power = 0;
    int closed = 0, bought = 0;
    GameCentre::instance->startGame(
        1, [&] { ++bought; }, [&] { ++closed; });
    run(0.25);
    press(dialog("closeBtn"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bought, 0);
    EXPECT_FALSE(power().closeCallBack);
    EXPECT_TRUE(power().getCallBack);  // the purchase slot stays for a later opening
    EXPECT_TRUE(screen("PowerUI")["input"].get<bool>());
    run(0.1);
    EXPECT_TRUE(screen("PowerUI")["input"].get<bool>());
    EXPECT_LT(screen("PowerUI")["opacity"].get<float>(), 1.0f);
    run(0.15);
    EXPECT_TRUE(screenClosed("PowerUI"));

    // With the close slot empty, closing only closes.
    open();
    press(dialog("closeBtn"));
    run(0.25);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(screenClosed("PowerUI"));
    EXPECT_EQ(battle().theCheck, 0);
}

}  // namespace
