// The phone's activity made visible on a computer: banner, interstitial with its close control,
// rewarded video with its countdown and early close, the tip toast and the vibration shake.
#include <gtest/gtest.h>

#include "content/ActivityOverlay.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/services/Platform_SDK.h"
#include "tests/game/screens_fixture.h"

namespace {

// The overlay has its own root, beside the game's Canvas, so its parts are looked up by paths
// under ActivityOverlay.
class OverlayTest : public ScreensFixture {
  protected:
    bool overlayShows(const std::string& part) { return shown("ActivityOverlay/" + part); }
    std::string countdown() {
        return at("ActivityOverlay/rewarded/countdown")->get<eng::UiText>()->text;
    }
};

TEST_F(OverlayTest, BannerAndInterstitialFollowTheActivityAndCloseReachesTheGame) {
    ASSERT_TRUE(boot());
    EXPECT_FALSE(overlayShows("banner"));
    Platform_SDK::Instance()->ShowBanner(true);
    Platform_SDK::Instance()->ShowInterstitialAd();
    frames(2);
    EXPECT_TRUE(overlayShows("banner"));
    EXPECT_TRUE(overlayShows("interstitial"));

    ASSERT_TRUE(click("ActivityOverlay/interstitial/closeBtn"));
    // No frames are asked for after the click: by the time it returns, the activity has ended the
    // ad and the overlay has hidden it.
    EXPECT_FALSE(activity().interstitialShowing());
    EXPECT_FALSE(overlayShows("interstitial"));
    Platform_SDK::Instance()->ShowBanner(false);
    frames(1);
    EXPECT_FALSE(overlayShows("banner"));
}

TEST_F(OverlayTest, HeadlessVideoCountsDownAndAnswersItself) {
    ASSERT_TRUE(boot());
    playLevel(0, 3, 3);
    ASSERT_TRUE(click("Canvas/gameUI/videoTipBtn"));
    frames(1);
    EXPECT_TRUE(overlayShows("rewarded"));
    // The countdown shows whole seconds, still 1 with a frame already gone. The 1.1 s below then
    // outlast it.
    EXPECT_EQ(countdown(), "奖励将在 1 秒后发放");
    run(1.1);
    EXPECT_FALSE(overlayShows("rewarded"));
    EXPECT_TRUE(reported("getTip_video_3_over"));
}

TEST_F(OverlayTest, InTheWindowTheVideoIsWatchedToTheEndOrClosedEarly) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        // Booting again in each pass drops the reports of the pass before. Otherwise the watched
        // video's report would still be there when the early close expects none.
        ASSERT_TRUE(boot());
        // Has to come before the video starts, since without it the video answers itself after
        // about a second.
        activity().setInteractive(true);
        playLevel(0, 3, 3);
        ASSERT_TRUE(click("Canvas/gameUI/videoTipBtn"));
        // Well past the headless answer, the video is still playing.
        run(3.0);
        EXPECT_EQ(activity().rewardedPlaying(), 1u);
        EXPECT_TRUE(overlayShows("rewarded"));
        EXPECT_EQ(countdown(), "奖励将在 2 秒后发放");
        if (closeEarly) {
            ASSERT_TRUE(click("ActivityOverlay/rewarded/closeBtn"));
        }
        // Longer than the 2 seconds left on the countdown. After an early close it also gives a
        // late reward the time to show up, which must not happen.
        run(2.5);
        EXPECT_EQ(activity().rewardedPlaying(), 0u);
        EXPECT_FALSE(overlayShows("rewarded"));
        EXPECT_EQ(reported("getTip_video_3_over"), !closeEarly);
        EXPECT_EQ(open("Canvas/TipUI"), !closeEarly);
    }
}

TEST_F(OverlayTest, TipShowsAsAToastForTwoSeconds) {
    ASSERT_TRUE(boot());
    Platform_SDK::Instance()->ShowTips("已添加到桌面");
    frames(2);
    ASSERT_TRUE(overlayShows("toast"));
    EXPECT_EQ(at("ActivityOverlay/toast/text")->get<eng::UiText>()->text, "已添加到桌面");
    run(1.0);
    EXPECT_TRUE(overlayShows("toast"));
    // 2.1 s in total, just past the toast's two seconds.
    run(1.1);
    EXPECT_FALSE(overlayShows("toast"));
}

TEST_F(OverlayTest, VibrationShakesTheViewBrieflyAndPutsItBack) {
    ASSERT_TRUE(boot());
    eng::Object& cam = eng::Camera::main()->object();
    const eng::Vec3 rest = cam.localPosition();
    Platform_SDK::Instance()->VibrateShort();
    bool moved = false;
    for (int i = 0; i < 15; ++i) {
        frames(1);
        // Remembers a move seen in any frame, because a shake may pass through the rest position
        // in a single one.
        moved = moved || cam.localPosition().x != rest.x || cam.localPosition().y != rest.y;
    }
    EXPECT_TRUE(moved);
    run(0.3);
    // Compared exactly: the view must return to the stored position, without a rounding error that
    // would add up over many shakes.
    EXPECT_EQ(cam.localPosition().x, rest.x);
    EXPECT_EQ(cam.localPosition().y, rest.y);
}

}  // namespace
