#include "game/core/JsonXlsxData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

JsonXlsxData::JsonXlsxData(std::vector<Row> rows) : dataTable(std::move(rows)) {}

void JsonXlsxData::Add(Row& row, const std::string& name, const std::string& value) {
    for (const auto& cell : row)
        if (cell.first == name) throw std::runtime_error("duplicate column name \"" + name + "\"");
    row.emplace_back(name, value);
}

std::string JsonXlsxData::ToString() const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const Row& row : dataTable) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        std::unordered_set<std::string_view> seen;
        for (const auto& [name, value] : row) {
            // A row object is a map: a second cell under the same name would silently win.
            if (!seen.insert(name).second)
                throw std::runtime_error("duplicate column name \"" + name + "\"");
            object[name] = value;
        }
        rows.push_back(std::move(object));
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["dataTable"] = std::move(rows);
    try {
        return doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        // Cell text that is not UTF-8 cannot go into a JSON text.
        throw std::runtime_error(std::string("level table cannot be written as JSON: ") + e.what());
    }
}
