// Stationing along the road axis: stations of the main points, points and directions at a station.
#pragma once

#include "geometry/curve_layout.h"
#include "geometry/plane.h"

namespace vz {

// The road axis: Punkt 1 along tangent 1, clothoid 1, the arc, clothoid 2, tangent 2 to
// Punkt 2. A station is the length in metres along the axis from Punkt 1.
//
// Laying out a curve (what every redraw does):
//   SolverResult s = SolveTransitionCurve(p1.u, p1.v, w.u, w.v, w.u, w.v, p2.u, p2.v,
//                                         R, A1, A2, criteria, notify);
//   Alignment a = ExtendTangentEnds(AssignStations(s.layout, p1, w, p2, 0.0));
//   PlanPoint p = PointAtStation(a, 100.0);
struct Alignment {
    CurveLayout layout; // with its station fields filled
    PlanPoint p1;       // Punkt 1, station startStation
    PlanPoint w;        // Punkt W, the typed vertex
    PlanPoint p2;       // Punkt 2, station endStation
    double startStation = 0;
    double endStation = 0;
    bool operator==(const Alignment&) const = default;
};

// Fills the station fields of `layout` (each rounded to 32 bits, the next one computed from
// the rounded value) with Punkt 1 at station `start`, and the end station of Punkt 2:
// the vertex at |P1 W| + start along tangent 1, PK1 = vertex − Tangent1Length, then the
// clothoids by their lengths L, the arc by ArcLength, tangent 2 from KK2 to Punkt 2. Without
// clothoids PK1 = PLK = arc start = vertex − TangentT, KLK = KK2 = arc end.
Alignment AssignStations(const CurveLayout& layout, const PlanPoint& p1, const PlanPoint& w,
                         const PlanPoint& p2, double start);

// Plan point of the axis at station s, clamped to [startStation, endStation]. A station on
// the boundary of two pieces belongs to: tangent 1 at PK1, clothoid 1 at PLK, clothoid 2 at
// KLK, tangent 2 at KK2 (an arc of zero length holds no station). A tangent piece of zero
// length yields its end on the curve.
PlanPoint PointAtStation(const Alignment& a, double s);

// Direction angle of the axis at station s (clamped to [start + 0.02, end − 0.02], the upper
// clamp last) pointing back towards Punkt 1, from the chord of the axis points at s ± 0.01.
// Add or subtract 1.570795 for the direction across the axis.
float DirectionAtStation(const Alignment& a, double s);

// Point of the circle about `centre` (rounded to 32 bits) with radius R at the azimuth t:
// t grows clockwise as drawn.
PlanPoint ArcPointClockwise(const PlanPoint& centre, float R, float t);
// The same at the angle t counted counter-clockwise from +v, evaluated as the azimuth
// 6.28318 − t (rounded to 32 bits): t grows counter-clockwise as drawn.
PlanPoint ArcPointCounterClockwise(const PlanPoint& centre, float R, float t);

// A tangent end point nearer to the vertex than the curve's end on that tangent (PK1 and
// KK2, or the arc's start and end without clothoids) moves outward along its tangent to
// 10 m beyond the curve's end, and the stations are assigned again from the alignment's
// start station. Without an arc nothing moves.
Alignment ExtendTangentEnds(const Alignment& a);
// Its two halves: Punkt 1 alone, and Punkt 2 alone (a route moves out only its first curve's
// start and its last curve's end). ExtendTangentEnds(a) is ExtendTangentEnd(ExtendTangentStart(a)).
Alignment ExtendTangentStart(const Alignment& a);
Alignment ExtendTangentEnd(const Alignment& a);

} // namespace vz
