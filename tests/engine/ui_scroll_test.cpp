#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// A 400 x 400 list at the canvas centre with 1200 units of content: it can scroll 800 units.
// Row 0's button sits at the viewport's centre.
class Scrolling : public UiTest {
  protected:
    Scrolling() {
        view = uiScroll(canvas, "list", anchor::center, {0, 0}, {400, 400}, 1200);
        view->add<UiImage>().color = {0.2f, 0.2f, 0.2f, 1};
        scroll = view->get<ScrollRect>();
        scroll->inertia = false;
        content = view->find("content")->get<RectTransform>();
        row0 = uiButton(&content->object(), "row0", anchor::topStretch, {0, -200}, {-40, 300},
                        nullptr);
        presses.watch(row0);
    }
    float y() const { return content->anchoredPosition.y; }
    void wheel(float steps) {
        Input::feedWheel(steps);
        host.step();
    }
    /// Presses at `from`, moves by `by` units in `frames` even steps, releases.
    void drag(Vec2 from, Vec2 by, int frames) {
        down(from);
        for (int i = 1; i <= frames; ++i)
            moveTo(from + by * (static_cast<float>(i) / static_cast<float>(frames)));
        up(from + by);
    }

    Object* view;
    ScrollRect* scroll;
    RectTransform* content;
    Object* row0;
    Presses presses;
};

TEST_F(Scrolling, TheWheelScrollsTheListUnderThePointer) {
    moveTo(kMid);
    wheel(-1);  // towards the player: further down the list, the content rises
    EXPECT_FLOAT_EQ(y(), 40);
    wheel(-2);
    EXPECT_FLOAT_EQ(y(), 120);
    wheel(1);
    EXPECT_FLOAT_EQ(y(), 80);
    // Over nothing of the list, the wheel does nothing.
    moveTo({60, 60});
    wheel(-1);
    EXPECT_FLOAT_EQ(y(), 80);
}

TEST_F(Scrolling, ContentStopsAtBothEnds) {
    moveTo(kMid);
    wheel(3);  // already at the top
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    wheel(-100);
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);

    // Dragging down past the top stops at the top, dragging up past the bottom at the bottom.
    drag(kMid, {0, -300}, 3);
    EXPECT_FLOAT_EQ(y(), 500);
    drag(kMid, {0, -190}, 2);
    drag(kMid, {0, -190}, 2);
    drag(kMid, {0, -190}, 2);
    EXPECT_FLOAT_EQ(y(), 0);
    drag({376, 500}, {0, 350}, 5);
    drag({376, 500}, {0, 350}, 5);
    drag({376, 500}, {0, 350}, 5);
    EXPECT_FLOAT_EQ(y(), 800);

    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(y(), 400);
}

TEST_F(Scrolling, ShortContentStaysAtTheTop) {
    content->sizeDelta.y = 250;
    moveTo(kMid);
    wheel(-5);
    EXPECT_FLOAT_EQ(y(), 0);
    drag(kMid, {0, 150}, 3);
    EXPECT_FLOAT_EQ(y(), 0);
    // Pushed out of place, it comes back to the top.
    content->anchoredPosition.y = 90;
    host.step();
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(Scrolling, ADragOverAButtonDoesNotClickItButATapDoes) {
    tap(kMid);
    EXPECT_EQ(presses.clicks, 1);

    // A wobble under the threshold (10 pixels = 20 units) is still a tap, and scrolls nothing.
    down(kMid);
    moveTo(kMid + Vec2{6, 8});
    up(kMid + Vec2{6, 8});
    EXPECT_EQ(presses.clicks, 2);
    EXPECT_FLOAT_EQ(y(), 0);

    // A drag starting on the button scrolls by the whole movement and lets the button go.
    drag(kMid, {0, 120}, 4);
    EXPECT_EQ(presses.clicks, 2);
    EXPECT_EQ(presses.downs, 3);
    EXPECT_EQ(presses.ups, 3);
    EXPECT_FLOAT_EQ(y(), 120);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(Scrolling, ContentScrolledOutOfViewCannotBePressed) {
    moveTo(kMid);
    wheel(-10);  // row 0 now spans 50..350 units above the viewport's top
    EXPECT_FLOAT_EQ(y(), 400);
    // Row 0 sits over the point above the list, but the list hides it there.
    EXPECT_TRUE(row0->get<RectTransform>()->containsScreenPoint(px(kMid + Vec2{0, 300})));
    tap(kMid + Vec2{0, 300});
    EXPECT_EQ(presses.clicks, 0);
    EXPECT_NE(ui.raycast(px(kMid + Vec2{0, 300})), row0);
}

TEST_F(Scrolling, AFlingGlidesOnAndStopsAtTheEnd) {
    scroll->inertia = true;
    scroll->decelerationRate = 0.01f;  // 1800 units/s fades within about 400 units
    down(kMid);
    for (int i = 1; i <= 3; ++i) moveTo(kMid + Vec2{0, 30.0f * static_cast<float>(i)});
    EXPECT_FLOAT_EQ(y(), 90);
    up(kMid + Vec2{0, 90});
    float released = y();
    EXPECT_GT(released, 90);  // the glide starts in the frame of the release
    host.step();
    EXPECT_GT(y(), released);
    host.run(5);
    float settled = y();
    EXPECT_GT(settled, released);
    EXPECT_LT(settled, 800);
    EXPECT_EQ(scroll->velocity.y, 0);
    host.step();
    EXPECT_FLOAT_EQ(y(), settled);

    // A hard fling ends exactly at the bottom edge.
    drag(kMid, {0, 300}, 1);
    host.run(5);
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_EQ(scroll->velocity.y, 0);
}

}  // namespace
