/*
 * Maps a pack index to its table name, then reads and parses that table, throwing when either step
 * fails.
 */
#include "app/levels/levels_tables.h"

#include "engine/core/files.h"

#include <algorithm>
#include <stdexcept>

const std::vector<std::string>& tableNames() {
    // The order is the pack index, so reordering would swap the packs.
    static const std::vector<std::string> names{"battleData_dog", "battleData_dog_bee",
                                                "battleData_dog_had"};
    return names;
}

std::vector<checkT> loadTable(const std::string& dataDir, int pack) {
    // at() throws for an index outside the list, negative ones included.
    const std::string& name = tableNames().at(static_cast<size_t>(pack));
    std::string path = dataDir + "/Data/Json/" + name + ".json";
    std::optional<std::string> text = eng::readFile(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    std::string error;
    auto table = parseCheckTable(*text, name, error);
    if (!table) throw std::runtime_error(error);
    return table->dataTable;
}

int levelCount(const std::vector<checkT>& table) {
    // Row order does not matter; an empty table gives 0.
    int most = 0;
    for (const checkT& row : table)
        if (auto n = parseDecimal(row.check)) most = std::max(most, *n);
    return most;
}
