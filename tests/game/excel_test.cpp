// The level-table converter and the level tool's spreadsheet writer, on spreadsheets made
// here: by libxlsxwriter (shared strings, as Excel saves them) and by hand as a bare zip of
// XML parts (inline strings, numbers, missing cells, wide sheets).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "game/core/ExcelToJson.h"
#include "game/core/JsonToExcel.h"
#include "game/core/JsonXlsxData.h"
#include "game/core/XlsxWorkbook.h"

#if BUZZ_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace fs = std::filesystem;

namespace {

using Row = JsonXlsxData::Row;

// A file that can't be opened gives nullopt, which keeps a missing file apart from an empty one.
// Binary mode lets the tests compare exact bytes, line ends included.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    // SetUp leaves the scratch folders uncreated, so the parent has to be made here. The temporary
    // stream closes at the end of its statement, so the text is on disk when this returns.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A zip of the given parts, written the way a bare-bones spreadsheet tool would.
void writeZip(const fs::path& path, const std::map<std::string, std::string>& parts) {
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but keeps
    // running.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : parts) {
        // The final 0 means libzip does not own the text and will not free it. The bytes are read
        // when the archive is closed, so the parts map has to outlive zip_close.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    // libzip writes the archive at this point, so a bad part or path may show up only here.
    ASSERT_EQ(zip_close(archive), 0);
}

const char* kRelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook whose first sheet is the part worksheets/table.xml (listed second in the package,
// so the reader has to follow the workbook's order), followed by a decoy sheet.
std::map<std::string, std::string> handBuiltBook(const std::string& sheetXml,
                                                 const std::string& sharedStrings = "") {
    // The two targets use both legal forms: one is relative to the xl folder, the other starts
    // with a slash and counts from the package root. The reader has to resolve both to the same
    // kind of part name.
    std::string rels = std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
                       "http://schemas.openxmlformats.org/package/2006/relationships\">" +
                       "<Relationship Id=\"rId1\" Type=\"" + kRelsNs +
                       "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
                       "<Relationship Id=\"rId7\" Type=\"" + kRelsNs +
                       "/worksheet\" Target=\"/xl/worksheets/table.xml\"/>";
    // The relationship and the part it points to are added under the same condition, so a book
    // without shared strings has neither.
    if (!sharedStrings.empty())
        rels += std::string("<Relationship Id=\"rId9\" Type=\"") + kRelsNs +
                "/sharedStrings\" Target=\"strings.xml\"/>";
    rels += "</Relationships>";
    // The relationship namespace is bound to the prefix "rel" instead of the customary "r", so a
    // reader that looks for the literal attribute "r:id" would not find the sheet.
    std::map<std::string, std::string> parts = {
        {"xl/workbook.xml",
         std::string("<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
                     "spreadsheetml/2006/main\" xmlns:rel=\"") +
             kRelsNs +
             "\"><sheets><sheet name=\"Levels\" sheetId=\"1\" rel:id=\"rId7\"/>"
             "<sheet name=\"Old\" sheetId=\"2\" rel:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>decoy</t></is>"
         "</c></row></sheetData></worksheet>"},
        {"xl/worksheets/table.xml", sheetXml},
    };
    if (!sharedStrings.empty()) parts["xl/strings.xml"] = sharedStrings;
    return parts;
}

// The text goes into the XML unescaped, so callers must pass text without markup characters. The
// reference is not checked either, which lets a test pass a malformed one such as "3A".
std::string inlineCell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Without a dimension the element is left out altogether, and the reader has to work out the
// sheet's extent from the cells.
std::string sheetXml(const std::string& rows, const std::string& dimension = "") {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
           "spreadsheetml/2006/main\">" +
           (dimension.empty() ? "" : "<dimension ref=\"" + dimension + "\"/>") + "<sheetData>" +
           rows + "</sheetData></worksheet>";
}

// Column letters written out independently of the reader: 1..26 one letter, then two.
std::string letters(int column) {
    std::string out;
    // One is subtracted because these letters have no zero digit. For 27, 26 % 26 gives A and 26 /
    // 26 leaves 1, which gives another A, so "AA". For 26, 25 gives Z and 25 / 26 ends the loop.
    for (; column > 0; column = (column - 1) / 26)
        out.insert(out.begin(), static_cast<char>('A' + (column - 1) % 26));
    return out;
}

class ExcelToJsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process. Removing the folder first clears what an interrupted
        // run with the same id may have left.
        static int serial = 0;
        root = fs::temp_directory_path() /
               ("buzz_excel_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(root);
        // The two paths are static and shared by the whole program, so they are saved here and put
        // back in TearDown. Otherwise later tests would use a deleted scratch folder.
        savedExcel = ExcelToJson::excelPath;
        savedJson = ExcelToJson::jsonPath;
        ExcelToJson::excelPath = (root / "Excel").string();
        ExcelToJson::jsonPath = (root / "Json").string();
        // Tests that count log lines rely on starting from an empty log.
        eng::Log::clear();
    }
    void TearDown() override {
        ExcelToJson::excelPath = savedExcel;
        ExcelToJson::jsonPath = savedJson;
        fs::remove_all(root);
    }
    // The path is built from the converter's current setting, so it is the scratch folder only
    // between SetUp and TearDown.
    fs::path excelFile(const std::string& name) const {
        return fs::path(ExcelToJson::excelPath) / (name + ".xlsx");
    }
    fs::path jsonFile(const std::string& name) const {
        return fs::path(ExcelToJson::jsonPath) / (name + ".json");
    }

    fs::path root;
    std::string savedExcel;
    std::string savedJson;
};

// The level tool's writer works in the same scratch folders.
class ExcelWriterTest : public ExcelToJsonTest {};

// The order matters: tableRow pairs values with these names by position, and the expected JSON
// lists its keys in this order.
const std::vector<std::string> kTableColumns = {"check", "y",  "x1", "x2", "x3",
                                                "x4",    "x5", "x6", "x7", "x8"};

// The values must number at least as many as the columns, since they are indexed without a check.
// An empty cell is passed as an empty string, not left out.
Row tableRow(const std::vector<std::string>& values) {
    Row row;
    for (size_t i = 0; i < kTableColumns.size(); ++i) row.emplace_back(kTableColumns[i], values[i]);
    return row;
}

#if BUZZ_HAVE_XLSXWRITER

// A cell written by libxlsxwriter: nothing, a string (shared strings) or a number.
using Cell = std::variant<std::monostate, std::string, double>;

// Sheet 1 gets a title in row 1 and `rows` from row 2; a second sheet holds something else.
void writeWorkbook(const fs::path& path, const std::vector<std::vector<Cell>>& rows) {
    fs::create_directories(path.parent_path());
    lxw_workbook* book = workbook_new(path.string().c_str());
    ASSERT_NE(book, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Levels");
    // libxlsxwriter counts rows and columns from zero, so this is A1. Adding one to r below puts
    // rows[0], the header, in spreadsheet row 2.
    worksheet_write_string(sheet, 0, 0, "Main pack, edited by hand", nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto row = static_cast<lxw_row_t>(r + 1);
            auto col = static_cast<lxw_col_t>(c);
            // An empty variant matches neither branch, so the cell is never written and the sheet
            // has a real gap there.
            if (auto* s = std::get_if<std::string>(&rows[r][c]))
                worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
            else if (auto* d = std::get_if<double>(&rows[r][c]))
                worksheet_write_number(sheet, row, col, *d, nullptr);
        }
    }
    lxw_worksheet* other = workbook_add_worksheet(book, "Notes");
    worksheet_write_string(other, 1, 0, "not a level", nullptr);
    // Closing is what writes the file and frees the book, so nothing can be read back before this
    // succeeds.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

std::vector<Cell> headerCells() {
    std::vector<Cell> out;
    for (const auto& name : kTableColumns) out.emplace_back(name);
    return out;
}

TEST_F(ExcelToJsonTest, ConvertsALevelSheetToTheShippedTableText) {
    const std::string S;  // an empty cell that libxlsxwriter leaves out
    // Number and text cells are mixed on purpose. The number 1.0 must come out as "1" and 3.5 as
    // "3.5", while texts such as "15/2x16/1" pass through unchanged and the left-out cells become
    // empty strings.
    writeWorkbook(excelFile("battleData_dog"),
                  {headerCells(),
                   {1.0, 1.0, "0", "0", "5/1", "0", S, "0", "0", "0"},
                   {1.0, 10.0, "15/2x16/1", "0", "0", "0", "0", "0", "0", S},
                   {"2", 3.0, "0", 3.5, "0", "0", "0", "0", "0", "20/1/0.5"}});
    writeFile(jsonFile("battleData_dog"), "an earlier conversion that must be replaced");

    const std::string expected = R"({
  "dataTable": [
    {
      "check": "1",
      "y": "1",
      "x1": "0",
      "x2": "0",
      "x3": "5/1",
      "x4": "0",
      "x5": "",
      "x6": "0",
      "x7": "0",
      "x8": "0"
    },
    {
      "check": "1",
      "y": "10",
      "x1": "15/2x16/1",
      "x2": "0",
      "x3": "0",
      "x4": "0",
      "x5": "0",
      "x6": "0",
      "x7": "0",
      "x8": ""
    },
    {
      "check": "2",
      "y": "3",
      "x1": "0",
      "x2": "3.5",
      "x3": "0",
      "x4": "0",
      "x5": "0",
      "x6": "0",
      "x7": "0",
      "x8": "20/1/0.5"
    }
  ]
}
)";
    // The returned text and the saved file are checked separately, since both are results of the
    // conversion.
    EXPECT_EQ(ExcelToJson::ReadExcel("battleData_dog"), expected);
    EXPECT_EQ(readFile(jsonFile("battleData_dog")), expected);
}

