// The line, the bees, the characters and the rain, met the way a level meets them.
#include <gtest/gtest.h>

#include "engine/anim/skeleton.h"
#include "engine/tween/tween.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/bee.h"
#include "game/actors/head.h"
#include "game/actors/line.h"
#include "game/actors/lineControl.h"
#include "game/actors/master.h"
#include "game/actors/rainDropControl.h"
#include "tests/game/play_fixture.h"

namespace {

// Strokes go in as scripted input, while most contacts are made by hand and passed straight to an
// actor's callback. That way a test decides how many contacts there are and when they come,
// without waiting for the physics.
class ActorsTest : public PlayFixture {
protected:
    // The first line under the line frame, or null when there is none, as after a tap that was
    // thrown away.
    line* drawnLine() {
        eng::Object* f = frameOf(bm().lineFrame);
        return f->childCount() ? f->child(0)->get<line>() : nullptr;
    }
    // Describes a contact with `other` as it is now: tag and layer are copied, so set them before
    // calling this. Contact details not filled in here keep their defaults.
    eng::Collision touching(eng::Object& other) {
        eng::Collision c;
        c.other = other.handle();
        c.tag = other.tag;
        c.layer = other.layer;
        c.name = other.name();
        c.rigidbody = other.get<eng::Rigidbody2D>();
        return c;
    }
    // A bare object with no collider or body, so it never touches anything by itself and serves
    // only as the other side of a hand-made contact.
    eng::Object& thing(const std::string& name, const std::string& layer, const std::string& tag = "") {
        eng::Object* o = engine().create(name);
        o->layer = layer;
        o->tag = tag;
        return *o;
    }
};

// A short stroke at mid height in the left column, which the levels here keep empty, and clear
// of the HUD's buttons (a press on one of them is a press on the button too).
const std::vector<eng::Vec2> kFarStroke = {{-3.7f, 0.3f}, {-3.2f, 0.3f}};

TEST_F(ActorsTest, PointsCloserThanTheMinimumSpacingAreDropped) {
    ASSERT_TRUE(bootPlay());
    // A level is given as rows by number, counted upwards, with cells one unit wide from x = -4.
    // The character here is at index 7, so its cell spans x 3..4, well away from the stroke.
    level(0, {{1, {"0", "0", "0", "0", "0", "0", "0", "1"}}});
    startLevel(0);
    play(R"([{"down": [-2, 0]}, {"move": [-1.95, 0]}, {"move": [-1.83, 0]}, {"move": [-1.6, 0]}])");
    line* l = drawnLine();
    ASSERT_NE(l, nullptr);
    float spacing = l->minDistance;
    EXPECT_FLOAT_EQ(spacing, 0.8f * 0.2f);
    // -1.95 is too close to -2; -1.83 is just past the spacing and counts.
    ASSERT_EQ(l->pointsCount, 3);
    // The spacing of 0.16 is measured from the last point kept. From -2 to -1.83 is 0.17 and
    // counts; measured from the dropped -1.95 it would be 0.12 and fail. The next point, -1.6, is
    // 0.23 further on.
    EXPECT_NEAR(l->points[1].x, -1.83f, 1e-3);
    EXPECT_EQ(l->object().getAll<eng::CircleCollider2D>().size(), 3u);
    EXPECT_EQ(l->object().get<eng::EdgeCollider2D>()->points().size(), 3u);
    // While it is being drawn the line neither falls nor blocks anything. The release makes it a
    // solid, falling body.
    EXPECT_TRUE(l->object().get<eng::EdgeCollider2D>()->isTrigger());
    EXPECT_EQ(l->object().get<eng::Rigidbody2D>()->type(), eng::BodyType::Kinematic);
    play(R"([{"up": true}])");
    EXPECT_FALSE(bm().canDrow);
    EXPECT_EQ(l->object().get<eng::Rigidbody2D>()->type(), eng::BodyType::Dynamic);
    EXPECT_FALSE(l->object().get<eng::EdgeCollider2D>()->isTrigger());
}

TEST_F(ActorsTest, ATapIsThrownAwayAndTheBattleWaits) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "0", "0", "0", "0", "1"}}});
    startLevel(0);
    play(R"([{"down": [0, 0]}, {"up": true}, {"wait": 0.1}])");
    // Drawing stays allowed after the tap, so the player has not lost the one stroke that starts
    // the battle.
    EXPECT_TRUE(bm().canDrow);
    EXPECT_EQ(lines(), 0u);
    EXPECT_FALSE(frameOf(bm().timerNum)->activeSelf());
    // Two points are enough for a line.
    play(R"([{"down": [0, 0]}, {"move": [0.5, 0]}, {"up": true}])");
    EXPECT_FALSE(bm().canDrow);
    EXPECT_EQ(lines(), 1u);
    EXPECT_EQ(drawnLine()->pointsCount, 2);
}

