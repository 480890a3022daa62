/*
 * Converts a drawn line to and from JSON, picks one level's props out of a table, and finds a
 * corner for a stroke meant to protect nothing. Props keep their raw text: code() reads the part
 * before the first slash, and the size helpers split out the part after it each time they are
 * asked. uselessLine combines both to see which corners are free and how far they lie from the
 * props that matter. No state is kept between calls.
 */
#include "app/levels/levels_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/core/ToolLogic.h"
#include "game/core/checkT.h"

namespace {

// The first number of a prop's size field, 0 when it has none.
int sizeOf(const std::string& text) {
    auto f = ToolLogic::split(text, '/');
    // A text such as "8/3,2" splits into "8" and "3,2", so the first size is 3 and the second 2; a
    // bare "8" has neither and gives 0.
    if (f.size() < 2) return 0;
    return parseDecimal(ToolLogic::split(f[1], ',')[0]).value_or(0);
}

int secondSizeOf(const std::string& text) {
    auto f = ToolLogic::split(text, '/');
    if (f.size() < 2) return 0;
    auto p = ToolLogic::split(f[1], ',');
    return p.size() > 1 ? parseDecimal(p[1]).value_or(0) : 0;
}

struct CellBox {
    int c0, r0, c1, r1;  // inclusive
    bool holds(int c, int r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
};

// The cells a prop reaches into: sized props spread right and up from their cell, and a board
// hangs into the row below its cell line.
CellBox cellsOf(const PlacedProp& p) {
    // A missing or zero size still takes one cell, so the box is never turned inside out.
    int a = std::max(1, sizeOf(p.text));
    switch (p.code()) {
        case 8:
        case 11:
        // Width and height are separate here: "8/3,2" at column 2, row 1 covers columns 2 to 4 and
        // rows 1 to 2.
        case 13:
            return {p.column, p.row, p.column + a - 1,
                    p.row + std::max(1, secondSizeOf(p.text)) - 1};
        case 10:  // the see-saw's plank reaches a cell to either side
            return {p.column - 1, p.row, p.column + 1, p.row};
        case 14:
            return {p.column, p.row, p.column + a - 1, p.row};
        case 18:
            // One size serves both directions, so the box is a square.
            return {p.column, p.row, p.column + a - 1, p.row + a - 1};
        case 19:
            return {p.column, p.row - 1, p.column + a - 1, p.row};
        case 20:
            return {p.column, p.row, p.column + 1, p.row};
        default:
            return {p.column, p.row, p.column, p.row};
    }
}

}  // namespace

int PlacedProp::code() const {
    // Text without a leading number gives 0, which cellsOf treats as a one-cell prop.
    return parseDecimal(ToolLogic::split(text, '/')[0]).value_or(0);
}

std::optional<DrawnLine> parseDrawnLine(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    // With exceptions switched off, broken JSON comes back as a discarded value and ends up in the
    // same error as a wrong top-level type.
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    DrawnLine line;
    auto pts = doc.find("points");
    if (pts == doc.end() || !pts->is_array() || pts->size() < 2) {
        error = "\"points\" wants at least two [x, y] points";
        return std::nullopt;
    }
    for (const auto& p : *pts) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = "\"points\" wants at least two [x, y] points";
            return std::nullopt;
        }
        line.points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    auto secs = doc.find("seconds");
    if (secs == doc.end() || !secs->is_number() || secs->get<double>() <= 0) {
        error = "\"seconds\" wants a number above 0";
        return std::nullopt;
    }
    line.seconds = secs->get<double>();
    return line;
}

std::string writeDrawnLine(const DrawnLine& line) {
    nlohmann::ordered_json doc;
    doc["points"] = nlohmann::ordered_json::array();
    for (const auto& p : line.points) doc["points"].push_back({p.x, p.y});
    doc["seconds"] = line.seconds;
    return doc.dump() + "\n";
}

std::string solutionPath(const std::string& dataDir, int pack, int level) {
    return dataDir + "/solutions/" + std::to_string(pack) + "/" + std::to_string(level) + ".json";
}

// Relies on the rows being sorted by level: with rows numbered 1, 3, 2, a request for level 2
// stops at 3 and finds nothing. Rows without a number are skipped and do not end the scan.
std::vector<PlacedProp> levelProps(const std::vector<checkT>& table, int level) {
    std::vector<PlacedProp> out;
    for (const checkT& row : table) {
        auto n = parseDecimal(row.check);
        if (!n) continue;
        if (*n > level) break;  // the builder stops here too
        if (*n != level) continue;
        // The table counts rows from 1 and the result from 0; a missing y means the bottom row.
        int r = parseDecimal(row.y).value_or(1) - 1;
        for (int c = 0; c < 8; ++c)
            for (const std::string& piece : ToolLogic::split(row.cell(c), 'x'))
                if (!piece.empty() && piece != "0") out.push_back({c, r, piece});
    }
    return out;
}

std::optional<DrawnLine> uselessLine(const std::vector<PlacedProp>& props) {
    // Bottom corners first: a stroke there drops onto the ground at once instead of falling
    // through the level, where it could knock something on its way.
    const int corners[4][2] = {{0, 0}, {7, 0}, {0, 9}, {7, 9}};
    // Stays empty when no corner is free, and the caller has to handle that.
    std::optional<DrawnLine> best;
    float bestScore = -1;
    for (int k = 0; k < 4; ++k) {
        int c = corners[k][0], r = corners[k][1];
        bool empty = std::none_of(props.begin(), props.end(),
                                  [&](const PlacedProp& p) { return cellsOf(p).holds(c, r); });
        if (!empty) continue;
        // With no prop of code 1 or 6 this stays at the largest float, the free corners tie, and
        // the first one listed wins.
        float nearest = std::numeric_limits<float>::max();
        for (const PlacedProp& p : props)
            if (p.code() == 1 || p.code() == 6)
                nearest = std::min(nearest, std::hypot(float(p.column - c), float(p.row - r)));
        // Corners are at most about 11.4 cells apart, so for props inside the grid the 100 puts
        // any free bottom corner ahead of both top ones.
        float score = nearest + (r == 0 ? 100.0f : 0.0f);
        if (score <= bestScore) continue;
        bestScore = score;
        // Grid cells become world units with the origin in the middle: corner (7, 0) gives x 3, y
        // -5 and a stroke from (3.25, -4.6) to (3.75, -4.6).
        float x = static_cast<float>(c - 4), y = static_cast<float>(r - 5);
        best = DrawnLine{{{x + 0.25f, y + 0.4f}, {x + 0.75f, y + 0.4f}}, 0.3};
    }
    return best;
}
