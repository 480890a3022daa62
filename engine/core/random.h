#pragma once
// A seedable uniform random source with the same results on every platform (PCG32).
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    /// Restarts the sequence from `seed`.
    void setSeed(uint64_t seed);
    /// Uniform float in [lo, hi], both ends included.
    float range(float lo, float hi);
    /// Uniform integer in [lo, hi), the upper end excluded; lo when hi <= lo.
    int range(int lo, int hi);
    /// Uniform float in [0, 1].
    float value();
    uint32_t next();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace eng
