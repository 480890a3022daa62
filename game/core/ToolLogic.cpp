/*
 * Reads comma-separated integers through one splitter and one piece reader, with two answers to
 * bad input. StringToArry puts 0 in place of an unreadable piece, so later numbers keep their
 * positions, while parseStrict rejects the whole text.
 */
#include "game/core/ToolLogic.h"

#include <charconv>

namespace {
bool readInt(const std::string& piece, int& out) {
    if (piece.empty()) return false;
    const char* b = piece.data();
    const char* e = b + piece.size();
    if (*b == '+') ++b;  // a leading plus reads as the number, as a decimal parser would
    auto [p, ec] = std::from_chars(b, e, out);
    // The number must fill the piece: "12a" stops at the "a" and is refused, as is a value too
    // large for int.
    return ec == std::errc() && p == e;
}
}  // namespace

std::vector<std::string> ToolLogic::split(const std::string& str, char sep) {
    std::vector<std::string> out;
    size_t pos = 0;
    for (;;) {
        size_t at = str.find(sep, pos);
        // A separator at the very end leaves pos equal to the size, which substr accepts, so "3,"
        // gives "3" and "".
        out.push_back(str.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
        if (at == std::string::npos) return out;
        pos = at + 1;
    }
}

std::vector<int> ToolLogic::StringToArry(const std::string& str) {
    std::vector<int> out;
    for (const auto& piece : split(str, ',')) {
        int v = 0;
        if (!readInt(piece, v)) v = 0;
        out.push_back(v);
    }
    return out;
}

std::vector<int> ToolLogic::StringToList(const std::string& str) { return StringToArry(str); }

std::optional<std::vector<int>> ToolLogic::parseStrict(const std::string& str, size_t minCount) {
    if (str.empty()) return std::nullopt;
    std::vector<int> out;
    for (const auto& piece : split(str, ',')) {
        int v = 0;
        if (!readInt(piece, v)) return std::nullopt;
        out.push_back(v);
    }
    if (out.size() < minCount) return std::nullopt;
    return out;
}
