/*
 * Converts level tables between JSON text and checkT rows. Both directions walk the kKeys list and
 * let fieldOf find the member for each key, so reading and writing share one mapping.
 * parseCheckTable stops at the first fault and returns no partial table; writeCheckTable produces
 * text that it can read back.
 */
#include "game/core/checkT.h"

#include <array>
#include <charconv>

namespace {
// Position i here and in fieldOf must mean the same field, so a change to one list needs the same
// change in the other.
constexpr std::array<const char*, 10> kKeys = {"check", "y",  "x1", "x2", "x3",
                                               "x4",    "x5", "x6", "x7", "x8"};

// The pointer leads into row itself and is valid as long as row is. The index is not checked and
// must be below 10.
std::string* fieldOf(checkT& row, size_t i) {
    std::array<std::string*, 10> f = {&row.check, &row.y,  &row.x1, &row.x2, &row.x3,
                                      &row.x4,    &row.x5, &row.x6, &row.x7, &row.x8};
    return f[i];
}
}  // namespace

const std::string& checkT::cell(int c) const {
    static const std::string empty;
    switch (c) {
        case 0: return x1;
        case 1: return x2;
        case 2: return x3;
        case 3: return x4;
        case 4: return x5;
        case 5: return x6;
        case 6: return x7;
        case 7: return x8;
        default: return empty;
    }
}

std::optional<int> parseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    // Text left over after the number is refused, so "3.0" and "12a" give nullopt, as does a value
    // beyond int.
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

std::optional<checkStandard> parseCheckTable(const std::string& text, const std::string& tableName,
                                             std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "Level table " + tableName + " is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("dataTable") || !doc["dataTable"].is_array()) {
        error = "Level table " + tableName + " has no \"dataTable\" array";
        return std::nullopt;
    }
    checkStandard table;
    const auto& rows = doc["dataTable"];
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& j = rows[r];
        std::string where = "Level table " + tableName + ", row " + std::to_string(r + 1);
        if (!j.is_object()) {
            error = where + ": not an object";
            return std::nullopt;
        }
        checkT row;
        // Every key has to be present, even in spare rows; keys outside the list are ignored.
        for (size_t k = 0; k < kKeys.size(); ++k) {
            auto it = j.find(kKeys[k]);
            if (it == j.end()) {
                error = where + ": missing \"" + kKeys[k] + "\"";
                return std::nullopt;
            }
            if (!it->is_string()) {
                error = where + ": \"" + kKeys[k] + "\" is not a text";
                return std::nullopt;
            }
            *fieldOf(row, k) = it->get<std::string>();
        }
        // An empty level number marks a spare row that nothing reads.
        if (!row.check.empty()) {
            if (!parseDecimal(row.check)) {
                error = where + ": \"check\" is not a number (\"" + row.check + "\")";
                return std::nullopt;
            }
            // Only the check is wanted and the number is dropped: the row keeps its text, so "+3"
            // stays "+3".
            if (!parseDecimal(row.y)) {
                error = where + ": \"y\" is not a number (\"" + row.y + "\")";
                return std::nullopt;
            }
        }
        table.dataTable.push_back(std::move(row));
    }
    return table;
}

std::string writeCheckTable(const checkStandard& table) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : table.dataTable) {
        nlohmann::ordered_json j;
        // fieldOf needs a row it may modify, so the const row is copied first.
        checkT copy = row;
        // ordered_json keeps insertion order, so keys come out as listed; the plain json type
        // would sort "y" behind "x8".
        for (size_t k = 0; k < kKeys.size(); ++k) j[kKeys[k]] = *fieldOf(copy, k);
        rows.push_back(std::move(j));
    }
    nlohmann::ordered_json doc;
    doc["dataTable"] = std::move(rows);
    return doc.dump(2) + "\n";
}