TEST_F(ActorsTest, TheWallEndsTheLineAndAPressOnItDrawsNothing) {
    ASSERT_TRUE(bootPlay());
    // The block is at index 3 of row 5, so it covers x -1..0, and the press at (-0.5, -0.5) lands
    // inside it.
    level(0, {{1, {"0", "0", "0", "0", "0", "0", "0", "1"}}, {5, {"0", "0", "0", "2"}}});
    startLevel(0);
    // A press on the block (tagged "wall") ends the drawing at once.
    play(R"([{"down": [-0.5, -0.5]}, {"wait": 0.05}])");
    EXPECT_EQ(lines(), 0u);
    EXPECT_TRUE(bm().canDrow);
    play(R"([{"up": true}])");
    // A stroke that runs into the block keeps what it had and starts the battle there.
    play(R"([{"drag": [[-3, -0.5], [-0.2, -0.5]], "seconds": 0.5}, {"wait": 0.05}])");
    ASSERT_EQ(lines(), 1u);
    EXPECT_FALSE(bm().canDrow);
    // The block's left edge is at x = -1; the bound leaves 0.1 of slack for the last point.
    for (const eng::Vec2& p : drawnLine()->points) EXPECT_LT(p.x, -0.9f);
}

TEST_F(ActorsTest, DrawingOverAHiveOrACharacterGoesOn) {
    ASSERT_TRUE(bootPlay());
    // Both cells lie across the stroke: the character covers x -2..-1 and the hive x -1..0. A last
    // point beyond 0.3 shows that neither ended the line.
    level(0, {{5, {"0", "0", "1", "6"}}});
    startLevel(0);
    play(R"([{"drag": [[-3, -0.5], [0.5, -0.5]], "seconds": 0.5}])");
    ASSERT_EQ(lines(), 1u);
    EXPECT_GT(drawnLine()->points.back().x, 0.3f);
}

TEST_F(ActorsTest, FlyingBeeBouncesOffObstaclesAndLinesButNotWhileOut) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "1"}}, {9, {"0", "0", "0", "0", "0", "0", "0", "6/0/0/0/0,1"}}});
    startLevel(0);
    // Finishing the stroke starts the battle, and with it the bees. It is drawn far from the
    // middle so that it stays out of the bee's way.
    drawLine(kFarStroke, 0.05);
    run(0.1);
    ASSERT_EQ(bees(), 1u);
    bee& b = *frameOf(bm().beeFrame)->child(0)->get<bee>();
    EXPECT_EQ(b.theState, BeeState::Out);
    eng::Object& block = thing("2block", "Obstacle");
    b.onCollisionEnter(touching(block));
    EXPECT_EQ(b.theState, BeeState::Out);  // no bounce while darting out
    // Together with the 0.1 s above, this outlasts the darting out.
    run(0.3);
    EXPECT_EQ(b.theState, BeeState::Fly);
    b.onCollisionEnter(touching(block));
    EXPECT_EQ(b.theState, BeeState::Back);
    run(0.25);
    EXPECT_EQ(b.theState, BeeState::Fly);
    eng::Vec2 v = b.object().get<eng::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.length(), 3.0f, 0.05f);  // chasing at 3 units a second
}

