#pragma once
// Level tool: writes a level table's JSON text back out as a spreadsheet in the layout
// ExcelToJson reads, so a table can be edited as a sheet again. Row 1 holds a title, row 2
// the column names check, y, x1..x8, and every table row follows from row 3, all cells as
// text (an empty cell is kept as a formatted blank, so the used range still covers it).
#include <string>
#include <vector>

class JsonToExcel {
  public:
    /// The columns of a level table, in sheet order: check, y, x1..x8.
    static const std::vector<std::string>& columns();

    /// The row 1 text when the caller gives none.
    static const std::string defaultTitle;

    /// Writes `jsonText` ({"dataTable":[...]}) to the spreadsheet `excelFile`, replacing it.
    /// A key missing from a row gives an empty cell; other keys are left out. Throws
    /// std::runtime_error, leaving any earlier file as it was, when the text is not such a
    /// table, a cell is not a JSON string, or the spreadsheet cannot be written.
    static void WriteExcel(const std::string& jsonText, const std::string& excelFile,
                           const std::string& title = defaultTitle);
};
