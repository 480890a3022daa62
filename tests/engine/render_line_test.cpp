#include <gtest/gtest.h>

#include <vector>

#include "engine/render/line_renderer.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class LineTest : public RenderTest {
  protected:
    LineRenderer& line(std::vector<Vec2> points, float width, int order = 0) {
        Object* o = engine.create("line");
        auto& l = o->add<LineRenderer>();
        l.points = std::move(points);
        l.setWidth(width);
        l.color = {0, 1, 0, 1};
        l.sortingOrder = order;
        return l;
    }
    void expectCover(const std::vector<Vec2>& on, const std::vector<Vec2>& off) {
        for (Vec2 p : on)
            EXPECT_TRUE(near(at(p), kGreen)) << "expected line at " << p.x << "," << p.y;
        for (Vec2 p : off)
            EXPECT_TRUE(near(at(p), kBlack)) << "expected nothing at " << p.x << "," << p.y;
    }
};

TEST_F(LineTest, CoversItsWidthWithRoundJoinsAndCaps) {
    // Width 0.5: everything within 0.25 of the path is covered.
    line({{-2, 0}, {0, 0}, {0, 2}}, 0.5f);
    host.step();
    expectCover(
        {
            {-1, 0},
            {-1, 0.2f},
            {-1, -0.2f},  // along the first leg
            {0, 1},
            {0.2f, 1},
            {-0.2f, 1},  // along the second leg
            {-2.2f, 0},
            {0, 2.2f},        // round caps past the ends
            {0.12f, -0.12f},  // the round join's outer corner
        },
        {
            {-1, 0.4f},
            {-1, -0.4f},
            {0.4f, 1},
            {-0.4f, 1},  // beside the legs
            {-2.4f, 0},
            {0, 2.4f},        // past the caps
            {0.25f, -0.25f},  // beyond the round corner
            {1, 1},
        });
}

TEST_F(LineTest, WidthBlendsFromStartToEndAlongTheLength) {
    LineRenderer& l = line({{-3, 0}, {3, 0}}, 0.2f);
    l.endWidth = 1.0f;
    host.step();
    // Near the start the half width is about 0.1; near the end about 0.5.
    expectCover({{-2.8f, 0}, {2.8f, 0.4f}, {2.8f, -0.4f}, {0, 0.25f}},
                {{-2.8f, 0.3f}, {2.8f, 0.6f}, {0, 0.4f}});
}

TEST_F(LineTest, PointsFollowTheObjectUnlessInWorldSpace) {
    LineRenderer& l = line({{-1, 0}, {1, 0}}, 0.3f);
    l.object().setLocalPosition({0, 2, 0});
    l.object().setLocalRotation(90);
    host.step();
    expectCover({{0, 2.9f}, {0, 1.1f}}, {{0.9f, 2}, {-0.9f, 0}});

    l.useWorldSpace = true;
    host.step();
    expectCover({{0.9f, 0}, {-0.9f, 0}}, {{0, 2.9f}});
}

TEST_F(LineTest, SortsWithSpritesAndDrawsNothingWithoutPoints) {
    line({{-3, 0}, {3, 0}}, 0.5f, 2);
    sprite(solid(kRed), {0, 0}, 1, {2, 2});
    sprite(solid(kBlue), {2.5f, 0}, 3, {1, 1});
    line({}, 1.0f, 5);
    host.step();
    EXPECT_TRUE(near(at({0, 0}), kGreen));    // line over the red sprite
    EXPECT_TRUE(near(at({0, 0.8f}), kRed));   // the sprite beside the line
    EXPECT_TRUE(near(at({2.5f, 0}), kBlue));  // the blue sprite over the line
}

}  // namespace
