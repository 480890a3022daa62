#include "app/levels/levels_tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

const std::vector<std::string>& tableNames() {
    static const std::vector<std::string> names{"battleData_dog", "battleData_dog_bee",
                                                "battleData_dog_had"};
    return names;
}

std::vector<checkT> loadTable(const std::string& dataDir, int pack) {
    const std::string& name = tableNames().at(static_cast<size_t>(pack));
    std::string path = dataDir + "/Data/Json/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto table = parseCheckTable(text.str(), name, error);
    if (!table) throw std::runtime_error(error);
    return table->dataTable;
}

int levelCount(const std::vector<checkT>& table) {
    int most = 0;
    for (const checkT& row : table)
        if (auto n = parseDecimal(row.check)) most = std::max(most, *n);
    return most;
}
