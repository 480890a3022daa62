#pragma once
// The engine log: plain and error lines, kept in order so tests and dumps can read them.
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct LogLine {
    bool error = false;
    std::string text;
};

class Log {
public:
    /// Writes a plain line.
    static void info(const std::string& text);
    /// Writes an error line.
    static void error(const std::string& text);
    /// Every line written since the last clear, in order.
    static std::vector<LogLine> lines();
    /// Forgets every line (tests start from an empty log).
    static void clear();
    /// Whether lines are echoed to stderr as they are written.
    static void setEcho(bool echo);
    /// True when some line contains `needle`.
    static bool contains(const std::string& needle);

private:
    static void write(bool error, const std::string& text);
};

}  // namespace eng
