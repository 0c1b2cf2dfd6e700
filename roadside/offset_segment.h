// A segment moved across itself or across a given azimuth: the offset shared by curbs and slopes.
#pragma once

#include "geometry/plane.h"

namespace vz {

// A segment moved sideways: its two end points after the move.
struct OffsetPair {
    PlanPoint first;
    PlanPoint second;
};

// Moves the segment p1→p2 by d perpendicular to itself: positive d to the right-hand side of
// the direction p1→p2, negative to the left. The direction is the segment azimuth, so a
// segment whose v-extent is below 1 cm counts as running due east or west.
OffsetPair OffsetSegment(const PlanPoint& p1, const PlanPoint& p2, double d);

// The same move across a given azimuth instead of the segment's own: for a piece that lies on
// a longer line whose azimuth is known (a tangent piece too short to carry its direction).
OffsetPair OffsetSegmentAcross(const PlanPoint& p1, const PlanPoint& p2, double d, double azimuth);

} // namespace vz
