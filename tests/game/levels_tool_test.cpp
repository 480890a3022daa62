// The level tool's verdicts: the pass rule, the printed table, and the two lines it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/levels/levels_lines.h"
#include "app/levels/levels_report.h"
#include "game/core/checkT.h"

namespace {

// Checks how the level tool judges levels and the lines it plays on them. Win counts go through
// reliable(), whose rule decides both halves of a LevelVerdict in passes(), and formatTable()
// prints those verdicts. The remaining tests cover the input side: levelProps() turns table rows
// into placed props, uselessLine() picks a corner from such props, and parseDrawnLine() and
// writeDrawnLine() carry a solution to and from JSON. The tests share no state, only the row()
// helper for building table rows.
TEST(LevelsToolRule, OneFailureInTwentyIsAllowed) {
    struct Case {
        int wins, runs;
        bool reliable;
    } cases[] = {
        {20, 20, true}, {19, 20, true},  {18, 20, false}, {0, 20, false},
        {38, 40, true}, {37, 40, false}, {10, 10, true},  {9, 10, false},  // under 20 runs: none
        {0, 0, false},  // nothing played proves nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(reliable(c.wins, c.runs), c.reliable) << c.wins << " of " << c.runs;
}

TEST(LevelsToolRule, ALevelNeedsBothLinesAndNoProblem) {
    // The baseline sits on the limit for the useless line: 19 losses in 20 leave one win, the most
    // allowed. Each copy below spoils one field, so a failing verdict has a single cause.
    LevelVerdict good{.pack = 0,
                      .level = 3,
                      .solutionWins = 20,
                      .solutionRuns = 20,
                      .uselessLosses = 19,
                      .uselessRuns = 20};
    EXPECT_TRUE(passes(good));
    LevelVerdict weakSolution = good;
    weakSolution.solutionWins = 18;
    EXPECT_FALSE(passes(weakSolution));
    LevelVerdict uselessWins = good;
    uselessWins.uselessLosses = 17;
    EXPECT_FALSE(passes(uselessWins));
    LevelVerdict broken = good;
    // A problem fails the level even though both counts would pass.
    broken.problem = "no solution";
    EXPECT_FALSE(passes(broken));
}

TEST(LevelsToolTable, OneLinePerLevelWithItsCountsAndVerdict) {
    std::vector<LevelVerdict> verdicts{
        {.pack = 0,
         .level = 1,
         .solutionWins = 20,
         .solutionRuns = 20,
         .uselessLosses = 20,
         .uselessRuns = 20},
        {.pack = 1,
         .level = 12,
         .solutionWins = 17,
         .solutionRuns = 20,
         .uselessLosses = 20,
         .uselessRuns = 20},
        {.pack = 2, .level = 4, .problem = "no solution at x.json"},
    };
    std::string table = formatTable(verdicts);
    std::vector<std::string> lines;
    // Only text ended by a newline is collected, so the closing summary needs one too. The five
    // lines are a header, three levels and the summary.
    for (size_t at = 0, nl; (nl = table.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(table.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("solution wins"), std::string::npos);
    EXPECT_NE(lines[1].find("20 of 20"), std::string::npos);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), "PASS");
    // rfind with position 0 matches only at the start of the line, so the pack number must come
    // first, printed zero-based as stored.
    EXPECT_EQ(lines[1].rfind("0 ", 0), 0u);
    EXPECT_NE(lines[2].find("17 of 20"), std::string::npos);
    EXPECT_NE(lines[2].find(" 12 "), std::string::npos);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), "FAIL");
    EXPECT_NE(lines[3].find("FAIL (no solution at x.json)"), std::string::npos);
    EXPECT_EQ(lines[4], "3 levels checked, 2 failing");
}

// Builds a table row from its leading cells. Cells left out become "0", while an empty string that
// is passed in stays empty, so both forms of a blank cell can be tested.
checkT row(const std::string& check, const std::string& y, std::vector<std::string> cells) {
    checkT r;
    r.check = check;
    r.y = y;
    std::string* slots[] = {&r.x1, &r.x2, &r.x3, &r.x4, &r.x5, &r.x6, &r.x7, &r.x8};
    for (size_t i = 0; i < 8; ++i) *slots[i] = i < cells.size() ? cells[i] : "0";
    return r;
}

