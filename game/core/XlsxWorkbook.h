#pragma once
// Read-only access to an .xlsx workbook: the zip is opened once and closed with the object, so
// whatever goes wrong while a table is being converted, the file is let go.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct zip;

/// The cells of one worksheet as text, with the sheet's used range.
struct XlsxSheet {
    /// Last row and column of the used range, 1-based; 0 when the sheet holds nothing.
    int lastRow = 0;
    int lastColumn = 0;
    /// (row, column) -> cell text, 1-based; cells that are not present read as "".
    std::map<std::pair<int, int>, std::string> cells;

    /// The text of the cell at (row, column), "" when the cell is empty or missing.
    const std::string& text(int row, int column) const;
};

class XlsxWorkbook {
  public:
    /// Opens `file` read-only; throws std::runtime_error when it is not a zip archive.
    explicit XlsxWorkbook(const std::string& file);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    /// Reads the first worksheet of the workbook; throws std::runtime_error when the workbook
    /// has none or one of its parts is missing or not readable XML.
    XlsxSheet firstSheet() const;

    /// 1-based column index of column letters ("A" = 1, "Z" = 26, "AA" = 27); 0 when
    /// `letters` is not a column name of a worksheet.
    static int columnIndex(const std::string& letters);

    /// The text a number cell's stored value stands for: a whole number as its digits ("3"),
    /// any other number in its shortest round-trip form ("3.5"); other text comes back as is.
    static std::string numberText(const std::string& stored);

  private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> archive_;
    std::string file_;

    std::optional<std::string> tryReadPart(const std::string& name) const;
    std::string readPart(const std::string& name) const;
};
