/*
 * Turns the JSON text of a level table into an .xlsx file in two stages. tableCells parses and
 * checks the whole text into a grid of strings, then WriteExcel puts that grid into a temporary
 * workbook beside the target and renames it into place. The list from columns() drives both the
 * key lookup and the heading row, which keeps cells under their own headings. Without
 * libxlsxwriter the text is still checked, and the call then ends in an exception.
 */
#include "game/core/JsonToExcel.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#if BUZZ_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace fs = std::filesystem;

const std::vector<std::string>& JsonToExcel::columns() {
    static const std::vector<std::string> names = {"check", "y",  "x1", "x2", "x3",
                                                   "x4",    "x5", "x6", "x7", "x8"};
    return names;
}

const std::string JsonToExcel::defaultTitle =
    "Level table: check = level, y = grid row (1 bottom .. 10 top), x1..x8 = cells from the "
    "left";

namespace {

// Every cell of the table, row by row in column order; checked before any file is touched.
std::vector<std::vector<std::string>> tableCells(const std::string& jsonText) {
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    // With exceptions switched off, the parser hands back a discarded value, so bad text leaves
    // here as the std::runtime_error callers expect and not as a library exception.
    if (doc.is_discarded()) throw std::runtime_error("level table is not valid JSON");
    if (!doc.is_object() || !doc.contains("dataTable") || !doc["dataTable"].is_array())
        throw std::runtime_error("level table has no \"dataTable\" array");

    std::vector<std::vector<std::string>> rows;
    for (const auto& row : doc["dataTable"]) {
        // rows holds the finished rows, so size() + 1 is the 1-based number of the current one:
        // with two rows stored, the message names row 3.
        if (!row.is_object())
            throw std::runtime_error("level table row " + std::to_string(rows.size() + 1) +
                                     " is not an object");
        std::vector<std::string> cells;
        for (const auto& name : JsonToExcel::columns()) {
            auto it = row.find(name);
            if (it == row.end()) {
                // A missing key still takes its place. Skipping it would shift the rest of the row
                // left and put x2 under the x1 heading.
                cells.emplace_back();
            } else if (it->is_string()) {
                cells.push_back(it->get<std::string>());
            } else {
                throw std::runtime_error("level table row " + std::to_string(rows.size() + 1) +
                                         ": \"" + name + "\" is not a string");
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

#if BUZZ_HAVE_XLSXWRITER

void JsonToExcel::WriteExcel(const std::string& jsonText, const std::string& excelFile,
                             const std::string& title) {
    auto rows = tableCells(jsonText);

    std::error_code ec;
    fs::path target(excelFile);
    // A folder that cannot be made is not reported here; writing the workbook into it fails later
    // and raises the error.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // Written beside the target and renamed over it: a failed write keeps the earlier sheet.
    fs::path temp = target;
    temp += ".part";
    lxw_workbook* book = workbook_new(temp.string().c_str());
    if (book == nullptr) throw std::runtime_error("cannot create " + excelFile);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* asText = workbook_add_format(book);
    format_set_num_format(asText, "@");

    lxw_error failed = LXW_NO_ERROR;
    // Keeps the first error and lets the remaining writes run, so the code reaches workbook_close
    // without an early exit.
    auto put = [&](lxw_row_t row, lxw_col_t column, const std::string& text) {
        // With a format an empty string still becomes a (blank) cell inside the used range.
        lxw_error e = worksheet_write_string(sheet, row, column, text.c_str(), asText);
        if (failed == LXW_NO_ERROR) failed = e;
    };
    if (!title.empty()) put(0, 0, title);
    const auto& names = columns();
    for (size_t c = 0; c < names.size(); ++c) put(1, static_cast<lxw_col_t>(c), names[c]);
    // Library rows count from 0 and the first two are the title and headings, so table row 0 goes
    // to index 2, which is sheet row 3.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            put(static_cast<lxw_row_t>(r + 2), static_cast<lxw_col_t>(c), rows[r][c]);

    // Closing writes the file and frees the workbook, so it happens on every path.
    lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR) failed = closed;
    if (failed != LXW_NO_ERROR) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + excelFile + ": " + lxw_strerror(failed));
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + excelFile + ": " + ec.message());
    }
}

#else

void JsonToExcel::WriteExcel(const std::string& jsonText, const std::string& excelFile,
                             const std::string&) {
    // Called for its checks alone: a malformed table gets its own message before the missing
    // library is mentioned.
    tableCells(jsonText);
    throw std::runtime_error("cannot write " + excelFile + ": built without libxlsxwriter");
}

#endif
