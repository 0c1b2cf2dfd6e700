// The roadside of a route: curbs, slopes and ramps carried over every curve from start to end.
#include "roadside/route_roadside.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/numtext.h"
#include "geometry/route.h"
#include "render/report.h"
#include "roadside/curbs.h"
#include "roadside/single.h"

namespace vz {

namespace {

// Ramps overlapping by less than this (m) only meet: the 32-bit stations of two curves laid
// to touch differ by their rounding.
constexpr double kRampOverlapTolerance = 0.01;

// The ramp labels' leader (12 m) with a margin for the symbols' raised edges, m.
constexpr double kRampLabelReach = 20;

bool HasRamps(const CurveLayout& l) {
    return l.HasClothoids || l.HasArc;
}

// The point where the curb of one side leaves tangent 1 and where it comes back to tangent 2:
// the offset clothoid's start, else the offset arc's end, else the vertex.
PlanPoint CurbEntry(const CurbSide& side, const PlanPoint& w) {
    const ArcBlock& arc = side.offsetArc;
    return side.hasClothoids ? side.start1
           : side.hasArc     ? PlanPoint{arc.ArcStartU, arc.ArcStartV}
                             : w;
}
PlanPoint CurbExit(const CurbSide& side, const PlanPoint& w) {
    const ArcBlock& arc = side.offsetArc;
    return side.hasClothoids ? side.start2 : side.hasArc ? PlanPoint{arc.ArcEndU, arc.ArcEndV} : w;
}

CurbSide SideOf(const RoadsideCurve& c, double halfWidth, int s) {
    const Alignment& a = *c.alignment;
    return BuildCurbSide(a.layout, a.w, RoundToSingle(s * halfWidth),
                         RoundToSingle(s * c.widening));
}

// Points of the offset arc from its start to its end, a degree apart or closer: on a right
// turn the stored angles are azimuths, on a left turn their mirror 2π − a.
std::vector<PlanPoint> ArcPoints(const ArcBlock& arc) {
    using Ext = long double;
    const Ext from = arc.ArcStartAngle, to = arc.ArcEndAngle;
    const long n =
        std::clamp(static_cast<long>(std::ceil((to - from) * 180 / std::numbers::pi)), 1L, 3600L);
    std::vector<PlanPoint> points;
    for (long k = 0; k <= n; ++k) {
        const Ext a = from + (to - from) * k / n;
        const Ext alpha = arc.RightTurn ? a : 2 * std::numbers::pi_v<Ext> - a;
        points.push_back({static_cast<double>(arc.CentreU + arc.Radius * std::sin(alpha)),
                          static_cast<double>(arc.CentreV + arc.Radius * std::cos(alpha))});
    }
    return points;
}

} // namespace

void KeepCurbs(RoadsideCurve& curve, double halfWidth) {
    auto curbs = std::make_shared<std::array<RoadsideCurve::Curb, 2>>();
    for (const int s : {+1, -1}) {
        RoadsideCurve::Curb& curb = (*curbs)[s > 0 ? 0 : 1];
        curb.side = SideOf(curve, halfWidth, s);
        curb.lines = CurbLinesOf(curve.alignment->layout, curb.side);
    }
    curve.curbs = std::move(curbs);
    curve.curbHalfWidth = halfWidth;
}

CrossSection SectionBetween(const CrossSection& normal, bool reverse, double tangentLeft) {
    if (reverse && tangentLeft <= kJointTolerance) return {0, 0};
    return normal;
}

std::vector<RampOverlap> OverlappingRamps(std::span<const RoadsideCurve> curves) {
    std::vector<RampOverlap> out;
    for (std::size_t k = 0; k + 1 < curves.size(); ++k) {
        const RoadsideCurve &a = curves[k], &b = curves[k + 1];
        if (!HasRamps(a.alignment->layout) || !HasRamps(b.alignment->layout)) continue;
        const double exitEnd = a.stationBase + static_cast<double>(a.ramps.exitEndStation);
        const double entryStart = b.stationBase + static_cast<double>(b.ramps.entryStartStation);
        const double overlap = exitEnd - entryStart;
        if (overlap > kRampOverlapTolerance) out.push_back({k, overlap});
    }
    return out;
}

std::string RampOverlapText(std::span<const RoadsideCurve> curves, char sep) {
    const std::vector<RampOverlap> overlaps = OverlappingRamps(curves);
    if (overlaps.empty()) return {};
    return RampOverlapText(overlaps.front(), curves.size(), sep);
}

std::string RampOverlapText(const RampOverlap& o, std::size_t n, char sep) {
    // Whole centimetres upwards, as the overlap of two curves is given.
    const long double cm = std::ceil(static_cast<long double>(o.overlap) * 100 - 1e-6L);
    return "Rampy łuków " + VertexName(o.first, n) + " i " + VertexName(o.first + 1, n) +
           " zachodzą na siebie o " + FormatMask(cm / 100, "0.00", sep) + " m";
}

void DrawRouteCurbs(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                    double halfWidth) {
    if (curves.size() == 1) {
        DrawCurbs(ctx, *curves[0].alignment, halfWidth, curves[0].widening);
        return;
    }
    for (const int s : {+1, -1}) {
        const double hs = s * halfWidth;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const RoadsideCurve& c = curves[k];
            const Alignment& a = *c.alignment;
            if (!CurveMayShow(ctx, a, halfWidth + std::fabs(c.widening))) continue;
            const bool kept = c.curbs && c.curbHalfWidth == halfWidth;
            const RoadsideCurve::Curb* curb = kept ? &(*c.curbs)[s > 0 ? 0 : 1] : nullptr;
            const CurbSide side = kept ? curb->side : SideOf(c, halfWidth, s);
            const PlanPoint q1 = OffsetSegment(a.p1, a.w, hs).first;
            // The tangent after a curve is the next curve's tangent before it: drawn there.
            const PlanPoint q2 =
                k + 1 == curves.size() ? OffsetSegment(a.w, a.p2, hs).second : CurbExit(side, a.w);
            DrawCurbSide(ctx, a.layout, side, kBlack, kBlack, kBlack, q1, q2, a.w,
                         kept ? &curb->lines : nullptr);
        }
    }
}

