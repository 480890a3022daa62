// The level select as a player meets it: the grid for the pack being played, the looks of
// passed, current and later levels, starts through the stamina gate, scrolling and going back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/input/input.h"
#include "engine/prefs/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/files.h"
#include "game/screens/checkUI.h"
#include "game/screens/mainUI.h"
#include "tests/game/menu_fixture.h"

namespace {

namespace fs = std::filesystem;

// Prefix for the tile paths too: level() appends "/check_<n>" to it.
constexpr const char* kGrid = "Canvas/checkUI/scroll/oneFrame";

// A data folder whose packs have the given lengths: the shipped art and sounds, and tables
// whose every level is a copy of the shipped first level of that pack.
class PackData {
  public:
    // Builds the folder afresh under a name made of the three lengths and the process id, so test
    // processes running side by side don't share one. It has to be constructed before boot(),
    // because the game reads its tables while starting.
    PackData(int main, int bee, int head) {
        dir_ = fs::temp_directory_path() /
               ("buzz_packs_" + std::to_string(main) + "_" + std::to_string(bee) + "_" +
                std::to_string(head) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The source folder is looked up before BUZZ_DATA is pointed at dir_, as both the links
        // and the copied rows come from it.
        fs::path shipped = eng::dataDir();
        fs::create_directories(dir_ / "Data" / "Json");
        // Art and sounds are linked rather than copied. "Data" is left out because a link there
        // would send the tables written below into the shipped folder.
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Data")
                fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        write("battleData_dog", main, shipped);
        write("battleData_dog_bee", bee, shipped);
        write("battleData_dog_had", head, shipped);
        ::setenv("BUZZ_DATA", dir_.c_str(), 1);
    }
    // Runs when the test body ends, before the fixture's TearDown. remove_all deletes the links
    // themselves and doesn't follow them, so the shipped files stay.
    ~PackData() {
        ::unsetenv("BUZZ_DATA");
        fs::remove_all(dir_);
    }

  private:
    // Writes a table with `levels` levels by repeating the rows whose check is "1" and renumbering
    // each copy. With 3 such rows and levels = 2, the result has 6 rows: three with check "1",
    // then three with check "2". Numbers are kept as strings, as in the source.
    void write(const std::string& table, int levels, const fs::path& shipped) {
        std::ifstream in(shipped / "Data" / "Json" / (table + ".json"));
        auto src = nlohmann::ordered_json::parse(in);
        nlohmann::ordered_json out;
        out["dataTable"] = nlohmann::ordered_json::array();
        for (int level = 1; level <= levels; ++level)
            for (const auto& row : src["dataTable"])
                if (row["check"] == "1") {
                    auto copy = row;
                    copy["check"] = std::to_string(level);
                    out["dataTable"].push_back(copy);
                }
        // The temporary stream is flushed and closed at the end of this statement, so the table is
        // complete on disk when the constructor returns.
        std::ofstream(dir_ / "Data" / "Json" / (table + ".json")) << out.dump();
    }
    fs::path dir_;
};

class LevelSelectTest : public MenuTest {
  protected:
    // Boots with saved progress. `checks` holds the highest level reached in each pack, so "5,3,1"
    // means level 5 of pack 0, 3 of pack 1 and 1 of pack 2. It replaces any prepareStore already
    // set in `o`.
    bool bootWith(const std::string& checks, FixtureOptions o = {}) {
        o.prepareStore = [checks] {
            eng::prefs().setInt("IsAgree", 1);
            eng::prefs().setString("checks", checks);
        };
        return boot(std::move(o));
    }
    checkUI& select() { return *GameCentre::instance->checkUI.get(); }
    eng::Object& grid() { return *at(kGrid); }
    eng::RectTransform& gridRect() { return *grid().get<eng::RectTransform>(); }
    // Level numbers start at 1, while the grid's child indexes start at 0.
    std::string level(int n) { return std::string(kGrid) + "/check_" + std::to_string(n); }
    // Opens the level select for `pack`, as leaving a level does (the menu went with the level's
    // start), and lets it fade in.
    void open(int pack) {
        GameCentre::instance->mainUI->hiedMainUI();
        // Set before showCheckUI(), which takes no argument and lays the grid out for this pack.
        DataManager::checkType = pack;
        select().showCheckUI();
        run(0.35);
    }
    eng::Vec2 screenCentre(const std::string& path) {
        return at(path)->get<eng::RectTransform>()->screenRect().center();
    }
    // Presses, moves in equal steps and releases at `to` without a pause. One frame runs after
    // each event, so the engine sees a path and not a jump.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10) {
        eng::Input::feedDown(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction: with 10 steps, i = 3 gives 0.3 of the way, where
            // integer division would give 0 until the last step.
            eng::Input::feedMove(from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        eng::Input::feedUp(to);
        frames(1);
    }
};

TEST_F(LevelSelectTest, GridHoldsEveryMainLevelThreeToARow) {
    PackData data(20, 8, 5);
    ASSERT_TRUE(bootWith("1,1,1"));
    // Shows that the generated tables were loaded; the expectations below depend on these lengths.
    ASSERT_EQ(DataManager::maxCheck, (std::vector<int>{20, 8, 5}));
    ASSERT_EQ(grid().childCount(), 20u);
    // Twenty levels at three to a row need 7 rows, so the height is 7 * 160 + 100 = 1220.
    EXPECT_FLOAT_EQ(gridRect().sizeDelta.y, 7 * 160 + 100);
    EXPECT_FLOAT_EQ(gridRect().sizeDelta.x, 0);
    // Columns sit at -220, 0 and 220, and rows go down by 160 from -80. Level 20 has index 19, so
    // it is in row 6, column 1, counted from 0: x = 0, y = -80 - 6 * 160 = -1040.
    struct Case {
        int level;
        eng::Vec2 at;
    } cases[] = {
        {1, {-220, -80}}, {2, {0, -80}}, {3, {220, -80}}, {4, {-220, -240}}, {20, {0, -1040}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        eng::Object* b = at(level(c.level));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, grid().child(static_cast<size_t>(c.level - 1)));
        EXPECT_EQ(b->get<eng::RectTransform>()->anchoredPosition, c.at);
        EXPECT_EQ(textAt(level(c.level) + "/num"), std::to_string(c.level));
    }
    EXPECT_TRUE(screenClosed("checkUI"));  // hidden until the round or the win dialog opens it
}

TEST_F(LevelSelectTest, LooksFollowTheHighestLevelReached) {
    PackData data(20, 8, 5);
    ASSERT_TRUE(bootWith("5,1,1"));
    open(0);
    EXPECT_TRUE(screenOpen("checkUI"));
    EXPECT_EQ(select().theCheck, 5);
    // The dump is checked beside shown() so that the number hidden on the current tile is also
    // missing from the texts reported for the screen.
    auto texts = dump()["texts"];
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        std::string b = level(n);
        EXPECT_EQ(shown(b + "/overDi"), n < 5);
        EXPECT_EQ(shown(b + "/nowDi"), n == 5);
        EXPECT_EQ(shown(b + "/startB"), n == 5);
        EXPECT_EQ(shown(b + "/num"), n != 5);
        EXPECT_EQ(texts.contains(b + "/num"), n != 5);
    }
}

TEST_F(LevelSelectTest, ReachedLevelsStartAndLaterOnesDoNothing) {
    PackData data(20, 8, 5);
    ASSERT_TRUE(bootWith("5,1,1"));
    open(0);
    press(level(6));  // ahead
    press(level(9));
    // 0 means that no level has been started; stamina must be untouched as well.
    EXPECT_EQ(battle().theCheck, 0);
    EXPECT_EQ(DataManager::power, 30);
    EXPECT_TRUE(screenOpen("checkUI"));

    press(level(3));  // passed: replayable
    EXPECT_EQ(battle().theCheck, 3);
    EXPECT_EQ(DataManager::checkType, 0);
    EXPECT_EQ(DataManager::power, 29);
    // Input goes off at the press itself, before the fade has finished, so a second tap can't
    // start another level.
    EXPECT_FALSE(screen("checkUI")["input"].get<bool>());
    run(0.15);
    EXPECT_TRUE(screenClosed("checkUI"));

    open(0);
    press(level(5));  // current
    EXPECT_EQ(battle().theCheck, 5);
    EXPECT_EQ(DataManager::power, 28);
}

TEST_F(LevelSelectTest, WithoutStaminaTheDialogStartsTheLevelAfterAVideo) {
    PackData data(20, 8, 5);
    ASSERT_TRUE(bootWith("5,1,1"));
    open(0);
    // Emptied after the boot and the opening, just before the press that has to pay for a level.
    DataManager::power = 0;
    press(level(2));
    run(0.3);
    EXPECT_TRUE(screenOpen("PowerUI"));
    EXPECT_TRUE(screenOpen("checkUI"));
    // The level select stays open under the dialog and nothing has started yet. The chosen level 2
    // has to be remembered until the video has been watched.
    EXPECT_EQ(battle().theCheck, 0);
    press("Canvas/powerUI/videoBtn");
    run(2.5);
    EXPECT_EQ(battle().theCheck, 2);
    EXPECT_TRUE(screenClosed("checkUI"));
}

TEST_F(LevelSelectTest, ShorterPackHidesTheSurplusButtons) {
    PackData data(20, 8, 5);
    ASSERT_TRUE(bootWith("5,3,1"));
    open(1);
    EXPECT_EQ(select().checkLength, 8);
    EXPECT_EQ(select().theCheck, 3);
    // Eight levels fill three rows, the last with two tiles: 3 * 160 + 100 = 580.
    EXPECT_FLOAT_EQ(gridRect().sizeDelta.y, 3 * 160 + 100);
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(shown(level(n)), n <= 8) << n;
    EXPECT_TRUE(shown(level(3) + "/nowDi"));
    // Level 4 is passed in the main pack, where 5 is reached, but lies ahead here, where 3 is
    // reached. Going back to pack 0 below must turn its mark on again.
    EXPECT_FALSE(shown(level(4) + "/overDi"));
    press(level(2));
    EXPECT_EQ(DataManager::checkType, 1);
    EXPECT_EQ(battle().theCheck, 2);

    // Back to the main pack: every button again, restyled for it.
    open(0);
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(shown(level(n))) << n;
    EXPECT_TRUE(shown(level(4) + "/overDi"));
    EXPECT_FLOAT_EQ(gridRect().sizeDelta.y, 7 * 160 + 100);
}

// Levels 13 and 15 share the fifth row and so one offset, 140. Level 16 begins the sixth row at
// 320 and level 19 the seventh at 500, 180 more for each row.
TEST_F(LevelSelectTest, OpeningScrollsTheCurrentRowIntoView) {
    PackData data(30, 20, 5);
    struct Case {
        const char* checks;
        float y;
    } cases[] = {{"13,1,1", 140}, {"15,1,1", 140}, {"16,1,1", 320}, {"19,1,1", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checks);
        ASSERT_TRUE(bootWith(c.checks));
        open(0);
        EXPECT_EQ(gridRect().anchoredPosition, (eng::Vec2{0, c.y}));
        // The current level's tile lies inside the viewport.
        eng::Rect tile = at(level(std::atoi(c.checks)))->get<eng::RectTransform>()->screenRect();
        eng::Rect view = at("Canvas/checkUI/scroll")->get<eng::RectTransform>()->screenRect();
        // Both edges are checked, since a wrong offset could cut the tile off at the top or at the
        // bottom.
        EXPECT_GE(tile.y, view.y);
        EXPECT_LE(tile.yMax(), view.yMax());
    }
}

// Opening at a low level leaves the offset alone instead of returning it to the top: level 16 of
// pack 0 sets 320, and level 5 of pack 1 keeps it. Both packs have 30 levels, so the grid's height
// doesn't change between the two openings.
TEST_F(LevelSelectTest, LowHighestLevelKeepsTheEarlierScrollPosition) {
    PackData data(30, 30, 5);
    ASSERT_TRUE(bootWith("16,5,1"));
    open(0);
    ASSERT_EQ(gridRect().anchoredPosition, (eng::Vec2{0, 320}));
    select().hideCheckUI();
    open(1);
    EXPECT_EQ(gridRect().anchoredPosition, (eng::Vec2{0, 320}));
}

TEST_F(LevelSelectTest, DraggingScrollsWithoutStartingALevel) {
    PackData data(30, 20, 5);
    ASSERT_TRUE(bootWith("5,1,1"));
    open(0);
    ASSERT_EQ(gridRect().anchoredPosition, (eng::Vec2{0, 0}));
    eng::Vec2 from = screenCentre(level(4));
    // Begins on level 4, which is already passed and would start if the press counted as a click.
    drag(from, from - eng::Vec2{0, 300});
    float y = gridRect().anchoredPosition.y;
    EXPECT_GT(y, 250);                // the content followed the finger up
    EXPECT_EQ(battle().theCheck, 0);  // the press that became a drag started nothing
    run(1);
    EXPECT_GE(gridRect().anchoredPosition.y, y);  // a released drag glides on

    // Dragging far down stops at the top: the grid never leaves its viewport's extent.
    eng::Vec2 p = screenCentre("Canvas/checkUI/scroll");
    drag(p, p + eng::Vec2{0, 900}, 20);
    // Gives the content time to settle after the release, hence the tolerance instead of an exact
    // 0.
    run(2);
    EXPECT_NEAR(gridRect().anchoredPosition.y, 0, 0.5f);
}

TEST_F(LevelSelectTest, BackLeadsToTheMainMenuAndTheBannerShows) {
    ASSERT_TRUE(bootWith("1,1,1"));
    open(0);
    auto banner = callsTo("showBannerAd");
    ASSERT_FALSE(banner.empty());
    // Element 0 is the method's name and element 1 its argument, here the flag to show the banner.
    EXPECT_EQ(banner.back()[1], true);
    EXPECT_TRUE(activity().bannerShown());
    press("Canvas/checkUI/backBtn");
    run(0.15);
    EXPECT_TRUE(screenClosed("checkUI"));
    EXPECT_TRUE(screenOpen("mainUI"));
    EXPECT_TRUE(activity().bannerShown());  // hiding the screen leaves the banner up
}

// Runs on the shipped tables, without PackData. The grid has one button for each level of pack 0,
// so a longer pack would have levels with no button.
TEST_F(LevelSelectTest, ShippedPacksFitTheGrid) {
    ASSERT_TRUE(bootWith("1,1,1"));
    EXPECT_EQ(static_cast<int>(grid().childCount()), DataManager::maxCheck[0]);
    for (int pack = 0; pack < 3; ++pack) {
        SCOPED_TRACE(pack);
        EXPECT_LE(DataManager::maxCheck[pack], DataManager::maxCheck[0]);
        open(pack);
        EXPECT_EQ(select().checkLength, DataManager::maxCheck[pack]);
        EXPECT_TRUE(reachable(level(1)));
    }
}

}  // namespace
