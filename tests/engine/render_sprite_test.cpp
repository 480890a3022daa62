/*
 * Draws sprites on the shared 160 x 240 screen and probes single pixels to check placement,
 * stacking, visibility, mirroring, tinting and the choice of raster size. Each test sets up
 * sprites, runs host.step() to draw a frame, then reads colours through at() for world points or
 * pixel() for screen positions. A change to a sprite shows only after another step. Tests that
 * loop over cases destroy their sprites and step once more, because the next case draws in the
 * same place. Fixtures with a TestData member can load the pictures in the test data folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/sprite_atlas.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

// One sprite setup with world points to probe after drawing: those in inside must be red, those in
// outside must still show the black background. The rotation is in degrees, counter clockwise.
struct PlacementCase {
    const char* name;
    Vec2 position;
    float rotation;
    Vec2 scale;
    Pivot pivot;
    Vec2 size;
    std::vector<Vec2> inside;
    std::vector<Vec2> outside;
};

class SpritePlacement : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, CoversItsWorldRectangleAndNothingElse) {
    const PlacementCase& c = GetParam();
    SpriteRenderer& s = sprite(solid(kRed), c.position, 0, c.size);
    s.pivot = c.pivot;
    s.object().setLocalRotation(c.rotation);
    s.object().setLocalScale({c.scale.x, c.scale.y, 1});
    host.step();
    for (Vec2 p : c.inside)
        EXPECT_TRUE(near(at(p), kRed)) << "at " << p.x << "," << p.y << " got " << str(at(p));
    for (Vec2 p : c.outside)
        EXPECT_TRUE(near(at(p), kBlack)) << "at " << p.x << "," << p.y << " got " << str(at(p));
}

// The probes sit just either side of the expected edges. For "scaled", a 1 x 1 sprite under scale
// (3, 0.5) reaches 1.5 across and 0.25 up, so x = 1.4 is red and 1.7 black. For "bottom left
// pivot", the position is the corner, so the square covers 1..2 by 2..3. "off screen" has no
// inside points, as the view ends at x = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacement,
    ::testing::Values(
        PlacementCase{"centred",
                      {1, 2},
                      0,
                      {1, 1},
                      Pivot::Center,
                      {1, 1},
                      {{1, 2}, {1.4f, 2.4f}, {0.6f, 1.6f}},
                      {{1.7f, 2}, {1, 2.7f}, {0, 0}, {-1, -2}}},
        PlacementCase{"bottom left pivot",
                      {1, 2},
                      0,
                      {1, 1},
                      Pivot::BottomLeft,
                      {1, 1},
                      {{1.5f, 2.5f}, {1.1f, 2.1f}, {1.9f, 2.9f}},
                      {{0.8f, 2.5f}, {1.5f, 1.8f}, {1.5f, 3.2f}}},
        // A long thin bar turned upright spans y and not x.
        PlacementCase{"rotated",
                      {-1, 0},
                      90,
                      {1, 1},
                      Pivot::Center,
                      {4, 0.5f},
                      {{-1, 1.8f}, {-1, -1.8f}},
                      {{0.2f, 0}, {-2.2f, 0}, {-1, 2.3f}}},
        PlacementCase{"scaled",
                      {0, 0},
                      0,
                      {3, 0.5f},
                      Pivot::Center,
                      {1, 1},
                      {{1.4f, 0}, {-1.4f, 0}, {0, 0.2f}},
                      {{1.7f, 0}, {0, 0.4f}}},
        PlacementCase{
            "off screen", {20, 0}, 0, {1, 1}, Pivot::Center, {1, 1}, {}, {{0, 0}, {3.9f, 0}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "bottom
        // left pivot" becomes "bottom_left_pivot".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

class SpritePixels : public RenderTest {};

TEST_F(SpritePixels, WorldPositionLandsOnTheExpectedPixel) {
    // 20 pixels per unit, origin at (80, 120), y up: world (1, 2) is pixel (100, 80). The
    // half-unit sprite there spans pixels 95..104 across and 75..84 down.
    sprite(solid(kRed), {1, 2}, 0, {0.5f, 0.5f});
    host.step();
    EXPECT_EQ(pixel(100, 80), kRed);
    EXPECT_EQ(pixel(95, 75), kRed);
    EXPECT_EQ(pixel(104, 84), kRed);
    // Columns 94 and 105, like rows 74 and 85, go unchecked, which leaves one pixel of slack
    // around the sprite's edge.
    EXPECT_EQ(pixel(93, 80), kBlack);
    EXPECT_EQ(pixel(106, 80), kBlack);
    EXPECT_EQ(pixel(100, 73), kBlack);
    EXPECT_EQ(pixel(100, 86), kBlack);
    EXPECT_EQ(pixel(100, 160), kBlack);  // where y = -2 would be
}

class SpriteOrder : public RenderTest {};

TEST_F(SpriteOrder, HigherSortingOrderDrawsOnTopRegardlessOfCreation) {
    struct Case {
        int first, second;
        Rgba top;
    };
    // first is red, second is green; equal orders keep creation order (the later one on top).
    for (Case c : {Case{5, 2, kRed}, Case{2, 5, kGreen}, Case{3, 3, kGreen}, Case{-1, -7, kRed}}) {
        // Red covers x from -1 to 1 and green from -0.5 to 1.5, so 0.25 lies in the overlap, -0.9
        // only in red and 1.4 only in green.
        SpriteRenderer& a = sprite(solid(kRed), {0, 0}, c.first, {2, 2});
        SpriteRenderer& b = sprite(solid(kGreen), {0.5f, 0}, c.second, {2, 2});
        host.step();
        EXPECT_TRUE(near(at({0.25f, 0}), c.top))
            << c.first << " vs " << c.second << ": got " << str(at({0.25f, 0}));
        // Each still shows where the other does not cover it.
        EXPECT_TRUE(near(at({-0.9f, 0}), kRed));
        EXPECT_TRUE(near(at({1.4f, 0}), kGreen));
        engine.destroy(&a.object());
        engine.destroy(&b.object());
        host.step();
    }
}

TEST_F(SpriteOrder, ChangingTheOrderTakesEffectNextFrame) {
    SpriteRenderer& a = sprite(solid(kRed), {0, 0}, 1, {2, 2});
    sprite(solid(kGreen), {0, 0}, 2, {2, 2});
    host.step();
    EXPECT_TRUE(near(at({0, 0}), kGreen));
    // The sprite has already been drawn with order 1, so this passes only if the order is taken
    // into account again for the next frame.
    a.sortingOrder = 3;
    host.step();
    EXPECT_TRUE(near(at({0, 0}), kRed));
}

TEST_F(SpriteOrder, OnlyActiveObjectsAndEnabledSpritesDraw) {
    Object* parent = engine.create("parent");
    SpriteRenderer& child = sprite(solid(kRed), {0, 0}, 0, {2, 2}, parent);
    SpriteRenderer& own = sprite(solid(kGreen), {3, 0}, 0, {1, 1});
    host.step();
    // Both must be visible first, or the black pixels expected later would prove nothing.
    ASSERT_TRUE(near(at({0, 0}), kRed));
    ASSERT_TRUE(near(at({3, 0}), kGreen));

    parent->setActive(false);  // hides the child through its parent
    own.enabled = false;
    host.step();
    EXPECT_TRUE(near(at({0, 0}), kBlack));
    EXPECT_TRUE(near(at({3, 0}), kBlack));

    parent->setActive(true);
    // With the parent active again, the child's own flag alone must keep it hidden.
    child.object().setActive(false);
    own.enabled = true;
    host.step();
    EXPECT_TRUE(near(at({0, 0}), kBlack));
    EXPECT_TRUE(near(at({3, 0}), kGreen));
}

class SpriteMirror : public RenderTest {
  protected:
    TestData data;
};

TEST_F(SpriteMirror, NegativeWorldScaleSwapsLeftAndRight) {
    // halves.svg: red on its left half, blue on its right half.
    PicturePtr halves = Picture::load("halves");
    ASSERT_TRUE(halves);
    struct Case {
        const char* name;
        float ownX, parentX, parentRot;
        bool mirrored;
    };
    // Two mirrorings cancel, since -1 times -1 is 1. In the turned case the red half's centre at x
    // = -1 goes to 1 through the sprite's own scale, then back to -1 through the parent's half
    // turn, so red is on the left again.
    for (Case c : {Case{"plain", 1, 1, 0, false}, Case{"own scale", -1, 1, 0, true},
                   Case{"parent scale", 1, -1, 0, true}, Case{"both", -1, -1, 0, false},
                   // Half a turn swaps the sides back: the picture ends upside down instead.
                   Case{"turned and mirrored", -1, 1, 180, false}}) {
        Object* parent = engine.create("parent");
        parent->setLocalScale({c.parentX, 1, 1});
        parent->setLocalRotation(c.parentRot);
        SpriteRenderer& s = sprite(halves, {0, 0}, 0, {4, 2}, parent);
        s.object().setLocalScale({c.ownX, 1, 1});
        host.step();
        // The sprite is 4 units wide, so these points are the centres of its two halves.
        Rgba left = at({-1, 0}), right = at({1, 0});
        Rgba wantLeft = c.mirrored ? kBlue : kRed, wantRight = c.mirrored ? kRed : kBlue;
        EXPECT_TRUE(near(left, wantLeft)) << c.name << ": left " << str(left);
        EXPECT_TRUE(near(right, wantRight)) << c.name << ": right " << str(right);
        engine.destroy(parent);
        host.step();
    }
}

TEST_F(SpriteMirror, QuarterTurnsKeepThePicture) {
    // halves.svg, 2 by 2 world units: a quarter turn counter clockwise puts the red half at the
    // bottom. Axis-aligned turned quads once came out in one colour.
    PicturePtr halves = Picture::load("halves");
    ASSERT_TRUE(halves);
    struct Case {
        float rot;
        Vec2 redAt, blueAt;
    };
    // A counter clockwise quarter turn takes (x, y) to (-y, x), so the red half's centre (-0.5, 0)
    // moves to (0, -0.5). The turns -90 and 270 are the same and must give the same picture.
    for (Case c : {Case{90, {0, -0.5f}, {0, 0.5f}}, Case{-90, {0, 0.5f}, {0, -0.5f}},
                   Case{180, {0.5f, 0}, {-0.5f, 0}}, Case{270, {0, 0.5f}, {0, -0.5f}}}) {
        SpriteRenderer& s = sprite(halves, {0, 0}, 0, {2, 2});
        s.object().setLocalRotation(c.rot);
        host.step();
        EXPECT_TRUE(near(at(c.redAt), kRed)) << c.rot << ": " << str(at(c.redAt));
        EXPECT_TRUE(near(at(c.blueAt), kBlue)) << c.rot << ": " << str(at(c.blueAt));
        engine.destroy(&s.object());
        host.step();
    }
}

TEST_F(SpriteOrder, ColourTintsAndAlphaBlendsOverWhatIsBelow) {
    // The tint multiplies the art's colour, so white art shows the tint itself.
    sprite(solid({255, 255, 255, 255}), {-2, 0}, 0, {1, 1}).color = {0, 1, 0, 1};
    sprite(solid(kRed), {2, 0}, 0, {2, 2});
    sprite(solid({255, 255, 255, 255}), {2, 0}, 1, {1, 1}).color = {0, 0, 1, 0.5f};
    host.step();
    EXPECT_TRUE(near(at({-2, 0}), kGreen)) << str(at({-2, 0}));
    // Half blue over red.
    EXPECT_TRUE(near(at({2, 0}), {128, 0, 128, 255}, 10)) << str(at({2, 0}));
    // The red sprite spans x from 1 to 3 and the half clear one only 1.5 to 2.5, so here the red
    // must be unblended.
    EXPECT_TRUE(near(at({2.8f, 0}), kRed));
}

class SpriteArt : public RenderTest {
  protected:
    TestData data;
};

TEST_F(SpriteArt, ScalableArtIsRasterisedNearTheDrawnSizeAndReusedWhileScaling) {
    PicturePtr halves = Picture::load("halves");
    ASSERT_TRUE(halves);
    // Counts are compared with this one because loading may already have cached the art's own
    // size.
    size_t before = halves->cachedSizes();
    SpriteRenderer& s = sprite(halves, {0, 0}, 0, {4, 2});  // 80 x 40 pixels on screen
    host.step();
    ASSERT_EQ(halves->cachedSizes(), before + 1);
    // The chosen raster is at least the drawn size and less than a quarter octave above it.
    ImagePtr img = host.renderer().imageFor(*halves, 80, 40);
    ASSERT_TRUE(img);
    EXPECT_GE(img->width(), 80);
    // A quarter octave is a factor of 2^(1/4), about 1.19; with one pixel for rounding the width
    // must stay below 96.2.
    EXPECT_LT(img->width(), 80 * 1.19 + 1);

    // A slow grow by ten percent reuses the same raster or the next one up.
    for (int i = 1; i <= 10; ++i) {
        // The drawn width grows from 80.8 to 88 pixels. That factor of 1.1 is smaller than one
        // raster step, so at most one new size may be added over all ten frames.
        float k = 1.0f + 0.01f * static_cast<float>(i);
        s.object().setLocalScale({k, k, 1});
        host.step();
    }
    EXPECT_LE(halves->cachedSizes(), before + 2);
    // Twice the size needs a sharper raster.
    s.object().setLocalScale({2, 2, 1});
    host.step();
    EXPECT_GT(halves->cachedSizes(), before + 1);
    // At double scale the sprite spans x from -4 to 4, so these points lie inside its red and blue
    // halves.
    EXPECT_TRUE(near(at({-3, 0}), kRed));
    EXPECT_TRUE(near(at({3, 0}), kBlue));
}

TEST_F(SpriteArt, AtlasPicturesDrawByName) {
    SpriteAtlas atlas = SpriteAtlas::fromFolder("atlas");
    ASSERT_EQ(atlas.names(), (std::vector<std::string>{"leaf", "stone"}));
    sprite(atlas.get("stone"), {0, 0}, 0, {2, 1});
    host.step();
    EXPECT_TRUE(near(at({0, 0}), {128, 128, 128, 255}, 4)) << str(at({0, 0}));
}

}  // namespace