TEST_F(ExcelToJsonTest, UsedRangeEndingAtRowTwoGivesAnEmptyTable) {
    // A header with no rows below it is a valid sheet, so the result is a table with an empty list
    // and not an error.
    writeWorkbook(excelFile("empty"), {headerCells()});
    const std::string expected = "{\n  \"dataTable\": []\n}\n";
    EXPECT_EQ(ExcelToJson::ReadExcel("empty"), expected);
    EXPECT_EQ(readFile(jsonFile("empty")), expected);
}

TEST_F(ExcelToJsonTest, DuplicateColumnNamesFailAtTheFirstDataRowAndWriteNothing) {
    std::vector<Cell> header = {"check", "y", "x1", "x1"};
    writeWorkbook(excelFile("twice"), {header, {1.0, 1.0, "0", "5/1"}});
    // The missing file shows that the failure comes before any output is written.
    EXPECT_THROW(ExcelToJson::ReadExcel("twice"), std::runtime_error);
    EXPECT_FALSE(fs::exists(jsonFile("twice")));

    // Without a data row there is no row object to hold the name twice.
    writeWorkbook(excelFile("twice_no_rows"), {header});
    EXPECT_EQ(ExcelToJson::ReadExcel("twice_no_rows"), JsonXlsxData().ToString());
}

