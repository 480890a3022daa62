#pragma once
// The two lines the level check draws: the stored solution of a level, and a short stroke in
// an empty corner that shields nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

class checkT;

/// A line as the player draws it: world points in drawing order over `seconds`.
struct DrawnLine {
    std::vector<eng::Vec2> points;
    double seconds = 1;
};

/// Reads {"points": [[x, y], ...], "seconds": S}; nullopt with `error` set when malformed.
std::optional<DrawnLine> parseDrawnLine(const std::string& text, std::string& error);
/// Writes a line back in the same form.
std::string writeDrawnLine(const DrawnLine& line);
/// data/solutions/<pack>/<level>.json under `dataDir`.
std::string solutionPath(const std::string& dataDir, int pack, int level);

/// The props of one level as (column, row index, prop text), in table order.
struct PlacedProp {
    int column = 0;
    int row = 0;
    std::string text;
    int code() const;
};
std::vector<PlacedProp> levelProps(const std::vector<checkT>& table, int level);

/// A short stroke in the grid corner that is empty and farthest from the characters and hives;
/// nullopt when all four corner cells hold props.
std::optional<DrawnLine> uselessLine(const std::vector<PlacedProp>& props);
