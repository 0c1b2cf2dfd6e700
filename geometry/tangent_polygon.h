// Whether three points lay a usable tangent polygon for the transition-curve solver.
#pragma once

namespace vz {

// Point 1, the vertex W and point 2 (X the northing, Y the easting) lay a usable polygon when
// not all three X values are equal, neither tangent has zero length and the tangent slopes
// dY/dX differ by at least 0.001 — parallel tangents and a polygon folding back on itself are
// not. The solver works in 32 bits: the lengths and slopes are taken on the values rounded to
// 32 bits. A tangent whose two X values are equal has no such slope and counts as not parallel.
bool TangentsUsable(double x1, double y1, double xw, double yw, double x2, double y2);

} // namespace vz
