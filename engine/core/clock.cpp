/*
 * Parses a fixed start time and tells the local time, either from the system clock or as that
 * start plus the game seconds passed.
 */
#include "engine/core/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

bool WallClock::parse(const std::string& text, DateTime& out) {
    DateTime t;
    char tail = 0;
    // The extra %c catches trailing text: it would make the count 7 instead of 6. out is written
    // only on success.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6)
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    out = t;
    return true;
}

DateTime WallClock::now(double gameSeconds) const {
    std::tm tm{};
    if (fixed_) {
        tm.tm_year = start_.year - 1900;
        tm.tm_mon = start_.month - 1;
        tm.tm_mday = start_.day;
        tm.tm_hour = start_.hour;
        tm.tm_min = start_.minute;
        // From second 59, 2.7 game seconds give 61, which mktime() turns into second 1 of the next
        // minute.
        tm.tm_sec = start_.second + static_cast<int>(std::floor(gameSeconds));
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);  // normalises the seconds into minutes, days, ...
        localtime_r(&t, &tm);
    } else {
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &tm);
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace eng