TEST(LevelsToolLines, PropsOfOneLevelInTableOrder) {
    std::vector<checkT> table{
        row("1", "1", {"0", "1x6/0/0/0/2,3"}),
        row("2", "3", {"0", "0", "2"}),
        row("2", "1", {"", "0", "0", "0", "0", "0", "0", "1"}),
        row("3", "1", {"1"}),
        row("2", "2", {"6"}),  // after a higher level: the game never reads it either
    };
    // Columns count from 0 and rows are y - 1: the "2" in the third cell of y 3 lands at column 2,
    // row 2. Neither "0" nor an empty cell yields a prop.
    auto props = levelProps(table, 2);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].column, 2);
    EXPECT_EQ(props[0].row, 2);
    EXPECT_EQ(props[1].column, 7);
    EXPECT_EQ(props[1].row, 0);
    auto first = levelProps(table, 1);
    ASSERT_EQ(first.size(), 2u);
    // One cell can hold several props joined by "x": "1x6/0/0/0/2,3" gives two, and the second
    // one's code is the number before its first slash.
    EXPECT_EQ(first[1].code(), 6);
}

// Prop code 1 is the dog, and row 0 is the bottom of the board. The cases expect the bottom corner
// on the side away from the dog, then the top corner on that side when props block both bottom
// ones.
TEST(LevelsToolLines, UselessStrokeGoesToAFreeCornerAwayFromTheDog) {
    struct Case {
        const char* what;
        std::vector<PlacedProp> props;
        bool found;
        float x, y;  // the stroke's first point
    } cases[] = {
        {"dog on the left: the bottom right corner",
         {{1, 0, "1"}, {0, 8, "6"}},
         true,
         3.25f,
         -4.6f},
        {"dog on the right: the bottom left corner", {{6, 0, "1"}}, true, -3.75f, -4.6f},
        {"a slope covers the bottom left, a block the bottom right",
         {{0, 0, "8/3,2/L/D"}, {7, 0, "2"}, {3, 0, "1"}},
         true,
         3.25f,
         4.4f},
        {"a board hangs into the corner below its cell line",
         {{6, 1, "19/2,0"}, {0, 0, "2"}, {5, 0, "1"}},
         true,
         -3.75f,
         4.4f},
        {"every corner taken",
         {{0, 0, "2"}, {7, 0, "2"}, {0, 9, "6"}, {6, 9, "20"}, {3, 0, "1"}},
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto line = uselessLine(c.props);
        ASSERT_EQ(line.has_value(), c.found);
        // With no free corner there is no stroke to measure.
        if (!line) continue;
        ASSERT_EQ(line->points.size(), 2u);
        EXPECT_NEAR(line->points[0].x, c.x, 1e-4);
        EXPECT_NEAR(line->points[0].y, c.y, 1e-4);
        // The stroke must stay short, under one unit, to remain in its corner.
        EXPECT_LT((line->points[1] - line->points[0]).length(), 1.0f);
    }
}

TEST(LevelsToolLines, SolutionFilesReadBackAndFaultsAreNamed) {
    std::string error;
    auto line = parseDrawnLine(
        R"({"points": [[-1.5, -4.8], [0, -3], [1.5, -4.8]], "seconds": 1.2})", error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->points.size(), 3u);
    EXPECT_DOUBLE_EQ(line->seconds, 1.2);
    auto again = parseDrawnLine(writeDrawnLine(*line), error);
    ASSERT_TRUE(again);
    // -3 has an exact float form, so the round trip can be compared without a tolerance.
    EXPECT_EQ(again->points[1].y, -3.0f);

    // The faults are, in order, a wrong top-level type, too few points, a point with one
    // coordinate, a missing time and a time of zero.
    struct Bad {
        const char* text;
        const char* says;
    } bad[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"points": [[0, 0]], "seconds": 1})", "\"points\""},
        {R"({"points": [[0, 0], [1]], "seconds": 1})", "\"points\""},
        {R"({"points": [[0, 0], [1, 1]]})", "\"seconds\""},
        {R"({"points": [[0, 0], [1, 1]], "seconds": 0})", "\"seconds\""},
    };
    for (const Bad& b : bad) {
        // Cleared so that a message from the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(parseDrawnLine(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
