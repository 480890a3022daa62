#pragma once
// The shipped data folder and whole-file reads, shared by everything that loads data.
#include <optional>
#include <string>

namespace eng {

/// The shipped data folder: $BUZZ_DATA when set and not empty, else the build's data folder.
/// Read on every call, so a run can be pointed elsewhere before anything loads.
std::string dataDir();
/// The whole file at `path` as bytes; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);

}  // namespace eng