TEST_F(ActorsTest, EveryBeeThatTouchesALinePushesIt) {
    ASSERT_TRUE(bootPlay());
    // Differs from the hive in the test above only in the last figure before the comma, and gives
    // two bees instead of one.
    level(0, {{1, {"0", "0", "0", "1"}}, {9, {"0", "0", "0", "0", "0", "0", "0", "6/0/0/0/1,1"}}});
    startLevel(0);
    drawLine(kFarStroke, 0.05);
    run(0.1);
    ASSERT_EQ(bees(), 2u);
    line* l = drawnLine();
    ASSERT_NE(l, nullptr);
    auto* lineBody = l->object().get<eng::Rigidbody2D>();
    // Set before the contacts are made, since touching() copies the layer.
    l->object().layer = "Line";
    for (eng::Object* beeObj : frameOf(bm().beeFrame)->children()) {
        bee& b = *beeObj->get<bee>();
        ASSERT_EQ(b.theState, BeeState::Out);  // the push does not wait for Fly
        // Read afresh for each bee, so that the second bee's push is measured against the speed
        // the first one left behind.
        eng::Vec2 before = lineBody->velocity();
        b.onCollisionEnter(touching(l->object()));
        frames(1);
        eng::Vec2 after = lineBody->velocity();
        EXPECT_NE(before, after) << (b.isBig ? "big" : "small");
    }
}

TEST_F(ActorsTest, BoyCountsBitesAndDiesOnTheThird) {
    ASSERT_TRUE(bootPlay());
    // The order matters: the flag, then start(), then the level. The level places the character
    // from the template that start() picked.
    DataManager::isDog = false;
    bm().start();  // the character template follows the build
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    eng::Object* boy = props("1").at(0);
    master& m = *boy->get<master>();
    eng::Object& beeObj = thing("bee", "Default", "Bee");
    drawLine(kFarStroke);
    // Counted from here, so that vibrations from booting or drawing do not matter.
    size_t vib0 = callsTo("vibrateShort").size();
    m.onCollisionEnter(touching(beeObj));
    EXPECT_EQ(m.bitNum, 1);
    EXPECT_TRUE(boy->child(0)->activeSelf());  // the crying look
    m.onCollisionEnter(touching(beeObj));
    EXPECT_FALSE(m.dieh);
    EXPECT_TRUE(bm().gameIng);
    m.onCollisionEnter(touching(beeObj));
    EXPECT_TRUE(m.dieh);
    EXPECT_TRUE(boy->child(1)->activeSelf());  // the death look
    EXPECT_FALSE(bm().gameIng);
    EXPECT_TRUE(reported("loseGame_1"));
    m.onCollisionEnter(touching(beeObj));
    // The fourth bite falls on a dead boy. It still vibrates and still raises bitNum, to 4, but
    // the loss is not reported again.
    EXPECT_EQ(callsTo("vibrateShort").size(), vib0 + 4);
    EXPECT_EQ(reportCount("loseGame_1"), 1);
    // Rain is no bite for the boy.
    eng::Object& drop = thing("rainDrop", "rain");
    m.onCollisionEnter(touching(drop));
    EXPECT_EQ(m.bitNum, 4);
}

TEST_F(ActorsTest, BoyDiesOnceInWater) {
    ASSERT_TRUE(bootPlay());
    DataManager::isDog = false;
    bm().start();
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    master& m = *props("1").at(0)->get<master>();
    drawLine(kFarStroke);
    eng::TriggerEvent water;
    // The layer alone marks the event as water; no object has to stand behind it.
    water.layer = "Water";
    m.onTriggerEnter(water);
    // With no frame in between, only the state set by the first call can stop a second report.
    m.onTriggerEnter(water);
    EXPECT_TRUE(m.dieh);
    EXPECT_EQ(reportCount("loseGame_1"), 1);
}

