/*
 * Steps the engine through HeadlessHost, which opens no window, and checks the outcome in the
 * frame log, the engine's clock or the drawn pixels. A test builds an Engine, puts a host on it,
 * adds objects and then calls step() or run(). FrameLog records what its update() saw, so timing
 * and input can be compared frame by frame. Input is shared by the whole process, which is why the
 * fixture resets it around a test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

struct FrameLog : Component {
    // The three lists grow together, so one index means the same frame in all of them.
    std::vector<float> dts;
    std::vector<bool> downs;
    std::vector<Vec2> positions;
    int quitAfter = 0;
    void update() override {
        Engine& e = object().engine();
        dts.push_back(e.deltaTime());
        downs.push_back(Input::pointerDown());
        positions.push_back(Input::pointerPosition());
        // Counts frames since the component began, not since quitAfter was set; 0 leaves it off.
        if (quitAfter > 0 && static_cast<int>(dts.size()) == quitAfter) e.quit();
    }
};

class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

TEST_F(HeadlessHostTest, NeedsNoDisplay) {
    // A video driver that does not exist: any window would fail, the headless host must not.
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv() below may invalidate the pointer that getenv() returned.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys host and engine while the bad driver name is still set. The
        // checks are EXPECT, so a failed one still reaches the restore below.
        Engine engine;
        HeadlessHost host(engine);
        EXPECT_EQ(host.width(), 750);
        EXPECT_EQ(host.height(), 1334);
        EXPECT_EQ(engine.screenWidth(), 750);
        EXPECT_EQ(engine.screenHeight(), 1334);
        engine.create("cam")->add<Camera>().background = {1, 0, 0, 1};
        host.step();
        EXPECT_EQ(host.renderer().captureFrame()->image()->pixel(700, 1300), kRed);
    }
    if (saved)
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST_F(HeadlessHostTest, StepsAreFixedSixtiethsAndRunStopsOnTimeOrQuit) {
    Engine engine;
    HeadlessHost host(engine, {64, 64});
    auto& log = engine.create("log")->add<FrameLog>();
    host.step();
    ASSERT_EQ(log.dts.size(), 1u);
    EXPECT_FLOAT_EQ(log.dts[0], 1.0f / 60.0f);
    // Sixty frames of 1/60 s on top of the one already stepped make 61.
    host.run(1.0);
    EXPECT_EQ(log.dts.size(), 61u);
    EXPECT_EQ(engine.frameCount(), 61u);
    EXPECT_NEAR(engine.time(), 61.0 / 60.0, 1e-6);
    for (float dt : log.dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);

    // 61 frames are logged by now, so the quit comes in the third frame of the next run.
    log.quitAfter = 64;
    host.run();  // no limit: ends when the game quits
    EXPECT_EQ(log.dts.size(), 64u);
    host.run(10);  // already quitting: runs nothing
    EXPECT_EQ(log.dts.size(), 64u);
}

TEST_F(HeadlessHostTest, FedInputShowsInTheNextStep) {
    Engine engine;
    HeadlessHost host(engine, {64, 64});
    auto& log = engine.create("log")->add<FrameLog>();
    Input::feedDown({10, 20});
    host.step();
    Input::feedMove({30, 40});
    // Both events land before one step, so that frame already sees the pointer up, at 30,40.
    Input::feedUp({30, 40});
    host.step();
    host.step();
    EXPECT_EQ(log.downs, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(log.positions[0], (Vec2{10, 20}));
    EXPECT_EQ(log.positions[1], (Vec2{30, 40}));
}

TEST_F(HeadlessHostTest, ResizeChangesTheScreenAndKeepsDrawing) {
    Engine engine;
    HeadlessHost host(engine, {100, 200});
    Object* cam = engine.create("cam");
    cam->add<Camera>().background = {0, 0, 0, 1};
    Object* s = engine.create("s");
    auto& sr = s->add<SpriteRenderer>();
    sr.picture = solid(kRed);
    host.step();
    host.resize(300, 150);
    EXPECT_EQ(engine.screenWidth(), 300);
    EXPECT_EQ(engine.screenHeight(), 150);
    EXPECT_EQ(host.surface()->w, 300);
    host.step();
    PicturePtr shot = host.renderer().captureFrame();
    ASSERT_EQ(shot->width(), 300);
    // The sprite sits at the origin, which is the middle of the 300 x 150 screen; the corner shows
    // the camera's background.
    EXPECT_EQ(shot->image()->pixel(150, 75), kRed);
    EXPECT_EQ(shot->image()->pixel(5, 5), kBlack);
    EXPECT_EQ(host.renderer().textureCount(), 1u) << "the old renderer's texture was dropped";
}

// The same seed must give the same frames bit for bit; another seed another picture.
uint64_t runAndHash(uint64_t seed) {
    Engine engine({.seed = seed});
    HeadlessHost host(engine, {120, 200});
    engine.create("cam")->add<Camera>();
    for (int i = 0; i < 12; ++i) {
        Object* o = engine.create("bee");
        // Braces evaluate left to right, so x is drawn before y whatever the compiler. One more
        // draw here would shift all the later ones.
        o->setLocalPosition(
            {engine.random().range(-4.0f, 4.0f), engine.random().range(-5.0f, 5.0f), 0});
        o->setLocalRotation(engine.random().range(0.0f, 360.0f));
        auto& s = o->add<SpriteRenderer>();
        s.picture = solid({255, 200, 0, 255});
        s.sortingOrder = i % 3;
        s.color.a = 0.7f;
    }
    auto& line = engine.create("line")->add<LineRenderer>();
    for (int i = 0; i < 8; ++i)
        line.points.push_back(
            {engine.random().range(-4.0f, 4.0f), engine.random().range(-5.0f, 5.0f)});
    host.run(0.5);
    SDL_Surface* s = host.surface();
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may exceed w * 4; the padding is left out of the hash.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

TEST_F(HeadlessHostTest, SameSeedSameFrames) {
    EXPECT_EQ(runAndHash(7), runAndHash(7));
    EXPECT_NE(runAndHash(7), runAndHash(8));
}

}  // namespace
