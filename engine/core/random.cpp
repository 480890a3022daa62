/*
 * Makes PCG32 numbers: next() steps a 64-bit state and returns a scramble of its old value, and
 * the float and integer forms fit one such draw to their interval.
 */
#include "engine/core/random.h"

namespace eng {

void Random::setSeed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking keeps the left shift below 32: rot 0 gives 0, rot 5 gives 27.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since hi - lo can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

}  // namespace eng
