// The HUD over a level, as the player meets it: the level number, the next-level button and its
// marker, the goal, the drawing guide and the two hint payments.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/screens_fixture.h"

namespace {

class HudTest : public ScreensFixture {};

TEST_F(HudTest, ShowsTheLevelNumberAndTheNextButtonOnlyBelowThePacksLastLevel) {
    ASSERT_TRUE(boot());
    const int lastMain = DataManager::maxCheck[0];
    ASSERT_GE(lastMain, 3);
    struct Case {
        int pack, level, reached;
        bool next, marker;
    } cases[] = {
        {0, 1, 1, true, true},                 // the furthest level: skipping costs a video
        {0, 2, 3, true, false},                // an earlier one: skipping is free
        {0, lastMain, lastMain, false, true},  // the pack's last level
        {1, DataManager::maxCheck[1], DataManager::maxCheck[1], false, true},
        {2, DataManager::maxCheck[2], 1, false, DataManager::maxCheck[2] == 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " level " << c.level);
        playLevel(c.pack, c.level, c.reached);
        EXPECT_EQ(hud().checkLabel->text, std::to_string(c.level));
        EXPECT_EQ(shown("Canvas/gameUI/nextBtn"), c.next);
        EXPECT_EQ(shown("Canvas/gameUI/nextBtn/videoMark"), c.marker);
        EXPECT_TRUE(shown("Canvas/gameUI/keyTipBtn"));
        EXPECT_TRUE(shown("Canvas/gameUI/videoTipBtn"));
        EXPECT_TRUE(open("Canvas/gameUI"));
    }
}

TEST_F(HudTest, FadesInOverAThirdOfASecondAndTakesInputOnlyAtTheEnd) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(closed("Canvas/gameUI"));
    start(0, 1);
    run(0.15);
    eng::CanvasGroup& g = groupOf("Canvas/gameUI");
    EXPECT_GT(g.alpha, 0.2f);
    EXPECT_LT(g.alpha, 1.0f);
    EXPECT_FALSE(g.interactable);
    run(0.2);
    EXPECT_TRUE(open("Canvas/gameUI"));

    // Leaving switches input off at once and fades out quickly.
    ASSERT_TRUE(click("Canvas/gameUI/backBtn"));
    EXPECT_FALSE(g.interactable);
    run(0.12);
    EXPECT_TRUE(closed("Canvas/gameUI"));
    EXPECT_FALSE(battle().gameIng);
}

