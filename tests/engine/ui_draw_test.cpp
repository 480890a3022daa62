#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

PicturePtr solid(Rgba c, int w = 8, int h = 8) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return Picture::fromImage("solid", Image::adopt(s));
}

// A picture with a red left half and a green right half.
PicturePtr halves(int w = 8, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    return Picture::fromImage("halves", Image::adopt(s));
}

bool lit(Rgba c) {
    return c.r + c.g + c.b > 30;
}

class UiDraw : public UiTest {};

TEST_F(UiDraw, ImagesDrawWhereTheirRectIsInTheirColour) {
    // 200 x 100 units at the canvas centre: 100 x 50 pixels around (188, 334).
    Object* o = uiPanel(canvas, "img", anchor::center, {0, 0}, {200, 100}, solid(kRed));
    host.step();
    EXPECT_EQ(at({376, 668}), kRed);
    EXPECT_EQ(count(0, 0, kW, kH, lit), 100 * 50);
    // The colour tints the picture; alpha blends it over what is under it.
    o->get<UiImage>()->color = {1, 1, 1, 0.5f};
    host.step();
    EXPECT_TRUE(near(at({376, 668}), {128, 0, 0, 255})) << str(at({376, 668}));
    // Without a picture it is a plain rectangle of its colour.
    o->get<UiImage>()->picture = nullptr;
    o->get<UiImage>()->color = {0, 0, 1, 1};
    host.step();
    EXPECT_EQ(at({376, 668}), kBlue);
}

TEST_F(UiDraw, LaterChildrenDrawOnTop) {
    Object* back = uiPanel(canvas, "back", anchor::center, {0, 0}, {400, 400}, solid(kRed));
    uiPanel(back, "front", anchor::center, {0, 0}, {100, 100}, solid(kGreen));
    uiPanel(canvas, "last", anchor::center, {150, 0}, {100, 100}, solid(kBlue));
    host.step();
    EXPECT_EQ(at({376, 668}), kGreen);
    EXPECT_EQ(at({376 + 150, 668}), kBlue);
    EXPECT_EQ(at({376 - 150, 668}), kRed);
}

TEST_F(UiDraw, GroupAlphaMultipliesAndZeroDrawsNothing) {
    Object* outer = uiPanel(canvas, "outer", anchor::stretch, {0, 0}, {0, 0});
    Object* inner = uiPanel(outer, "inner", anchor::stretch, {0, 0}, {0, 0});
    uiPanel(inner, "img", anchor::center, {0, 0}, {300, 300}, solid({255, 255, 255, 255}));
    uiBox(inner, "text backing", anchor::center, {0, 300}, {300, 100}, {1, 1, 1, 1});
    CanvasGroup& a = uiGroup(outer);
    CanvasGroup& b = uiGroup(inner);
    struct Case {
        float outer, inner;
        int expect;  // grey level over black
    };
    for (Case c : {Case{1, 1, 255}, Case{0.5f, 1, 128}, Case{0.5f, 0.5f, 64}, Case{1, 0.25f, 64}}) {
        a.alpha = c.outer;
        b.alpha = c.inner;
        host.step();
        Rgba got = at({376, 668});
        EXPECT_NEAR(got.r, c.expect, 3) << c.outer << " x " << c.inner;
        EXPECT_NEAR(at({376, 967}).g, c.expect, 3) << "plain rectangles fade alike";
    }
    // Alpha 0 leaves not a single pixel behind.
    a.alpha = 1;
    b.alpha = 0;
    host.step();
    EXPECT_EQ(count(0, 0, kW, kH, lit), 0);
    a.alpha = 0;
    b.alpha = 1;
    host.step();
    EXPECT_EQ(count(0, 0, kW, kH, lit), 0);
}

