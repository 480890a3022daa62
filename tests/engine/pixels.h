#pragma once
// Colours and pixel comparisons shared by the drawing and interface tests.
#include <cstdlib>
#include <string>

#include "engine/render/image.h"

namespace pixeltest {

inline constexpr eng::Rgba kBlack{0, 0, 0, 255};
inline constexpr eng::Rgba kRed{255, 0, 0, 255};
inline constexpr eng::Rgba kGreen{0, 255, 0, 255};
inline constexpr eng::Rgba kBlue{0, 0, 255, 255};

/// Close in every colour channel (alpha is not compared).
inline bool near(eng::Rgba a, eng::Rgba b, int tol = 6) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol;
}

inline std::string str(eng::Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace pixeltest
