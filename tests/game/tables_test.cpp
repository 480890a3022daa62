// The level tables: reading, the level counts, and tables the game refuses to start with.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/core/checkT.h"
#include "tests/support/game_fixture.h"

namespace {

// Feeds level tables to the game as JSON text and checks the rows read, the level count of each
// pack and the log line for a table that is refused. This helper builds valid text from level
// numbers alone, filling the other nine cells with fixed values, so count tests need to list only
// what they vary. A test puts such text into the table fields of the booted GameCentre and calls
// LoadCheckJson again, which fills DataManager::maxCheck. The order test calls parseCheckTable
// directly and needs no boot.
std::string table(const std::vector<std::string>& checks) {
    checkStandard t;
    for (const auto& c : checks) t.dataTable.push_back({c, "1", "0", "0", "0", "1", "0", "0", "0", "0"});
    return writeCheckTable(t);
}

class TablesTest : public GameFixture {
protected:
    GameCentre& gc() { return *GameCentre::instance.get(); }
};

TEST_F(TablesTest, ShippedTablesLoadWithTheirCounts) {
    ASSERT_TRUE(boot());
    EXPECT_FALSE(gc().checkData_main.empty());
    EXPECT_FALSE(gc().checkData_bee.empty());
    EXPECT_FALSE(gc().checkData_had.empty());
    ASSERT_EQ(DataManager::maxCheck.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_GT(DataManager::maxCheck[k], 0);
}

// The count is the highest number, not the number of rows or of distinct levels: 1, 2, 5 gives 5.
// Rows with an empty number are passed over, and a table without rows gives 0.
TEST_F(TablesTest, CountIsTheLargestLevelNumberPerPack) {
    ASSERT_TRUE(boot());
    struct Case {
        std::vector<std::string> checks;
        int count;
    } cases[] = {
        {{"1", "1", "2", "2", "2", "3"}, 3},
        {{"1", "2", "5"}, 5},
        {{"", "4", ""}, 4},
        {{}, 0},
    };
    for (const auto& c : cases) {
        // Reloading within one boot also shows that the counts are replaced: maxCheck must hold
        // exactly three entries in every round.
        gc().dataJson_dog_mian = table(c.checks);
        gc().dataJson_dog_bee = table({"2"});
        gc().dataJson_dog_had = table({"1", "7"});
        ASSERT_TRUE(gc().LoadCheckJson());
        EXPECT_EQ(DataManager::maxCheck, (std::vector<int>{c.count, 2, 7}));
        // Rows without a level number stay in the table, so {"", "4", ""} still loads three rows.
        EXPECT_EQ(gc().checkData_main.size(), c.checks.size());
    }
}

TEST_F(TablesTest, RowsKeepDocumentOrderAndIgnoreExtraKeys) {
    std::string error;
    auto t = parseCheckTable(
        R"({"dataTable":[{"check":"2","y":"3","x1":"6/0/0/0/2,3","x2":"","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"1x6","note":"ignored"},
                         {"check":"1","y":"1","x1":"0","x2":"0","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"0"}]})",
        "t", error);
    ASSERT_TRUE(t) << error;
    // Level 2 stands before level 1 in the text and must stay there, so rows are not sorted by
    // number. Cells count from zero: cell(0) is x1 and cell(7) is x8.
    ASSERT_EQ(t->dataTable.size(), 2u);
    EXPECT_EQ(t->dataTable[0].check, "2");
    EXPECT_EQ(t->dataTable[0].cell(0), "6/0/0/0/2,3");
    EXPECT_EQ(t->dataTable[0].cell(7), "1x6");
    EXPECT_EQ(t->dataTable[1].check, "1");
}

TEST_F(TablesTest, BrokenTableStopsStartUpNamingTableAndRow) {
    const std::string good =
        R"({"check":"1","y":"1","x1":"0","x2":"0","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"0"})";
    struct Case {
        std::string text;
        // Only a part of the logged message; rows in it count from one, so a fault after one good
        // row is reported as row 2.
        std::string expect;
    } cases[] = {
        {"{not json", "Level table battleData_dog_bee is not valid JSON"},
        {R"({"rows":[]})", "has no \"dataTable\" array"},
        {R"({"dataTable":[)" + good + R"(,{"check":"1","y":"2"}]})",
         "Level table battleData_dog_bee, row 2: missing \"x1\""},
        {R"({"dataTable":[{"check":"one","y":"1","x1":"0","x2":"0","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"0"}]})",
         "row 1: \"check\" is not a number"},
        {R"({"dataTable":[)" + good + "," + good + R"(,{"check":"2","y":"top","x1":"0","x2":"0","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"0"}]})",
         "row 3: \"y\" is not a number"},
        {R"({"dataTable":[{"check":1,"y":"1","x1":"0","x2":"0","x3":"0","x4":"0","x5":"0","x6":"0","x7":"0","x8":"0"}]})",
         "\"check\" is not a text"},
    };
    for (const auto& c : cases) {
        // A fresh boot brings back loadable tables, and the log is cleared after it so that the
        // match can only come from the reload. Only the bee table is broken.
        ASSERT_TRUE(boot());
        eng::Log::clear();
        gc().dataJson_dog_bee = c.text;
        EXPECT_FALSE(gc().LoadCheckJson());
        EXPECT_TRUE(eng::Log::contains(c.expect)) << c.expect;
    }
}

}  // namespace