TEST_F(ActorsTest, DogIgnoresContactsUntilItsGravityIsOnButATrapTriggerKillsAnyTime) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "1"}}});
    startLevel(0);
    head& h = *props("1").at(0)->get<head>();
    eng::Object& trap = thing("9trap", "trap");
    // No line has been drawn, so the battle has not begun and the dog's gravity is still off. The
    // same trap as a trigger, below, does not wait for that.
    h.onCollisionEnter(touching(trap));
    EXPECT_EQ(h.headState, HeadState::Idle);
    eng::TriggerEvent t;
    t.layer = "trap";
    h.onTriggerEnter(t);
    EXPECT_EQ(h.headState, HeadState::Died);
    EXPECT_EQ(h.object().child(0)->get<eng::SkeletonAnimation>()->current(), "bz2");
}

TEST_F(ActorsTest, DogsThirdBiteWinsTheBeePackAndLosesTheMainPack) {
    struct Case {
        int pack;
        const char* result;
    } cases[] = {{1, "winGame_1"}, {0, "loseGame_1"}};
    for (const auto& c : cases) {
        // A fresh boot for each pack keeps the first pass's dead dog and its reports out of the
        // second.
        ASSERT_TRUE(bootPlay());
        level(c.pack, {{1, {"0", "0", "0", "1"}}});
        startLevel(c.pack);
        drawLine(kFarStroke);
        head& h = *props("1").at(0)->get<head>();
        eng::Object& beeObj = thing("bee", "Default", "Bee");
        eng::Object& drop = thing("rainDrop", "rain");
        h.onCollisionEnter(touching(beeObj));
        EXPECT_EQ(h.object().child(0)->get<eng::SkeletonAnimation>()->current(), "bz");
        h.onCollisionEnter(touching(drop));  // rain bites the dog
        EXPECT_EQ(h.bitNum, 2);
        EXPECT_FALSE(reported(c.result));
        h.onCollisionEnter(touching(beeObj));
        EXPECT_EQ(h.headState, HeadState::Died);
        EXPECT_TRUE(reported(c.result)) << c.pack;
        h.onCollisionEnter(touching(beeObj));
        // Unlike the boy, whose count goes on after death, the dog stops at the bite that ended
        // it.
        EXPECT_EQ(h.bitNum, 3);  // no longer counted
    }
}

TEST_F(ActorsTest, DogShakesAStoneOnceAndItCrumblesTwoSecondsLater) {
    ASSERT_TRUE(bootPlay());
    // Row 2 is above row 1, so the dog starts over the stone and drops onto it once the battle
    // begins.
    level(2, {{1, {"0", "0", "0", "16"}}, {2, {"0", "0", "0", "1"}}});
    startLevel(2);
    drawLine(kFarStroke);
    run(1.0);  // the dog lands on the stone
    eng::Object* stone = props("16").at(0);
    auto* anim = stone->child(0)->get<eng::SkeletonAnimation>();
    EXPECT_EQ(anim->current(), "doudong");
    // A shaking stone still carries the dog; it gives way only when its collider becomes a
    // trigger.
    EXPECT_FALSE(stone->get<eng::BoxCollider2D>()->isTrigger());
    head& h = *props("1").at(0)->get<head>();
    EXPECT_EQ(h.stoneTouchLsit.size(), 1u);
    // The dog landed at some point within the first second, so two seconds after that have passed
    // by 3.1 s at the latest.
    run(2.1);
    EXPECT_TRUE(stone->get<eng::BoxCollider2D>()->isTrigger());
    EXPECT_EQ(anim->current(), "animation");
    EXPECT_FALSE(anim->loop);
    // The stone stays on the list after crumbling, still as a single entry, so touching it again
    // does not start the shaking over.
    EXPECT_EQ(h.stoneTouchLsit.size(), 1u);
}

