/*
 * Converts the first sheet of a spreadsheet to JSON text, writes it to disk and returns the same
 * text. ReadExcel collects the rows as name and value pairs, has JsonXlsxData turn them into text
 * and calls replaceFile last, so an exception while reading leaves an earlier JSON file untouched.
 */
#include "game/core/ExcelToJson.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/files.h"
#include "game/core/JsonXlsxData.h"
#include "game/core/XlsxWorkbook.h"

namespace fs = std::filesystem;

// Both folders are worked out once, during static initialisation; a data folder chosen later
// reaches them just by assignment.
std::string ExcelToJson::excelPath = (fs::path(eng::dataDir()) / "Data" / "Excel").string();
std::string ExcelToJson::jsonPath = (fs::path(eng::dataDir()) / "Data" / "Json").string();

namespace {

// Write beside the target and rename over it, so a failed write never leaves half a table.
void replaceFile(const fs::path& target, const std::string& text) {
    std::error_code ec;
    // The error is not checked here because a folder that could not be made shows up as a failed
    // write below.
    fs::create_directories(target.parent_path(), ec);
    // For table.json this gives table.json.part in the same folder, which keeps the rename within
    // one directory.
    fs::path temp = target;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the check because buffered text may not reach the disk until then, and a
        // failure at that point would otherwise go unseen. Closing also has to come before the
        // rename.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + target.string());
    }
}

}  // namespace

std::string ExcelToJson::ReadExcel(std::string excelName) {
    fs::path file = fs::path(excelPath) / (excelName + ".xlsx");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        fs::path full = fs::absolute(file, ec);
        // If the absolute path cannot be worked out, the path as built is logged instead.
        eng::Log::error("Not File: " + (ec ? file : full).string());
        return "";
    }

    std::vector<JsonXlsxData::Row> rows;
    {
        XlsxWorkbook book(file.string());
        XlsxSheet sheet = book.firstSheet();

        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        std::optional<std::string> twice;
        for (int column = 1; column <= sheet.lastColumn; ++column) {
            names.push_back(sheet.text(2, column));
            // Remembers the first repeated name without throwing yet, so a sheet with no data rows
            // still converts.
            if (!seen.insert(names.back()).second && !twice) twice = names.back();
        }

        for (int r = 3; r <= sheet.lastRow; ++r) {
            // A row object is a map, so a repeated name only fails once a row is built.
            if (twice)
                throw std::runtime_error(file.string() + ": duplicate column name \"" + *twice +
                                         "\" in row 2");
            JsonXlsxData::Row row;
            row.reserve(names.size());
            for (int column = 1; column <= sheet.lastColumn; ++column)
                row.emplace_back(names[column - 1], sheet.text(r, column));
            rows.push_back(std::move(row));
        }
    }

    std::string text = JsonXlsxData(std::move(rows)).ToString();
    replaceFile(fs::path(jsonPath) / (excelName + ".json"), text);
    return text;
}
