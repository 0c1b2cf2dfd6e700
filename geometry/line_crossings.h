// Crossings of an infinite line with a segment, a circle and an arc of a circle.
#pragma once

#include "geometry/plane.h"

namespace vz {

struct Crossing {
    bool found = false;
    PlanPoint point;
};

// The infinite line through s1, s2 against the segment p1–p2: the crossing when the lines are
// not parallel (slopes within 0.00001, or both north-south within 0.001) and it lies in the
// segment's bounding box, borders included.
Crossing LineCrossesSegment(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& p1,
                            const PlanPoint& p2);

struct ArcCrossings {
    Crossing first;
    Crossing second;
};

// The crossings of the infinite line s1–s2 (v = m·u + q) with the whole circle about c of
// radius r: the roots of (u − c.u)² + (m·u + q − c.v)² = r², solved in extended precision. A
// line whose u-extent is below 0.001 runs north-south, decided on the 64-bit difference as the
// segment test and the crossing index decide it. Crossings beyond the double range become
// infinities of their sign.
ArcCrossings LineCrossesCircle(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& c,
                               double r);

// An arc's azimuth range [from, to] as the crossing test reads it. A left-turning fillet can
// carry both azimuths a turn above 2π (an end angle below 0 adds 6.28318 to both): both come
// down by the same turn, so the range stays the arc's own; from ≥ to then wraps past north.
// An arc of no length (from = to, pieces meeting almost in line) holds nothing: read as a
// range wrapping past north it would be its whole circle.
struct AzimuthRange {
    double from, to;
    bool none;
    AzimuthRange(double f, double t);
    bool Contains(double beta) const;
};

// Whether the point x of the circle about c lies in the arc's azimuth range [from, to].
bool WithinArc(const PlanPoint& c, const PlanPoint& x, double from, double to);

// The infinite line through s1, s2 against the circle about `centre` of radius r, keeping the
// crossings whose azimuth from the centre lies in [from, to] (wrapping past north when
// from ≥ to).
ArcCrossings LineCrossesArc(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& centre,
                            double r, double from, double to);

} // namespace vz
