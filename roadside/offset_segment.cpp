// A segment moved across itself or across a given azimuth: the offset shared by curbs and slopes.
#include "roadside/offset_segment.h"

#include <cmath>

namespace vz {

OffsetPair OffsetSegmentAcross(const PlanPoint& p1, const PlanPoint& p2, double d, double azimuth) {
    // The right-hand normal of the direction (sin θ, cos θ) is (cos θ, −sin θ).
    const double du = d * std::cos(azimuth);
    const double dv = -d * std::sin(azimuth);
    return {{p1.u + du, p1.v + dv}, {p2.u + du, p2.v + dv}};
}

OffsetPair OffsetSegment(const PlanPoint& p1, const PlanPoint& p2, double d) {
    return OffsetSegmentAcross(p1, p2, d, SegmentAzimuth(p1.u, p1.v, p2.u, p2.v));
}

} // namespace vz