TEST_F(ActorsTest, DogEatsTheBoneAndTheBoneLevelIsWon) {
    ASSERT_TRUE(bootPlay());
    // The bone sits right above the dog and drops onto it.
    level(2, {{1, {"0", "0", "0", "1"}}, {3, {"0", "0", "0", "17"}}});
    startLevel(2);
    EXPECT_TRUE(bm().isBone);
    drawLine(kFarStroke);
    run(1.5);
    EXPECT_FALSE(bm().isBone);
    EXPECT_TRUE(props("17").empty());
    head& h = *props("1").at(0)->get<head>();
    EXPECT_EQ(h.headState, HeadState::Eat);
    // The win is not reported at the moment of eating, so this leaves ample time for it to follow.
    run(10);
    EXPECT_TRUE(reported("winGame_1"));
}

TEST_F(ActorsTest, DeadDogDoesNotEatTheBone) {
    ASSERT_TRUE(bootPlay());
    // The bone is at index 0 and the dog at index 3, so they do not meet by falling. The contact
    // made by hand below is the one being tested.
    level(2, {{1, {"0", "0", "0", "1"}}, {5, {"17"}}});
    startLevel(2);
    drawLine(kFarStroke);
    head& h = *props("1").at(0)->get<head>();
    // Killed directly, without bites, so that only the dead state can keep it from eating.
    h.roleDied();
    eng::Object* bone = props("17").at(0);
    h.onCollisionEnter(touching(*bone));
    EXPECT_TRUE(bm().isBone);
    EXPECT_FALSE(bone->destroyPending());
}

TEST_F(ActorsTest, CloudRainsFiveDropsASecondFromTheBattleStart) {
    ASSERT_TRUE(bootPlay());
    // The clouds start at index 0 and index 4, that is at x = -4 and x = 0.
    level(0, {{1, {"0", "0", "0", "0", "0", "0", "0", "1"}}, {8, {"20", "0", "0", "0", "20"}}});
    startLevel(0);
    // A whole second without a stroke: rain must wait for the battle, not for the level.
    run(1);
    EXPECT_TRUE(props("rainDrop").empty());
    drawLine(kFarStroke, 0.05);
    run(0.15);  // the first drops fall 0.2 s after the battle start
    EXPECT_TRUE(props("rainDrop").empty());
    run(0.8);  // 0.2, 0.4, 0.6, 0.8 from each of two clouds
    // 0.95 s after the start, four drops have come from each cloud and the fifth, due at 1.0 s,
    // has not.
    EXPECT_EQ(props("rainDrop").size(), 8u);
    for (eng::Object* d : props("rainDrop")) {
        float x = d->worldPosition().x;
        // A cloud is two units wide and drops keep 0.2 clear of both ends: x -3.8..-2.2 under the
        // first, 0.2..1.8 under the second. The 1e-3 absorbs float rounding.
        bool nearA = x >= -4 + 0.2f - 1e-3 && x <= -4 + 1.8f + 1e-3;
        bool nearB = x >= 0 + 0.2f - 1e-3 && x <= 0 + 1.8f + 1e-3;
        EXPECT_TRUE(nearA || nearB) << x;
    }
}

TEST_F(ActorsTest, DropVanishesOnceSoonAfterItsFirstTouch) {
    ASSERT_TRUE(bootPlay());
    level(0, {{1, {"0", "0", "0", "0", "0", "0", "0", "1"}}, {8, {"20"}}});
    startLevel(0);
    drawLine(kFarStroke, 0.05);
    run(0.25);
    ASSERT_FALSE(props("rainDrop").empty());
    eng::Object* drop = props("rainDrop").at(0);
    // The drop is about to be destroyed, so its pointer cannot be used to ask whether it still
    // exists. The handle can: it resolves to null once the object is gone.
    eng::Handle h = drop->handle();
    auto& rain = *drop->get<rainDropControl>();
    eng::Object& a = thing("a", "Default");
    rain.onCollisionEnter(touching(a));
    // The second touch comes while the drop is already waiting to vanish and must not upset that.
    rain.onCollisionEnter(touching(a));
    frames(2);
    // The drop outlives its first touch by at least two frames, then goes within the next 0.05 s.
    EXPECT_NE(engine().resolve(h), nullptr);
    run(0.05);
    EXPECT_EQ(engine().resolve(h), nullptr);
}

}  // namespace
