#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/helpers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace eng;

namespace {

void expectRect(const Rect& got, const Rect& want, const char* what) {
    constexpr float kTol = 0.02f;
    EXPECT_NEAR(got.x, want.x, kTol) << what;
    EXPECT_NEAR(got.y, want.y, kTol) << what;
    EXPECT_NEAR(got.width, want.width, kTol) << what;
    EXPECT_NEAR(got.height, want.height, kTol) << what;
}

struct Layout {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
};

// Elements placed directly on the canvas, each with the rect it must take on a canvas of
// W x H reference units (expected values written out by hand from the anchor rules).
struct LayoutCase {
    Layout l;
    Rect (*expect)(float W, float H);
};

const LayoutCase kCases[] = {
    {{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     [](float W, float H) {
         return Rect{W / 2 - 100, H / 2 - 50, 200, 100};
     }},
    {{"top right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
     [](float W, float H) {
         return Rect{W - 220, H - 130, 200, 100};
     }},
    {{"bottom centre, pivot at its foot", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 80}},
     [](float W, float) {
         return Rect{W / 2 - 150, 50, 300, 80};
     }},
    {{"stretched with a 20 unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
     [](float W, float H) {
         return Rect{20, 20, W - 40, H - 40};
     }},
    {{"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}},
     [](float W, float H) {
         return Rect{0, H - 120, W, 120};
     }},
    {{"left column, pivot off centre", {0, 0}, {0, 1}, {0, 0.25f}, {10, 5}, {90, -100}},
     // The pivot sits a quarter up a column 100 units short of the height: its foot is at
     // 5 + H/4 - (H - 100)/4.
     [](float, float H) {
         return Rect{10, 30, 90, H - 100};
     }},
};

class RectLayout : public ::testing::Test {
  protected:
    void boot(int w, int h, float match) {
        engine.reset();  // one engine at a time: the next one must not outlive this one
        engine = std::make_unique<Engine>(EngineConfig{.screenWidth = w, .screenHeight = h});
        canvas = uiCanvas("Canvas", match);
    }
    Object* place(const Layout& l, Object* parent = nullptr) {
        Object* o = engine->create(l.what, parent ? parent : canvas);
        o->add<RectTransform>().set(l.anchorMin, l.anchorMax, l.pos, l.size, l.pivot);
        return o;
    }
    std::unique_ptr<Engine> engine;
    Object* canvas = nullptr;
};

TEST_F(RectLayout, AnchorsAndPivotsOnTheReferenceCanvas) {
    boot(750, 1334, 0);
    EXPECT_FLOAT_EQ(canvasScaleFactor(canvas), 1.0f);
    for (const LayoutCase& c : kCases) {
        Object* o = place(c.l);
        Rect want = c.expect(750, 1334);
        expectRect(o->get<RectTransform>()->canvasRect(), want, c.l.what);
        // At scale 1 screen pixels are canvas units with y turned over.
        expectRect(o->get<RectTransform>()->screenRect(),
                   {want.x, 1334 - want.yMax(), want.width, want.height}, c.l.what);
    }
}

TEST_F(RectLayout, WideAndTallScreensFollowTheMatchWeight) {
    struct Screen {
        float match, scale, canvasW, canvasH;
    };
    // 1080 x 2340: matching the width scales by 1080/750, matching the height by 2340/1334.
    for (Screen s : {Screen{0, 1.44f, 750, 1625}, Screen{1, 1.754123f, 615.6923f, 1334}}) {
        boot(1080, 2340, s.match);
        SCOPED_TRACE(s.match);
        EXPECT_NEAR(canvasScaleFactor(canvas), s.scale, 1e-4f);
        Rect whole = canvasFrame(canvas).rect;
        EXPECT_NEAR(whole.width, s.canvasW, 0.01f);
        EXPECT_NEAR(whole.height, s.canvasH, 0.01f);
        for (const LayoutCase& c : kCases) {
            auto* rt = place(c.l)->get<RectTransform>();
            Rect want = c.expect(s.canvasW, s.canvasH);
            expectRect(rt->canvasRect(), want, c.l.what);
            Rect screen = rt->screenRect();
            EXPECT_NEAR(screen.x, want.x * s.scale, 0.05f) << c.l.what;
            EXPECT_NEAR(screen.y, 2340 - want.yMax() * s.scale, 0.05f) << c.l.what;
            EXPECT_NEAR(screen.width, want.width * s.scale, 0.05f) << c.l.what;
            EXPECT_NEAR(screen.height, want.height * s.scale, 0.05f) << c.l.what;
        }
        // The top-right element keeps its 20 x 30 unit margin in screen pixels times the scale.
        Rect corner = place(kCases[1].l)->get<RectTransform>()->screenRect();
        EXPECT_NEAR(1080 - corner.xMax(), 20 * s.scale, 0.05f);
        EXPECT_NEAR(corner.y, 30 * s.scale, 0.05f);
    }
}

TEST_F(RectLayout, ChildrenLayOutInTheirParentsRect) {
    boot(750, 1334, 0);
    Object* panel =
        place({"panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 300}});
    // Panel: x 275..675, y 517..817.
    Object* corner = place({"corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}}, panel);
    expectRect(corner->get<RectTransform>()->canvasRect(), {285, 527, 50, 50}, "corner");
    Object* fill = place({"fill", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 0}}, panel);
    expectRect(fill->get<RectTransform>()->canvasRect(), {285, 517, 380, 150}, "lower half");
    // An object without a rect passes its parent's rect through.
    Object* plain = engine->create("plain", panel);
    Object* inner = place({"inner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40}}, plain);
    expectRect(inner->get<RectTransform>()->canvasRect(), {635, 777, 40, 40}, "through plain");
}

TEST_F(RectLayout, ScaleSqueezesAboutThePivotAndCarriesToChildren) {
    boot(750, 1334, 0);
    Object* button =
        place({"button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    Object* icon = place({"icon", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}}, button);
    button->setLocalScale({0.9f, 0.9f, 1});
    // 180 x 90 about the centre (375, 667).
    expectRect(button->get<RectTransform>()->canvasRect(), {285, 622, 180, 90}, "squeezed");
    expectRect(icon->get<RectTransform>()->canvasRect(), {447, 694, 18, 18}, "icon follows");
    // The rect itself keeps its laid-out size; only the drawing and hit area shrink.
    EXPECT_FLOAT_EQ(button->get<RectTransform>()->size().x, 200);
    EXPECT_TRUE(button->get<RectTransform>()->containsScreenPoint({375 + 85, 667}));
    EXPECT_FALSE(button->get<RectTransform>()->containsScreenPoint({375 + 95, 667}));

    // A pivot at the left edge keeps that edge still.
    Object* bar = place({"bar", {0, 0}, {0, 0}, {0, 0.5f}, {100, 100}, {200, 40}});
    bar->setLocalScale({0.5f, 1, 1});
    expectRect(bar->get<RectTransform>()->canvasRect(), {100, 80, 100, 40}, "left pivot");
}

TEST_F(RectLayout, RotationTurnsTheHitArea) {
    boot(750, 1334, 0);
    Object* o = place({"bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40}});
    o->setLocalRotation(90);
    auto* rt = o->get<RectTransform>();
    expectRect(rt->canvasRect(), {355, 567, 40, 200}, "upright");
    EXPECT_TRUE(rt->containsScreenPoint({375, 667 - 90}));
    EXPECT_FALSE(rt->containsScreenPoint({375 + 90, 667}));
}

TEST_F(RectLayout, ImageSizesItsRect) {
    boot(750, 1334, 0);
    Object* o = place({"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& img = o->add<UiImage>();
    img.setSize({300, 200});
    // Under stretch anchors the size delta is what makes up the difference.
    EXPECT_NEAR(img.size().x, 300, 1e-3f);
    EXPECT_NEAR(img.size().y, 200, 1e-3f);
    EXPECT_NEAR(o->get<RectTransform>()->sizeDelta.x, 300 - 750, 1e-3f);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    img.picture = Picture::fromImage("art", Image::adopt(s));
    img.setNativeSize();
    EXPECT_NEAR(img.size().x, 64, 1e-3f);
    EXPECT_NEAR(img.size().y, 32, 1e-3f);

    // An image on an object with no rect gets one.
    Object* bare = engine->create("bare", canvas);
    auto& b = bare->add<UiImage>();
    b.picture = img.picture;
    b.setNativeSize();
    ASSERT_TRUE(bare->get<RectTransform>());
    EXPECT_NEAR(bare->get<RectTransform>()->canvasRect().width, 64, 1e-3f);
}

}  // namespace
