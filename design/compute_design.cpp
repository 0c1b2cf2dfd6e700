// The design computed from its inputs: validation, solver, stations, criteria, ramps, slopes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "design/design.h"
#include "design/design_bounds.h"
#include "design/local_origin.h"
#include "geometry/solver.h"
#include "render/draw_context.h"

namespace vz {

namespace {

float Single(const NumberInput& n) {
    return static_cast<float>(n.value.value_or(0.0));
}

PlanPoint Survey(const SurveyPointInput& p) {
    // The grid holds X (northing) and Y (easting); a plan point is (easting u, northing v).
    return {p.y.value.value_or(0.0), p.x.value.value_or(0.0)};
}

void ReadValues(const DesignInputs& in, Design& d) {
    const PlanPoint typed[3] = {Survey(in.point1), Survey(in.vertex), Survey(in.point2)};
    d.origin = LocalOrigin(typed[0], typed[1], typed[2]);
    d.point1 = LocalPoint(typed[0], d.origin);
    d.vertex = LocalPoint(typed[1], d.origin);
    d.point2 = LocalPoint(typed[2], d.origin);
    d.radius = Single(in.radius);
    d.a1 = Single(in.a1);
    d.a2 = Single(in.a2);
    CriteriaInput& c = d.criteria;
    c.V = Single(in.speed);
    c.R = d.radius;
    c.k = Single(in.k);
    c.p = Single(in.rampGradient);
    c.b = Single(in.b);
    c.i = Single(in.crossFall);
    c.Hmin = Single(in.hmin);
    c.Hmax = Single(in.hmax);
    c.useW1 = true;
    c.useW2 = in.useW2;
    c.useW3 = in.useW3;
    c.useW4 = in.useW4;
    c.useW5 = in.useW5;
    c.useW6 = true;
    c.onlyCheck = in.onlyCheckA;
    d.halfWidth = in.width.value.value_or(0.0) * 0.5;
    d.widening = in.widening.value.value_or(0.0);
}

void LayOutAxis(Design& d) {
    auto f = [](double v) { return static_cast<float>(v); };
    const PlanPoint &p1 = d.point1, &w = d.vertex, &p2 = d.point2;
    MessageSink notify = [&d](std::string_view message) { d.messages.emplace_back(message); };
    const SolverResult solved =
        SolveTransitionCurve(f(p1.u), f(p1.v), f(w.u), f(w.v), f(w.u), f(w.v), f(p2.u), f(p2.v),
                             d.radius, d.a1, d.a2, d.criteria, notify);
    d.alignment = ExtendTangentEnds(AssignStations(solved.layout, p1, w, p2, 0.0));
    // The range beside the criteria is the one of the laid-out curve's deflection angle: the
    // solver's own when it limited A with that angle.
    d.criteria.gamma = d.alignment.layout.ArcBlock.DeflectionAngle;
    d.range = solved.criteriaEvaluated ? solved.criteriaRange : EvaluateCriteria(d.criteria);
    d.report = BuildElementReport(d.alignment.layout);
}

RouteInput RouteInputOf(const DesignInputs& in, const CriteriaInput& criteria) {
    RouteInput r;
    r.start = Survey(in.point1);
    r.end = Survey(in.point2);
    for (std::size_t i = 0; i < in.VertexCount(); ++i) {
        const VertexInput v = in.Vertex(i);
        r.vertices.push_back({Survey(v.point), Single(v.radius), Single(v.a1), Single(v.a2)});
    }
    r.startStation = in.startStation.value.value_or(0.0);
    r.criteria = criteria;
    return r;
}

// Bit for bit the same (a NaN the same as itself): a value kept from an earlier compute
// gives exactly what computing it again would.
template <typename T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameBits(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

// The inputs of a curve's curbs and ramps besides its alignment and curb half width.
bool SameRoadsideInputs(const RoadsideCurve& a, const RoadsideCurve& b) {
    return a.withRamps == b.withRamps && SameBits(a.widening, b.widening) &&
           (!a.withRamps ||
            (SameBits(a.arcCrossFall, b.arcCrossFall) && SameBits(a.before.left, b.before.left) &&
             SameBits(a.before.right, b.before.right) && SameBits(a.after.left, b.after.left) &&
             SameBits(a.after.right, b.after.right)));
}

// Whether curve k of `curves` is the same revision as in the `previous` layout it was updated
// from: what was found from it there still holds.
bool Unchanged(const RouteLayout* previous, const std::vector<RouteCurve>& curves, std::size_t k) {
    return previous && k < previous->Curves().size() &&
           previous->Curves()[k].revision == curves[k].revision;
}

// A route of several vertices: laid out whole, or updated from the route of the `previous`
// design, whose reports its unchanged curves keep; the design holds its first curve.
bool LayOutRoute(const DesignInputs& in, Design& d, const Design* previousDesign) {
    const RouteLayout* previous = previousDesign ? previousDesign->route.get() : nullptr;
    RouteInput input = RouteInputOf(in, d.criteria);
    std::shared_ptr<RouteLayout> route;
    if (previous) {
        route = std::make_shared<RouteLayout>(*previous);
        route->Update(input);
    } else {
        route = std::make_shared<RouteLayout>(std::move(input));
    }
    d.route = route;
    if (!route->Valid()) {
        d.firstInvalid = DesignField::Route;
        d.geometryValid = false;
        return false;
    }
    d.origin = route->Origin();
    d.point1 = LocalPoint(Survey(in.point1), d.origin);
    d.vertex = LocalPoint(Survey(in.vertex), d.origin);
    d.point2 = LocalPoint(Survey(in.Vertex(1).point), d.origin);
    const RouteCurve& first = route->Curves().front();
    d.alignment = first.alignment;
    d.criteria = first.criteria;
    d.range = first.range;
    d.messages = first.messages;
    d.report = BuildElementReport(d.alignment.layout);
    const std::vector<RouteCurve>& curves = route->Curves();
    d.curveReports.reserve(curves.size());
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const bool kept = Unchanged(previous, curves, k) && k < previousDesign->curveReports.size();
        d.curveReports.push_back(kept ? previousDesign->curveReports[k]
                                      : std::make_shared<const ElementReport>(
                                            BuildElementReport(curves[k].alignment.layout)));
    }
    return true;
}

void LayOutRamps(const DesignInputs& in, Design& d) {
    d.before =
        SectionCrossFalls(in.before.roof, in.before.roofFall.value, in.before.oneWayFall.value);
    d.after = SectionCrossFalls(in.after.roof, in.after.roofFall.value, in.after.oneWayFall.value);
    const CurveLayout& layout = d.alignment.layout;
    d.arcCrossFall = ArcCrossFall(Single(in.arcCrossFall), layout.ArcBlock.RightTurn);
    const float e = static_cast<float>(0.5 * d.halfWidth);
    d.ramps = ComputeRamps(layout, e, e, d.before.left, d.before.right, d.arcCrossFall,
                           d.after.left, d.after.right);
}

// Every curve of a route: its widening and, with ramps, its cross-falls and ramps. The route's
// section before the arcs is its normal section: it runs from Punkt 1 and between curves; the
// section after them runs from the last curve to Punkt 2. Reverse curves meeting without a
// tangent pass from one arc's cross-fall to the other's through a level section.
// With the `previous` design the route was updated from, a curve of the same revision whose
// roadside inputs are the same keeps its curbs and ramps from there.
void LayOutRouteRoadside(const DesignInputs& in, Design& d, bool withRamps,
                         const Design* previous) {
    const std::vector<RouteCurve>& curves = d.route->Curves();
    const std::size_t n = curves.size();
    // The ramps take the carriageway's half width: another one finds every curve's again.
    const RouteLayout* previousRoute =
        previous && (!withRamps || SameBits(previous->halfWidth, d.halfWidth))
            ? previous->route.get()
            : nullptr;
    const std::vector<RoadsideCurve>* before = previous ? &previous->routeRoadside : nullptr;
    d.routeRoadside.assign(n, {});
    const float e = static_cast<float>(0.5 * d.halfWidth);
    const std::optional<double> curbHalfWidth =
        in.switches.curbs ? std::optional<double>(d.halfWidth) : std::nullopt;
    for (std::size_t k = 0; k < n; ++k) {
        RoadsideCurve& c = d.routeRoadside[k];
        c.alignment = &curves[k].alignment;
        c.stationBase = curves[k].stationBase;
        const VertexInput v = in.Vertex(k);
        c.widening = v.widening.value.value_or(0.0);
        c.withRamps = withRamps;
        const CurveLayout& layout = curves[k].alignment.layout;
        if (withRamps) {
            const auto between = [&](std::size_t a, std::size_t b) {
                const bool reverse = curves[a].alignment.layout.ArcBlock.RightTurn !=
                                     curves[b].alignment.layout.ArcBlock.RightTurn;
                return SectionBetween(d.before, reverse, d.route->TangentLeft(b));
            };
            c.before = k == 0 ? d.before : between(k - 1, k);
            c.after = k + 1 == n ? d.after : between(k, k + 1);
            c.arcCrossFall = ArcCrossFall(Single(v.arcCrossFall), layout.ArcBlock.RightTurn);
        }
        const RoadsideCurve* kept =
            Unchanged(previousRoute, curves, k) && before->size() == previousRoute->Curves().size()
                ? &(*before)[k]
                : nullptr;
        if (kept && SameRoadsideInputs(*kept, c) && SameBits(kept->curbHalfWidth, curbHalfWidth)) {
            c.ramps = kept->ramps;
            c.curbs = kept->curbs;
            c.curbHalfWidth = kept->curbHalfWidth;
            continue;
        }
        if (curbHalfWidth) KeepCurbs(c, *curbHalfWidth);
        if (withRamps)
            c.ramps = ComputeRamps(layout, e, e, c.before.left, c.before.right, c.arcCrossFall,
                                   c.after.left, c.after.right);
    }
    d.rampOverlaps = OverlappingRamps(d.routeRoadside);
}

} // namespace

Design ComputeAxis(const DesignInputs& in, bool withRamps, const Design* previous) {
    Design d;
    InputFault fault = FirstInvalid(in);
    d.firstInvalid = fault.field;
    d.invalidName = std::move(fault.name);
    d.invalidVertex = fault.vertex;
    d.invalidVertexField = fault.vertexField;
    d.geometryValid = d.firstInvalid == DesignField::None;
    if (!d.geometryValid) return d;
    ReadValues(in, d);
    d.stationBase = in.startStation.value.value_or(0.0);
    d.arcCrossFallReads = in.arcCrossFall.value.has_value();
    if (in.VertexCount() > 1) {
        if (!LayOutRoute(in, d, previous) || !d.arcCrossFallReads) return d;
    } else {
        if (!d.arcCrossFallReads) return d;
        LayOutAxis(d);
    }
    // Tangents extended to reach a curve longer than they are may take the axis past its
    // bound: the design is then invalid like one whose points lie too far apart.
    const double length = d.route ? d.route->EndStation() - d.route->StartStation()
                                  : d.alignment.endStation - d.alignment.startStation;
    if (!AxisWithinBounds(length)) {
        d.firstInvalid = DesignField::AxisLength;
        d.geometryValid = false;
        return d;
    }
    if (withRamps) LayOutRamps(in, d);
    if (d.route) LayOutRouteRoadside(in, d, withRamps, previous);
    d.computed = true;
    return d;
}

SlopeInputs SlopeInputsOf(const DesignInputs& in, double halfWidth, double widening) {
    const SlopeValues values{in.slopeDistance.value, in.slopeWidth.value, in.hatchSpacing.value,
                             in.startSlope.value, in.endSlope.value};
    return SlopeInputsFrom(values, halfWidth, widening, in.cut, in.startShape, in.endShape);
}

SlopeState ComputeSlopes(const SlopeInputs& inputs, const Alignment& alignment) {
    SlopeState slopes;
    RecomputeSlopeLines(alignment, inputs, slopes);
    return slopes;
}

SlopeState ComputeSlopes(const DesignInputs& in, const Design& d) {
    SlopeState slopes;
    RecomputeRouteSlopeLines(RoadsideCurves(d), SlopeInputsOf(in, d.halfWidth, d.widening), slopes);
    return slopes;
}

std::span<const RoadsideCurve> RoadsideCurves(const Design& d, RoadsideCurve& single) {
    if (d.route && d.routeRoadside.size() == d.route->Curves().size()) return d.routeRoadside;
    single = RoadsideCurve{&d.alignment, d.stationBase, d.widening, d.arcCrossFall, d.before,
                           d.after,      d.ramps,       {},         std::nullopt};
    return {&single, 1};
}

std::vector<RoadsideCurve> RoadsideCurves(const Design& d) {
    RoadsideCurve single;
    const std::span<const RoadsideCurve> curves = RoadsideCurves(d, single);
    return {curves.begin(), curves.end()};
}

std::string DesignWarningText(const Design& d, char sep) {
    if (!d.computed || !d.route || d.rampOverlaps.empty()) return {};
    return RampOverlapText(d.rampOverlaps.front(), d.route->Curves().size(), sep);
}

std::string InvalidDesignText(const Design& d, char sep) {
    if (d.firstInvalid == DesignField::Route && d.route)
        return RouteProblemText(d.route->Problem(), d.route->Input().vertices.size(), sep);
    return d.invalidName;
}

PlanExtents GridExtents(const Design& d) {
    if (d.route && !d.route->Curves().empty()) {
        const RouteInput& r = d.route->Input();
        const ArcBlock& first = d.route->Curves().front().alignment.layout.ArcBlock;
        PlanExtents e = ComputeExtents({LocalPoint(r.start, d.origin), LocalPoint(r.end, d.origin),
                                        LocalPoint(r.vertices.front().point, d.origin)},
                                       PlanPoint{first.CentreU, first.CentreV});
        for (const RouteVertex& v : r.vertices)
            IncludeInExtents(e, LocalPoint(v.point, d.origin));
        // Punkt 1 and Punkt 2 moved out to reach a curve longer than their tangent.
        IncludeInExtents(e, d.route->Curves().front().alignment.p1);
        IncludeInExtents(e, d.route->Curves().back().alignment.p2);
        for (const RouteCurve& c : d.route->Curves())
            if (c.laid)
                IncludeInExtents(e, PlanPoint{c.alignment.layout.ArcBlock.CentreU,
                                              c.alignment.layout.ArcBlock.CentreV});
        return e;
    }
    const ArcBlock& arc = d.alignment.layout.ArcBlock;
    PlanExtents e =
        ComputeExtents({d.point1, d.vertex, d.point2}, PlanPoint{arc.CentreU, arc.CentreV});
    return e;
}

} // namespace vz
