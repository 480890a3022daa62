#pragma once
// The local wall clock. Either the machine's, or a fixed start that advances with game time
// (so headless runs are repeatable).
#include <string>

namespace eng {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class WallClock {
public:
    /// The machine's local clock.
    WallClock() = default;
    /// A fixed start; `now()` adds the game seconds passed since.
    explicit WallClock(DateTime start) : fixed_(true), start_(start) {}
    /// Parses "YYYY-MM-DDTHH:MM:SS"; false when the text is not such a time.
    static bool parse(const std::string& text, DateTime& out);
    /// The local time now; `gameSeconds` is the engine's time since start.
    DateTime now(double gameSeconds) const;
    bool fixed() const { return fixed_; }

private:
    bool fixed_ = false;
    DateTime start_{};
};

}  // namespace eng
