#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::string script;
    std::optional<std::string> prefs;
    unsigned long long seed = 1;
    std::string clock;  // empty = the machine's clock
    int width = 750, height = 1334;
    bool sizeGiven = false;
    std::string dump;
    bool rewardedWatch = true;
    std::string start;  // "PACK:LEVEL"
    bool help = false;
};

/// Parses argv; false with `error` set on a bad option.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// The usage text.
const char* usageText();
