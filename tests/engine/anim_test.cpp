/*
 * Checks how skeleton data is parsed, built into a tree of parts, posed over time and reported
 * when broken. Rig text goes through SkeletonData::parse into a SkeletonAnimation on a fresh root
 * object; frames of fixed length then advance it, and parts are looked up by path or name and
 * compared with values worked out by hand. One test draws a picture and reads its pixels back, and
 * the last two load the game's own character files. Errors are counted from the log, which
 * outlives a single test, so it has to be cleared before the step whose lines are counted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace eng;

namespace {

// A base carrying an arm that turns about its left end, a flag on the arm and a loose part.
// "move" keys every channel; "other" keys only the loose part.
const char* kRig = R"({
  "parts": [
    { "name": "base", "position": [1, 2], "rotation": 10, "scale": 2 },
    { "name": "arm", "parent": "base", "picture": "halves", "size": [1, 0.5], "pivot": [0, 0.5],
      "position": [0.5, 0], "order": 7 },
    { "name": "flag", "parent": "arm", "position": [1, 0] },
    { "name": "spare", "visible": true }
  ],
  "animations": {
    "move": { "tracks": {
      "base": [ { "time": 0, "position": [0, 0] }, { "time": 1, "position": [2, -4] } ],
      "arm": [ { "time": 0, "rotation": 170 }, { "time": 1, "rotation": -170 } ],
      "spare": [ { "time": 0.5, "scale": 1 }, { "time": 1, "scale": [3, 2] } ],
      "flag": [ { "time": 0.25, "visible": false }, { "time": 0.75, "visible": true } ] } },
    "other": { "tracks": {
      "spare": [ { "time": 0, "position": [5, 5] }, { "time": 2, "position": [7, 5] } ] } },
    "intro": { "loopStart": 1, "tracks": {
      "base": [ { "time": 0, "rotation": 0 }, { "time": 1, "rotation": 90 },
                { "time": 2, "rotation": 0 } ] } },
    "once": { "loop": false, "tracks": {
      "base": [ { "time": 0, "rotation": 0 }, { "time": 1, "rotation": 45 } ] } }
  }
})";

// Degrees apart, the short way round.
float angleGap(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, and one turn either way brings it within
    // 180. For 170 and -170 the difference is 340, which becomes -20, so the gap is 20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

// Copies the texts out, so the result stays valid after the log is cleared or grows.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& l : Log::lines())
        if (l.error) out.push_back(l.text);
    return out;
}

// Gives each test its own engine and a clean start. root stays null until a helper of a derived
// fixture creates the object, so at() may only be called after that.
class AnimFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        // The cache is reached through a static call and would otherwise carry data from one test
        // into the next.
        SkeletonData::clearCache();
    }
    // Frames of 1/8 s add up exactly, so the times below are hit on the dot.
    void advance(float seconds) {
        // The frame count is rounded, so times should be multiples of 0.125: 0.5 gives 4 frames,
        // while 0.3 would give 2 and reach only 0.25.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.125f)); i < n; ++i)
            e.frame(0.125f);
    }
    Object* at(const std::string& path) const { return root->find(path); }

    Engine e;
    Object* root = nullptr;
};

// The rig's art ("halves") comes from the test data folder.
class AnimTest : public AnimFixture {
  protected:
    // Each call makes a new root and points at() to it. Parts exist as soon as setData returns; no
    // frame is needed first.
    SkeletonAnimation& rig(const std::string& json = kRig) {
        root = e.create("rig");
        auto& a = root->add<SkeletonAnimation>();
        a.setData(SkeletonData::parse(json, "rig.json"));
        return a;
    }
    rendertest::TestData art;
};

TEST_F(AnimTest, BuildsThePartTreeAtRestWithPicturesAboutThePivot) {
    auto& a = rig();
    EXPECT_TRUE(errorLines().empty());
    // The rig names no default animation, so nothing plays after setData and the parts show the
    // rest pose.
    EXPECT_EQ(a.current(), "");
    Object* base = at("base");
    Object* arm = at("base/arm");
    ASSERT_TRUE(base && arm && at("base/arm/flag") && at("spare"));
    EXPECT_EQ(a.part("arm"), arm);
    EXPECT_EQ(base->localPosition(), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(base->localRotation(), 10);
    EXPECT_EQ(base->localScale(), (Vec3{2, 2, 1}));

    // The arm's picture sits half its width right of the joint, so the arm turns about its
    // left end; parts without a picture get no picture object.
    Object* pic = arm->find(".pic");
    ASSERT_NE(pic, nullptr);
    // The offset is (0.5 - pivot) times the size: x is (0.5 - 0) * 1 = 0.5 and y is (0.5 - 0.5) *
    // 0.5 = 0.
    EXPECT_FLOAT_EQ(pic->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(pic->localPosition().y, 0.0f);
    EXPECT_EQ(base->find(".pic"), nullptr);
    auto* sprite = pic->get<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->picture, nullptr);
    EXPECT_EQ(sprite->picture->name(), "halves");
    EXPECT_EQ(sprite->size, (Vec2{1, 0.5f}));
    // The part's "order" has to reach the renderer, since the picture lives on its own child
    // object.
    EXPECT_EQ(sprite->sortingOrder, 7);

    // Building again keeps the existing parts instead of adding a second set.
    SkeletonAnimation::build(*root, *a.data());
    // The root holds base and spare, and base holds only arm. A second build that added parts
    // would raise these counts.
    EXPECT_EQ(root->childCount(), 2u);
    EXPECT_EQ(base->childCount(), 1u);
}

TEST_F(AnimTest, KeyframesInterpolatePerChannel) {
    // One moment of "move" with the pose expected there. The times are multiples of 1/8 s, so
    // advance() reaches them exactly.
    struct Case {
        float time;
        Vec2 basePosition;  // rest (1, 2) plus the keyed offset
        float armRotation;  // 170 -> -170 the short way, through 180
        Vec2 spareScale;    // holds the first key before 0.5
        bool flagVisible;   // rest visibility before the first switch at 0.25
    };
    // At 0.875 the base has moved 0.875 of (2, -4) from (1, 2), giving (2.75, -1.5). The arm has
    // turned 0.875 of 20 degrees from 170, giving 187.5. The spare part is three quarters of the
    // way between its keys at 0.5 and 1, so its scale is (2.5, 1.75). Visibility does not blend:
    // it switches exactly on its key, which is why 0.25 already reads hidden and 0.75 shown.
    const Case cases[] = {
        {0.125f, {1.25f, 1.5f}, 172.5f, {1, 1}, true},
        {0.25f, {1.5f, 1.0f}, 175.0f, {1, 1}, false},
        {0.5f, {2.0f, 0.0f}, 180.0f, {1, 1}, false},
        {0.75f, {2.5f, -1.0f}, 185.0f, {2, 1.5f}, true},
        {0.875f, {2.75f, -1.5f}, 187.5f, {2.5f, 1.75f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.time));
        auto& a = rig();
        a.setAnimation("move");
        advance(c.time);
        EXPECT_FLOAT_EQ(a.time(), c.time);
        EXPECT_NEAR(at("base")->localPosition().x, c.basePosition.x, 1e-5);
        EXPECT_NEAR(at("base")->localPosition().y, c.basePosition.y, 1e-5);
        // Compared as a gap because 185 and -175 are the same direction, and either may be
        // reported once the arm has passed 180.
        EXPECT_NEAR(angleGap(at("base/arm")->localRotation(), c.armRotation), 0, 1e-3);
        EXPECT_NEAR(at("spare")->localScale().x, c.spareScale.x, 1e-5);
        EXPECT_NEAR(at("spare")->localScale().y, c.spareScale.y, 1e-5);
        EXPECT_EQ(at("base/arm/flag")->activeSelf(), c.flagVisible);
        // Unkeyed channels stay at rest.
        EXPECT_FLOAT_EQ(at("base")->localRotation(), 10);
        EXPECT_EQ(at("base/arm")->localPosition(), (Vec3{0.5f, 0, 0}));
        // Every case plays a rig of its own from time 0, so an error in one case cannot carry over
        // to the next. The frame of length 0 adds no playing time.
        e.destroy(root);
        e.frame(0);
    }
}

TEST_F(AnimTest, TurningAPartKeepsItsPivotInPlace) {
    auto& a = rig();
    a.setAnimation("move");
    advance(0.5f);
    // Read in the base's own frame, so the base's move does not count. The joint stays where
    // the rest pose put it, and the picture centre, half the arm's width out, has swung round
    // it to 180 degrees.
    Object* base = at("base");
    Object* arm = at("base/arm");
    // Going through the base's inverse transform removes its 10 degree turn, its scale of 2 and
    // its keyed move, leaving the arm's rest position of (0.5, 0).
    Vec2 joint = base->inverseTransformPoint(arm->worldPosition().xy());
    EXPECT_NEAR(joint.x, 0.5f, 1e-5);
    EXPECT_NEAR(joint.y, 0.0f, 1e-5);
    Vec2 centre = base->inverseTransformPoint(arm->find(".pic")->worldPosition().xy());
    // The centre lies 0.5 from the joint. Turned by 180 degrees it is at 0.5 + 0.5 * cos 180 = 0
    // on x and stays at 0 on y.
    EXPECT_NEAR(centre.x, 0.0f, 1e-5);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5);
}

// Drawn for real: a 4 x 2 picture, red on its left half and blue on its right, hinged at the
// middle of its left edge, swings 150 degrees about that hinge.
class AnimDrawTest : public rendertest::RenderTest {
  protected:
    rendertest::TestData art;
};

TEST_F(AnimDrawTest, PictureTurnsAboutThePartsPivot) {
    using rendertest::kBlack;
    using rendertest::kBlue;
    using rendertest::kRed;
    using rendertest::near;
    using rendertest::str;
    // This fixture does not derive from AnimFixture, so nothing else here clears the log before
    // the error check at the end.
    Log::clear();
    auto data = SkeletonData::parse(R"({
      "parts": [ { "name": "flap", "picture": "halves", "size": [4, 2], "pivot": [0, 0.5] } ],
      "animations": { "swing": { "loop": false, "tracks": {
        "flap": [ { "time": 0, "rotation": 0 }, { "time": 0.5, "rotation": 150 } ] } } } })",
                                    "flap.json");
    Object* o = engine.create("flap");
    auto& a = o->add<SkeletonAnimation>();
    a.setData(data);
    host.step();
    // With the pivot on the left edge the picture covers x from 0 to 4, so x = 1 is the middle of
    // the red half, x = 3 the middle of the blue half and x = -1 is background.
    EXPECT_TRUE(near(at({1, 0}), kRed)) << str(at({1, 0}));
    EXPECT_TRUE(near(at({3, 0}), kBlue)) << str(at({3, 0}));
    EXPECT_TRUE(near(at({-1, 0}), kBlack)) << str(at({-1, 0}));

    // The loop below has no frame limit and ends only because "swing" is marked as not looping; a
    // looping animation would never report finished.
    a.setAnimation("swing");
    while (!a.finished()) host.step();
    // One more step with the swing over, so that the pixels read below show the held 150 degree
    // pose.
    host.step();
    // The half centres lie 1 and 3 units out along the turned edge, (cos 150, sin 150).
    Vec2 along{std::cos(150 * kDeg2Rad), std::sin(150 * kDeg2Rad)};
    // The direction is about (-0.87, 0.5), so the samples fall near (-0.87, 0.5) and (-2.6, 1.5).
    EXPECT_TRUE(near(at(along * 1), kRed)) << str(at(along * 1));
    EXPECT_TRUE(near(at(along * 3), kBlue)) << str(at(along * 3));
    // The places covered before the swing have to be background again, which shows that the
    // picture moved and was not drawn twice.
    EXPECT_TRUE(near(at({1, 0}), kBlack)) << str(at({1, 0}));
    EXPECT_TRUE(near(at({3, 0}), kBlack)) << str(at({3, 0}));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(AnimTest, LoopingWrapsToTheLoopStart) {
    auto& a = rig();
    a.setAnimation("move");
    advance(1.25f);
    // "move" is 1 s long and sets no loop start, so 1.25 s wraps to 0.25 s, where the base is at 1
    // + 2 * 0.25 = 1.5.
    EXPECT_FLOAT_EQ(a.time(), 0.25f);
    EXPECT_NEAR(at("base")->localPosition().x, 1.5f, 1e-5);
    EXPECT_FALSE(a.finished());

    // "intro" plays its first second once, then loops between 1 s and 2 s.
    a.setAnimation("intro");
    advance(2.5f);
    // The animation ends at 2 s, so the 0.5 s beyond that continue from the loop start: 1 + 0.5 =
    // 1.5. Halfway from 90 back to 0 degrees is 45, added to the rest rotation of 10.
    EXPECT_FLOAT_EQ(a.time(), 1.5f);
    EXPECT_NEAR(at("base")->localRotation(), 10 + 45, 1e-4);
    // One second is exactly one pass of the looped stretch, so the time comes out unchanged.
    // Another 0.75 s reaches 2.25, which wraps to 1.25.
    advance(1.0f);
    EXPECT_FLOAT_EQ(a.time(), 1.5f);
    advance(0.75f);
    EXPECT_FLOAT_EQ(a.time(), 1.25f);
    EXPECT_FALSE(a.finished());
}

TEST_F(AnimTest, NonLoopingHoldsTheLastFrameAndReportsFinished) {
    auto& a = rig();
    // Looping is switched off on the component here; the data of "move" itself still allows it.
    a.loop = false;
    a.setAnimation("move");
    advance(0.875f);
    EXPECT_FALSE(a.finished());
    // This passes the end at 1 s by 0.125 s, and the time has to stop at the length instead of
    // running over.
    advance(0.25f);
    EXPECT_TRUE(a.finished());
    EXPECT_FLOAT_EQ(a.time(), 1.0f);
    advance(2.0f);
    EXPECT_TRUE(a.finished());
    EXPECT_FLOAT_EQ(a.time(), 1.0f);
    // The last keys added to the rest position: 1 + 2 = 3 and 2 - 4 = -2.
    EXPECT_NEAR(at("base")->localPosition().x, 3.0f, 1e-5);
    EXPECT_NEAR(at("base")->localPosition().y, -2.0f, 1e-5);
    EXPECT_NEAR(angleGap(at("base/arm")->localRotation(), -170), 0, 1e-3);
    EXPECT_TRUE(at("base/arm/flag")->activeSelf());

    // Looping again picks up from the held end.
    a.loop = true;
    advance(0.25f);
    EXPECT_FALSE(a.finished());
    // The clock must have stood still while the end was held: 1.0 + 0.25 wraps to 0.25. Had it
    // kept counting to 3.125, the result would be 0.375.
    EXPECT_FLOAT_EQ(a.time(), 0.25f);
}

TEST_F(AnimTest, AnimationThatPlaysOnceHoldsEvenWithLoopingOn) {
    auto& a = rig();
    // Looping needs both the component's flag and the animation's own "loop" setting. Here the
    // flag is on, so only the data can stop it.
    ASSERT_TRUE(a.loop);
    a.setAnimation("once");
    advance(3.0f);
    EXPECT_TRUE(a.finished());
    EXPECT_FLOAT_EQ(a.time(), 1.0f);
    EXPECT_NEAR(at("base")->localRotation(), 10 + 45, 1e-4);
}

TEST_F(AnimTest, SwitchingRestartsFromZeroAndResetsUnkeyedParts) {
    auto& a = rig();
    a.setAnimation("move");
    advance(0.5f);
    // Makes sure the flag really is hidden before the switch; otherwise finding it visible
    // afterwards would prove nothing.
    ASSERT_FALSE(at("base/arm/flag")->activeSelf());

    a.setAnimation("other");
    EXPECT_EQ(a.current(), "other");
    EXPECT_FLOAT_EQ(a.time(), 0.0f);
    // Shown at once, before the next frame: the new animation at time 0, and every part the
    // new animation leaves alone back at rest.
    EXPECT_EQ(at("spare")->localPosition(), (Vec3{5, 5, 0}));
    EXPECT_EQ(at("base")->localPosition(), (Vec3{1, 2, 0}));
    // The arm stood at 180 degrees under "move" and has no track in "other", so it must return to
    // its rest rotation of 0.
    EXPECT_FLOAT_EQ(at("base/arm")->localRotation(), 0);
    EXPECT_TRUE(at("base/arm/flag")->activeSelf());

    advance(1.0f);
    // Halfway through the 2 s between x = 5 and x = 7.
    EXPECT_NEAR(at("spare")->localPosition().x, 6.0f, 1e-5);
    a.setAnimation("other");  // the same name starts over too
    EXPECT_FLOAT_EQ(a.time(), 0.0f);
    EXPECT_EQ(at("spare")->localPosition(), (Vec3{5, 5, 0}));
}

TEST_F(AnimTest, UnknownNameKeepsTheCurrentAnimationAndSaysSo) {
    auto& a = rig();
    a.setAnimation("move");
    advance(0.5f);
    Log::clear();
    a.setAnimation("moev");
    // A failed switch must leave both name and time alone, and playback goes on from there: 0.5 +
    // 0.125 = 0.625 after the next frame.
    EXPECT_EQ(a.current(), "move");
    EXPECT_FLOAT_EQ(a.time(), 0.5f);
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'moev'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("rig.json"), std::string::npos) << errors[0];
    advance(0.125f);
    EXPECT_FLOAT_EQ(a.time(), 0.625f);

    // Without any data there is nothing to keep, and still only an error line.
    Log::clear();
    auto& bare = e.create("bare")->add<SkeletonAnimation>();
    bare.setAnimation("idle");
    EXPECT_EQ(bare.current(), "");
    EXPECT_EQ(errorLines().size(), 1u);
    // Frames must also pass without trouble for a component that never got any data.
    advance(0.125f);
}

TEST_F(AnimTest, DestroyedPartIsNoLongerPosed) {
    auto& a = rig();
    a.setAnimation("move");
    // The handle is taken while the arm still exists. Resolving it later is a valid question even
    // when the object is gone, which a plain pointer could not answer.
    Handle arm = at("base/arm")->handle();
    e.destroy(at("base/arm"));
    advance(0.25f);
    EXPECT_EQ(e.resolve(arm), nullptr);
    EXPECT_EQ(a.part("arm"), nullptr);
    // The flag is a child of the arm and goes with it, so neither part may be posed through an old
    // pointer.
    EXPECT_EQ(a.part("flag"), nullptr);
    // The remaining parts keep playing: 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(at("base")->localPosition().x, 1.5f, 1e-5);
}

// Broken files: each gives one error line naming the file and the problem, and nothing crashes.
// With sound parts and broken animations the character still stands in its rest pose.
TEST_F(AnimTest, MalformedDataGivesAnErrorLineAndTheRestPose) {
    const std::string parts =
        R"("parts": [ { "name": "a" }, { "name": "b", "parent": "a", "position": [1, 1] } ])";
    // Wraps one animation body as "x" beside two sound parts, so whatever error appears comes from
    // the animation.
    auto withAnim = [&](const std::string& anim) {
        return "{ " + parts + R"(, "animations": { "x": )" + anim + " } }";
    };
    // says is a fragment the error line must contain. keepsParts is true where the fault lies
    // outside the parts list, so that data with a usable rest pose is still expected.
    struct Case {
        const char* label;
        std::string text;
        const char* says;
        bool keepsParts;
    };
    // Each text holds a single fault, because exactly one error line is expected. For example, a
    // loop start of 3 fails as the only key is at 2, which makes the animation shorter than that.
    const Case cases[] = {
        {"cut short", R"({ "parts": [ )", "not valid JSON", false},
        {"not an object", "[1, 2]", "one JSON object", false},
        {"no parts", R"({ "animations": {} })", "missing 'parts'", false},
        {"empty parts", R"({ "parts": [] })", "non-empty list of parts", false},
        {"typo at the top", R"({ "parts": [ { "name": "a" } ], "animation": {} })",
         "unknown field 'animation'", false},
        {"nameless part", R"({ "parts": [ { "picture": "x" } ] })", "parts[0]: missing 'name'",
         false},
        {"two parts named alike", R"({ "parts": [ { "name": "a" }, { "name": "a" } ] })",
         "a second part named 'a'", false},
        {"parent comes later",
         R"({ "parts": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })",
         "no earlier part named 'b'", false},
        {"slash in a name", R"({ "parts": [ { "name": "a/b" } ] })", "not a usable part name",
         false},
        {"flat size", R"({ "parts": [ { "name": "a", "size": [0, 1] } ] })",
         "parts[0] ('a').size: width and height", false},
        {"rotation as text", R"({ "parts": [ { "name": "a", "rotation": "ten" } ] })",
         "rotation: expected a number, got string", false},
        {"misspelt field", R"({ "parts": [ { "name": "a", "rotaton": 5 } ] })",
         "unknown field 'rotaton'", false},
        {"short position", R"({ "parts": [ { "name": "a", "position": [1] } ] })",
         "position: expected [x, y], got 1 numbers", false},
        {"order with a fraction", R"({ "parts": [ { "name": "a", "order": 1.5 } ] })",
         "order: expected a whole number", false},
        {"track of a missing part", withAnim(R"({ "tracks": { "c": [ { "time": 0 } ] } })"),
         "animations.x.tracks.c: no part named 'c'", true},
        {"no tracks", withAnim(R"({ "loop": false })"), "animations.x: missing 'tracks'", true},
        {"empty key list", withAnim(R"({ "tracks": { "a": [] } })"), "non-empty list of keyframes",
         true},
        {"key without time", withAnim(R"({ "tracks": { "a": [ { "rotation": 4 } ] } })"),
         "animations.x.tracks.a[0]: missing 'time'", true},
        {"keys out of order", withAnim(R"({ "tracks": { "b": [ { "time": 1, "rotation": 4 },
                                          { "time": 0.5, "rotation": 0 } ] } })"),
         "animations.x.tracks.b[1].time: keys must be in increasing time order", true},
        {"negative time", withAnim(R"({ "tracks": { "a": [ { "time": -1, "rotation": 4 } ] } })"),
         "must not be negative", true},
        {"key that sets nothing", withAnim(R"({ "tracks": { "a": [ { "time": 0 } ] } })"),
         "a keyframe that sets nothing", true},
        {"visible as a number",
         withAnim(R"({ "tracks": { "a": [ { "time": 0, "visible": 1 } ] } })"),
         "visible: expected true or false", true},
        {"misspelt key field",
         withAnim(R"({ "tracks": { "a": [ { "time": 0, "postion": [1, 1] } ] } })"),
         "unknown field 'postion'", true},
        {"loop start past the end",
         withAnim(R"({ "loopStart": 3, "tracks": { "a": [ { "time": 2, "rotation": 4 } ] } })"),
         "animations.x.loopStart", true},
        {"unknown default",
         "{ " + parts + R"(, "defaultAnimation": "run", "animations": { "x": { "tracks": {} } } })",
         "defaultAnimation: no animation named 'run'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Log::clear();
        auto data = SkeletonData::parse(c.text, "broken.json");
        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the very start, so the file name has to lead the
        // line.
        EXPECT_EQ(errors[0].rfind("broken.json: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        if (!c.keepsParts) {
            // Faults in the parts leave nothing to build, so parse returns null and the rest of
            // the loop body does not apply.
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->error(), errors[0]);
        // One fault drops the whole set of animations, even in the case of the unknown default,
        // where "x" itself is well formed.
        EXPECT_TRUE(data->animations().empty());
        Object* o = e.create("broken");
        auto& a = o->add<SkeletonAnimation>();
        a.setData(data);
        // With no animations kept, asking for "x" must fail and leave the name empty. Errors were
        // collected earlier, so a line logged here does not disturb the count.
        a.setAnimation("x");
        EXPECT_EQ(a.current(), "");
        e.frame(0.125f);
        // Part b hangs below a and has to stand at its rest position even after a frame has run.
        ASSERT_NE(o->find("a/b"), nullptr);
        EXPECT_EQ(o->find("a/b")->localPosition(), (Vec3{1, 1, 0}));
        e.destroy(o);
    }
}

TEST_F(AnimTest, LoadingABrokenOrMissingFileNamesIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("buzz_anim_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bad = (dir / "bad.json").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(bad) << R"({ "parts": [ { "name": "a", "position": [2, 3] } ],
        "animations": { "x": { "tracks": { "a": [ { "time": 0, "scale": "big" } ] } } } })";

    Object* o = e.create("thing");
    auto& a = o->add<SkeletonAnimation>();
    EXPECT_FALSE(a.load(bad));
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(bad + ": animations.x.tracks.a[0].scale"), std::string::npos)
        << errors[0];
    // load reports false, yet the parts are built, so false does not mean that the object is
    // empty.
    ASSERT_NE(o->find("a"), nullptr);
    EXPECT_EQ(o->find("a")->localPosition(), (Vec3{2, 3, 0}));

    // A file with an error is read again (and reported again), never served from the cache.
    Log::clear();
    EXPECT_FALSE(a.load(bad));
    EXPECT_EQ(errorLines().size(), 1u);

    Log::clear();
    std::string missing = (dir / "missing.json").string();
    EXPECT_FALSE(a.load(missing));
    errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing), std::string::npos) << errors[0];
    // A frame after the failed loads must still run without trouble.
    e.frame(0.125f);
    fs::remove_all(dir);
}

// The shipped characters: every track names a part that exists in the built tree, and the
// animations the game plays behave as the game expects.
class ShippedAnimTest : public AnimFixture {
  protected:
    // Stores the full path in the fixture because expectWellFormed searches the log for it.
    // Playback may already have begun when load returns, if the file names a default animation.
    SkeletonAnimation& character(const std::string& file) {
        root = e.create(file);
        auto& a = root->add<SkeletonAnimation>();
        path = std::string(BUZZ_DATA_DIR) + "/anim/" + file;
        EXPECT_TRUE(a.load(path));
        return a;
    }
    // Returns void because ASSERT macros require it. A failed ASSERT leaves only this helper, and
    // the calling test carries on.
    void expectWellFormed(const SkeletonAnimation& a, const std::vector<std::string>& needed) {
        // Looks at every log line and not only at errors, so a mere notice that mentions the file
        // fails the test as well.
        for (const auto& l : Log::lines())
            EXPECT_EQ(l.text.find(path), std::string::npos) << l.text;
        const SkeletonData* d = a.data();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->error().empty()) << d->error();
        for (const auto& name : needed) EXPECT_NE(d->findAnimation(name), nullptr) << name;
        for (const auto& [name, anim] : d->animations())
            for (const Track& t : anim.tracks) {
                // The sign is checked before the cast below, which would turn a negative index
                // into a huge one.
                ASSERT_GE(t.part, 0) << name;
                ASSERT_LT(static_cast<size_t>(t.part), d->parts().size()) << name;
                const std::string& part = d->parts()[static_cast<size_t>(t.part)].name;
                Object* o = a.part(part);
                ASSERT_NE(o, nullptr) << name << " names " << part;
                // Lookup by name and lookup by path have to end at the same object.
                EXPECT_EQ(root->find(d->partPath(t.part)), o) << part;
                // Checked per track, so an animation without tracks may have length 0.
                EXPECT_GT(anim.length, 0) << name;
            }
    }
    // A part hidden through one of its parents counts as not shown, and so does a name that no
    // part has.
    bool shown(SkeletonAnimation& a, const std::string& part) const {
        Object* o = a.part(part);
        return o && o->activeInHierarchy();
    }
    std::string path;
};

TEST_F(ShippedAnimTest, DogIdlesCriesDiesAndEats) {
    auto& dog = character("dog.json");
    expectWellFormed(dog, {"idle", "bz", "bz2", "eat"});
    // Nothing has called setAnimation yet, so loading alone must have started "idle".
    EXPECT_EQ(dog.current(), "idle");
    EXPECT_FALSE(shown(dog, "tear"));
    EXPECT_TRUE(shown(dog, "eye"));
    for (const char* p : {"body", "head", "ear_near", "ear_far", "tail", "leg_front_near",
                          "leg_front_far", "leg_back_near", "leg_back_far"})
        EXPECT_TRUE(shown(dog, p)) << p;

    // Bitten: the crying eyes and the tear show up, and the crying part loops without
    // replaying the flinch.
    dog.setAnimation("bz");
    const AnimationData* bz = dog.data()->findAnimation("bz");
    EXPECT_GT(bz->loopStart, 0);
    bool tearSeen = false, cryEyes = false;
    // 48 frames are 6 s. The flags collect over all of them because a part may be visible only
    // some of the time.
    for (int i = 0; i < 48; ++i) {
        e.frame(0.125f);
        tearSeen = tearSeen || shown(dog, "tear");
        cryEyes = cryEyes || shown(dog, "eye_cry");
        EXPECT_FALSE(dog.finished());
        // From i = 9 on, at least 1.25 s have passed. By then the opening must be over, and the
        // time may never drop below the loop start again.
        if (i > 8) {
            EXPECT_GE(dog.time(), bz->loopStart);
        }
    }
    EXPECT_TRUE(tearSeen);
    EXPECT_TRUE(cryEyes);

    // Dies: plays once even while looping is on, ending with closed eyes and no tears.
    dog.setAnimation("bz2");
    // Read straight after the switch, so it holds the body's angle at the start of "bz2", before
    // any frame has turned it.
    float upright = dog.part("body")->worldRotation();
    // 40 frames are 5 s, which has to be long enough for the animation to reach its end.
    for (int i = 0; i < 40; ++i) e.frame(0.125f);
    EXPECT_TRUE(dog.finished());
    EXPECT_TRUE(shown(dog, "eye_closed"));
    EXPECT_FALSE(shown(dog, "eye"));
    EXPECT_FALSE(shown(dog, "eye_cry"));
    EXPECT_FALSE(shown(dog, "tear"));
    // angleGap never exceeds 180, so the body must end more than a quarter turn from its starting
    // angle, whichever way it fell.
    EXPECT_GT(angleGap(dog.part("body")->worldRotation(), upright), 90) << "fell over";

    dog.setAnimation("eat");
    for (int i = 0; i < 40; ++i) e.frame(0.125f);
    // Still unfinished after 5 s, so "eat" has to loop.
    EXPECT_FALSE(dog.finished());
}

TEST_F(ShippedAnimTest, StoneShakesThenCrumblesAway) {
    auto& stone = character("stone.json");
    expectWellFormed(stone, {"idle", "doudong", "animation"});
    EXPECT_TRUE(shown(stone, "rock"));
    EXPECT_FALSE(shown(stone, "piece_1"));

    // As the game drives it: shake for 2 s, then looping off and the crumble, once.
    stone.setAnimation("doudong");
    // The angle at time 0 of the shake serves as the reference. Any frame that differs from it
    // counts as movement, as the shake may pass through this angle again.
    float rest = stone.part("rock")->localRotation();
    bool moved = false;
    for (int i = 0; i < 16; ++i) {
        e.frame(0.125f);
        moved = moved || stone.part("rock")->localRotation() != rest;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(stone.finished());
    // Switched off before the next animation starts, so the crumble stops at its end even if its
    // data allows looping.
    stone.loop = false;
    stone.setAnimation("animation");
    bool piecesFlew = false;
    // 24 frames are 3 s, within which the crumble has to finish. The pieces are watched on the
    // way, since they are hidden again at the end.
    for (int i = 0; i < 24; ++i) {
        e.frame(0.125f);
        piecesFlew = piecesFlew || shown(stone, "piece_1");
    }
    EXPECT_TRUE(piecesFlew);
    EXPECT_TRUE(stone.finished());
    // The held last frame must leave no part visible, the rock and its pieces included.
    for (const PartData& p : stone.data()->parts()) EXPECT_FALSE(shown(stone, p.name)) << p.name;
}

}  // namespace
