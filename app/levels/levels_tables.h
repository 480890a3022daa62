#pragma once
// The three level tables as the tool reads them from the data folder.
#include <string>
#include <vector>

#include "game/core/checkT.h"

/// The base names of the packs' tables, by pack index.
const std::vector<std::string>& tableNames();
/// Reads the table of `pack` from <data>/Data/Json; throws std::runtime_error when it cannot.
std::vector<checkT> loadTable(const std::string& dataDir, int pack);
/// The pack's level count, as the game computes it: its largest level number.
int levelCount(const std::vector<checkT>& table);
