// The frame-time overlay: its smoothing, its text and the one resolution change.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/display_mode.h"
#include "game/screens/FPSDisplay.h"

namespace {

// Drives an FPSDisplay with frames of chosen length and checks what it derives from them. The
// fixture owns an engine; make() sets the screen size before adding the component, and frames()
// then advances game time. Results are read from the component's fields and from the display
// settings, which live outside the engine.
class FpsTest : public ::testing::Test {
  protected:
    // Display settings outlast a test's engine, so they are cleared on both sides of each test.
    FpsTest() { eng::display::reset(); }
    ~FpsTest() override { eng::display::reset(); }
    FPSDisplay& make(int w = 1080, int h = 2340) {
        engine_.setScreenSize(w, h);
        return engine_.create("fps")->add<FPSDisplay>();
    }
    // Frames of `dt` seconds for `seconds` of game time.
    void frames(float dt, float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine_.frame(dt);
    }
    eng::Engine engine_;
};

TEST_F(FpsTest, RemembersTheResolutionItWasMadeAt) {
    FPSDisplay& fps = make(1080, 2340);
    engine_.setScreenSize(500, 500);
    EXPECT_EQ(fps.initScreenW, 1080);
    EXPECT_EQ(fps.initScreenH, 2340);
}

TEST_F(FpsTest, OneSlowFrameMovesTheSmoothedTimeATenthOfTheWay) {
    FPSDisplay& fps = make();
    frames(0.016f, 20);
    EXPECT_NEAR(fps.deltaTime, 0.016f, 1e-5f);
    engine_.frame(0.2f);
    // A tenth of the gap is closed: 0.016 + 0.1 * (0.2 - 0.016) = 0.0344.
    EXPECT_NEAR(fps.deltaTime, 0.0344f, 1e-5f);
    EXPECT_EQ(FPSDisplay::text(fps.deltaTime), "34.4 ms (29 fps)");
    EXPECT_FALSE(fps.hadChange);
    EXPECT_FALSE(eng::display::requestedResolution());
}

TEST_F(FpsTest, TextShowsMillisecondsAndRoundedFrames) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0.025f, "25.0 ms (40 fps)"},
                 {0.0166667f, "16.7 ms (60 fps)"},
                 {0.1f, "100.0 ms (10 fps)"}};
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::text(c.seconds), c.text) << c.seconds;
}

TEST_F(FpsTest, SlowFramesLowerTheResolutionOnceAndOnlyAfterFiveSeconds) {
    FPSDisplay& fps = make(1080, 2340);
    // Slow from the start: below 20 fps well before 5 s have passed.
    frames(0.1f, 4.9f);
    // With the rate already low, only the elapsed time can be holding the change back.
    ASSERT_LT(1.0f / fps.deltaTime, 20.0f);
    EXPECT_FALSE(fps.hadChange);
    EXPECT_FALSE(eng::display::requestedResolution());
    EXPECT_EQ(eng::display::targetFrameRate(), -1);

    frames(0.1f, 0.3f);
    ASSERT_TRUE(fps.hadChange);
    EXPECT_NEAR(fps.lastTT, 5.0f, 0.11f);
    // Both sides shrink to 85 %: 1080 * 0.85 = 918 and 2340 * 0.85 = 1989.
    EXPECT_EQ(eng::display::requestedResolution(), (eng::display::Mode{918, 1989, true}));
    EXPECT_EQ(eng::display::targetFrameRate(), 30);

    // Fast again, then slow again much later: nothing changes a second time.
    int applied = 0;
    // Installed after the first change, so the count covers later ones only.
    eng::display::setApplier([&](const eng::display::Mode&) { ++applied; });
    frames(0.016f, 3);
    frames(0.2f, 10);
    EXPECT_EQ(applied, 0);
    EXPECT_NEAR(fps.lastTT, 5.0f, 0.11f);
}

}  // namespace
