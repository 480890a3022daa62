#pragma once
// Where the shipped data folder lives: the build's data/ folder, or $BUZZ_DATA when set.
#include <string>

/// The shipped data folder: $BUZZ_DATA when set and not empty, else the build's data folder.
std::string dataDir();
