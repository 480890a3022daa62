/*
 * Picks the data folder, environment first and build default second, and reads files whole.
 */
#include "engine/core/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef BUZZ_DATA_DIR
#define BUZZ_DATA_DIR "data"
#endif

namespace eng {

std::string dataDir() {
    const char* over = std::getenv("BUZZ_DATA");
    if (over != nullptr && *over != '\0') return over;
    return BUZZ_DATA_DIR;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // Streaming an empty file sets failbit on `ss`, yet str() still gives an empty string, so
    // empty differs from nullopt.
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace eng