std::vector<CurbPiece> RouteCurbPieces(std::span<const RoadsideCurve> curves, double halfWidth,
                                       int s) {
    std::vector<CurbPiece> pieces;
    const double hs = s * halfWidth;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const Alignment& a = *curves[k].alignment;
        const CurveLayout& l = a.layout;
        const CurbSide side = SideOf(curves[k], halfWidth, s);
        pieces.push_back({CurbPiece::Kind::Tangent,
                          k,
                          {OffsetSegment(a.p1, a.w, hs).first, CurbEntry(side, a.w)}});
        if (side.hasClothoids)
            pieces.push_back(
                {CurbPiece::Kind::Clothoid, k,
                 OffsetClothoidPoints(50, side.start1, l.Tangent1Direction, l.Clothoid1.R,
                                      l.Clothoid1.A, l.Clothoid1Mirrored, side.shift1)});
        if (side.hasArc && side.offsetArc.Radius > 0)
            pieces.push_back({CurbPiece::Kind::Arc, k, ArcPoints(side.offsetArc)});
        if (side.hasClothoids) {
            // Laid from KK back to the arc: reversed into the order of the stations.
            std::vector<PlanPoint> back =
                OffsetClothoidPoints(50, side.start2, l.Tangent2Direction, l.Clothoid2.R,
                                     l.Clothoid2.A, l.Clothoid2Mirrored, side.shift2);
            std::reverse(back.begin(), back.end());
            pieces.push_back({CurbPiece::Kind::Clothoid, k, std::move(back)});
        }
        if (k + 1 == curves.size())
            pieces.push_back({CurbPiece::Kind::Tangent,
                              k,
                              {CurbExit(side, a.w), OffsetSegment(a.w, a.p2, hs).second}});
    }
    return pieces;
}

SlopeLine BuildRouteSlopeLine(std::span<const RoadsideCurve> curves, float D, float side) {
    SlopeLine line;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const RoadsideCurve& c = curves[k];
        SlopeLine part = BuildSlopeLine(*c.alignment, D,
                                        RoundToSingle(static_cast<long double>(side) * c.widening));
        // The joints: the last vertex of a curve's line and the first of the next one's lie on
        // the tangent between them (each the other's far end); what remains of that tangent
        // runs from the last curve point before the joint to the first one after it.
        const std::size_t from = k == 0 ? 0 : 1;
        const std::size_t to = k + 1 == curves.size() ? part.size() : part.size() - 1;
        for (std::size_t j = from; j < to; ++j) {
            if (j == from && k > 0 &&
                PointDistance(line.back().point, part[j].point) < kShortestDirectedPiece)
                continue;
            line.push_back(part[j]);
        }
    }
    return line;
}

void RecomputeRouteSlopeLines(std::span<const RoadsideCurve> curves, const SlopeInputs& inputs,
                              SlopeState& state) {
    if (curves.empty()) return;
    if (curves.size() == 1) {
        RecomputeSlopeLines(*curves[0].alignment, inputs, state);
        return;
    }
    const EndPieceAzimuths ends{TangentAzimuths(*curves.front().alignment).first,
                                TangentAzimuths(*curves.back().alignment).last};
    const auto top = [&](float D, float side) { return BuildRouteSlopeLine(curves, D, side); };
    RecomputeSlopeLinesAlong(top, ends, inputs, state);
}

void DrawRouteRamps(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                    double halfWidth) {
    // A route's ramp marks are its annotations: where their labels could not be read, their
    // symbols (a carriageway wide) are specks as well, and both are left out.
    if (curves.size() > 1 && !RouteLabelsLegible(ctx)) return;
    // A route's curve whose marks cannot reach the view is passed over: its symbols lie a
    // carriageway across, their labels on leaders beyond.
    double widest = 0;
    for (const RoadsideCurve& c : curves)
        widest = std::max(widest, std::fabs(c.widening));
    const long double reach =
        curves.size() > 1 ? LabelReach(ctx, kRampLabelReach + halfWidth + widest) : 0;
    for (const RoadsideCurve& c : curves) {
        if (curves.size() > 1 && !AnchorsMayShow(ctx, LabelAnchors(*c.alignment), reach)) continue;
        DrawRamps(ctx, *c.alignment, c.ramps, c.before.left, c.before.right, c.arcCrossFall,
                  c.after.left, c.after.right, halfWidth, c.widening, c.stationBase);
    }
}

void DrawRouteEndCrossFallSymbols(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                                  double halfWidth, const CrossSection& start,
                                  const CrossSection& end) {
    if (curves.empty()) return;
    const Alignment& first = *curves.front().alignment;
    const Alignment& last = *curves.back().alignment;
    DrawEndCrossFallSymbol(ctx, first, first.startStation, halfWidth, start.left, start.right);
    DrawEndCrossFallSymbol(ctx, last, last.endStation, halfWidth, end.left, end.right);
}

} // namespace vz
