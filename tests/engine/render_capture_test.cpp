/*
 * Reads drawn frames back from a headless host, as a picture in memory and as a PNG on disk, and
 * expects a read or write that cannot succeed to return false and leave a message in the log. The
 * plain tests build their own engine and host, while the last uses the shared 160 x 240 screen.
 * There a component's routine waits for the end of the frame and captures it, and the test draws
 * that capture as a sprite in the next frame.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/routine.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

std::string tempPng(const char* name) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    return (std::filesystem::temp_directory_path() /
            (std::string("buzz_") + name + "_" + std::to_string(getpid()) + ".png"))
        .string();
}

TEST(Capture, FrameAndPngHaveTheConfiguredSize) {
    struct Case {
        HeadlessConfig cfg;
    };
    for (Case c : {Case{{}}, Case{{123, 77}}}) {
        Engine engine;
        HeadlessHost host(engine, c.cfg);
        Object* cam = engine.create("cam");
        cam->add<Camera>().background = {0, 0, 1, 1};
        host.step();
        // The engine is built without a size, so it must have taken this one from the host's
        // config.
        ASSERT_EQ(engine.screenWidth(), c.cfg.width);
        ASSERT_EQ(engine.screenHeight(), c.cfg.height);

        PicturePtr shot = host.renderer().captureFrame();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width(), c.cfg.width);
        EXPECT_EQ(shot->height(), c.cfg.height);
        EXPECT_EQ(shot->image()->pixel(c.cfg.width / 2, c.cfg.height / 2), (Rgba{0, 0, 255, 255}));

        std::string path = tempPng("capture");
        ASSERT_TRUE(host.renderer().writePng(path));
        SDL_Surface* back = IMG_Load(path.c_str());
        ASSERT_TRUE(back) << IMG_GetError();
        ImagePtr img = Image::adopt(back);
        EXPECT_EQ(img->width(), c.cfg.width);
        EXPECT_EQ(img->height(), c.cfg.height);
        EXPECT_EQ(img->pixel(3, 3), (Rgba{0, 0, 255, 255}));
        std::filesystem::remove(path);
    }
}

TEST(Capture, NothingToReadBeforeTheFirstFrame) {
    Log::clear();
    Engine engine;
    HeadlessHost host(engine, {32, 32});
    EXPECT_FALSE(host.renderer().captureFrame());
    EXPECT_FALSE(host.renderer().writePng(tempPng("none")));
    EXPECT_TRUE(Log::contains("no frame has been drawn"));
}

TEST(Capture, FailedWriteSaysSo) {
    Log::clear();
    Engine engine;
    HeadlessHost host(engine, {32, 32});
    // A frame is drawn first so that the failure below comes from the path and not from a missing
    // frame.
    host.step();
    EXPECT_FALSE(host.renderer().writePng("/nonexistent-folder/x.png"));
    EXPECT_TRUE(Log::contains("/nonexistent-folder/x.png"));
}

// Takes a picture of the frame at its end, as the share screen does.
struct Snapshot : Component {
    PicturePtr shot;
    uint64_t frame = 0;
    void start() override { object().engine().routines().start(*this, take()); }
    Routine take() {
        // Suspends until the end of the frame, so the picture and the stored count belong to the
        // same frame.
        co_await endOfFrame();
        frame = object().engine().frameCount();
        shot = renderer->captureFrame();
    }
    // take() uses this unchecked, so it must be set before the first step.
    Renderer* renderer = nullptr;
};

class CaptureTest : public RenderTest {};

TEST_F(CaptureTest, EndOfFrameCaptureShowsThatFrameAndDrawsAsASprite) {
    sprite(solid(kRed), {-2, 0}, 0, {2, 2});
    auto& snap = engine.create("snap")->add<Snapshot>();
    snap.renderer = &host.renderer();
    host.step();
    ASSERT_TRUE(snap.shot);
    EXPECT_EQ(snap.frame, 1u);
    Vec2 red = camera->worldToScreen({-2, 0});
    EXPECT_EQ(snap.shot->image()->pixel(static_cast<int>(red.x), static_cast<int>(red.y)), kRed);

    // Next frame: a green background, and the captured frame drawn small on the right. Its
    // left half holds the red square, so the red shows there scaled down.
    camera->background = {0, 1, 0, 1};
    engine.destroy(&snap.object());
    // The view is 8 x 12 units, so a captured point (x, y) lands at (2 + x / 2, y / 2): the red
    // square's centre (-2, 0) shows at (1, 0), and (3, 2) shows what was at (2, 4).
    sprite(snap.shot, {2, 0}, 1, {4, 6});  // half the view's size
    host.step();
    EXPECT_TRUE(near(at({-2, 0}), kRed));                    // the sprite itself
    EXPECT_TRUE(near(at({1, 0}), kRed)) << str(at({1, 0}));  // its picture in the capture
    EXPECT_TRUE(near(at({3, 2}), kBlack));                   // the capture's old background
    EXPECT_TRUE(near(at({-1, 4}), kGreen));                  // this frame's background
}

}  // namespace
