// Safe conversion of a plan-derived coordinate to a pixel: truncation toward zero that
// never reaches undefined behaviour.
#pragma once

#include <cmath>

#include "render/canvas.h"

namespace vz {

// Far beyond any bitmap, yet small enough that differences of two such values and
// their float products stay exact enough for the back end's clipping.
constexpr Pixel kPixelLimit = Pixel{1} << 52;

// trunc(v) toward zero; NaN gives kNoPixel, infinities and magnitudes beyond
// kPixelLimit saturate to +-kPixelLimit.
inline Pixel TruncToPixel(long double v) {
    if (std::isnan(v)) return kNoPixel;
    if (v >= static_cast<long double>(kPixelLimit)) return kPixelLimit;
    if (v <= -static_cast<long double>(kPixelLimit)) return -kPixelLimit;
    // The direct conversion of an extended value switches the FPU's rounding mode twice,
    // which stalls the pipeline on every pixel. The SSE truncation of the nearest double is
    // fast; rounding to a double can only carry a value past the whole number next to it
    // away from zero (whole numbers below 2^53 are doubles), and one step back corrects that.
    Pixel p = static_cast<Pixel>(static_cast<double>(v));
    if (v >= 0) {
        if (static_cast<long double>(p) > v) --p;
    } else if (static_cast<long double>(p) < v) {
        ++p;
    }
    return p;
}

} // namespace vz
