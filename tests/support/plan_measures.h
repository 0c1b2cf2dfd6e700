// Distances in the plan that tests check results against, worked out apart from the library.
#pragma once

#include <cmath>

#include "geometry/plane.h"

namespace vz::test {

// A national-grid place: easting (Y) 6 500 000, northing (X) 5 800 000.
inline constexpr PlanPoint kNationalGrid{6500000.0, 5800000.0};

// Distance between two plan points, in metres.
inline double Dist(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

// Distance of p from the line through a and b.
inline double DistanceFromLine(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b) {
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    return std::fabs(du * (p.v - a.v) - dv * (p.u - a.u)) / std::hypot(du, dv);
}

// Signed distance of p from the line a→b, positive on its right-hand side.
inline double SideOffset(const PlanPoint& p, const PlanPoint& a, const PlanPoint& b) {
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    return ((p.u - a.u) * dv - (p.v - a.v) * du) / std::hypot(du, dv);
}

} // namespace vz::test