TEST_F(ExcelWriterTest, WrittenSheetReadsBackAsTheSameTableText) {
    // Texts a number cell would change ("007", "3.50"), non-ASCII text, empty cells, and a
    // last row with nothing in it, which must still be part of the sheet.
    const std::string table =
        JsonXlsxData({tableRow({"1", "1", "0", "007", "5/1x15/2/0.5", "", "0", "0", "0", "0"}),
                      tableRow({"1", "10", "3.50", "蜜蜂", "0", "0", "0", "0", "0", ""}),
                      tableRow({"", "", "", "", "", "", "", "", "", ""})})
            .ToString();
    // The third argument is the title, which goes into row 1 above the header. The converter skips
    // that row, so the title can't affect the round trip.
    JsonToExcel::WriteExcel(table, excelFile("battleData_dog_bee").string(), "Bee pack");
    EXPECT_EQ(ExcelToJson::ReadExcel("battleData_dog_bee"), table);

    XlsxWorkbook book(excelFile("battleData_dog_bee").string());
    // XlsxWorkbook counts rows and columns from one, so (1, 1) is cell A1, where the title
    // belongs.
    EXPECT_EQ(book.firstSheet().text(1, 1), "Bee pack");
}

#endif  // BUZZ_HAVE_XLSXWRITER

