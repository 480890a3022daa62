// Buzzline: the game executable. In a window by default; headless, scripted and dumped for
// tests and tools.
#include <cstdio>

#include "app/dump.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

// Bad options or a bad script exit with 2 before any session starts; after that the status is the
// session's own.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "buzzline: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    // Looked at only after all options parsed, so a wrong option next to --help is still an error.
    if (opt.help) {
        std::printf("%s", usageText());
        return 0;
    }
    std::vector<ScriptAction> actions;
    if (!opt.script.empty()) {
        std::optional<std::string> text = eng::readFile(opt.script);
        if (!text) {
            std::fprintf(stderr, "buzzline: cannot read the script %s\n", opt.script.c_str());
            return 2;
        }
        auto parsed = parseScript(*text, error);
        if (!parsed) {
            std::fprintf(stderr, "buzzline: %s\n", error.c_str());
            return 2;
        }
        actions = std::move(*parsed);
    }
    // Set before the session so that it covers start-up logging; headless runs do not echo.
    eng::Log::setEcho(!opt.headless);
    return runSession(opt, std::move(actions));
}
