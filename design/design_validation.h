// Validation of a design's inputs: every number reads, the criteria can be computed, the
// tangents are usable.
#pragma once

#include <cstddef>
#include <string>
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
    AxisLength,   // the tangent polygon, or the axis laid into it, is kMaxAxisLength or longer
    StartStation, // the station of Punkt 1: no number, negative or beyond kMaxStartStation
    RouteVertex,  // an input of a vertex after the first (W2 … Wn)
    Route,        // the route's curves: overlapping, a vertex without deflection, a leg of 0
};

// The input that made the validation fail with its name for a message: "Pikieta
// początkowa", "R w wierzchołku W2" (a vertex's input in a route of several vertices).
struct InputFault {
    DesignField field = DesignField::None;
    std::string name;
    // A RouteVertex fault: the vertex (0-based) and its input as W1's would be named (XW, YW,
    // Radius, Widening, A1, A2; None for its arc cross-fall).
    std::size_t vertex = 0;
    DesignField vertexField = DesignField::None;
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
//
// A route of several vertices: every vertex's point, R, widening, A1, A2 and arc cross-fall
// must read and lie within the same bounds, each vertex's R passes the criteria's overflow
// check, and the legs together must be shorter than 10⁶ m; the curves' geometry is the
// route's to judge (RouteLayout). For every design, the start station must read and lie in
// [0, kMaxStartStation].
InputFault FirstInvalid(const DesignInputs& in);
DesignField FirstInvalidInput(const DesignInputs& in);

} // namespace vz
