// Rounding of roadside values to 32-bit floats without undefined behaviour for any magnitude.
#pragma once

#include <cmath>
#include <limits>

namespace vz {

// v rounded to a 32-bit float; magnitudes beyond its range become infinities of their sign
// and NaN stays NaN, as the hardware rounds, instead of the undefined out-of-range cast.
inline float RoundToSingle(long double v) {
    constexpr long double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    // Values just above the largest float still round down to it; beyond half an ulp they
    // overflow.
    constexpr long double kOverflow = kMax + kMax / (1 << 25);
    if (v >= kOverflow) return std::numeric_limits<float>::infinity();
    if (v <= -kOverflow) return -std::numeric_limits<float>::infinity();
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

} // namespace vz
