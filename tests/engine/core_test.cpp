/*
 * Drives an engine frame by frame and checks when things happen: component callbacks, destruction,
 * tweens, routines, messages and scene changes. Most tests use a fixture that owns an Engine and a
 * list of events; Probe components write their callbacks into that list through a global pointer,
 * so the fixture must set the pointer before a Probe awakes. A typical test schedules something,
 * checks what has or has not happened yet, runs frames, and checks again, because much of the work
 * is put off to a later point in the frame. Random numbers and the fixed clock are tested at the
 * end without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

using namespace eng;

namespace {

// Points at the running fixture's list. Probe uses it unchecked, so a Probe may only live while
// such a fixture does.
std::vector<std::string>* g_events = nullptr;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void awake() override { g_events->push_back(tag + ":awake"); }
    void start() override { g_events->push_back(tag + ":start"); }
    void update() override { g_events->push_back(tag + ":update"); }
    void onDestroy() override { g_events->push_back(tag + ":destroy"); }
};

struct Spawner : Component {
    void awake() override {
        // Sees the sibling created in the same batch only in start.
        g_events->push_back(std::string("spawner sees sibling in awake: ") +
                            (object().parent()->find("b") ? "yes" : "no"));
    }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        // The log outlives a single test, so it is emptied here to keep Log::contains from finding
        // another test's lines.
        Log::clear();
    }
    // One fixed step is a sixtieth of a second, the basis of the frame counts below: 12 frames are
    // 0.2 s and 30 are 0.5 s.
    void frame() { e.frame(Engine::kFixedStep); }
    // Must stay declared before the engine. Members are destroyed in reverse order, so the engine
    // goes first and any onDestroy it triggers still finds the list alive.
    std::vector<std::string> events;
    Engine e;
};

TEST_F(CoreTest, AwakeAtCreationStartBeforeFirstUpdateAfterBatchAwakes) {
    e.beginBatch();
    Object* root = e.create("root");
    root->add<Probe>("a");
    Object* b = e.create("b", root);
    b->add<Probe>("b");
    e.endBatch();
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "b:awake"}));
    // The order is by phase, not by object: both starts come before the first update, so an update
    // can rely on every component of the batch having started.
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "b:awake", "a:start", "b:start",
                                                "a:update", "b:update"}));
}

TEST_F(CoreTest, ComponentOnInactiveObjectAwakesWhenShown) {
    Object* o = e.create("o");
    o->setActive(false);
    o->add<Probe>("p");
    frame();
    EXPECT_TRUE(events.empty());
    // Awake runs inside this call, not on the next frame, which is why it is checked before one
    // has run.
    o->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake"}));
    frame();
    EXPECT_EQ(events.back(), "p:update");
}

TEST_F(CoreTest, DestroyIsDeferredToEndOfFrameAndCascades) {
    Object* parent = e.create("parent");
    Object* child = e.create("child", parent);
    child->add<Probe>("c");
    // Handles, because the pointers must not be used once the frame has freed the objects.
    Handle hp = parent->handle(), hc = child->handle();

    struct Killer : Component {
        Handle target;
        bool seenAfter = false;
        void update() override {
            Engine& en = object().engine();
            en.destroy(en.resolve(target));
            seenAfter = en.resolve(target) != nullptr;  // still there for the rest of the frame
        }
    };
    auto& k = e.create("killer")->add<Killer>();
    k.target = hp;
    // One frame covers it all: the update asks for the destruction, the target still resolves, and
    // the end of the same frame removes parent and child.
    frame();
    EXPECT_TRUE(k.seenAfter);
    EXPECT_EQ(e.resolve(hp), nullptr);
    EXPECT_EQ(e.resolve(hc), nullptr);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "c:destroy");
}

TEST_F(CoreTest, WeakHandlesReadEmptyAfterSlotReuse) {
    Object* a = e.create("a");
    Handle ha = a->handle();
    Ref<Probe> ref(&a->add<Probe>("p"));
    e.destroy(a);
    frame();
    Object* b = e.create("b");  // reuses the freed slot
    // Same slot, yet the old handle must read as empty, so the index alone cannot decide whether a
    // handle is valid.
    EXPECT_EQ(b->handle().index, ha.index);
    EXPECT_EQ(e.resolve(ha), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(e.resolve(b->handle()), b);
}

TEST_F(CoreTest, ComponentDestroyLeavesObject) {
    Object* o = e.create("o");
    Probe& p = o->add<Probe>("p");
    Ref<Probe> ref(&p);
    // Given a component instead of an object, destroy removes just that component, under the same
    // rule of waiting for the end of the frame.
    e.destroy(&p);
    EXPECT_TRUE(ref);  // until the end of the frame
    frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->get<Probe>(), nullptr);
    EXPECT_EQ(e.resolve(o->handle()), o);
}

TEST_F(CoreTest, FindByPathAndTransforms) {
    Object* root = e.create("prop");
    Object* pic = e.create("pic", root);
    Object* mask = e.create("mask", pic);
    Object* xie = e.create("xie", mask);
    EXPECT_EQ(root->find("pic/mask/xie"), xie);
    EXPECT_EQ(root->find("pic/nope"), nullptr);
    EXPECT_EQ(e.findPath("prop/pic/mask"), mask);

    root->setWorldPosition({2, 3, 0});
    pic->setLocalScale({-1, 1, 1});
    mask->setLocalPosition({1, 0, 0});
    // The root puts the parent chain at x = 2 and the mirrored scale turns the local 1 into -1: 2
    // - 1 = 1. The y scale is 1, so y stays 3.
    Vec3 w = mask->worldPosition();
    EXPECT_FLOAT_EQ(w.x, 1);  // mirrored: +1 locally is -1 in the world
    EXPECT_FLOAT_EQ(w.y, 3);
    EXPECT_FLOAT_EQ(mask->worldScale().x, -1);

    // This object hangs below the mirrored one, so the direction must come out right despite a
    // negative scale among its parents.
    xie->setUp({1, 0});
    Vec2 up = xie->up();
    EXPECT_NEAR(up.x, 1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
    Vec2 back = xie->inverseTransformPoint(xie->transformPoint({0.25f, 0.5f}));
    EXPECT_NEAR(back.x, 0.25f, 1e-5);
    EXPECT_NEAR(back.y, 0.5f, 1e-5);
}

TEST_F(CoreTest, TweenKillByIdStopsEverySequenceWithIt) {
    int fired = 0, other = 0;
    // Three separate sequences share one id. Each turn builds a new one because play takes it by
    // move.
    for (int i = 0; i < 3; ++i) {
        Sequence s;
        s.id("timerRun").interval(0.5f).callback([&] { ++fired; });
        play(std::move(s));
    }
    Sequence keep;
    keep.id("out").interval(0.5f).callback([&] { ++other; });
    play(std::move(keep));
    frame();
    EXPECT_EQ(e.tweens().count("timerRun"), 3);
    // The result says whether anything was stopped, so the second call finds nothing and returns
    // false.
    EXPECT_TRUE(e.tweens().kill("timerRun"));
    EXPECT_FALSE(e.tweens().kill("timerRun"));
    // A full second, twice the interval, so a sequence that survived the kill would have fired by
    // now.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(CoreTest, TweenTimingScaleLoopsAndOwner) {
    Object* o = e.create("o");
    Sequence s;
    s.append(scaleTo(*o, 2.0f, 0.5f)).interval(1.0f).callback([] {});
    play(std::move(s));
    // 30 frames bring the scaling to its end while the sequence itself is still in its one-second
    // interval.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(o->localScale().x, 2.0f, 1e-4);

    // An endless breathing loop lasts 0.5 s a round and ends quietly with its owner.
    Object* b = e.create("b");
    int rounds = 0;
    Sequence breath;
    breath.append(scaleTo(*b, 1.1f, 0.2f)).append(scaleTo(*b, 1.0f, 0.2f)).interval(0.1f)
        .callback([&] { ++rounds; }).loops(-1).owner(b->handle());
    play(std::move(breath));
    for (int i = 0; i < 12; ++i) frame();  // 0.2 s
    EXPECT_NEAR(b->localScale().x, 1.1f, 1e-4);
    // 12 + 138 = 150 frames, and a round of 0.2 + 0.2 + 0.1 s takes 30, which makes 5 rounds.
    for (int i = 0; i < 138; ++i) frame();  // 2.5 s in all
    EXPECT_EQ(rounds, 5);
    e.destroy(b);
    frame();  // the destroy happens at the end of this frame
    frame();
    // Zero also needs the first sequence to be over: it lasts 1.5 s and about 3 s have passed.
    EXPECT_EQ(e.tweens().running(), 0u);
}

TEST_F(CoreTest, DelayedStepWhoseOwnerIsGoneDoesNothing) {
    Object* o = e.create("o");
    bool ran = false;
    delayCall(0.2f, [&] { ran = true; }, o->handle());
    e.destroy(o);
    // The object goes at the end of the first frame, while the call is due after 12; 30 frames are
    // well past that.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(ran);
}

TEST_F(CoreTest, NothingRunsInsideTheSchedulingCall) {
    bool ran = false;
    // Even a delay of 0 waits for the next frame, so the caller can finish its own work before the
    // callback runs.
    delayCall(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    frame();
    EXPECT_TRUE(ran);
}

// Its destructor is the visible sign that a suspended routine's locals were really destroyed.
struct Holder {
    bool* released;
    ~Holder() { *released = true; }
};

// Never returns, so the holder can only be released by dropping the suspended routine. The routine
// keeps bare pointers, so what they point to must outlive it.
Routine counting(int* steps, bool* released) {
    Holder h{released};
    for (;;) {
        ++*steps;
        co_await nextFrame();
    }
}

Routine endOfFrameRoutine(std::vector<std::string>* log) {
    log->push_back("before");
    co_await endOfFrame();
    log->push_back("end of frame");
    // The routine adds two entries itself, so the third has to come from outside.
    co_await waitUntil([log] { return log->size() >= 3; });
    log->push_back("until");
}

TEST_F(CoreTest, RoutinesResumeEachFrameAndAreDroppedWithOwner) {
    Object* o = e.create("o");
    auto& p = o->add<Probe>("p");
    int steps = 0;
    bool released = false;
    // The component is the owner: when its object is destroyed, the routine goes with it.
    e.routines().start(p, counting(&steps, &released));
    EXPECT_EQ(steps, 1);  // runs to its first suspension at once
    frame();
    frame();
    EXPECT_EQ(steps, 3);
    e.destroy(o);
    frame();
    EXPECT_TRUE(released);
    EXPECT_EQ(e.routines().running(), 0u);
}

TEST_F(CoreTest, RoutineWaitsForEndOfFrameAndConditions) {
    auto& p = e.create("o")->add<Probe>("p");
    std::vector<std::string> log;
    e.routines().start(p, endOfFrameRoutine(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    frame();
    EXPECT_EQ(log.size(), 2u);
    // Makes the third entry. The wait is tested again in the next frame, and only then does the
    // routine go on.
    log.push_back("external");
    frame();
    EXPECT_EQ(log.back(), "until");
}

struct Receiver : Component {
    std::vector<std::string> got;
    // The result tells the sender whether the message was taken; other operations are refused and
    // leave the list alone.
    bool onMessage(const std::string& op, const std::string& text) override {
        if (op != "Ping") return false;
        got.push_back(text);
        return true;
    }
};

TEST_F(CoreTest, InboundMessagesDeliveredOnNextFrame) {
    auto& r = e.create("Nativebridge")->add<Receiver>();
    // The queue is reached without an engine, so messages left by another test are cleared first.
    Messages::drain();
    Messages::post("Nativebridge", "Ping", "one");
    Messages::post("Nowhere", "Ping", "lost");
    EXPECT_TRUE(r.got.empty());
    frame();
    EXPECT_EQ(r.got, (std::vector<std::string>{"one"}));
    // A message for an unknown object ends as a line in the log and does not hold up the others.
    EXPECT_TRUE(Log::contains("has no receiver"));
}

TEST_F(CoreTest, SceneChangeKeepsPersistentObjects) {
    int builds = 0;
    // Registering only stores the recipe. The steps run when the scene is loaded, which is why
    // builds is still 1 at the end.
    e.registerScene("A", [&](SceneBuild& b) {
        b.step([&] {
            ++builds;
            e.create("inA")->add<Probe>("a");
        });
    });
    e.registerScene("B", [&](SceneBuild& b) { b.step([&] { e.create("inB"); }); });
    e.loadScene("A");
    Object* keep = e.create("Platform");
    e.dontDestroyOnLoad(keep);
    // No frame is run: this form of loading has replaced the scene by the time it returns.
    e.loadScene("B");
    EXPECT_EQ(e.findPath("inA"), nullptr);
    EXPECT_NE(e.findPath("inB"), nullptr);
    EXPECT_EQ(e.findPath("Platform"), keep);
    EXPECT_EQ(e.sceneName(), "B");
    EXPECT_EQ(builds, 1);
}

TEST_F(CoreTest, BackgroundLoadReportsProgressAndHoldsActivation) {
    e.registerScene("Loading", [&](SceneBuild& b) { b.step([&] { e.create("bar"); }); });
    e.registerScene("MainScene", [&](SceneBuild& b) {
        // The steps run long after this loop has ended, so each takes its own copy of i; a
        // reference would point at a dead variable.
        for (int i = 0; i < 4; ++i)
            b.step([&, i] { e.create("part" + std::to_string(i))->add<Probe>("m" + std::to_string(i)); });
    });
    e.loadScene("Loading");
    auto load = e.loadSceneAsync("MainScene");
    load->allowActivation = false;
    std::vector<float> progress;
    // One step is built per frame, so four frames finish the build and the last two show it being
    // held.
    for (int i = 0; i < 6; ++i) {
        frame();
        progress.push_back(load->progress());
    }
    // Building fills the first 0.9 of the scale, so one step of four reads 0.225. The rest is kept
    // for activation.
    EXPECT_FLOAT_EQ(progress[0], 0.9f * 1 / 4);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(events.empty());  // nothing of the held scene has awoken
    EXPECT_NE(e.findPath("bar"), nullptr);
    load->allowActivation = true;
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(e.findPath("bar"), nullptr);
    EXPECT_NE(e.findPath("part3"), nullptr);
    // The awakes come in build order, and the exact match shows that no start or update ran in the
    // activating frame.
    EXPECT_EQ(events, (std::vector<std::string>{"m0:awake", "m1:awake", "m2:awake", "m3:awake"}));
    EXPECT_EQ(e.sceneName(), "MainScene");
}

TEST(RandomTest, RangesAndSeeds) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float fa = a.range(0.0f, 0.4f);
        EXPECT_EQ(fa, b.range(0.0f, 0.4f));
        EXPECT_GE(fa, 0.0f);
        EXPECT_LE(fa, 0.4f);
        // The upper end of an integer range is excluded, unlike that of a float range.
        int ia = a.range(0, 3);
        EXPECT_EQ(ia, b.range(0, 3));
        EXPECT_GE(ia, 0);
        EXPECT_LT(ia, 3);
        differs |= c.range(0, 1000) != a.range(0, 1000);
        // A throwaway draw: a has just drawn once more for the comparison with c, and b must do
        // the same or the two would fall out of step.
        b.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    // Both ends of a float range can come out.
    Random r(1);
    float lo = 1, hi = 0;
    // Enough draws to land within 0.0001 of both ends. The seed is fixed, so the outcome does not
    // vary between runs.
    for (int i = 0; i < 200000; ++i) {
        float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(ClockTest, FixedClockAdvancesWithGameTime) {
    DateTime t;
    ASSERT_TRUE(WallClock::parse("2026-01-31T23:59:30", t));
    WallClock c(t);
    // 23:59:30 plus 45.5 s is 00:00:15.5 on the next day, which also rolls the month over; the
    // half second is dropped.
    DateTime n = c.now(45.5);
    EXPECT_EQ(n.month, 2);
    EXPECT_EQ(n.day, 1);
    EXPECT_EQ(n.hour, 0);
    EXPECT_EQ(n.minute, 0);
    EXPECT_EQ(n.second, 15);
    // Refused in turn: empty text, a date without a time, a thirteenth month, and a valid time
    // with a character left over.
    for (const char* bad : {"", "2026-01-31", "2026-13-01T00:00:00", "2026-01-01T00:00:00x"})
        EXPECT_FALSE(WallClock::parse(bad, t)) << bad;
}

}  // namespace
