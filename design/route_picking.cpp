// Finding the vertex, the curve or the leg of a route nearest a point picked on the plan.
#include "design/route_picking.h"

#include <cmath>
#include <limits>

namespace vz {

namespace {

double Distance(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

// The point of segment ab nearest p.
PlanPoint NearestOnSegment(const PlanPoint& a, const PlanPoint& b, const PlanPoint& p) {
    const double du = b.u - a.u, dv = b.v - a.v;
    const double length2 = du * du + dv * dv;
    if (!(length2 > 0)) return a;
    double t = ((p.u - a.u) * du + (p.v - a.v) * dv) / length2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return {a.u + t * du, a.v + t * dv};
}

// Chords a curve is sampled by when its distance from a point is taken: at the plan's
// scales a chord of a curve this short lies within a pixel or two of its arc.
constexpr int kCurveSamples = 32;

double CurveDistance(const RouteCurve& c, const PlanPoint& p) {
    const Alignment& a = c.alignment;
    if (!c.laid) return Distance(a.w, p);
    const CurveLayout& l = a.layout;
    const double from = l.Clothoid1StartStation, to = l.Clothoid2StartStation;
    double best = std::numeric_limits<double>::infinity();
    PlanPoint previous = PointAtStation(a, from);
    for (int k = 1; k <= kCurveSamples; ++k) {
        const PlanPoint next = PointAtStation(a, from + (to - from) * k / kCurveSamples);
        best = std::min(best, Distance(NearestOnSegment(previous, next, p), p));
        previous = next;
    }
    return best;
}

// Route point k in the route's frame: 0 Punkt 1, 1 … n the vertices, n + 1 Punkt 2.
PlanPoint RoutePointLocal(const RouteLayout& route, std::size_t k) {
    const RouteInput& in = route.Input();
    const PlanPoint& s = k == 0                   ? in.start
                         : k > in.vertices.size() ? in.end
                                                  : in.vertices[k - 1].point;
    return {s.u - route.Origin().u, s.v - route.Origin().v};
}

// Punkt 1, the vertices and Punkt 2 in the route's frame.
std::vector<PlanPoint> TangentPolygon(const RouteLayout& route) {
    std::vector<PlanPoint> polygon;
    for (std::size_t k = 0; k <= route.Input().vertices.size() + 1; ++k)
        polygon.push_back(RoutePointLocal(route, k));
    return polygon;
}

} // namespace

std::optional<std::size_t> VertexNear(const std::vector<PlanPoint>& polygon, const PlanPoint& p,
                                      double reach) {
    std::optional<std::size_t> found;
    double best = reach;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        const double d = Distance(polygon[i], p);
        if (d <= best) {
            best = d;
            found = i - 1;
        }
    }
    return found;
}

std::optional<std::size_t> VertexNear(const RouteLayout& route, const PlanPoint& p, double reach) {
    return VertexNear(TangentPolygon(route), p, reach);
}

std::optional<std::size_t> CurveNear(const RouteLayout& route, const PlanPoint& p, double reach) {
    std::optional<std::size_t> found;
    double best = reach;
    for (std::size_t i = 0; i < route.Curves().size(); ++i) {
        const double d = CurveDistance(route.Curves()[i], p);
        if (d <= best) {
            best = d;
            found = i;
        }
    }
    return found;
}

std::optional<LegPick> LegNear(const std::vector<PlanPoint>& polygon, const PlanPoint& p,
                               double reach) {
    std::optional<LegPick> found;
    double best = reach;
    for (std::size_t leg = 0; leg + 1 < polygon.size(); ++leg) {
        const PlanPoint q = NearestOnSegment(polygon[leg], polygon[leg + 1], p);
        const double d = Distance(q, p);
        if (d <= best) {
            best = d;
            found = LegPick{leg, q};
        }
    }
    return found;
}

std::optional<LegPick> LegNear(const RouteLayout& route, const PlanPoint& p, double reach) {
    return LegNear(TangentPolygon(route), p, reach);
}

} // namespace vz
