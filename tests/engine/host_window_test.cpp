/*
 * Drives WindowHost with hand-made SDL events and with real timed runs, and checks the window, the
 * pointer, frame times, pausing and frame capture. The fixture owns the engine; a test puts a host
 * on it and adds small components that record what update() saw. Events go straight into handle()
 * when the test plays the frames itself, while the close request goes through SDL's queue so that
 * run() has to fetch it. Input and the log are process-wide and are cleared in SetUp().
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/ui/display_mode.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

// These run against SDL's dummy video driver (the test environment sets it), which opens
// windows in memory.

namespace {

struct PointerLog : Component {
    std::vector<std::string> events;
    std::vector<float> dts;
    int stallAt = -1;  // sleeps in this frame, as a slow machine would
    void update() override {
        dts.push_back(object().engine().deltaTime());
        // The entry is already pushed, so stallAt counts frames from 1. The sleep lengthens the
        // next frame's delta, not this one's.
        if (static_cast<int>(dts.size()) == stallAt) SDL_Delay(300);
        Vec2 p = Input::pointerPosition();
        std::string at =
            std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        // True only in the frame of the press: a finger held down over several frames logs one
        // "down".
        if (Input::pointerDown()) events.push_back("down " + at);
        if (Input::pointerUp()) events.push_back("up " + at);
    }
};

// Counts fixed physics steps, to see the accumulator.
struct StepCounter : System {
    int steps = 0;
    void fixedStep(float) override { ++steps; }
};

class WindowHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::reset();
        // Otherwise a message from an earlier test could satisfy the Log::contains() check.
        Log::clear();
    }
    void TearDown() override { Input::reset(); }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event windowEvent(WindowHost& host, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(host.window());
        e.window.event = what;
        return e;
    }
    // A member, so it is destroyed after the host that a test holds as a local.
    Engine engine;
};

TEST_F(WindowHostTest, OpensAResizablePortraitBuzzlineWindow) {
    WindowHost host(engine);
    EXPECT_STREQ(SDL_GetWindowTitle(host.window()), "Buzzline");
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window(), &w, &h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    EXPECT_TRUE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(engine.screenWidth(), 450);
    EXPECT_EQ(engine.screenHeight(), 800);
    // With this hint at 0 SDL makes no mouse events out of touches, so a touch cannot press twice.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");

    SDL_SetWindowSize(host.window(), 300, 500);
    host.handle(windowEvent(host, SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(engine.screenWidth(), 300);
    EXPECT_EQ(engine.screenHeight(), 500);
}

TEST_F(WindowHostTest, MouseAndFirstTouchBecomeThePointer) {
    WindowHost host(engine);
    auto& log = engine.create("log")->add<PointerLog>();
    // Plays one frame without the host's clock. Events must be handled before beginFrame() for
    // update() to see them in this frame.
    auto frame = [&](std::vector<SDL_Event> events) {
        for (const SDL_Event& e : events) host.handle(e);
        Input::beginFrame();
        engine.frame(1.0f / 60);
    };
    frame({mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)});  // not the left button
    frame({mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});  // from touch
    frame({mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    frame({mouse(SDL_MOUSEBUTTONUP, 30, 40)});
    // Touches arrive as fractions of the window: 0.5, 0.25 of 450 x 800 is pixel 225, 200.
    frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});
    frame({finger(SDL_FINGERUP, 8, 0.9f, 0.9f)});  // the second finger is not the pointer
    // Finger 7 still owns the pointer. The motion and the lift fall in one frame: 0.1 of 450 and
    // 0.5 of 800 give "up 45,400".
    frame({finger(SDL_FINGERMOTION, 7, 0.1f, 0.5f), finger(SDL_FINGERUP, 7, 0.1f, 0.5f)});
    frame({finger(SDL_FINGERDOWN, 8, 1.0f, 1.0f)});  // once free, any finger may press
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 10,20", "up 30,40", "down 225,200",
                                                    "up 45,400", "down 450,800"}));
}

TEST_F(WindowHostTest, RunEndsOnTimeOnCloseOrOnQuitWithFramesClamped) {
    WindowHost host(engine);
    auto& log = engine.create("log")->add<PointerLog>();
    host.run(0.25);
    ASSERT_FALSE(log.dts.empty());
    double played = 0;
    for (float dt : log.dts) {
        EXPECT_GT(dt, 0.0f);
        EXPECT_LE(dt, WindowHost::kMaxFrameTime);
        played += dt;
    }
    // The run stops after the first frame that reaches the limit, so it overshoots by less than
    // one frame: with the 0.1 s clamp, below 0.35.
    EXPECT_GE(played, 0.25);
    EXPECT_LT(played, 0.25 + WindowHost::kMaxFrameTime + 1e-6);

    // A long stall in one frame hands the next one at most 0.1 s.
    size_t before = log.dts.size();
    // With 10 frames logged, stallAt is 12: dts[11] belongs to the stalling frame and is still
    // short, dts[12] carries the 300 ms and is cut to the clamp.
    log.stallAt = static_cast<int>(before) + 2;
    host.run(0.2);
    ASSERT_GT(log.dts.size(), before + 2);
    EXPECT_FLOAT_EQ(log.dts[before + 2], WindowHost::kMaxFrameTime);
    EXPECT_LT(log.dts[before + 1], WindowHost::kMaxFrameTime);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host.run();  // no limit: the close ends it
    EXPECT_TRUE(host.closed());

    // The first host is already closed, so a fresh one is needed to show that the engine's own
    // quit stops a run.
    WindowHost second(engine);
    engine.quit();
    size_t frames = log.dts.size();
    second.run(5);
    EXPECT_EQ(log.dts.size(), frames) << "a game that asked to quit gets no more frames";
}

TEST_F(WindowHostTest, ResumingFromMinimiseForgetsTheTimeAway) {
    WindowHost host(engine);
    StepCounter counter;
    engine.addSystem(&counter);
    struct Case {
        bool pauseBetween;
        int steps;
    };
    // Two frames of 0.6 of a physics step: one step from the sum, none after a reset between.
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        // The straight case leaves 0.2 of a step behind (0.6 + 0.6 - 1), which must not count
        // towards the next case.
        engine.resetAccumulator();
        counter.steps = 0;
        engine.frame(0.6f / 60);
        if (c.pauseBetween) {
            host.handle(windowEvent(host, SDL_WINDOWEVENT_MINIMIZED));
            EXPECT_TRUE(host.paused());
            // Resuming drops the 0.6 held from the first frame, so the second frame's 0.6 alone is
            // too little for a step.
            host.handle(windowEvent(host, SDL_WINDOWEVENT_RESTORED));
            EXPECT_FALSE(host.paused());
        }
        engine.frame(0.6f / 60);
        EXPECT_EQ(counter.steps, c.steps) << (c.pauseBetween ? "paused" : "straight");
    }
    // The engine outlives this local counter and holds a pointer to it.
    engine.removeSystem(&counter);
}

// Captures from an end-of-frame routine, before the host shows the frame.
struct EndOfFrameShot : Component {
    // Not owned. Read only once the first frame ends, so the test can set it after add().
    Renderer* renderer = nullptr;
    PicturePtr shot;
    void start() override { object().engine().routines().start(*this, take()); }
    Routine take() {
        // Resumes when the frame is drawn; the quit that follows ends run(1) before its limit of
        // one second.
        co_await endOfFrame();
        shot = renderer->captureFrame();
        object().engine().quit();
    }
};

TEST_F(WindowHostTest, WindowFramesAreCapturedAtTheEndOfTheFrame) {
    WindowHost host(engine);
    engine.create("cam")->add<Camera>().background = {0, 1, 0, 1};
    auto& snap = engine.create("snap")->add<EndOfFrameShot>();
    snap.renderer = &host.renderer();
    host.run(1);
    ASSERT_TRUE(snap.shot);
    EXPECT_EQ(snap.shot->width(), 450);
    EXPECT_EQ(snap.shot->height(), 800);
    EXPECT_EQ(snap.shot->image()->pixel(200, 400), kGreen);
    // Once shown, a window's frame is gone.
    EXPECT_FALSE(host.renderer().captureFrame());
    EXPECT_TRUE(Log::contains("at the end of the frame"));
}

}  // namespace

namespace {

struct FrameTimes : Component {
    std::vector<float> dts;
    void update() override { dts.push_back(object().engine().deltaTime()); }
};

TEST_F(WindowHostTest, AFrameRateCapAskedByTheGameSpacesTheFrames) {
    WindowHost host(engine);
    auto& times = engine.create("times")->add<FrameTimes>();
    // A process-wide setting; it is reset before the first assertion, so a failure cannot leave it
    // on for other tests.
    display::setTargetFrameRate(30);
    for (int i = 0; i < 8; ++i) host.step();
    display::reset();
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GE(times.dts.size(), 7u);
    // The first frame's time runs from the host's start; every later one waits out a 30th.
    for (size_t i = 1; i < times.dts.size(); ++i) EXPECT_GE(times.dts[i], 1.0f / 30 - 1e-4f) << i;
}

}  // namespace
