// The win dialog: the progress a win records, the packs it unlocks, the title by level, and
// next, back and share; the lose dialog's fade.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/powerUI.h"
#include "game/services/None_SDK.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/screens_fixture.h"

namespace {

class WinTest : public ScreensFixture {
  protected:
    // Wins `level` of `pack` the way the round does, and waits for the dialog to be open.
    void winLevel(int pack, int level) {
        start(pack, level);
        run(0.35);
        battle().gameWin();
        run(0.9);
        // The dialog asks for an interstitial, which covers it until the player closes it.
        if (activity().interstitialShowing()) {
            ASSERT_TRUE(click("ActivityOverlay/interstitial/closeBtn"));
            run(0.1);
        }
    }
    std::string title() { return win().winLabel->text; }
};

TEST_F(WinTest, ProgressAdvancesOnlyWhenTheFurthestLevelIsWon) {
    ASSERT_TRUE(boot());
    DataManager::maxCheck = {40, 30, 20};
    struct Case {
        int pack, reached, level, after;
        bool next;
    } cases[] = {
        {0, 5, 5, 6, true},      // the furthest level: one more is reached
        {0, 6, 3, 6, true},      // an earlier level changes nothing
        {1, 29, 29, 30, true},   // the next is the bee pack's last
        {1, 30, 30, 30, false},  // the last level: nothing beyond it, only back
        {2, 20, 20, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " level " << c.level);
        DataManager::checks = {1, 1, 1};
        DataManager::checks[c.pack] = c.reached;
        winLevel(c.pack, c.level);
        EXPECT_TRUE(open("Canvas/winUI"));
        EXPECT_TRUE(closed("Canvas/gameUI"));
        EXPECT_EQ(DataManager::checks[c.pack], c.after);
        std::vector<int> saved = {1, 1, 1};
        saved[c.pack] = c.after;
        EXPECT_EQ(eng::prefs().getString("checks"), DataManager::join(saved));
        EXPECT_EQ(shown("Canvas/winUI/nextBtn"), c.next);
        EXPECT_EQ(shown("Canvas/winUI/BackBtn"), !c.next);
        EXPECT_TRUE(activity().bannerShown());
        win().hideWinUI();
        run(0.15);
    }
    EXPECT_TRUE(eng::Log::contains("showWinUI"));
    // Every win asks; the bridge lets one interstitial through per 50 s.
    EXPECT_EQ(callsTo("showInterstitialAd").size(), 1u);
}

TEST_F(WinTest, WinningAtTheMainPacksLengthUnlocksEveryPack) {
    struct Case {
        int pack, level;
        bool unlocks;
    } cases[] = {{0, 39, false}, {0, 40, true}, {1, 40, true}, {1, 39, false}, {2, 45, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " level " << c.level);
        ASSERT_TRUE(boot());
        // The bee pack is longer than the main pack here: its level 40 still unlocks.
        DataManager::maxCheck = {40, 60, 50};
        const std::vector<int> before = DataManager::checkUnlock;
        winLevel(c.pack, c.level);
        if (c.unlocks) {
            EXPECT_EQ(DataManager::checkUnlock, (std::vector<int>{1, 1, 1}));
            EXPECT_EQ(eng::prefs().getString("checkUnlock"), "1,1,1");
        } else {
            EXPECT_EQ(DataManager::checkUnlock, before);
        }
    }
}

TEST_F(WinTest, TitleIsChosenByLevelNumberInEveryPack) {
    ASSERT_TRUE(boot());
    DataManager::maxCheck = {100, 100, 100};
    ASSERT_EQ(win().winLabelGroup.size(), 84u);
    struct Case {
        int pack, level;
        const char* title;
    } cases[] = {
        {0, 1, "你成功了！"},
        {0, 10, "太棒啦\t！"},
        {1, 10, "太棒啦\t！"},
        {2, 13, "天啦，你竟然做到了\t！"},
        {0, 84, "左右都是危险！"},
        {0, 85, "左右都是危险！"},  // beyond the table: kept
        {1, 21, "已经准备好迎接下一个关了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " level " << c.level);
        winLevel(c.pack, c.level);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(dump()["texts"]["Canvas/winUI/ribbon/winLabel"], c.title);
        win().hideWinUI();
    }
}

TEST_F(WinTest, NextStartsTheFollowingLevelAndHidesTheDialog) {
    ASSERT_TRUE(boot());
    DataManager::checks[0] = 2;
    winLevel(0, 2);
    const int power = DataManager::power;
    ASSERT_TRUE(click("Canvas/winUI/nextBtn"));
    EXPECT_EQ(battle().theCheck, 3);
    EXPECT_TRUE(battle().gameIng);
    EXPECT_EQ(DataManager::power, power - 1);
    EXPECT_FALSE(groupOf("Canvas/winUI").interactable);
    run(0.35);
    EXPECT_TRUE(closed("Canvas/winUI"));
    EXPECT_TRUE(open("Canvas/gameUI"));
    EXPECT_EQ(hud().checkLabel->text, "3");
}

TEST_F(WinTest, NextWithoutStaminaGoesBackWhenTheStaminaDialogIsRefused) {
    ASSERT_TRUE(boot());
    winLevel(0, 1);
    DataManager::power = 0;
    ASSERT_TRUE(click("Canvas/winUI/nextBtn"));
    EXPECT_EQ(battle().theCheck, 1) << "no level starts without stamina";
    EXPECT_FALSE(battle().gameIng);
    EXPECT_TRUE(open("Canvas/winUI"));
    // The player closes the stamina dialog without a video.
    powerUI* dialog = centre().PowerUI.get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->closeCallBack);
    auto refuse = dialog->closeCallBack;
    refuse();
    run(0.15);
    EXPECT_TRUE(closed("Canvas/winUI"));
}

TEST_F(WinTest, BackLeavesForTheLevelSelect) {
    ASSERT_TRUE(boot());
    winLevel(0, DataManager::maxCheck[0]);
    ASSERT_TRUE(shown("Canvas/winUI/BackBtn"));
    ASSERT_TRUE(click("Canvas/winUI/BackBtn"));
    EXPECT_FALSE(groupOf("Canvas/winUI").interactable);
    run(0.15);
    EXPECT_TRUE(closed("Canvas/winUI"));
    EXPECT_FALSE(battle().gameIng);
}

TEST_F(WinTest, ShareThanksOnlyWhenTheServiceReportsSuccess) {
    ASSERT_TRUE(boot());
    winLevel(0, 1);
    // The phone's variant never answers a share.
    ASSERT_TRUE(click("Canvas/winUI/shareBtn"));
    run(1.0);
    EXPECT_FALSE(eng::Log::contains("分享成功"));
    // The variant without a platform answers at once, every time.
    Platform_SDK::Instance()->initSDK(std::make_shared<None_SDK>());
    ASSERT_TRUE(click("Canvas/winUI/shareBtn"));
    ASSERT_TRUE(click("Canvas/winUI/shareBtn"));
    int thanks = 0;
    for (const auto& l : eng::Log::lines()) thanks += l.text == "分享成功";
    EXPECT_EQ(thanks, 2);
}

TEST_F(WinTest, LoseDialogFadesInAndTakesInputAtTheEnd) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(closed("Canvas/loseUI"));
    centre().loseUI->showLoseUI();
    run(0.15);
    EXPECT_FALSE(groupOf("Canvas/loseUI").interactable);
    EXPECT_GT(groupOf("Canvas/loseUI").alpha, 0.0f);
    run(0.2);
    EXPECT_TRUE(open("Canvas/loseUI"));
}

}  // namespace
