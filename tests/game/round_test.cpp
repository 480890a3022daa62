// The round as a player meets it: draw, battle, countdown, result, restart and skip.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "game/actors/bee.h"
#include "game/screens/powerUI.h"
#include "tests/game/play_fixture.h"

namespace {

class RoundTest : public PlayFixture {};

// A short stroke at mid height in the left column, which the levels here keep empty, and clear
// of the HUD's buttons (a press on one of them is a press on the button too).
const std::vector<eng::Vec2> kFarStroke = {{-3.7f, 0.3f}, {-3.2f, 0.3f}};

TEST_F(RoundTest, CountdownShowsTenToZeroAndTheResultComesASecondLater) {
    ASSERT_TRUE(bootPlay());
    // A single character in the sixth column of the bottom row, with no hive and no danger, so
    // only the clock can end the round.
    level(0, {{1, {"0", "0", "0", "0", "0", "1"}}});
    startLevel(0);
    EXPECT_TRUE(bm().gameIng);
    EXPECT_TRUE(bm().canDrow);
    drawLine(kFarStroke);
    EXPECT_FALSE(bm().canDrow);
    auto* timer = frameOf(bm().timerNum);
    ASSERT_TRUE(timer->activeSelf());
    std::vector<std::string> shown;
    int f = 0;
    // The limit of 13 s makes a round that never ends fail the checks below instead of looping
    // forever.
    for (; f < 60 * 13 && bm().gameIng; ++f) {
        std::string t = timer->get<eng::TextMesh>()->text;
        // The label is read every frame but stored only when it changes, which leaves one entry
        // per step. Eleven labels of one second each give the 11 s checked below.
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2",
                                               "1", "0"}));
    // One step a second: the result 11 s after the battle started.
    EXPECT_NEAR(f / 60.0, 11.0, 0.05);
    EXPECT_TRUE(reported("winGame_1"));
    EXPECT_FALSE(reported("loseGame_1"));
}

TEST_F(RoundTest, TheResultOnTimeDependsOnThePackAndTheBone) {
    // When time runs out, pack 0 is won and pack 1 is lost with the same lone character. In pack 2
    // the uneaten bone decides.
    struct Case {
        int pack;
        std::vector<Row> rows;
        const char* result;
    } cases[] = {
        {0, {{1, {"0", "0", "0", "0", "0", "1"}}}, "winGame_1"},
        {1, {{1, {"0", "0", "0", "0", "0", "1"}}}, "loseGame_1"},
        // The bone floats out of reach in the top corner: uneaten, the level is lost.
        {2, {{1, {"0", "0", "0", "0", "0", "1"}}, {9, {"17"}}}, "loseGame_1"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bootPlay());
        level(c.pack, c.rows);
        startLevel(c.pack);
        drawLine(kFarStroke);
        run(11.5);
        EXPECT_TRUE(reported(c.result)) << "pack " << c.pack;
        EXPECT_FALSE(bm().gameIng);
    }
}

// The "2,3" at the end of the hive's cell means two big and three small bees. Each step releases
// one of each kind while any remain: 1+1, 1+1, then 0+1, which gives totals of 2, 4 and 5. Steps
// are 0.3 s apart, or 18 frames, hence the checks at frames 1, 19 and 37.
TEST_F(RoundTest, HiveReleasesBigAndSmallBeesInStepsOfThreeTenths) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "1"}}, {9, {"0", "0", "0", "0", "0", "0", "0", "6/0/0/0/2,3"}}});
    startLevel(0);
    drawLine(kFarStroke, 0.05);
    // The drag ends with the frame of the release; count from there.
    std::vector<size_t> counts;
    for (int f = 0; f < 50; ++f) {
        frames(1);
        counts.push_back(bees());
    }
    EXPECT_EQ(counts[1], 2u);   // one big, one small at once (created on the next tick)
    EXPECT_EQ(counts[19], 4u);  // 0.3 s
    EXPECT_EQ(counts[37], 5u);  // 0.6 s: the last small bee
    EXPECT_EQ(counts[49], 5u);
    int big = 0;
    for (eng::Object* b : frameOf(bm().beeFrame)->children()) big += b->get<bee>()->isBig;
    EXPECT_EQ(big, 2);
}