TEST_F(ExcelWriterTest, RejectsTextsThatAreNotLevelTablesAndKeepsTheEarlierSheet) {
    const fs::path target = excelFile("table");
    // Plain text stands in for the earlier spreadsheet. Opening the target for writing before the
    // table has been checked would destroy it, and the comparison below would show that.
    writeFile(target, "earlier sheet");
    // Each text fails one step later than the one before: not JSON, no dataTable, a dataTable that
    // is not a list, a row that is not an object, and a cell that is not a string.
    for (const std::string text : {"not json at all", "{}", R"({"dataTable": {}})",
                                   R"({"dataTable": [1]})", R"({"dataTable": [{"check": 1}]})"}) {
        EXPECT_THROW(JsonToExcel::WriteExcel(text, target.string()), std::runtime_error) << text;
        EXPECT_EQ(readFile(target), "earlier sheet") << text;
    }
}

TEST_F(ExcelToJsonTest, MissingSpreadsheetLogsItsPathAndWritesNothing) {
    // A missing spreadsheet is not an exception, unlike an unreadable one: the result is empty
    // text and one error line in the log.
    EXPECT_EQ(ExcelToJson::ReadExcel("battleData_dog_had"), "");
    const std::string line = "Not File: " + excelFile("battleData_dog_had").string();
    auto lines = eng::Log::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_EQ(lines[0].text, line);
    // The whole folder is checked, not just the file, so the converter may not even create its
    // output folder in this case.
    EXPECT_FALSE(fs::exists(ExcelToJson::jsonPath));
}

TEST_F(ExcelToJsonTest, FilesThatAreNotReadableSpreadsheetsThrowAndWriteNothing) {
    const std::string header = "<row r=\"2\">" + inlineCell("A2", "check") + "</row>";
    // On its own this sheet is valid and converts to an empty table, so each case below fails only
    // because of the single defect it adds.
    const std::string goodSheet = sheetXml(header);
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"csv_text", [](const fs::path& p) { writeFile(p, "check,y\n1,1\n"); }},
        {"zip_without_workbook",
         [](const fs::path& p) {
             writeZip(p, {{"readme.txt", "just a zip"}});
         }},
        {"workbook_without_sheets",
         [&](const fs::path& p) {
             auto parts = handBuiltBook(goodSheet);
             // The sheet parts stay in the package, but the workbook no longer lists them. The
             // reader must not fall back on whatever sheet it can find.
             parts["xl/workbook.xml"] = "<workbook><sheets/></workbook>";
             writeZip(p, parts);
         }},
        {"sheet_part_missing",
         [&](const fs::path& p) {
             auto parts = handBuiltBook(goodSheet);
             // The workbook and its relationships still point to the erased part, so the failure
             // comes from following them.
             parts.erase("xl/worksheets/table.xml");
             writeZip(p, parts);
         }},
        {"broken_sheet_xml",
         [&](const fs::path& p) { writeZip(p, handBuiltBook("<worksheet><sheetData><row>")); }},
        {"broken_shared_strings",
         [&](const fs::path& p) { writeZip(p, handBuiltBook(goodSheet, "<sst><si><t>")); }},
        {"shared_string_out_of_range",
         [&](const fs::path& p) {
             // The cell asks for shared string 4 in a book that has no shared strings, so any
             // index is out of range.
             writeZip(p, handBuiltBook(sheetXml(header + "<row r=\"3\"><c r=\"A3\" t=\"s\">"
                                                         "<v>4</v></c></row>")));
         }},
        {"bad_cell_reference",
         [&](const fs::path& p) {
             // The digits come before the letter, so the reference has no valid column even though
             // the row number itself would fit.
             writeZip(p, handBuiltBook(sheetXml(header + "<row r=\"3\">" + inlineCell("3A", "1") +
                                                "</row>")));
         }},
    };
    for (const auto& c : cases) {
        c.make(excelFile(c.name));
        // The earlier JSON is put there before each conversion and must survive it, so output may
        // be written only after the whole sheet has been read.
        writeFile(jsonFile(c.name), "earlier");
        EXPECT_THROW(ExcelToJson::ReadExcel(c.name), std::runtime_error) << c.name;
        EXPECT_EQ(readFile(jsonFile(c.name)), "earlier") << c.name;
    }
}

