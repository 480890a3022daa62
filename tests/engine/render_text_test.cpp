#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class TextMeshTest : public RenderTest {
  protected:
    TextMesh& text(const std::string& s, Vec2 pos, float size) {
        Object* o = engine.create("countdown");
        o->setLocalPosition({pos.x, pos.y, 0});
        auto& t = o->add<TextMesh>();
        t.text = s;
        t.fontSize = size;
        t.color = {1, 1, 0, 1};
        return t;
    }
    /// Lit pixels in a world box, and whether all of them are yellowish.
    int lit(Vec2 lo, Vec2 hi, bool* allYellow = nullptr) const {
        Vec2 a = camera->worldToScreen(lo), b = camera->worldToScreen(hi);
        int n = 0;
        bool yellow = true;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(a.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                Rgba c = pixel(x, y);
                if (c.r + c.g + c.b > 60) {
                    ++n;
                    // Antialiased edges fade toward black but stay yellow: red = green, no blue.
                    yellow = yellow && std::abs(c.r - c.g) < 12 && c.b < 12;
                }
            }
        if (allYellow) *allYellow = yellow;
        return n;
    }
};

TEST_F(TextMeshTest, DrawsTheTextInItsColourAroundTheObject) {
    text("10", {0, 2}, 2);
    host.step();
    bool yellow = false;
    int inside = lit({-2, 0.5f}, {2, 3.5f}, &yellow);
    EXPECT_GT(inside, 60);  // two digits two units tall cover far more than a few pixels
    EXPECT_TRUE(yellow);
    EXPECT_EQ(lit({-4, -6}, {4, -1}), 0);  // nothing below it
}

TEST_F(TextMeshTest, ChineseTextDrawsWithTheSameFont) {
    TextMesh& t = text("胜利", {0, 0}, 2);
    host.step();
    ASSERT_TRUE(t.image());
    // Two full-width characters are wider than they are tall.
    EXPECT_GT(t.image()->width(), t.image()->height());
    EXPECT_GT(lit({-3, -1.5f}, {3, 1.5f}), 100);
}

TEST_F(TextMeshTest, RendersAgainOnlyWhenTheTextChanges) {
    TextMesh& t = text("10", {0, 0}, 2);
    host.run(5.0 / 60.0);
    EXPECT_EQ(t.rebuilds(), 1);
    ImagePtr first = t.image();

    t.color = {1, 0, 0, 1};
    t.object().setLocalScale({1.5f, 1.5f, 1});
    host.step();
    EXPECT_EQ(t.rebuilds(), 1) << "colour and scale reuse the rendered text";
    EXPECT_EQ(t.image(), first);

    t.text = "9";
    host.step();
    host.step();
    EXPECT_EQ(t.rebuilds(), 2);
    EXPECT_NE(t.image(), first);
    EXPECT_LT(t.image()->width(), first->width());

    t.text = "";
    host.step();
    EXPECT_EQ(t.rebuilds(), 3);
    EXPECT_FALSE(t.image());
    EXPECT_EQ(lit({-4, -3}, {4, 3}), 0);
}

}  // namespace
