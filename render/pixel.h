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
    return static_cast<Pixel>(v); // conversion truncates toward zero
}

} // namespace vz
