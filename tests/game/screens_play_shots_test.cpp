// Plays a level headless and drawn, as a player would, and writes a picture of each screen over
// the play to docs/screenshots: the HUD with its guide, the hint, the interstitial after a win,
// the win dialog, the lose dialog and a rewarded video playing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/store.h"
#include "game/screens/mainUI.h"
#include "tests/game/screens_fixture.h"

namespace {

class PlayScreenShots : public ScreensFixture {
  protected:
    static std::string file(const std::string& name) {
        std::filesystem::path dir =
            std::filesystem::path(BUZZ_DATA_DIR) / ".." / "docs" / "screenshots";
        std::filesystem::create_directories(dir);
        return (dir / name).lexically_normal().string();
    }
    void shot(const std::string& name) {
        const std::string path = file(name);
        std::filesystem::remove(path);
        play(R"([{"screenshot":")" + path + R"("}])");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
};

TEST_F(PlayScreenShots, EachScreenOverThePlay) {
    ASSERT_TRUE(boot({.draw = true, .prepareStore = [] {
                          eng::prefs().setInt("keyNum", 3);
                          eng::prefs().setInt("IsAgree", 1);
                      }}));
    // As after the menu's start button: the menu goes, the level comes.
    play(R"([{"wait":0.1}])");
    if (mainUI* menu = centre().mainUI.get()) menu->hiedMainUI();
    play(R"([{"start":[0,1]},{"wait":0.9}])");
    ASSERT_TRUE(open("Canvas/gameUI"));
    ASSERT_TRUE(shown("Canvas/gameUI/guideFrame"));
    shot("hud.png");

    play(R"([{"click":"Canvas/gameUI/keyTipBtn"},{"wait":0.4}])");
    ASSERT_TRUE(open("Canvas/TipUI"));
    shot("hint.png");
    play(R"([{"click":"Canvas/TipUI/closeBtn"},{"wait":0.3}])");

    // A roof over the dog, then the round is won.
    play(R"([{"drag":[[-3.2,-1.2],[-1.5,0.3],[1.5,0.3],[3.2,-1.2]],"seconds":0.5},{"wait":1.5}])");
    ASSERT_FALSE(battle().canDrow);
    battle().gameWin();
    play(R"([{"wait":1.0}])");
    ASSERT_TRUE(open("Canvas/winUI"));
    ASSERT_TRUE(activity().interstitialShowing());
    shot("interstitial.png");
    play(R"([{"click":"ActivityOverlay/interstitial/closeBtn"},{"wait":0.2}])");
    ASSERT_FALSE(activity().interstitialShowing());
    shot("win.png");

    play(R"([{"click":"Canvas/winUI/nextBtn"},{"wait":0.6}])");
    ASSERT_EQ(battle().theCheck, 2);
    play(R"([{"drag":[[-3,0],[3,0]],"seconds":0.4},{"wait":0.5}])");
    battle().gameLose();
    centre().loseUI->showLoseUI();
    play(R"([{"wait":0.4}])");
    ASSERT_TRUE(open("Canvas/loseUI"));
    shot("lose.png");

    // The lost level starts again by itself; a video hint is asked for in it.
    groupOf("Canvas/loseUI").setShown(false);
    play(R"([{"wait":1.6},{"wait":0.4},{"click":"Canvas/gameUI/videoTipBtn"},{"wait":0.2}])");
    ASSERT_EQ(activity().rewardedPlaying(), 1u);
    shot("rewarded.png");
}

}  // namespace
