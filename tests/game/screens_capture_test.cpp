// The screen picture of a won level: taken at the end of the frame of the win, the very pixels
// of that frame the right way up, shown in the win dialog scaled to its frame.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/core/routine.h"
#include "engine/render/image.h"
#include "engine/ui/image.h"
#include "tests/game/screens_fixture.h"

namespace {

class CaptureTest : public ScreensFixture {};

TEST_F(CaptureTest, TheDialogShowsThePictureOfTheWonLevel) {
    ASSERT_TRUE(boot({.draw = true}));
    start(0, 2);
    run(0.35);
    EXPECT_EQ(win().shotPicture(), nullptr);
    battle().gameWin();
    // Taken at the end of the frame of the win, before the dialog opens.
    frames(1);
    const eng::PicturePtr shot = win().shotPicture();
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(groupOf("Canvas/winUI").alpha, 0.01f);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    // The very frame of the win, right way up: compare with that frame written to a file.
    const std::string file = ::testing::TempDir() + "win_frame.png";
    ASSERT_TRUE(screenshot(file));
    eng::ImagePtr frame = eng::Image::adopt(IMG_Load(file.c_str()));
    ASSERT_NE(frame, nullptr);
    eng::ImagePtr px = shot->image();
    for (int y : {5, 86, 700, 1320})
        for (int x : {5, 300, 745}) {
            const eng::Rgba a = px->pixel(x, y), b = frame->pixel(x, y);
            EXPECT_EQ((std::array<int, 3>{a.r, a.g, a.b}), (std::array<int, 3>{b.r, b.g, b.b}))
                << x << "," << y;
            EXPECT_EQ(a.a, 255);
        }

    run(0.9);
    eng::Object* pic = at("Canvas/winUI/photoFrame/photo/sharePic");
    auto* img = pic->get<eng::UiImage>();
    EXPECT_EQ(img->picture, shot);
    EXPECT_TRUE(img->enabled);
    // Scaled to its holder's width, the screen's proportions kept.
    const float holderWidth = pic->parent()->get<eng::RectTransform>()->size().x;
    EXPECT_FLOAT_EQ(pic->localScale().x, holderWidth / 750.0f);
    EXPECT_FLOAT_EQ(pic->localScale().y, holderWidth / 750.0f);
    EXPECT_EQ(pic->get<eng::RectTransform>()->size(), (eng::Vec2{750, 1334}));
}

TEST_F(CaptureTest, CaptureReadsTheRectangleCountedFromTheBottomLeft) {
    ASSERT_TRUE(boot({.draw = true}));
    start(0, 1);
    run(0.4);
    struct Grab : eng::Component {
        eng::ImagePtr whole, corner;
        eng::Routine take(winUI* w) {
            co_await eng::endOfFrame();
            whole = w->CaptureScreenshot2({0, 0, 750, 1334});
            corner = w->CaptureScreenshot2({100.7f, 20.2f, 40.9f, 30.5f});
        }
    };
    auto& grab = engine().create("grab")->add<Grab>();
    engine().routines().start(grab, grab.take(&win()));
    frames(1);
    ASSERT_TRUE(grab.whole && grab.corner);
    ASSERT_EQ(grab.corner->width(), 40);
    ASSERT_EQ(grab.corner->height(), 30);
    // Row 0 of the corner is the top of the rectangle: 20 + 30 rows above the bottom edge.
    for (int y : {0, 29})
        for (int x : {0, 39})
            EXPECT_EQ(grab.corner->pixel(x, y), grab.whole->pixel(100 + x, 1334 - 20 - 30 + y))
                << x << "," << y;
}

}  // namespace
