// Routes for tests and benchmarks: polylines of vertices with the factory criteria.
#pragma once

#include <cmath>
#include <vector>

#include "design/route_layout.h"
#include "tests/support/factory_design.h"

namespace vz::test {

// The route through `points` (Punkt 1, W1 … Wn, Punkt 2; survey coordinates) with R, A1 and
// A2 at every vertex, the factory criteria and the start station `start`.
inline RouteInput RouteThrough(const std::vector<PlanPoint>& points, float R, float A1, float A2,
                               double start = 0) {
    RouteInput in;
    in.start = points.front();
    in.end = points.back();
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        in.vertices.push_back({points[k], R, A1, A2});
    }
    in.startStation = start;
    in.criteria = FactoryCriteria();
    return in;
}

// The points from `from` along legs of the given lengths (m), the first heading `heading`
// (direction angle, rad) and each next one turned by the next of `turns` (rad, + left).
inline std::vector<PlanPoint> Legs(PlanPoint from, double heading,
                                   const std::vector<double>& lengths,
                                   const std::vector<double>& turns) {
    std::vector<PlanPoint> points{from};
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (k > 0) heading += turns[k - 1];
        from = {from.u + lengths[k] * std::cos(heading), from.v + lengths[k] * std::sin(heading)};
        points.push_back(from);
    }
    return points;
}

// A winding road of n vertices: legs of 400 m turning 0.5 rad left and right by turns, with
// R = 300 and A = 150 at every vertex, starting at `from` heading north-east.
inline RouteInput WindingRoute(std::size_t n, PlanPoint from = {}) {
    std::vector<double> lengths(n + 1, 400.0);
    std::vector<double> turns;
    for (std::size_t i = 0; i < n; ++i) {
        turns.push_back(i % 2 == 0 ? 0.5 : -0.5);
    }
    return RouteThrough(Legs(from, 0.8, lengths, turns), 300, 150, 150);
}

} // namespace vz::test