TEST_F(HudTest, GoalLabelFollowsThePackAndTheBone) {
    ASSERT_TRUE(boot());
    struct Case {
        int pack;
        bool bone;
        const char* goal;
    } cases[] = {
        {0, false, "saveAim"}, {0, true, "boneAim"}, {2, false, "saveAim"},
        {2, true, "boneAim"},  {1, false, "beeAim"}, {1, true, "beeAim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " bone " << c.bone);
        playLevel(c.pack, 1, 1);
        // The bone is the level's; the HUD is filled again for it as the round does.
        battle().isBone = c.bone;
        hud().showGameUI();
        for (const char* g : {"saveAim", "boneAim", "beeAim"})
            EXPECT_EQ(shown(std::string("Canvas/gameUI/aimLabelFrame/") + g),
                      std::string(g) == c.goal)
                << g;
    }
}

TEST_F(HudTest, GuideShowsOnTheFirstAndEleventhMainLevelsWhileTheyAreTheFurthest) {
    ASSERT_TRUE(boot());
    struct Case {
        int pack, level, reached;
        bool guide;
        eng::Vec2 at;
    } cases[] = {
        {0, 1, 1, true, {0, 0}}, {0, 11, 11, true, {0, 200}}, {0, 1, 2, false, {}},
        {0, 11, 12, false, {}},  {0, 2, 2, false, {}},        {1, 1, 1, false, {}},
        {2, 1, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pack " << c.pack << " level " << c.level << " reached " << c.reached);
        hud().hideGuideFrame();
        playLevel(c.pack, c.level, c.reached);
        ASSERT_EQ(shown("Canvas/gameUI/guideFrame"), c.guide);
        if (!c.guide) continue;
        EXPECT_EQ(anchored("Canvas/gameUI/guideFrame"), c.at);
    }
}

TEST_F(HudTest, GuideHandRepeatsItsPathAndStopsAfterThePassOnceDrawingStarts) {
    ASSERT_TRUE(boot());
    DataManager::checks[0] = 1;
    start(0, 1);
    // The hand starts when the fade has ended, at the beginning of its path.
    for (int i = 0; i < 30 && !shown("Canvas/gameUI/guideFrame"); ++i) frames(1);
    const std::string hand = "Canvas/gameUI/guideFrame/hand";
    ASSERT_TRUE(shown("Canvas/gameUI/guideFrame"));
    EXPECT_EQ(anchored(hand), (eng::Vec2{-250, -400}));
    // Each leg takes half a second: right, up, right, down, right.
    const eng::Vec2 corners[] = {{-80, -400}, {-80, -250}, {70, -250}, {70, -400}};
    for (eng::Vec2 corner : corners) {
        frames(30);
        EXPECT_NEAR(anchored(hand).x, corner.x, 1.0f);
        EXPECT_NEAR(anchored(hand).y, corner.y, 1.0f);
    }
    // The last leg ends on the right; in that same frame the hand jumps back and goes again.
    frames(29);
    EXPECT_GT(anchored(hand).x, 200);
    EXPECT_EQ(anchored(hand).y, -400);
    frames(1);
    EXPECT_EQ(anchored(hand), (eng::Vec2{-250, -400}));
    frames(15);
    EXPECT_LT(anchored(hand).x, -80);
    EXPECT_GT(anchored(hand).x, -250);

    // The finger goes down to draw: the guide goes, the hand ends its pass and stays.
    play(R"([{"down":[0,2]},{"wait":0.05}])");
    EXPECT_FALSE(shown("Canvas/gameUI/guideFrame"));
    run(2.5);
    const eng::Vec2 rest = anchored(hand);
    EXPECT_EQ(rest, (eng::Vec2{240, -400}));
    run(1.0);
    EXPECT_EQ(anchored(hand), rest);
}

TEST_F(HudTest, HintButtonsGoWhenTheBattleStarts) {
    ASSERT_TRUE(boot());
    playLevel(0, 2, 2);
    ASSERT_TRUE(shown("Canvas/gameUI/keyTipBtn"));
    play(R"([{"drag":[[-2,1],[2,1]],"seconds":0.3},{"wait":0.1}])");
    ASSERT_FALSE(battle().canDrow) << "the line should have started the battle";
    EXPECT_FALSE(shown("Canvas/gameUI/keyTipBtn"));
    EXPECT_FALSE(shown("Canvas/gameUI/videoTipBtn"));
}

TEST_F(HudTest, KeyHintSpendsAKeySavesAndOpensTheHintOnce) {
    ASSERT_TRUE(boot({.prepareStore = [] { eng::prefs().setInt("keyNum", 1); }}));
    ASSERT_EQ(DataManager::keyNum, 1);
    playLevel(0, 7, 7);
    ASSERT_TRUE(click("Canvas/gameUI/keyTipBtn"));
    EXPECT_EQ(DataManager::keyNum, 0);
    EXPECT_EQ(eng::prefs().getInt("keyNum", -1), 0);
    EXPECT_TRUE(reported("getTip_key_7"));
    EXPECT_EQ(reports().back(), (Report{"battle", "getTip_key_7", "0"}));
    run(0.25);
    EXPECT_TRUE(open("Canvas/TipUI"));
    EXPECT_FALSE(battle().gameIng);

    // Closed again, a second press with no key left does nothing at all.
    ASSERT_TRUE(click("Canvas/TipUI/closeBtn"));
    run(0.2);
    const size_t before = reports().size();
    ASSERT_TRUE(click("Canvas/gameUI/keyTipBtn"));
    run(0.25);
    EXPECT_EQ(DataManager::keyNum, 0);
    EXPECT_EQ(reports().size(), before);
    EXPECT_TRUE(closed("Canvas/TipUI"));
    EXPECT_TRUE(battle().gameIng);
}

TEST_F(HudTest, VideoHintOpensTheHintOnlyWhenTheVideoIsWatched) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "refused");
        ASSERT_TRUE(boot(
            {.rewardedWatch = watch, .prepareStore = [] { eng::prefs().setInt("keyNum", 2); }}));
        playLevel(0, 4, 4);
        ASSERT_TRUE(click("Canvas/gameUI/videoTipBtn"));
        EXPECT_EQ(reports().back(), (Report{"battle", "getTip_video_4_start", "1"}));
        EXPECT_EQ(callsTo("showRewardedVideoAd").size(), 1u);
        run(1.5);
        EXPECT_EQ(reported("getTip_video_4_over"), watch);
        EXPECT_EQ(open("Canvas/TipUI"), watch);
        EXPECT_EQ(battle().gameIng, !watch);
        // A video never costs a key.
        EXPECT_EQ(DataManager::keyNum, 2);
    }
}

TEST_F(HudTest, ResultPicturesFillInForAWinAndShrinkInForALoss) {
    ASSERT_TRUE(boot());
    playLevel(0, 2, 2);
    const std::string winPic = "Canvas/gameUI/resoulFrame/winPic";
    const std::string losePic = "Canvas/gameUI/resoulFrame/losePic";
    EXPECT_FALSE(shown(winPic));
    EXPECT_FALSE(shown(losePic));

    hud().showResoulPIc(true, false);
    auto* img = at(winPic)->get<eng::UiImage>();
    EXPECT_TRUE(shown(winPic));
    EXPECT_EQ(img->fillAmount, 0.0f);
    run(0.1);
    EXPECT_GT(img->fillAmount, 0.0f);
    EXPECT_LT(img->fillAmount, 1.0f);
    run(0.15);
    EXPECT_EQ(img->fillAmount, 1.0f);

    hud().showResoulPIc(false, false);
    EXPECT_EQ(at(losePic)->localScale().x, 2.0f);
    run(0.25);
    EXPECT_EQ(at(losePic)->localScale().x, 1.0f);

    // A fresh start hides both, whatever it says about winning.
    hud().showResoulPIc(true, true);
    EXPECT_FALSE(shown(winPic));
    EXPECT_FALSE(shown(losePic));
}

}  // namespace
