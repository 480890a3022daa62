// The play templates in motion: props settle and lift as level design expects, the deadly layers
// meet the right characters, bees leave their hives, rain falls, the scenery ends a line, and a
// whole level draws with its art.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "game/actors/bee.h"
#include "game/actors/line.h"
#include "tests/game/content_fixture.h"

namespace {

eng::Vec2 at(const eng::Object& o) {
    return o.worldPosition().xy();
}

int childrenNamed(const eng::Object& frame, const std::string& name) {
    int n = 0;
    for (eng::Object* c : frame.children())
        if (c->name() == name && !c->destroyPending()) ++n;
    return n;
}

}  // namespace

TEST_F(ContentTest, BoardsAndBallsFallAndStack) {
    place(2, 1, "2");
    eng::Object& board = place(2, 5, "19/1,0");
    eng::Object& ball = place(2, 7, "18/1,0");
    frames(30);
    expectNear(at(board), cell(2, 5), "the board waits for the battle");
    startBattle();
    run(3);
    // The board rests on the block (its top is 0.4 above its bottom), the ball on the board.
    float blockTop = cell(2, 2).y;
    EXPECT_NEAR(at(board).y, blockTop + 0.4f, 0.03f);
    EXPECT_NEAR(at(ball).y, blockTop + 0.4f, 0.03f);
    EXPECT_NEAR(at(board).x, cell(2, 5).x, 0.05f);
    EXPECT_LT(std::fabs(ball.get<eng::Rigidbody2D>()->velocity().y), 0.05f);
}

TEST_F(ContentTest, SeesawTipsAboutItsPin) {
    eng::Object& seesaw = place(3, 0, "10");
    eng::Object* plank = seesaw.child(0);
    eng::Vec2 pin = at(*plank);
    frames(60);
    EXPECT_NEAR(plank->worldRotation(), 0, 0.01f) << "a balanced see-saw stays level";
    eng::Object& ball = place(4, 3, "18/1,0");  // over the right arm
    startBattle();
    run(2);
    expectNear(at(*plank), pin, "the pin holds the plank's middle", 0.03f);
    EXPECT_LT(plank->worldRotation(), -8) << "the loaded right arm goes down";
    EXPECT_LT(at(ball).y, cell(4, 2).y);
}

TEST_F(ContentTest, BalloonsLiftACharacterAndABoard) {
    place(2, 0, "2");
    eng::Object& character = place(2, 1, "1");
    place(2, 3, "15");
    eng::Object& board = place(5, 2, "19/2,0");
    place(5, 3, "15");
    eng::Object& lone = place(7, 2, "15");
    eng::Vec2 c0 = at(character), b0 = at(board);
    startBattle();
    run(1.5);
    EXPECT_GT(at(character).y, c0.y + 0.5f) << "the dog rises with its balloon";
    EXPECT_GT(at(board).y, b0.y + 0.5f) << "the board rises with its balloon";
    run(5);
    // The ceiling keeps the free balloon on the screen.
    eng::Object* free = lone.child(0);
    EXPECT_GT(at(*free).y, 3.5f);
    EXPECT_LT(at(*free).y, 5);
}

TEST_F(ContentTest, DeadlyPropsMeetTheRightCharacters) {
    struct Case {
        const char* character;
        const char* below;
        bool loses;
    } cases[] = {
        {"1dog", "4", true},      {"1boy", "4", true},       {"1dog", "7", true},
        {"1boy", "7", true},      {"1dog", "9", true},       {"1boy", "9", false},
        {"1dog", "12/0/D", true}, {"1boy", "12/0/D", true},  {"1dog", "2", false},
        {"1dog", "5", false},     {"1dog", "14/1,0", false}, {"1dog", "16", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " over " + c.below);
        clear();
        battle().gameIng = true;
        battle().PropPres[0] = c.character;
        place(3, 0, "2");
        place(3, 1, c.below);
        place(3, 2, "1");
        startBattle();
        run(1.2);
        EXPECT_EQ(!battle().gameIng, c.loses);
        // A loss restarts the level 1.5 s later; let that happen before the next case clears.
        if (!battle().gameIng) run(1);
    }
}

TEST_F(ContentTest, TheDogCrumblesAStoneAndEatsTheBone) {
    place(2, 0, "16");
    eng::Object& dog = place(2, 1, "1");
    place(2, 3, "17");
    place(5, 0, "2");
    battle().isBone = true;
    startBattle();
    run(1);
    EXPECT_FALSE(battle().isBone) << "the falling bone lands on the dog and is eaten";
    EXPECT_NEAR(at(dog).y, cell(2, 1).y, 0.05f) << "the stone holds at first";
    run(3);
    EXPECT_LT(at(dog).y, cell(2, 1).y - 0.5f) << "2 s after the first touch the stone lets go";
}

TEST_F(ContentTest, BeesLeaveASolidHive) {
    EXPECT_FALSE(runtime().physics().layersCollide("Bee", "Hive"));
    eng::Object& hive = place(1, 6, "6");
    hive.get<eng::CapsuleCollider2D>()->setTrigger(false);  // as in the levels that make it solid
    eng::Object& character = place(6, 1, "1");
    battle().canDrow = false;
    battle().setBee(true, hive.handle());
    battle().setBee(false, hive.handle());
    frames(1);
    eng::Object& bees = *engine().resolve(battle().beeFrame);
    ASSERT_EQ(bees.childCount(), 2u);
    eng::Vec2 start = cell(1, 6) + eng::Vec2{0.5f, 0.5f};
    run(1.5);
    for (eng::Object* b : bees.children()) {
        eng::Vec2 p = at(*b);
        EXPECT_GT((p - start).length(), 1.5f) << "the bee is stuck at the hive";
        EXPECT_EQ(b->get<bee>()->theState, BeeState::Fly);
    }
    (void)character;
}

