// Finding the vertex, the curve or the leg of a route nearest a point picked on the plan.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "design/route_layout.h"

namespace vz {

// The vertex (0-based) of `route` nearest `p` within `reach`, or none. `p` and the result
// are in the route's frame (Origin()); reach in metres.
std::optional<std::size_t> VertexNear(const RouteLayout& route, const PlanPoint& p, double reach);
// The same over a tangent polygon given point by point (Punkt 1, the vertices, Punkt 2), as the
// form holds it when no route is laid.
std::optional<std::size_t> VertexNear(const std::vector<PlanPoint>& polygon, const PlanPoint& p,
                                      double reach);

// The vertex whose curve (its axis from its start to its end, or its vertex when no curve is
// laid) passes nearest `p` within `reach`, or none.
std::optional<std::size_t> CurveNear(const RouteLayout& route, const PlanPoint& p, double reach);

// The leg of the tangent polygon (0 from Punkt 1 to W1, k from Wk to Wk+1) nearest `p`
// within `reach`, with the point of the leg nearest `p`; none when no leg is that near.
struct LegPick {
    std::size_t leg = 0;
    PlanPoint point;
};
std::optional<LegPick> LegNear(const RouteLayout& route, const PlanPoint& p, double reach);
// The same over a tangent polygon given point by point.
std::optional<LegPick> LegNear(const std::vector<PlanPoint>& polygon, const PlanPoint& p,
                               double reach);

} // namespace vz
