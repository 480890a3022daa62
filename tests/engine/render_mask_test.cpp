#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/sprite_mask.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

float area(const std::vector<ClipVertex>& poly) {
    std::vector<Vec2> pts;
    for (auto& v : poly) pts.push_back(v.pos);
    return std::fabs(signedArea2(pts)) * 0.5f;
}

std::vector<ClipVertex> unitSquare() {
    return {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{1, 1}, {1, 1}}, {{0, 1}, {0, 1}}};
}

TEST(MaskClip, KeepsTheOverlapWithTextureCoordinatesCarriedAlong) {
    struct Case {
        const char* name;
        std::vector<Vec2> mask;
        float area;
    };
    std::vector<Case> cases = {
        {"right half", {{0.5f, -1}, {2, -1}, {2, 2}, {0.5f, 2}}, 0.5f},
        {"right half clockwise", {{0.5f, 2}, {2, 2}, {2, -1}, {0.5f, -1}}, 0.5f},
        {"corner triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.5f},
        {"inside diamond", {{0.5f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.5f}}, 0.125f},
        {"whole", {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 1.0f},
        {"apart", {{3, 3}, {4, 3}, {4, 4}}, 0.0f},
        {"too few corners", {{0, 0}, {1, 1}}, 0.0f},
    };
    std::vector<ClipVertex> poly, scratch;
    for (const Case& c : cases) {
        poly = unitSquare();
        clipToConvex(poly, c.mask, scratch);
        EXPECT_NEAR(area(poly), c.area, 1e-5f) << c.name;
        if (c.area == 0) {
            EXPECT_TRUE(poly.empty()) << c.name;
        }
        // On the unit square the texture coordinate equals the position: clipping must keep it.
        for (const ClipVertex& v : poly) {
            EXPECT_NEAR(v.uv.x, v.pos.x, 1e-5f) << c.name;
            EXPECT_NEAR(v.uv.y, v.pos.y, 1e-5f) << c.name;
        }
    }
}

class SpriteMaskTest : public RenderTest {
  protected:
    SpriteMask& mask(Vec2 pos, Vec2 size, int back, int front) {
        Object* o = engine.create("mask");
        o->setLocalPosition({pos.x, pos.y, 0});
        auto& m = o->add<SpriteMask>();
        m.setBox(size);
        m.backSortingOrder = back;
        m.frontSortingOrder = front;
        return m;
    }
};

TEST_F(SpriteMaskTest, ClipsOnlySpritesInItsHalfOpenRange) {
    // A 2 x 2 mask at the origin over the range (0, 2]; each sprite is 4 x 4 at the origin.
    mask({0, 0}, {2, 2}, 0, 2);
    struct Case {
        int order;
        MaskInteraction interaction;
        bool clipped;
    };
    for (Case c : {Case{1, MaskInteraction::VisibleInsideMask, true},
                   Case{2, MaskInteraction::VisibleInsideMask, true},
                   Case{0, MaskInteraction::VisibleInsideMask, false},  // the back is excluded
                   Case{3, MaskInteraction::VisibleInsideMask, false},
                   Case{1, MaskInteraction::None, false}}) {
        SpriteRenderer& s = sprite(solid(kRed), {0, 0}, c.order, {4, 4});
        s.maskInteraction = c.interaction;
        host.step();
        EXPECT_TRUE(near(at({0.5f, 0.5f}), kRed)) << "order " << c.order;
        Rgba outside = at({1.6f, -1.6f});
        EXPECT_TRUE(near(outside, c.clipped ? kBlack : kRed))
            << "order " << c.order << " got " << str(outside);
        engine.destroy(&s.object());
        host.step();
    }
}

TEST_F(SpriteMaskTest, FollowsTheMaskTransformAndKeepsTheTextureInPlace) {
    TestData data;
    // The mask covers only the right half of a red-left, blue-right sprite: what shows must be
    // blue, because clipping keeps each pixel's texture position rather than squeezing the
    // whole picture into the cut.
    SpriteMask& m = mask({1, 0}, {2, 2}, -1, 0);
    SpriteRenderer& s = sprite(Picture::load("halves"), {0, 0}, 0, {4, 2});
    s.maskInteraction = MaskInteraction::VisibleInsideMask;
    host.step();
    EXPECT_TRUE(near(at({0.5f, 0}), kBlue)) << str(at({0.5f, 0}));
    EXPECT_TRUE(near(at({1.8f, 0}), kBlue));
    EXPECT_TRUE(near(at({-1, 0}), kBlack)) << str(at({-1, 0}));

    // Turned 45 degrees, the mask becomes a diamond: its centre shows, its old corners do not.
    m.object().setLocalPosition({0, 0, 0});
    m.object().setLocalRotation(45);
    s.size = {4, 4};
    host.step();
    EXPECT_TRUE(near(at({0.3f, 0}), kBlue));
    EXPECT_TRUE(near(at({-0.3f, 0}), kRed));
    EXPECT_TRUE(near(at({1.2f, 0}), kBlue));  // inside the diamond's right tip (at 1.41)
    EXPECT_TRUE(near(at({0.9f, 0.9f}), kBlack)) << str(at({0.9f, 0.9f}));
    EXPECT_TRUE(near(at({-0.9f, -0.9f}), kBlack));

    // A mirrored mask object winds its polygon the other way and still clips the same.
    m.object().setLocalScale({-1, 1, 1});
    host.step();
    EXPECT_TRUE(near(at({1.2f, 0}), kBlue));
    EXPECT_TRUE(near(at({0.9f, 0.9f}), kBlack));

    // A hidden mask clips nothing.
    m.object().setActive(false);
    host.step();
    EXPECT_TRUE(near(at({0.9f, 0.9f}), kBlue));
}

}  // namespace
