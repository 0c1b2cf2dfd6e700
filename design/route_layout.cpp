// A route laid out for the plan: every curve by the single design's solver, joints, stations.
#include "design/route_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "design/local_origin.h"
#include "geometry/numtext.h"
#include "geometry/solver.h"
#include "geometry/tangent_polygon.h"

namespace vz {

namespace {

bool SamePoint(const PlanPoint& a, const PlanPoint& b) {
    return a.u == b.u && a.v == b.v;
}

// The criteria inputs a route shares; R and gamma are each curve's own.
bool SameSharedCriteria(const CriteriaInput& a, const CriteriaInput& b) {
    return a.V == b.V && a.k == b.k && a.p == b.p && a.b == b.b && a.i == b.i && a.Hmin == b.Hmin &&
           a.Hmax == b.Hmax && a.useW1 == b.useW1 && a.useW2 == b.useW2 && a.useW3 == b.useW3 &&
           a.useW4 == b.useW4 && a.useW5 == b.useW5 && a.useW6 == b.useW6 &&
           a.onlyCheck == b.onlyCheck;
}

// Two points of the route on one spot as the 32-bit solver sees them, the rule of the usable
// tangents: a leg whose ends round to the same 32-bit point has no direction.
bool OneSpot(const PlanPoint& a, const PlanPoint& b) {
    return static_cast<float>(a.u) == static_cast<float>(b.u) &&
           static_cast<float>(a.v) == static_cast<float>(b.v);
}

// Every point of a layout moved by (du, dv); the clothoids' points only where they exist.
void Shift(CurveLayout& l, double du, double dv) {
    if (du == 0 && dv == 0) return;
    const auto move = [du, dv](double& u, double& v) {
        u += du;
        v += dv;
    };
    ArcBlock& a = l.ArcBlock;
    move(l.VertexU, l.VertexV);
    move(a.ArcStartU, a.ArcStartV);
    move(a.ArcEndU, a.ArcEndV);
    move(a.ArcMidU, a.ArcMidV);
    move(a.CentreU, a.CentreV);
    if (!l.HasClothoids) return;
    move(l.Clothoid1StartU, l.Clothoid1StartV);
    move(l.Clothoid1EndU, l.Clothoid1EndV);
    move(l.Clothoid2StartU, l.Clothoid2StartV);
    move(l.Clothoid2EndU, l.Clothoid2EndV);
}

// The local station of the joint after a curve: KK, the plain arc's end, or the vertex.
double JointAfterStation(const CurveLayout& l) {
    if (l.HasClothoids) return l.Clothoid2StartStation;
    if (l.HasArc) return l.ArcEndStation;
    return l.VertexStation;
}

std::string PointName(std::size_t k, std::size_t vertexCount) {
    if (k == 0) return "Punkt 1";
    if (k > vertexCount) return "Punkt 2";
    return VertexName(k - 1, vertexCount);
}

} // namespace

std::string RouteProblemText(const RouteProblem& p, std::size_t n, char sep) {
    switch (p.kind) {
    case RouteProblemKind::None:
        return {};
    case RouteProblemKind::VertexCount:
        return "Trasa musi mieć od 1 do " + std::to_string(kMaxRouteVertices) + " wierzchołków";
    case RouteProblemKind::StartStation:
        return "Pikieta początkowa poza zakresem od 0 do " +
               FormatMask(kMaxStartStation, "0", sep) + " m";
    case RouteProblemKind::SamePlace:
        return PointName(p.index, n) + " i " + PointName(p.index + 1, n) + " leżą w jednym miejscu";
    case RouteProblemKind::NoDeflection:
        return "Brak kąta zwrotu w wierzchołku " + VertexName(p.index, n);
    case RouteProblemKind::Overlap: {
        // Whole centimetres upwards; the small allowance keeps 12.34 (1234.0000000000002
        // cm in binary) at 12,34.
        const long double cm = std::ceil(static_cast<long double>(p.overlap) * 100 - 1e-6L);
        return "Łuki " + VertexName(p.index, n) + " i " + VertexName(p.index + 1, n) +
               " zachodzą na siebie o " + FormatMask(cm / 100, "0.00", sep) + " m";
    }
    }
    return {};
}

RouteLayout::RouteLayout(RouteInput input) : input_(std::move(input)) {
    LayAll();
}

const PlanPoint& RouteLayout::PointOfRoute(std::size_t k) const {
    if (k == 0) return input_.start;
    if (k > Count()) return input_.end;
    return input_.vertices[k - 1].point;
}

PlanPoint RouteLayout::Local(const PlanPoint& survey) const {
    return {survey.u - origin_.u, survey.v - origin_.v};
}

PlanPoint RouteLayout::FrameOrigin() const {
    // For one vertex this is LocalOrigin(Punkt 1, W, Punkt 2) itself.
    return outOfReach_ == 0 ? PlanPoint{} : LocalOriginAt(input_.vertices.front().point);
}

RouteProblem RouteLayout::Problem() const {
    if (routeProblem_.kind != RouteProblemKind::None) return routeProblem_;
    if (bad_.empty()) return {};
    return slots_[*bad_.begin()];
}

void RouteLayout::SetSlot(std::size_t slot, const RouteProblem& problem) {
    slots_[slot] = problem;
    if (problem.kind == RouteProblemKind::None) {
        bad_.erase(slot);
    } else {
        bad_.insert(slot);
    }
}

void RouteLayout::LayAll() {
    const std::size_t n = Count();
    curves_.clear();
    left_.clear();
    slots_.clear();
    bad_.clear();
    routeProblem_ = {};
    endStation_ = input_.startStation;
    if (n == 0 || n > kMaxRouteVertices) {
        routeProblem_ = {RouteProblemKind::VertexCount};
        return;
    }
    outOfReach_ = 0;
    for (std::size_t k = 0; k < n + 2; ++k) {
        if (!WithinLocalReach(PointOfRoute(k))) ++outOfReach_;
    }
    origin_ = FrameOrigin();
    CheckStartStation();
    curves_.resize(n);
    left_.assign(n + 1, 0);
    slots_.assign(2 * n + 1, {});
    Relay(0, n - 1);
    Rebase(0);
}

void RouteLayout::CheckStartStation() {
    const double s = input_.startStation;
    routeProblem_ = s >= 0 && s <= kMaxStartStation ? RouteProblem{}
                                                    : RouteProblem{RouteProblemKind::StartStation};
}

void RouteLayout::CheckVertex(std::size_t i) {
    const PlanPoint& b = PointOfRoute(i);
    const PlanPoint& w = PointOfRoute(i + 1);
    const PlanPoint& a = PointOfRoute(i + 2);
    RouteCurve& c = curves_[i];
    // A leg without length is named as such (its slot); the vertex lays no curve.
    c.laid = !OneSpot(b, w) && !OneSpot(w, a);
    // The usable-tangents rule of the single design, on X (northing) and Y (easting).
    const bool usable = !c.laid || TangentsUsable(b.v, b.u, w.v, w.u, a.v, a.u);
    SetSlot(2 * i + 1, usable ? RouteProblem{} : RouteProblem{RouteProblemKind::NoDeflection, i});
    c.laid = c.laid && usable;
}

void RouteLayout::Solve(std::size_t i) {
    RouteCurve& c = curves_[i];
    const RouteVertex& vertex = input_.vertices[i];
    const PlanPoint& survey = vertex.point;
    c.criteria = input_.criteria;
    c.criteria.R = vertex.radius;
    c.messages.clear();
    if (!c.laid) {
        c.frame = origin_;
        // As the solver leaves a polygon no case fits: the axis turns at the vertex.
        CurveLayout& l = c.alignment.layout;
        l = CurveLayout{};
        const PlanPoint w = Local(survey);
        ArcBlock& arc = l.ArcBlock;
        l.VertexU = arc.ArcStartU = arc.ArcEndU = arc.ArcMidU = arc.CentreU = w.u;
        l.VertexV = arc.ArcStartV = arc.ArcEndV = arc.ArcMidV = arc.CentreV = w.v;
        c.criteria.gamma = 0;
        c.range = {};
        c.T1 = c.T2 = 0;
        return;
    }
    // The single design of the legs, in the frame of its own three points.
    const PlanPoint& before = PointOfRoute(i);
    const PlanPoint& after = PointOfRoute(i + 2);
    c.frame = LocalOrigin(before, survey, after);
    const auto f = [](double x) { return static_cast<float>(x); };
    const auto inFrame = [&c](const PlanPoint& p) {
        return PlanPoint{p.u - c.frame.u, p.v - c.frame.v};
    };
    const PlanPoint p1 = inFrame(before);
    const PlanPoint w = inFrame(survey);
    const PlanPoint p2 = inFrame(after);
    MessageSink notify = [&c](std::string_view message) { c.messages.emplace_back(message); };
    ++solves_;
    SolverResult solved =
        SolveTransitionCurve(f(p1.u), f(p1.v), f(w.u), f(w.v), f(w.u), f(w.v), f(p2.u), f(p2.v),
                             vertex.radius, vertex.a1, vertex.a2, c.criteria, notify);
    CurveLayout& l = solved.layout;
    Shift(l, c.frame.u - origin_.u, c.frame.v - origin_.v);
    // The range beside the criteria is the one of the laid curve's deflection angle: the
    // solver's own when it limited A with that angle.
    c.criteria.gamma = l.ArcBlock.DeflectionAngle;
    c.range = solved.criteriaEvaluated ? solved.criteriaRange : EvaluateCriteria(c.criteria);
    c.T1 = l.HasClothoids ? l.Tangent1Length : (l.HasArc ? l.ArcBlock.TangentT : 0.0);
    c.T2 = l.HasClothoids ? l.Tangent2Length : (l.HasArc ? l.ArcBlock.TangentT : 0.0);
    c.chords = std::make_shared<const CurveChords>(AlignmentChords(l));
    c.alignment.layout = std::move(l);
}

void RouteLayout::Station(std::size_t i) {
    const std::size_t n = Count();
    const auto jointBefore = [this](std::size_t k) {
        const CurveLayout& l = curves_[k].alignment.layout;
        if (l.HasClothoids) return PlanPoint{l.Clothoid1StartU, l.Clothoid1StartV};
        if (l.HasArc) return PlanPoint{l.ArcBlock.ArcStartU, l.ArcBlock.ArcStartV};
        return Local(input_.vertices[k].point);
    };
    const auto jointAfter = [this](std::size_t k) {
        const CurveLayout& l = curves_[k].alignment.layout;
        if (l.HasClothoids) return PlanPoint{l.Clothoid2StartU, l.Clothoid2StartV};
        if (l.HasArc) return PlanPoint{l.ArcBlock.ArcEndU, l.ArcBlock.ArcEndV};
        return Local(input_.vertices[k].point);
    };
    RouteCurve& c = curves_[i];
    const PlanPoint p1 = i == 0 ? Local(input_.start) : jointAfter(i - 1);
    const PlanPoint p2 = i + 1 == n ? Local(input_.end) : jointBefore(i + 1);
    Alignment a = AssignStations(c.alignment.layout, p1, Local(input_.vertices[i].point), p2, 0.0);
    // Only the route's own ends move out; a joint is where the next curve starts.
    if (i == 0) a = ExtendTangentStart(a);
    if (i + 1 == n) a = ExtendTangentEnd(a);
    c.alignment = std::move(a);
    c.revision = ++revisions_;
}

void RouteLayout::CheckLeg(std::size_t leg) {
    const std::size_t n = Count();
    const PlanPoint& a = PointOfRoute(leg);
    const PlanPoint& b = PointOfRoute(leg + 1);
    if (OneSpot(a, b)) {
        left_[leg] = 0;
        SetSlot(2 * leg, {RouteProblemKind::SamePlace, leg});
        return;
    }
    const double before = leg == 0 ? 0.0 : curves_[leg - 1].T2;
    const double after = leg == n ? 0.0 : curves_[leg].T1;
    left_[leg] = std::hypot(b.u - a.u, b.v - a.v) - before - after;
    const bool between = leg > 0 && leg < n && curves_[leg - 1].laid && curves_[leg].laid;
    SetSlot(2 * leg, between && left_[leg] < -kJointTolerance
                         ? RouteProblem{RouteProblemKind::Overlap, leg - 1, -left_[leg]}
                         : RouteProblem{});
}

void RouteLayout::Relay(std::size_t first, std::size_t last) {
    const std::size_t n = Count();
    for (std::size_t i = first; i <= last; ++i) {
        CheckVertex(i);
        Solve(i);
    }
    // A neighbour's joint moved with the curve's ends: its stations are assigned again.
    const std::size_t from = first == 0 ? 0 : first - 1;
    const std::size_t to = std::min(last + 1, n - 1);
    for (std::size_t i = from; i <= to; ++i) {
        Station(i);
    }
    for (std::size_t leg = first; leg <= last + 1; ++leg) {
        CheckLeg(leg);
    }
}

void RouteLayout::Rebase(std::size_t from) {
    // stationBase(i + 1) = stationBase(i) + the local station of curve i's end (KK), in double:
    // the 32-bit local stations stay short, the sum keeps millimetres at any station.
    const double start = std::isfinite(input_.startStation) ? input_.startStation : 0.0;
    for (std::size_t i = from; i < curves_.size(); ++i) {
        curves_[i].stationBase = i == 0 ? start
                                        : curves_[i - 1].stationBase +
                                              JointAfterStation(curves_[i - 1].alignment.layout);
    }
    endStation_ = curves_.back().stationBase + curves_.back().alignment.endStation;
}

void RouteLayout::SetVertex(std::size_t index, const RouteVertex& vertex) {
    RouteVertex& old = input_.vertices[index];
    if (old == vertex || curves_.empty()) {
        old = vertex;
        if (curves_.empty()) LayAll();
        return;
    }
    const bool moved = !SamePoint(old.point, vertex.point);
    outOfReach_ += !WithinLocalReach(vertex.point);
    outOfReach_ -= !WithinLocalReach(old.point);
    old = vertex;
    const PlanPoint origin = FrameOrigin();
    if (!SamePoint(origin, origin_)) {
        LayAll();
        return;
    }
    // A moved vertex changes the legs of its neighbours' curves too.
    const std::size_t first = moved && index > 0 ? index - 1 : index;
    const std::size_t last = moved ? std::min(index + 1, Count() - 1) : index;
    Relay(first, last);
    Rebase(first == 0 ? 0 : first - 1);
}

void RouteLayout::Update(const RouteInput& in) {
    const std::size_t n = in.vertices.size();
    if (n != Count() || curves_.empty() || !SameSharedCriteria(in.criteria, input_.criteria)) {
        input_ = in;
        LayAll();
        return;
    }
    // Which curves are solved again: a moved point's own curve and its neighbours' (their
    // legs end at it), a vertex whose R or A changed its own.
    std::vector<char> solve(n, 0);
    const auto mark = [&solve, n](std::size_t lo, std::size_t hi) {
        for (std::size_t j = lo; j <= std::min(hi, n - 1); ++j) {
            solve[j] = 1;
        }
    };
    const auto moveTo = [this](PlanPoint& p, const PlanPoint& to) {
        outOfReach_ += !WithinLocalReach(to);
        outOfReach_ -= !WithinLocalReach(p);
        p = to;
    };
    if (!SamePoint(in.start, input_.start)) {
        moveTo(input_.start, in.start);
        mark(0, 0);
    }
    if (!SamePoint(in.end, input_.end)) {
        moveTo(input_.end, in.end);
        mark(n - 1, n - 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        RouteVertex& old = input_.vertices[i];
        const RouteVertex& now = in.vertices[i];
        if (old == now) continue;
        if (!SamePoint(old.point, now.point)) {
            mark(i == 0 ? 0 : i - 1, i + 1);
        } else {
            mark(i, i);
        }
        moveTo(old.point, now.point);
        old = now;
    }
    input_.startStation = in.startStation;
    input_.criteria = in.criteria;
    if (!SamePoint(FrameOrigin(), origin_)) {
        LayAll();
        return;
    }
    CheckStartStation();
    for (std::size_t i = 0; i < n;) {
        if (!solve[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < n && solve[j + 1]) {
            ++j;
        }
        Relay(i, j);
        i = j + 1;
    }
    Rebase(0);
}

std::size_t RouteLayout::CurveIndexAt(double s) const {
    if (curves_.empty()) return 0;
    const auto after =
        std::partition_point(curves_.begin() + 1, curves_.end(),
                             [s](const RouteCurve& c) { return c.stationBase <= s; });
    return static_cast<std::size_t>(after - curves_.begin()) - 1;
}

PlanPoint RouteLayout::PointAt(double s) const {
    const RouteCurve& c = curves_[CurveIndexAt(s)];
    return PointAtStation(c.alignment, s - c.stationBase);
}

float RouteLayout::DirectionAt(double s) const {
    const RouteCurve& c = curves_[CurveIndexAt(s)];
    return DirectionAtStation(c.alignment, s - c.stationBase);
}

ExactRoute RouteLayout::Exact() const {
    ExactRoute r{input_.start, {}, input_.end, input_.startStation};
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const PlanPoint& w = input_.vertices[i].point;
        const ExactDesign d =
            ExactDesignFromLayout(curves_[i].alignment.layout, {}, w, {}, input_.startStation);
        r.vertices.push_back({w, d.R, d.A1, d.A2});
    }
    return r;
}

} // namespace vz