TEST_F(RoundTest, BeePackReleasesOnlyWhenAHiveIsKnockedAndEachKnockReleasesAll) {
    ASSERT_TRUE(bootPlay());
    // The hives hold two small bees and one big one, three in all. Each knock empties both from
    // their full counts again, so two knocks give six.
    level(1, {{1, {"0", "0", "0", "1"}}, {9, {"0", "0", "0", "6/0/0/0/0,2", "0", "0", "6/0/0/0/1,0"}}});
    startLevel(1);
    drawLine(kFarStroke);
    run(1);
    EXPECT_EQ(bees(), 0u);
    bm().touchOutBee();
    run(1);
    EXPECT_EQ(bees(), 3u);
    bm().touchOutBee();
    run(1);
    EXPECT_EQ(bees(), 6u);
}

// A release that falls due while drawing is allowed is lost, not postponed. Of three small bees,
// the one due at once is skipped, and those due at 0.3 s and 0.6 s come after the line is
// finished, leaving two.
TEST_F(RoundTest, AReleaseDueWhileDrawingIsAllowedCreatesNoBee) {
    ASSERT_TRUE(bootPlay());
    level(1, {{1, {"0", "0", "0", "1"}}, {9, {"0", "0", "0", "6/0/0/0/0,3"}}});
    startLevel(1);
    bm().touchOutBee();  // knocked before the line: the first release falls due while drawing
    frames(2);
    EXPECT_EQ(bees(), 0u);
    drawLine(kFarStroke, 0.1);  // ends before 0.3 s: the later releases find drawing over
    run(1);
    EXPECT_EQ(bees(), 2u);
}

TEST_F(RoundTest, LossRestartsTheSameLevelAfterOneAndAHalfSecondsForAPoint) {
    ASSERT_TRUE(bootPlay({.prepareStore = [] { eng::prefs().setInt("powerLV", 0); }}));
    DataManager::powerLV = 0;
    DataManager::power = 5;
    level(1, {{1, {"0", "0", "0", "1"}}});
    startLevel(1);
    EXPECT_EQ(DataManager::power, 4);
    drawLine(kFarStroke);
    // The loss comes 11 s after the line, so this stops about 0.2 s into the 1.5 s wait. One more
    // second makes 1.2 s, still waiting; the last 0.6 s makes 1.8 s, and the level has restarted.
    // Stamina goes from 5 to 4 at the start and to 3 at the restart.
    run(11.2);
    ASSERT_TRUE(reported("loseGame_1"));
    EXPECT_FALSE(bm().gameIng);
    bm().backMain();  // ignored while the loss is showing
    run(1.0);
    EXPECT_FALSE(bm().gameIng);
    run(0.6);
    EXPECT_TRUE(bm().gameIng);
    EXPECT_TRUE(bm().canDrow);
    EXPECT_EQ(DataManager::power, 3);
}

TEST_F(RoundTest, LossWithoutStaminaOpensTheDialogAndRefusingEndsAtTheMenu) {
    ASSERT_TRUE(bootPlay());
    level(1, {{1, {"0", "0", "0", "1"}}});
    startLevel(1);
    drawLine(kFarStroke);
    // Stamina is taken away only once the level is running, because starting it needs some. The 13
    // s below cover the 11 s countdown and the 1.5 s wait after the loss.
    DataManager::powerLV = 0;
    DataManager::power = 0;
    run(13);
    powerUI* dialog = GameCentre::instance->PowerUI.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(bm().gameIng);
    ASSERT_TRUE(dialog->closeCallBack);
    // Runs the dialog's close callback directly, as a refusal would, and the level is cleared
    // instead of restarted.
    dialog->closeCallBack();
    EXPECT_TRUE(props("1").empty());  // cleared
}

TEST_F(RoundTest, FirstPlayOfTheFurthestLevelIsReportedOnce) {
    ASSERT_TRUE(bootPlay({.prepareStore = [] {
        // Overrides the fixture's 20,20,20 so that level 1 is the furthest one; the first-play
        // report depends on that.
        eng::prefs().setString("checks", "1,1,1");
        eng::prefs().setInt("firstCheck", 0);
    }}));
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    EXPECT_TRUE(reported("startGame_1"));
    EXPECT_EQ(DataManager::firstCheck, 1);
    EXPECT_EQ(eng::prefs().getInt("firstCheck"), 1);
    startLevel(0);
    EXPECT_EQ(reportCount("startGame_1"), 1);
}