TEST_F(ExcelToJsonTest, ReadsHandBuiltSheets) {
    // 27 named columns reach AA; only A, Z and AA hold values in the data row.
    std::string wideHeader = "<row r=\"2\">";
    for (int c = 1; c <= 27; ++c)
        wideHeader += inlineCell(letters(c) + "2", "c" + std::to_string(c));
    wideHeader += "</row>";
    // Every named column appears in the expected row, with empty text where the sheet has no cell.
    // Indexes 0, 25 and 26 are columns A, Z and AA.
    Row wideRow;
    for (int c = 1; c <= 27; ++c) wideRow.emplace_back("c" + std::to_string(c), "");
    wideRow[0].second = "first";
    wideRow[25].second = "7";
    // The cell stores "12.0", and the trailing zero must disappear on the way.
    wideRow[26].second = "12";

    // Cells refer to these by position from zero. Entry 1 joins its two formatted runs into "x1",
    // entry 2 drops the phonetic hint and leaves "A", entry 3 keeps its outer spaces, and the
    // escape _x000A_ in entry 4 becomes a line break.
    const std::string strings =
        "<sst><si><t>check</t></si>"
        "<si><r><t>x</t></r><r><rPr><b/></rPr><t>1</t></r></si>"
        "<si><t>A</t><rPh sb=\"0\" eb=\"1\"><t>hint</t></rPh></si>"
        "<si><t xml:space=\"preserve\"> 5/1 </t></si>"
        "<si><t>a_x000A_b</t></si></sst>";

    struct Case {
        std::string name;
        std::string sheet;
        std::string strings;
        std::vector<Row> rows;
    };
    // Row 4 is absent in the first case but must still give a row of empty texts, and the formula
    // cell gives its stored value 2. A dimension of A1:C4 adds a third column with an empty name
    // and a blank row 4, although no cell lies there. Cells and rows without references take the
    // position after the previous one, so the bare row after row 2 is row 3.
    const std::vector<Case> cases = {
        {"inline_numbers_and_gaps",
         sheetXml("<row r=\"1\">" + inlineCell("A1", "title, not read") +
                  "</row>"
                  "<row r=\"2\">" +
                  inlineCell("A2", "check") + inlineCell("B2", "y") + inlineCell("C2", "x1") +
                  "</row>"
                  "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\" t=\"n\"><v>3.5</v></c></row>"
                  "<row r=\"5\"><c r=\"A5\" s=\"1\"/><c r=\"C5\" t=\"str\"><f>1+1</f><v>2</v></c>"
                  "</row>"),
         "",
         {{{"check", "3"}, {"y", "3.5"}, {"x1", ""}},
          {{"check", ""}, {"y", ""}, {"x1", ""}},
          {{"check", ""}, {"y", ""}, {"x1", "2"}}}},
        {"columns_up_to_AA",
         sheetXml(wideHeader + "<row r=\"3\">" + inlineCell("A3", "first") +
                  "<c r=\"Z3\"><v>7</v></c><c r=\"AA3\"><v>12.0</v></c></row>"),
         "",
         {wideRow}},
        {"dimension_wider_than_cells",
         sheetXml("<row r=\"2\">" + inlineCell("A2", "a") + inlineCell("B2", "b") +
                      "</row>"
                      "<row r=\"3\"><c r=\"A3\"><v>1E3</v></c><c r=\"B3\"><v>-0.25</v></c></row>",
                  "A1:C4"),
         "",
         {{{"a", "1000"}, {"b", "-0.25"}, {"", ""}}, {{"a", ""}, {"b", ""}, {"", ""}}}},
        {"cells_without_references",
         sheetXml("<row r=\"2\">" + inlineCell("A2", "check") +
                  "<c t=\"inlineStr\"><is><t>y</t>"
                  "</is></c></row><row><c><v>4</v></c><c><v>0.1</v></c></row>"),
         "",
         {{{"check", "4"}, {"y", "0.1"}}}},
        {"shared_strings_and_booleans",
         sheetXml("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>" +
                  inlineCell("C2", "flag") +
                  "</row>"
                  "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"B3\" t=\"s\"><v>3</v></c>"
                  "<c r=\"C3\" t=\"b\"><v>1</v></c></row>"
                  "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>4</v></c><c r=\"C4\" t=\"b\"><v>0</v></c>"
                  "</row>"),
         strings,
         {{{"check", "A"}, {"x1", " 5/1 "}, {"flag", "TRUE"}},
          {{"check", "a\nb"}, {"x1", ""}, {"flag", "FALSE"}}}},
    };
    for (const auto& c : cases) {
        writeZip(excelFile(c.name), handBuiltBook(c.sheet, c.strings));
        // The expected text comes from the same writer the converter's output is compared with, so
        // this checks the rows that were read. The layout itself is pinned by literal texts in
        // other tests.
        const std::string expected = JsonXlsxData(c.rows).ToString();
        EXPECT_EQ(ExcelToJson::ReadExcel(c.name), expected) << c.name;
        EXPECT_EQ(readFile(jsonFile(c.name)), expected) << c.name;
    }
}

