#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/ui/gui.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

bool white(Rgba c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// Shows a debug line from onGUI while `show` is set.
struct DebugLine : Component {
    bool show = true;
    std::string text = "fps 60";
    void onGUI() override {
        if (show) gui::label({20, 30, 200, 40}, text, 24, {1, 1, 1, 1});
    }
};

class ImmediateLabel : public UiTest {};

TEST_F(ImmediateLabel, ShowsInTheFrameItIsAskedForOnTopOfTheInterface) {
    // A red panel under the label's box: the label draws over the interface.
    uiPanel(canvas, "panel", anchor::topLeft, {150, -100}, {300, 200}, nullptr)
        ->add<UiImage>()
        .color = {1, 0, 0, 1};
    auto& line = engine.create("debug")->add<DebugLine>();
    host.step();
    int inside = count(20, 30, 220, 70, white);
    EXPECT_GT(inside, 30);
    EXPECT_EQ(count(0, 0, kW, kH, white), inside);  // nothing outside its box
    EXPECT_EQ(pixel(140, 90), kRed);                // the panel is drawn around it

    // Nothing asked for, nothing drawn.
    line.show = false;
    host.step();
    EXPECT_EQ(count(0, 0, kW, kH, white), 0);
}

TEST_F(ImmediateLabel, ALabelShownEveryFrameIsRenderedOnce) {
    auto& line = engine.create("debug")->add<DebugLine>();
    host.run(0.25);
    EXPECT_EQ(ui.cachedLabels(), 1u);
    line.text = "fps 59";
    host.step();
    EXPECT_EQ(ui.cachedLabels(), 2u);  // the old one is let go after a frame without it
    host.step();
    EXPECT_EQ(ui.cachedLabels(), 1u);
}

// Captures the frame at its end, as the share screen does.
struct Snapshot : Component {
    PicturePtr shot;
    void start() override { object().engine().routines().start(*this, take()); }
    Routine take() {
        co_await endOfFrame();
        shot = captureScreenPicture();
    }
};

TEST_F(ImmediateLabel, ACaptureHoldsTheInterfaceAndLabelsAndCanBeShown) {
    uiPanel(canvas, "panel", anchor::bottomLeft, {100, 100}, {200, 200}, nullptr)
        ->add<UiImage>()
        .color = {0, 1, 0, 1};
    engine.create("debug")->add<DebugLine>();
    auto& snap = engine.create("snap")->add<Snapshot>();
    host.step();
    ASSERT_TRUE(snap.shot);
    ImagePtr img = snap.shot->image();
    ASSERT_EQ(img->width(), kW);
    EXPECT_EQ(img->pixel(50, kH - 50), kGreen);
    int labelPixels = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 20; x < 220; ++x) labelPixels += white(img->pixel(x, y)) ? 1 : 0;
    EXPECT_GT(labelPixels, 30);

    // Shown by an image at a quarter of the screen in the top right corner.
    // Hidden at once (a destroy would wait for the end of the next frame).
    engine.findByName("debug")->setActive(false);
    engine.findByName("panel")->setActive(false);
    uiPanel(canvas, "shot", anchor::topRight, {-188, -334}, {376, 668}, snap.shot);
    host.step();
    // The captured green square shows there, scaled down.
    EXPECT_TRUE(near(pixel(188 + 25, 334 - 25), kGreen)) << str(pixel(188 + 25, 334 - 25));
    EXPECT_EQ(count(0, 0, 188, kH, white), 0);
}

TEST(ImmediateLabelWithoutInterface, CaptureSaysWhatIsMissing) {
    Log::clear();
    Engine engine;
    EXPECT_FALSE(captureScreenPicture());
    EXPECT_TRUE(Log::contains("UiSystem"));
    gui::label({0, 0, 10, 10}, "x");  // quietly nothing
    EXPECT_FALSE(pointerOverUi());
}

}  // namespace
