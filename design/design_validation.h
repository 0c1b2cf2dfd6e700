// Validation of a design's inputs: every number reads, the criteria can be computed, the
// tangents are usable.
#pragma once

#include <string_view>

#include "design/design_inputs.h"

namespace vz {

// The input that made the validation fail, in the order the check visits them; Tangents when
// every number reads but the three points lay no usable polygon (parallel, folding back, a
// tangent of zero length).
enum class DesignField {
    None,
    X1, // Punkt 1, northing
    Y1, // Punkt 1, easting
    XW,
    YW,
    X2,
    Y2,
    Radius,
    Widening,
    Width,
    A1,
    A2,
    Speed,
    K,
    B,
    CrossFall,
    Hmin,
    Hmax,
    Tangents,
    AxisLength, // the tangent polygon, or the axis laid into it, is kMaxAxisLength or longer
};

// The text of an input that the validation normalises: every "." and "," becomes `sep` (the
// form shows the normalised text), the value is what that text reads as.
NumberInput ReadValidatedInput(std::string_view text, char sep);

// The first input that fails, or None when the design is valid. Every input below must read as
// a number; those under a square root or acting as a radius or divisor (R, the speed, k, b,
// i, Hmin, Hmax) must be positive and finite as 32-bit values; R and A must lie within what a
// road needs (design/design_bounds.h: R and |A| at most 100 000 m) and each coordinate within
// ±10⁹ m; the tangents must be usable (not all three X equal, no tangent of zero length,
// tangent slopes dY/dX on the 32-bit values differing by at least 0.001 — a tangent whose two
// X are equal has no slope and counts as not parallel); the tangent polygon must be shorter
// than 10⁶ m (AxisLength). A valid polygon whose speed, or product R·b·i, leaves the 32-bit
// range in W1 = √(V³/(47·k)) or W2 = √(R·b·i/p) names the speed, or the largest of R, b and i.
DesignField FirstInvalidInput(const DesignInputs& in);

} // namespace vz