TEST_F(UiDraw, FillAmountShowsTheFilledPart) {
    // 400 x 400 units = 200 x 200 pixels; screen box x 88..288, y 234..434.
    Object* o = uiPanel(canvas, "bar", anchor::center, {0, 0}, {400, 400}, solid(kRed));
    auto& img = *o->get<UiImage>();
    const int x0 = 88, y0 = 234, n = 200;
    auto inBox = [&](int ax, int ay, int bx, int by) {
        return count(x0 + ax, y0 + ay, x0 + bx, y0 + by, lit);
    };
    struct Case {
        const char* what;
        FillMethod method;
        float fill;
        // The quarter boxes (left top, right top, left bottom, right bottom) that must be full;
        // the others must be empty.
        bool lt, rt, lb, rb;
    };
    for (Case c :
         {Case{"left half", FillMethod::Horizontal, 0.5f, true, false, true, false},
          Case{"bottom half", FillMethod::Vertical, 0.5f, false, false, true, true},
          Case{"first quarter turn", FillMethod::Radial360, 0.25f, false, true, false, false},
          Case{"three quarters", FillMethod::Radial360, 0.75f, false, true, true, true}}) {
        img.fillMethod = c.method;
        img.fillAmount = c.fill;
        host.step();
        int total = inBox(0, 0, n, n);
        EXPECT_NEAR(total, n * n * c.fill, n * 2) << c.what;
        const int h = n / 2, m = 2;  // stay a couple of pixels off the quarter borders
        auto check = [&](bool full, int ax, int ay, const char* quarter) {
            int got = inBox(ax + m, ay + m, ax + h - m, ay + h - m);
            int all = (h - 2 * m) * (h - 2 * m);
            EXPECT_EQ(got, full ? all : 0) << c.what << ": " << quarter;
        };
        check(c.lt, 0, 0, "left top");
        check(c.rt, h, 0, "right top");
        check(c.lb, 0, h, "left bottom");
        check(c.rb, h, h, "right bottom");
    }
    img.fillAmount = 0;
    host.step();
    EXPECT_EQ(inBox(0, 0, n, n), 0);
}

TEST_F(UiDraw, FilledPictureIsCutNotSqueezed) {
    Object* o = uiPanel(canvas, "bar", anchor::center, {0, 0}, {400, 200}, halves());
    auto& img = *o->get<UiImage>();
    img.fillAmount = 0.5f;
    host.step();
    // Only the red half of the picture shows, at its full size.
    EXPECT_EQ(at({376 - 150, 668}), kRed);
    EXPECT_EQ(at({376 - 20, 668}), kRed);
    EXPECT_EQ(at({376 + 50, 668}), kBlack);
}

TEST_F(UiDraw, PreserveAspectFitsThePictureInside) {
    // A 2:1 picture in a square: 400 x 200 units centred, empty above and below.
    Object* o = uiPanel(canvas, "pic", anchor::center, {0, 0}, {400, 400}, halves(8, 4));
    o->get<UiImage>()->preserveAspect = true;
    host.step();
    EXPECT_EQ(at({376 - 150, 668}), kRed);
    EXPECT_EQ(at({376 + 150, 668}), kGreen);
    EXPECT_EQ(at({376, 668 + 150}), kBlack);
    EXPECT_EQ(at({376, 668 - 150}), kBlack);
    EXPECT_EQ(count(0, 0, kW, kH, lit), 200 * 100);
}

TEST_F(UiDraw, ScrollContentOutsideTheViewportIsHidden) {
    Object* view = uiScroll(canvas, "list", anchor::center, {0, 0}, {400, 400}, 1200);
    Object* content = view->find("content");
    // Three rows of 400 units: the first shows, the others are below the viewport.
    for (int i = 0; i < 3; ++i)
        uiPanel(content, "row", anchor::topStretch, {0, -200.0f - 400.0f * static_cast<float>(i)},
                {0, 400}, solid(i == 0 ? kRed : kGreen));
    host.step();
    EXPECT_EQ(at({376, 668}), kRed);
    EXPECT_EQ(at({376, 668 - 300}), kBlack);  // row 2 is there, but clipped
    EXPECT_EQ(count(0, 0, kW, kH, lit), 200 * 200);
    view->get<ScrollRect>()->clip = false;
    host.step();
    EXPECT_EQ(at({376, 668 - 300}), kGreen);
}

}  // namespace
