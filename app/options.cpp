/*
 * Turns the command line into Options, checking each value as it is met and stopping at the first
 * mistake with a message in `error`. Values are converted or, for the clock and start level,
 * checked and kept as text.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/clock.h"

namespace {
bool readNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The number has to fill the whole string: "12s" stops at the s and is refused, as is an empty
    // string.
    return !s.empty() && end && *end == 0;
}
}  // namespace

const char* usageText() {
    return "usage: buzzline [--headless] [--seconds S] [--script FILE] [--prefs PATH|:memory:]\n"
           "                [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] [--size WxH] [--dump FILE]\n"
           "                [--rewarded watch|refuse] [--start PACK:LEVEL]\n";
}

// Options are stored as they are read, so after a false return `o` may be partly filled. When an
// option is repeated, the last one wins.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, and moves i past it so the loop does not
        // read it again.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!readNumber(v, s) || s < 0) {
                error = "--seconds wants a number of seconds, not '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            o.prefs = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            // The error code catches text that is no number or too large for the seed; the pointer
            // catches a rest, as in "12ab".
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed wants a whole number, not '" + v + "'";
                return false;
            }
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
            // Parsed only to validate; the text itself is what stays in the options.
            eng::DateTime t;
            if (!eng::WallClock::parse(o.clock, t)) {
                error = "--clock wants YYYY-MM-DDTHH:MM:SS, not '" + o.clock + "'";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c detects trailing text: "750x1334" fills two fields and passes,
            // "750x1334p" fills three and "750" only one, so both fail.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                error = "--size wants WxH in pixels, not '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
            // Tells a size that was asked for from the default, even when the numbers are equal.
            o.sizeGiven = true;
        } else if (a == "--dump") {
            if (!value(o.dump)) return false;
        } else if (a == "--rewarded") {
            if (!value(v)) return false;
            if (v != "watch" && v != "refuse") {
                error = "--rewarded wants watch or refuse, not '" + v + "'";
                return false;
            }
            o.rewardedWatch = v == "watch";
        } else if (a == "--start") {
            if (!value(o.start)) return false;
            int p = 0, l = 0;
            char tail = 0;
            // Uses the same trailing character test. The level has no upper limit here, since the
            // tables are not read at this point.
            if (std::sscanf(o.start.c_str(), "%d:%d%c", &p, &l, &tail) != 2 || p < 0 || p > 2 ||
                l < 1) {
                error = "--start wants PACK:LEVEL (pack 0, 1 or 2), not '" + o.start + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
