/*
 * Loads pictures and atlases from real files and compares their sizes and exact pixels, without an
 * engine or a screen. The fixture's TestData points BUZZ_DATA at the test data and empties the
 * shared picture cache before and after each test, so cache counts and identity checks start
 * fresh. One test builds its own data folder in the temporary directory and switches the variable
 * to it, which decides where the loads after that look.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/render/sprite_atlas.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::clear(); }
    // Its destructor puts BUZZ_DATA back as it was, so a test may change or unset the variable.
    TestData data;
};

TEST_F(PictureTest, SvgRasterisesAtEachAskedSizeOnce) {
    PicturePtr p = Picture::load("halves");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->scalable());
    EXPECT_EQ(p->width(), 20);
    EXPECT_EQ(p->height(), 10);
    EXPECT_EQ(Picture::load("halves"), p) << "one picture per file";

    struct Case {
        int askW, askH, w, h;
    };
    // The art is 20 x 10. Asking 60 by 0 scales it by 3 to 60 x 30; asking 100 by 10 allows only
    // the smaller of 5 and 1, giving 20 x 10, so that case adds no size beyond the art's own.
    for (Case c : {Case{40, 20, 40, 20}, Case{200, 100, 200, 100},
                   Case{60, 0, 60, 30},       // height follows the art's aspect
                   Case{100, 10, 20, 10}}) {  // a box of another aspect: the art fits inside
        ImagePtr img = p->image(c.askW, c.askH);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), c.w);
        EXPECT_EQ(img->height(), c.h);
        // Red on the left, blue on the right at every size, edges sharp to the pixel.
        EXPECT_EQ(img->pixel(c.w / 4, c.h / 2), kRed);
        // In the 60 pixel raster this is column 29 and the next check column 30; the exact
        // comparison allows no blended column between them.
        EXPECT_EQ(img->pixel(c.w / 2 - 1, c.h / 2), kRed);
        EXPECT_EQ(img->pixel(c.w / 2, c.h / 2), kBlue);
        EXPECT_EQ(img->pixel(c.w - 1, c.h - 1), kBlue);
        EXPECT_EQ(p->image(c.askW, c.askH), img) << "the same size comes from the cache";
    }
    // The art's own size plus the three distinct sizes above.
    EXPECT_EQ(p->cachedSizes(), 4u);
}

TEST_F(PictureTest, MissingArtNamesWhatToAdd) {
    EXPECT_FALSE(Picture::load("no_such_bee"));
    EXPECT_TRUE(Log::contains("no_such_bee"));
    EXPECT_TRUE(Log::contains(".svg"));
    EXPECT_FALSE(Picture::fromSvg("junk", "this is not a picture"));
}

TEST_F(PictureTest, PngArtIsFixedAndTheDataFolderCanBeMovedByTheEnvironment) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("buzz_art_" + std::to_string(getpid()));
    fs::create_directories(dir / "art");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "art" / "grass.png").c_str()), 0);
    SDL_FreeSurface(s);
    // An SVG of the same name in the moved folder wins over the PNG.
    std::ofstream(dir / "art" / "halves.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
           "<rect width='8' height='8' fill='#00ff00'/></svg>";

    // Neither name has been loaded since the fixture emptied the cache, so the loads below cannot
    // be answered with a picture from the earlier folder.
    setenv("BUZZ_DATA", dir.c_str(), 1);
    EXPECT_EQ(Picture::dataDir(), dir.string());
    PicturePtr grass = Picture::load("grass");
    ASSERT_TRUE(grass);
    EXPECT_FALSE(grass->scalable());
    // Fixed art ignores the asked size and comes back with the file's own 6 x 3 pixels.
    ImagePtr img = grass->image(300, 300);
    EXPECT_EQ(img->width(), 6);
    EXPECT_EQ(img->height(), 3);
    EXPECT_EQ(img->pixel(5, 2), kGreen);
    PicturePtr moved = Picture::load("halves");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->width(), 8);

    unsetenv("BUZZ_DATA");
    EXPECT_EQ(Picture::dataDir(), std::string(BUZZ_DATA_DIR));
    fs::remove_all(dir);
}

TEST_F(PictureTest, AtlasLooksPicturesUpByName) {
    SpriteAtlas atlas = SpriteAtlas::fromFolder("atlas");
    EXPECT_EQ(atlas.name(), "atlas");
    ASSERT_EQ(atlas.size(), 2u);
    PicturePtr leaf = atlas.get("leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf, Picture::load("atlas/leaf"));
    EXPECT_EQ(atlas.get("stone")->width(), 24);
    EXPECT_FALSE(atlas.get("bee"));
    EXPECT_TRUE(Log::contains("atlas has no picture 'bee'"));

    SpriteAtlas listed("props", {"halves", "atlas/stone"});
    // A listed path is filed under its last part, so "atlas/stone" becomes "stone"; add() files
    // under the picture's own name, which solid() sets to "solid".
    EXPECT_EQ(listed.names(), (std::vector<std::string>{"halves", "stone"}));
    listed.add(solid(kRed));
    EXPECT_TRUE(listed.contains("solid"));
}

}  // namespace