TEST(ExcelDocumentTest, WritesRowsInColumnOrderAndRefusesANameTwice) {
    EXPECT_EQ(JsonXlsxData().ToString(), "{\n  \"dataTable\": []\n}\n");
    // A row is a list of pairs, not a map, so "y" stays ahead of "check". Sorting the keys would
    // change the column order of the saved table.
    EXPECT_EQ(JsonXlsxData(std::vector<Row>{{{"y", "2"}, {"check", "1"}}}).ToString(),
              "{\n  \"dataTable\": [\n    {\n      \"y\": \"2\",\n      \"check\": \"1\"\n    }\n"
              "  ]\n}\n");
    // This row is built without Add, so the writer has to find the repeated name itself.
    EXPECT_THROW(JsonXlsxData(std::vector<Row>{{{"x1", "0"}, {"x1", "5"}}}).ToString(),
                 std::runtime_error);

    Row row;
    JsonXlsxData::Add(row, "check", "1");
    // The refused Add must leave the row as it was, with the first value neither replaced nor
    // joined by a second entry.
    EXPECT_THROW(JsonXlsxData::Add(row, "check", "2"), std::runtime_error);
    EXPECT_EQ(row, (Row{{"check", "1"}}));
}

TEST(ExcelCellTest, NumbersReadAsTheirShortestText) {
    // The result is the shortest text that reads back as the same double, so 1.0000000000000001E-3
    // becomes "0.001". Whole numbers lose their decimal point, negative zero loses its sign,
    // 12345678901234 stays free of an exponent, and text that is no number is returned unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3", "3"},
        {"3.0", "3"},
        {"3.5", "3.5"},
        {"-2", "-2"},
        {"1E3", "1000"},
        {"0.1", "0.1"},
        {"1.0000000000000001E-3", "0.001"},
        {"-0", "0"},
        {"12345678901234", "12345678901234"},
        {"abc", "abc"}};
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(XlsxWorkbook::numberText(stored), text) << stored;
}

TEST(ExcelCellTest, ColumnLettersCountFromOne) {
    // The letters are digits in base 26 running from 1 to 26, so BA is 2 * 26 + 1 = 53. XFD is 24
    // * 676 + 6 * 26 + 4 = 16384, the last column a sheet can have. Zero is never a real column
    // and marks a bad name: one past the limit, empty, too long or containing a digit. Lower case
    // is accepted.
    const std::vector<std::pair<std::string, int>> cases = {
        {"A", 1},       {"Z", 26},  {"AA", 27}, {"AZ", 52}, {"BA", 53}, {"aa", 27},
        {"XFD", 16384}, {"XFE", 0}, {"", 0},    {"A1", 0},  {"AAAA", 0}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(XlsxWorkbook::columnIndex(name), index) << name;
}

}  // namespace
