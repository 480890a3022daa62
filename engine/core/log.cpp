/*
 * Keeps log lines in one process-wide list. Both info and error go through write, which appends
 * and then echoes if asked; one mutex guards the list and the echo flag.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {
namespace {
// A function-local static is built on first use, so logging from another file's static initialiser
// finds it ready.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogLine>& store() {
    static std::vector<LogLine> v;
    return v;
}
bool& echoFlag() {
    static bool echo = false;
    return echo;
}
}  // namespace

void Log::info(const std::string& text) { write(false, text); }
void Log::error(const std::string& text) { write(true, text); }

void Log::write(bool error, const std::string& text) {
    std::lock_guard lock(logMutex());
    store().push_back({error, text});
    if (echoFlag()) std::fprintf(stderr, "%s%s\n", error ? "error: " : "", text.c_str());
}

std::vector<LogLine> Log::lines() {
    std::lock_guard lock(logMutex());
    // The copy is made while the lock is held, so callers can walk it as other threads write.
    return store();
}

void Log::clear() {
    std::lock_guard lock(logMutex());
    store().clear();
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(logMutex());
    echoFlag() = echo;
}

bool Log::contains(const std::string& needle) {
    std::lock_guard lock(logMutex());
    for (const auto& l : store())
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
