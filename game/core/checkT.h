#pragma once
// Level-table rows and the table document, mapped to JSON by field name.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// One grid row of one level: its level number, its row (1 bottom .. 10 top) and eight cells.
class checkT {
public:
    std::string check;
    std::string y;
    std::string x1, x2, x3, x4, x5, x6, x7, x8;

    /// Cell `c` (0 = x1 .. 7 = x8).
    const std::string& cell(int c) const;
};

/// A whole level table: {"dataTable": [row, ...]}.
class checkStandard {
public:
    std::vector<checkT> dataTable;
};

/// Reads a table text. On any fault (not JSON, no "dataTable" array, a row that is not an
/// object, a missing or non-text key, a `check` or `y` that is not a whole number) returns
/// nullopt and sets `error` to a line naming `tableName` and the row.
std::optional<checkStandard> parseCheckTable(const std::string& text, const std::string& tableName,
                                             std::string& error);
/// Writes a table text in the shipped form (two-space indent, keys in field order).
std::string writeCheckTable(const checkStandard& table);
/// Reads a decimal integer; nullopt for anything else.
std::optional<int> parseDecimal(const std::string& text);
