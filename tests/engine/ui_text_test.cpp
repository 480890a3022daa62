/*
 * Puts a label on the fixture's canvas, steps the host so that the text is rendered and drawn,
 * then judges the result by counting pixels of a given colour in the frame, by the size of the
 * label's image and by its rebuild counter. A changed field shows up in these only after another
 * step. Label sizes and offsets are in canvas units, pixel counts and image sizes in screen
 * pixels, with two units to the pixel.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// The bound is strict and on the sum: 20 + 20 + 20 is still dark, 21 + 20 + 20 is lit.
bool lit(Rgba c) {
    return c.r + c.g + c.b > 60;
}
bool yellowish(Rgba c) {
    return c.r > 100 && c.g > 100 && c.b < 40;
}

class UiTextTest : public UiTest {
  protected:
    /// A label filling a 400 x 200 unit box at the canvas centre (200 x 100 pixels at
    /// x 88..288, y 284..384).
    UiText& label(const std::string& s, HAlign h = HAlign::Center, VAlign v = VAlign::Middle) {
        Object* o =
            uiText(canvas, "label", anchor::center, {0, 0}, {400, 200}, s, 60, {1, 1, 0, 1}, h, v);
        return *o->get<UiText>();
    }
    int litIn(int x0, int y0, int x1, int y1) const { return count(x0, y0, x1, y1, lit); }
};

TEST_F(UiTextTest, DrawsInsideItsRectInItsColour) {
    UiText& t = label("Buzz 10");
    host.step();
    ASSERT_TRUE(t.image());
    int inside = litIn(88, 284, 288, 384);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(litIn(0, 0, kW, kH), inside);  // nothing outside the box
    // Soft edges fade towards black but stay yellow.
    EXPECT_EQ(count(88, 284, 288, 384, [](Rgba c) { return lit(c) && !yellowish(c) && c.b > 20; }),
              0);
    EXPECT_GT(count(88, 284, 288, 384, yellowish), 50);
    // Text 60 units tall is 30 pixels at this scale.
    EXPECT_NEAR(t.renderedSize().y, 60 * 1.2f, 60 * 0.4f);
}

TEST_F(UiTextTest, ChineseTextShows) {
    UiText& t = label("胜利");
    host.step();
    ASSERT_TRUE(t.image());
    EXPECT_GT(t.image()->width(), t.image()->height());  // two full-width characters
    EXPECT_GT(litIn(88, 284, 288, 384), 200);
}

TEST_F(UiTextTest, AlignmentPlacesTheTextInTheBox) {
    struct Case {
        const char* what;
        HAlign h;
        VAlign v;
        // The quarter of the 200 x 100 pixel box that holds most of the text.
        int qx, qy;
    };
    UiText& t = label("ab");
    for (Case c : {Case{"left top", HAlign::Left, VAlign::Top, 0, 0},
                   Case{"right top", HAlign::Right, VAlign::Top, 1, 0},
                   Case{"left bottom", HAlign::Left, VAlign::Bottom, 0, 1},
                   Case{"right bottom", HAlign::Right, VAlign::Bottom, 1, 1}}) {
        t.hAlign = c.h;
        t.vAlign = c.v;
        host.step();
        int all = litIn(88, 284, 288, 384);
        // For right bottom (1, 1) this is x 188..288, y 334..384. The text is about 30 pixels
        // tall, so it fits in a quarter 50 pixels high and not one lit pixel may cross the middle.
        int quarter = litIn(88 + 100 * c.qx, 284 + 50 * c.qy, 188 + 100 * c.qx, 334 + 50 * c.qy);
        EXPECT_GT(all, 50) << c.what;
        EXPECT_EQ(quarter, all) << c.what;
    }
}

TEST_F(UiTextTest, RendersAgainOnlyWhenWhatItShowsChanges) {
    UiText& t = label("10");
    Object& o = t.object();
    host.run(0.1);
    EXPECT_EQ(t.rebuilds(), 1);

    // Drawing-time changes cost nothing.
    t.color.a = 0.5f;
    o.setLocalScale({0.9f, 0.9f, 1});
    o.get<RectTransform>()->anchoredPosition = {30, 40};
    uiGroup(&o).alpha = 0.5f;
    host.run(0.1);
    EXPECT_EQ(t.rebuilds(), 1);

    struct Change {
        const char* what;
        void (*apply)(UiText&);
    };
    // Changes pile up on the one label, so the count grows by one per case. The check right after
    // the step raises it, the later one compares with the same value to catch a rebuild on each
    // frame.
    int expected = 1;
    for (Change c : {Change{"text", [](UiText& x) { x.text = "9"; }},
                     Change{"size", [](UiText& x) { x.fontSize = 40; }},
                     Change{"colour", [](UiText& x) { x.color.g = 0; }},
                     Change{"outline", [](UiText& x) { x.outlineWidth = 4; }},
                     Change{"shadow", [](UiText& x) {
                                x.shadowOffset = {4, -4};
                            }}}) {
        c.apply(t);
        host.step();
        EXPECT_EQ(t.rebuilds(), ++expected) << c.what;
        host.run(0.05);
        EXPECT_EQ(t.rebuilds(), expected) << c.what << " (then unchanged)";
    }
}

TEST_F(UiTextTest, OutlineAndShadowSurroundTheText) {
    UiText& t = label("8");
    t.fontSize = 120;
    host.step();
    ASSERT_TRUE(t.image());
    int plainW = t.image()->width(), plainH = t.image()->height();
    // The text is pure yellow, so strong blue can come only from the outline or shadow colours set
    // below.
    auto blue = [](Rgba c) { return c.b > 150 && c.r < 80 && c.g < 80; };
    EXPECT_EQ(count(0, 0, kW, kH, blue), 0);

    t.outlineWidth = 6;  // 3 pixels
    t.outlineColor = {0, 0, 1, 1};
    host.step();
    // An outline grows the image on both sides: 3 pixels left and 3 right make 6.
    EXPECT_EQ(t.image()->width(), plainW + 6);
    EXPECT_EQ(t.image()->height(), plainH + 6);
    EXPECT_GT(count(0, 0, kW, kH, blue), 40);
    EXPECT_GT(count(0, 0, kW, kH, yellowish), 40);  // the body still shows on top

    // The outline goes first, or its own blue and its 6 extra pixels would hide what the shadow
    // does. A shadow reaches out on one side only, hence 4 pixels and not 8.
    t.outlineWidth = 0;
    t.shadowOffset = {8, -8};  // 4 pixels right and down
    t.shadowColor = {0, 0, 1, 1};
    host.step();
    EXPECT_EQ(t.image()->width(), plainW + 4);
    EXPECT_GT(count(0, 0, kW, kH, blue), 20);
}

}  // namespace
