#include "game/core/DataPaths.h"

#include <cstdlib>

#ifndef BUZZ_DATA_DIR
#define BUZZ_DATA_DIR "data"
#endif

std::string dataDir() {
    // Read on every call: a run can be pointed at another data folder before anything loads.
    const char* over = std::getenv("BUZZ_DATA");
    if (over != nullptr && *over != '\0') return over;
    return BUZZ_DATA_DIR;
}