TEST_F(RoundTest, SkipOnTheFurthestLevelPlaysAVideoAndAdvances) {
    ASSERT_TRUE(bootPlay({.prepareStore = [] { eng::prefs().setString("checks", "1,1,1"); }}));
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    bm().nextCheck();
    EXPECT_TRUE(reported("skipCheck_1_start"));
    // Asking for the video changes nothing yet. Progress moves, is saved and opens level 2 only
    // when the answer arrives.
    EXPECT_EQ(DataManager::checks[0], 1);
    run(1.2);  // the desktop activity answers after one second
    EXPECT_TRUE(reported("skipCheck_1_over"));
    EXPECT_EQ(DataManager::checks[0], 2);
    EXPECT_EQ(eng::prefs().getString("checks"), "2,1,1");
    EXPECT_EQ(bm().theCheck, 2);
}

TEST_F(RoundTest, RefusedSkipVideoKeepsTheLevel) {
    ASSERT_TRUE(bootPlay({.rewardedWatch = false,
                          .prepareStore = [] { eng::prefs().setString("checks", "1,1,1"); }}));
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    bm().nextCheck();
    // Waits past the moment the answer is due, so an advance that was merely late would show up
    // here. The refused round simply goes on.
    run(1.5);
    EXPECT_FALSE(reported("skipCheck_1_over"));
    EXPECT_EQ(DataManager::checks[0], 1);
    EXPECT_EQ(bm().theCheck, 1);
    EXPECT_TRUE(bm().gameIng);
}

TEST_F(RoundTest, SkipBelowTheFurthestLevelGoesStraightOn) {
    // The fixture's store has level 20 reached in each pack, so level 1 is already behind the
    // player and skipping it needs no video.
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    bm().nextCheck();
    EXPECT_EQ(bm().theCheck, 2);
    EXPECT_FALSE(reported("skipCheck_1_start"));
}

TEST_F(RoundTest, BackToTheLevelSelectClearsTheLevel) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "1", "6"}}});
    startLevel(0);
    EXPECT_EQ(props("1").size(), 1u);
    bm().backMain();
    frames(1);
    EXPECT_FALSE(bm().gameIng);
    EXPECT_TRUE(props("1").empty());
    EXPECT_TRUE(props("6").empty());
    EXPECT_FALSE(props("0").empty());  // the scenery stays
}

TEST_F(RoundTest, RestartBuildsTheLevelAgainFromScratch) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "1"}}, {9, {"6/0/0/0/0,2"}}});
    startLevel(0);
    drawLine(kFarStroke);
    run(1);
    EXPECT_EQ(bees(), 2u);
    // Passing -1 starts the current level again. Bees, lines and the countdown are reset, and the
    // hive list is rebuilt, not added to, so it still holds one entry.
    bm().gameStart(-1);
    frames(1);
    EXPECT_EQ(bees(), 0u);
    EXPECT_EQ(lines(), 0u);
    EXPECT_TRUE(bm().canDrow);
    EXPECT_EQ(bm().timer, 10);
    EXPECT_EQ(props("1").size(), 1u);
    EXPECT_EQ(bm().hivDatas.size(), 1u);
}

TEST_F(RoundTest, BattleStartSwitchesGravityOnAndRemovesTheLids) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "1", "5", "0", "18/1,0", "0", "19/1,0"}}, {5, {"0", "0", "0", "15"}}});
    startLevel(0);
    // Reads the gravity of the first prop with the given code. For prop 15 the body sits on its
    // first child, so `child` steps down one level. A missing prop makes at() throw, which fails
    // the test.
    auto gravity = [&](const char* prefix, bool child) {
        eng::Object* o = props(prefix).at(0);
        if (child) o = o->child(0);
        return o->get<eng::Rigidbody2D>()->gravityScale();
    };
    EXPECT_EQ(gravity("1", false), 0);
    EXPECT_EQ(gravity("18", false), 0);
    drawLine(kFarStroke);
    frames(1);
    EXPECT_EQ(gravity("1", false), 1);
    EXPECT_EQ(gravity("18", false), 1);
    EXPECT_EQ(gravity("19", false), 1);
    // A negative scale turns gravity round, so this body is pulled upwards while the others fall.
    EXPECT_EQ(gravity("15", true), -1);
    EXPECT_TRUE(props("5").empty());
}

}  // namespace
