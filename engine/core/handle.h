#pragma once
// Weak handles: an index into the engine's object table plus a generation. A handle whose object
// is gone reads as empty; it never dangles.
#include <cstdint>
#include <functional>

namespace eng {

struct Handle {
    uint32_t index = 0;
    uint32_t gen = 0;  // 0 = never pointed at anything
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return gen != 0; }
};

}  // namespace eng
