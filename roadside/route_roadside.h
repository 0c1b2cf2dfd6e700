// The roadside of a route: curbs, slopes and ramps carried over every curve from start to end.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/stationing.h"
#include "render/draw_context.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/crossfall.h"
#include "roadside/curbs.h"
#include "roadside/ramps.h"

namespace vz {

// One curve of a route as its roadside takes it: its alignment (local stations from its own
// start, in the route's frame), the widening on its arc and its superelevation. A design of
// one vertex is a route of one such curve.
struct RoadsideCurve {
    // One side's curb as the plan draws it: the side and the points of its curves.
    struct Curb {
        CurbSide side;
        CurbLines lines;
    };

    const Alignment* alignment = nullptr;
    double stationBase = 0;     // route station of the alignment's station 0, m
    double widening = 0;        // on the arc, m
    float arcCrossFall = 0;     // on the arc, per cent, signed by the turn
    CrossSection before, after; // the sections before and after its arc
    RampRecord ramps;           // computed from the above
    // The curbs of the right (+1) and left (−1) side for `curbHalfWidth`, kept by KeepCurbs
    // so that a redraw of a long route maps them instead of laying every clothoid again.
    std::shared_ptr<const std::array<Curb, 2>> curbs;
    std::optional<double> curbHalfWidth;
    bool withRamps = false; // whether the sections, cross-fall and ramps were found
};

// Keeps the curbs of `curve` for the half width, as DrawRouteCurbs draws them.
void KeepCurbs(RoadsideCurve& curve, double halfWidth);

// The section a leg between two curves carries: the route's section before the arcs, except
// between reverse curves meeting without a tangent (less than kJointTolerance left), where the
// cross-fall turns through zero at the inflection point (a level section).
CrossSection SectionBetween(const CrossSection& normal, bool reverse, double tangentLeft);

// The ramps of a route's curves that overlap: the exit ramp of curve k still running (route
// stations) where the entry ramp of curve k + 1 begins. Each entry is k with the overlap in m.
struct RampOverlap {
    std::size_t first = 0;
    double overlap = 0;
};
std::vector<RampOverlap> OverlappingRamps(std::span<const RoadsideCurve> curves);

// The status bar's warning for the first overlap ("Rampy łuków W1 i W2 zachodzą na siebie o
// 12,34 m", the overlap rounded up to centimetres); empty without one.
std::string RampOverlapText(std::span<const RoadsideCurve> curves, char sep);
// The same of one overlap on a route of `vertexCount` vertices.
std::string RampOverlapText(const RampOverlap& overlap, std::size_t vertexCount, char sep);

// Both curbs of the route: each curve's, every curve's arc with its own widening; the tangent
// between two curves is drawn once, by the curve after it.
void DrawRouteCurbs(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                    double halfWidth);

// A piece of one curb as points in the plan: a straight piece (its two ends), an offset
// clothoid (its 51 points) or the offset arc (sampled every degree or finer, both ends).
struct CurbPiece {
    enum class Kind { Tangent, Clothoid, Arc };
    Kind kind = Kind::Tangent;
    std::size_t curve = 0;
    std::vector<PlanPoint> points;
};
// The curb of side s (+1 right, −1 left) along the route, in drawing order along the
// stations, as the plan draws it.
std::vector<CurbPiece> RouteCurbPieces(std::span<const RoadsideCurve> curves, double halfWidth,
                                       int s);

// The top line of one slope along the whole route: each curve's as BuildSlopeLine lays it
// (D from the axis, D + side × its widening on its arc), joined at the joints; two joint
// points closer than kShortestDirectedPiece (reverse curves meeting, a tangent of millimetres)
// become one, so no piece too short to give a direction lies inside the line.
SlopeLine BuildRouteSlopeLine(std::span<const RoadsideCurve> curves, float D, float side);

// The slope recompute of a route: as RecomputeSlopeLines, along the whole route, with the
// fillets and end shapes at the route's start and end. One curve is RecomputeSlopeLines.
void RecomputeRouteSlopeLines(std::span<const RoadsideCurve> curves, const SlopeInputs& inputs,
                              SlopeState& state);

// Every curve's ramps with their symbols and labels (stations counted from each curve's
// base), then the end symbols at the route's start and end.
void DrawRouteRamps(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                    double halfWidth);
void DrawRouteEndCrossFallSymbols(const DrawContext& ctx, std::span<const RoadsideCurve> curves,
                                  double halfWidth, const CrossSection& start,
                                  const CrossSection& end);

} // namespace vz
