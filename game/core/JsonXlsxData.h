#pragma once
// The level-table converter's document: one row object per spreadsheet row, keyed by the
// column names of row 2.
//
// The JSON text is the one our shipped data/Data/Json tables are written in, so a converted
// table can be dropped into the game unchanged:
//   nlohmann::ordered_json dump with an indent of 2 spaces, UTF-8 kept as is, then one "\n".
//   {
//     "dataTable": [
//       {
//         "check": "1",
//         "y": "3",
//         ...
//       }
//     ]
//   }
// An empty table is {"dataTable": []} in the same layout. Keys stay in column order and every
// value is a JSON string.
#include <string>
#include <utility>
#include <vector>

class JsonXlsxData {
  public:
    /// One spreadsheet row: (column name, cell text) in column order, each name once.
    using Row = std::vector<std::pair<std::string, std::string>>;

    std::vector<Row> dataTable;

    /// An empty document.
    JsonXlsxData() = default;
    /// A document holding `rows` in order.
    explicit JsonXlsxData(std::vector<Row> rows);

    /// The document as JSON text (layout above); throws std::runtime_error when a row holds
    /// a column name twice.
    std::string ToString() const;

    /// Appends (name, value) to `row`; throws std::runtime_error when `row` already has `name`.
    static void Add(Row& row, const std::string& name, const std::string& value);
};
