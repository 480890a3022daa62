// The hint overlay: the level's own picture from its pack's atlas, drawing blocked while it is
// open, the banner while it is open, and a missing picture shown as nothing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/image.h"
#include "tests/game/screens_fixture.h"

namespace {

class TipTest : public ScreensFixture {
  protected:
    // Each pack's atlas gets pictures named by level, of a size that tells them apart; the
    // scene's atlases are read from the art folder only when they are still unset.
    void giveAtlases() {
        TipAtlas* packs[] = {&tip().tipAtlas_dog, &tip().tipAtlas_dog_bee, &tip().tipAtlas_dog_had};
        for (int pack = 0; pack < 3; ++pack) {
            eng::SpriteAtlas atlas("pack" + std::to_string(pack));
            for (int level : {1, 7})
                atlas.add(eng::Picture::fromImage(std::to_string(level),
                                                  eng::Image::blank(10 + pack, level)));
            packs[pack]->atlas = std::move(atlas);
        }
    }
    const eng::Picture* shownPicture() {
        auto* img = at("Canvas/TipUI/board/tipPic")->get<eng::UiImage>();
        return img->enabled ? img->picture.get() : nullptr;
    }
};

TEST_F(TipTest, ShowsTheLevelsPictureFromItsPacksAtlas) {
    ASSERT_TRUE(boot());
    giveAtlases();
    struct Case {
        int pack, level;
    } cases[] = {{0, 7}, {1, 7}, {2, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.pack << " level " << c.level);
        playLevel(c.pack, c.level, c.level);
        tip().showTipUI();
        run(0.25);
        const eng::Picture* pic = shownPicture();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->name(), std::to_string(c.level));
        EXPECT_EQ(pic->width(), 10 + c.pack);
        EXPECT_EQ(pic->height(), c.level);
        tip().hideTipUI();
        run(0.15);
    }
}

TEST_F(TipTest, OpenOverlayBlocksDrawingAndShowsTheBannerUntilClosed) {
    ASSERT_TRUE(boot());
    giveAtlases();
    playLevel(0, 7, 7);
    tip().showTipUI();
    EXPECT_FALSE(battle().gameIng);
    EXPECT_TRUE(activity().bannerShown());
    // Input comes on when the fade has ended.
    EXPECT_FALSE(groupOf("Canvas/TipUI").interactable);
    run(0.25);
    EXPECT_TRUE(open("Canvas/TipUI"));

    play(R"([{"drag":[[-2,1],[2,1]],"seconds":0.3},{"wait":0.1}])");
    EXPECT_EQ(battle().object().find("lineFrame")->childCount(), 0u) << "no line while open";
    EXPECT_TRUE(battle().canDrow);

    // Opening twice keeps the flag cleared; one close sets it again.
    tip().showTipUI();
    run(0.25);
    EXPECT_FALSE(battle().gameIng);
    ASSERT_TRUE(click("Canvas/TipUI/closeBtn"));
    EXPECT_TRUE(battle().gameIng);
    EXPECT_FALSE(activity().bannerShown());
    run(0.15);
    EXPECT_TRUE(closed("Canvas/TipUI"));
    EXPECT_EQ(shownPicture()->name(), "7");

    play(R"([{"drag":[[-2,1],[2,1]],"seconds":0.3},{"wait":0.1}])");
    EXPECT_FALSE(battle().canDrow) << "drawing works again after closing";
}

TEST_F(TipTest, MissingPictureIsLoggedAndShowsNothing) {
    ASSERT_TRUE(boot());
    giveAtlases();
    playLevel(0, 1, 1);
    tip().showTipUI();
    ASSERT_NE(shownPicture(), nullptr);
    tip().hideTipUI();
    run(0.15);

    // Level 3 has no picture: the previous level's must not stay on the board.
    eng::Log::clear();
    playLevel(0, 3, 3);
    tip().showTipUI();
    run(0.25);
    EXPECT_EQ(shownPicture(), nullptr);
    EXPECT_TRUE(eng::Log::contains("no picture '3'"));
    EXPECT_TRUE(open("Canvas/TipUI"));
}

TEST_F(TipTest, AtlasIsReadFromThePacksArtFolderOnFirstUse) {
    ASSERT_TRUE(boot());
    EXPECT_EQ(TipUI::tipFolder(0), "tips/0");
    EXPECT_EQ(TipUI::tipFolder(2), "tips/2");
    TipAtlas missing{"tips/no-such-pack", {}};
    eng::Log::clear();
    EXPECT_EQ(missing.get().size(), 0u);
    EXPECT_TRUE(eng::Log::contains("No hint pictures in"));
    // Read once: a second use says nothing more.
    eng::Log::clear();
    missing.get();
    EXPECT_TRUE(eng::Log::lines().empty());
    // A folder of real art is read whole, each picture under its own name.
    TipAtlas art{"ui", {}};
    EXPECT_TRUE(art.get().contains("hand"));
}

}  // namespace