TEST_F(ContentTest, RainFallsFromTheCloudAndEndsOnTheGround) {
    eng::Object& cloud = place(2, 8, "20");
    run(1);
    EXPECT_EQ(childrenNamed(props(), "rainDrop"), 0) << "no rain before the battle";
    startBattle();
    run(1.1);
    int falling = childrenNamed(props(), "rainDrop");
    EXPECT_GE(falling, 4);
    for (eng::Object* c : props().children())
        if (c->name() == "rainDrop") {
            EXPECT_LT(at(*c).y, at(cloud).y);
            EXPECT_GE(at(*c).x, at(cloud).x + 0.2f - 1e-3f);
            EXPECT_LE(at(*c).x, at(cloud).x + 1.8f + 1e-3f);
        }
    run(4);
    // About 25 drops have left the cloud; those that reached the ground are gone.
    int left = 0;
    for (eng::Object* c : props().children())
        if (c->name() == "rainDrop" && !c->destroyPending()) {
            ++left;
            EXPECT_GT(at(*c).y, -5.2f) << "a drop went through the ground";
        }
    EXPECT_LT(left, 18);
}

TEST_F(ContentTest, TheSceneryStaysAndEndsALine) {
    for (const char* name : {"0ground", "0wallLeft", "0wallRight", "0ceiling"})
        EXPECT_EQ(childrenNamed(props(), name), 1) << name;
    place(3, 0, "1");
    // A stroke from the middle into the left wall ends at the wall and starts the battle.
    play(R"([{"drag": [[1, 0], [-4.6, 0]], "seconds": 0.6}, {"wait": 0.1}])");
    EXPECT_FALSE(battle().canDrow);
    eng::Object& lines = *engine().resolve(battle().lineFrame);
    ASSERT_EQ(lines.childCount(), 1u);
    auto* drawn = lines.child(0)->get<line>();
    ASSERT_GE(drawn->pointsCount, 2);
    for (eng::Vec2 p : drawn->points) EXPECT_GT(p.x, -4.0f);
    EXPECT_EQ(lines.child(0)->get<eng::Rigidbody2D>()->type(), eng::BodyType::Dynamic);
    // It falls as a body, and its picture goes with it.
    eng::Vec2 before = lines.child(0)->transformPoint(drawn->points[0]);
    run(0.5);
    eng::Vec2 after = lines.child(0)->transformPoint(drawn->points[0]);
    EXPECT_LT(after.y, before.y - 0.5f);
}

// A level with most of the catalogue, drawn headless. The picture is written next to the test
// run; docs/screenshots/play.png is one of these.
TEST_F(ContentTest, ALevelDrawsWithItsArt) {
    enter({.draw = true});
    // The world alone: the screens over it have their own tests.
    if (eng::Object* canvas = engine().findPath("Canvas")) canvas->setActive(false);
    const char* level[][3] = {
        {"0", "0", "7"},           {"1", "0", "7"},           {"2", "0", "2"},
        {"3", "0", "2"},           {"4", "0", "4"},           {"5", "0", "4"},
        {"6", "0", "8/2,1/R/D"},   {"3", "1", "1"},           {"0", "1", "9"},
        {"1", "3", "14/3,0"},      {"6", "3", "18/1,0"},      {"5", "5", "10"},
        {"0", "8", "6/0/0/0/1,3"}, {"7", "8", "6/0/0/0/0,2"}, {"4", "7", "20"},
        {"3", "6", "19/1,0"},      {"3", "7", "15"},          {"6", "9", "12/0/U"},
        {"1", "4", "17"},          {"7", "2", "13/1,1/R/D"},
    };
    for (auto& p : level) place(std::stoi(p[0]), std::stoi(p[1]), p[2]);
    // A roof over the dog, then a moment of battle.
    play(R"([{"drag": [[-1.8, -2.3], [-1.0, -1.9], [-0.5, -1.8], [0.1, -1.95], [0.6, -2.5]],
              "seconds": 0.5}, {"wait": 1.0}])");
    std::string file = ::testing::TempDir() + "buzzline_play.png";
    ASSERT_TRUE(screenshot(file));
    std::printf("play picture: %s\n", file.c_str());

    eng::ImagePtr shot = eng::Image::adopt(IMG_Load(file.c_str()));
    ASSERT_NE(shot, nullptr);
    eng::Camera* cam = eng::Camera::main();
    auto pixel = [&](eng::Vec2 world) {
        eng::Vec2 p = cam->worldToScreen(world);
        return shot->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    eng::Rgba sky = pixel({-3.5f, 1.5f}), dirt = pixel({0, -6.5f}), block = pixel({-1.2f, -4.2f});
    eng::Rgba water = pixel({0.5f, -4.7f}), hive = pixel({-3.7f, 3.45f});
    EXPECT_GT(sky.b, sky.r + 40) << "sky";
    EXPECT_GT(dirt.r, dirt.b + 40) << "ground";
    EXPECT_LT(std::abs(block.r - block.b), 40) << "stone block";
    EXPECT_GT(water.b, water.r + 40) << "water";
    EXPECT_GT(hive.r, 200) << "hive";
    EXPECT_LT(hive.b, 120) << "hive";
}
