// Slopes beside the road: the recompute of both sides, their hatching and drawing.
#include "roadside/SkarpyObliczenieRysowanie.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// The hatch line's second point lies this far across the top line; only its direction counts.
constexpr double kHatchProbe = 2.0;
// Hatch lines this short or shorter are not drawn.
constexpr float kShortestHatch = 0.25f;

// Whether PointDistance(a, b) > limit. Distances clearly away from the limit are decided on the
// squared distance: the margin covers the rounding of a distance to 32 bits many times over.
bool FartherThan(const PlanPoint& a, const PlanPoint& b, float limit) {
    const double squared = SquaredDistance(a, b);
    const double l = static_cast<double>(limit) * limit;
    if (squared > l * (1 + 4e-6)) return true;
    if (squared < l * (1 - 4e-6)) return false;
    return PointDistance(a, b) > limit;
}

float ValueOr(std::optional<double> value, float fallback) {
    return value ? RoundToSingle(*value) : fallback;
}

} // namespace

SlopeInputs SlopeInputsFrom(const SlopeValues& values, double halfWidth, double widening, bool cut,
                            SlopeEnd startShape, SlopeEnd endShape) {
    SlopeInputs in;
    in.a = values.distance ? RoundToSingle(static_cast<Ext>(*values.distance) + halfWidth) : 1.0f;
    in.b = ValueOr(values.width, 4);
    in.c = ValueOr(values.spacing, 2);
    in.nS = ValueOr(values.startSlope, 2);
    in.nK = ValueOr(values.endSlope, 2);
    in.w = RoundToSingle(widening);
    in.cut = cut;
    in.startShape = startShape;
    in.endShape = endShape;
    return in;
}

std::vector<CrossingPiece> CrossingPieces(const SlopeLine& bottom) {
    std::vector<CrossingPiece> pieces;
    if (bottom.empty()) return pieces;
    pieces.reserve(2 * bottom.size());
    PlanPoint cur = bottom.front().point;
    const std::size_t m = bottom.size() - 1;
    for (std::size_t k = 1; k < m; ++k) {
        const SlopeVertex& v = bottom[k];
        if (v.hasFillet) {
            pieces.push_back(CrossingPiece::Segment(cur, FilletStart(v)));
            pieces.push_back(CrossingPiece::Arc({v.filletCentreU, v.filletCentreV}, v.filletRadius,
                                                v.angleFrom, v.angleTo));
            cur = FilletEnd(v);
        } else {
            pieces.push_back(CrossingPiece::Segment(cur, v.point));
            cur = v.point;
        }
    }
    pieces.push_back(CrossingPiece::Segment(cur, bottom.back().point));
    return pieces;
}

Crossing NearestCrossing(const SlopeLine& bottom, const PlanPoint& s1, const PlanPoint& s2) {
    Crossing result;
    if (bottom.empty()) return result;
    float best = kNoCrossingDistance;
    const auto consider = [&](const Crossing& x) {
        if (!x.found) return;
        const float d = PointDistance(s1, x.point);
        if (d < best) {
            best = d;
            result.point = x.point;
        }
    };
    PlanPoint cur = bottom.front().point;
    const std::size_t m = bottom.size() - 1;
    for (std::size_t k = 1; k < m; ++k) {
        const SlopeVertex& v = bottom[k];
        if (v.hasFillet) {
            consider(LineCrossesSegment(s1, s2, cur, FilletStart(v)));
            const ArcCrossings arc = LineCrossesArc(s1, s2, {v.filletCentreU, v.filletCentreV},
                                                    v.filletRadius, v.angleFrom, v.angleTo);
            consider(arc.first);
            consider(arc.second);
            cur = FilletEnd(v);
        } else {
            consider(LineCrossesSegment(s1, s2, cur, v.point));
            cur = v.point;
        }
    }
    consider(LineCrossesSegment(s1, s2, cur, bottom.back().point));
    result.found = best < 99999999.0f;
    return result;
}

void HatchSlope(const SlopeLine& top, const SlopeLine& bottom, float c,
                std::vector<SlopeSegment>& segments) {
    if (top.empty()) return;
    // A spacing that is not a positive number would never advance: it counts as unreadable.
    double spacing = std::isfinite(c) && c > 0 ? c : 2.0;
    const double first = top.front().chainStart;
    const double length = top.back().chainEnd;
    const double span = length - first;
    if (span / spacing > kMaxHatchPositions - 1) spacing = span / (kMaxHatchPositions - 1);

    const ChainageLookup chain(top);
    const CrossingIndex index(CrossingPieces(bottom));
    std::size_t hint = CrossingIndex::kNoHint;
    for (long k = 0; k < kMaxHatchPositions; ++k) {
        const double s = k == 0 ? first : first + static_cast<double>(k) * spacing;
        // An end reaching to infinity (an end slope 1 : n beyond the float range) makes the
        // spacing infinite: no further position lies on the line, and each would search every
        // piece of the bottom line in vain.
        if (!(s <= length) || !std::isfinite(s)) break;
        const bool whole = k % 2 == 0;
        PlanPoint p;
        double direction;
        chain.PointAndDirection(s, p, direction);
        const double across = direction - kHalfPiShort;
        const PlanPoint q{p.u + kHatchProbe * std::cos(across),
                          p.v + kHatchProbe * std::sin(across)};
        const Crossing x = index.Nearest(p, q, hint);
        PlanPoint end = x.point;
        if (!whole) end = {(end.u + p.u) / 2, (end.v + p.v) / 2};
        if (x.found && FartherThan(p, end, kShortestHatch)) segments.push_back({p, end});
    }
}

void AppendPolylineSegments(const SlopeLine& line, std::vector<SlopeSegment>& segments) {
    if (line.empty()) return;
    PlanPoint cur = line.front().point;
    for (std::size_t k = 1; k < line.size(); ++k) {
        const PlanPoint next = line[k].hasFillet ? FilletStart(line[k]) : line[k].point;
        segments.push_back({cur, next});
        cur = next;
    }
}

void DrawSlopes(const DrawContext& ctx, const std::vector<SlopeSegment>& segments, Colour colour) {
    ctx.canvas.SetPenColour(colour);
    // The plan window of the paint box widened by a margin: a segment wholly beyond one of
    // its sides maps wholly outside the bitmap and draws nothing, so it is passed over
    // unmapped (kilometres of hatching on every redraw of a pan).
    const ScreenMap& map = ctx.map;
    constexpr long long kMargin = 64;
    const double uMin = map.ScreenXToPlanU(-kMargin),
                 uMax = map.ScreenXToPlanU(map.Width() + kMargin);
    const double vMin = map.ScreenYToPlanV(-kMargin),
                 vMax = map.ScreenYToPlanV(map.Height() + kMargin);
    for (const SlopeSegment& s : segments) {
        if ((s.a.u < uMin && s.b.u < uMin) || (s.a.u > uMax && s.b.u > uMax) ||
            (s.a.v < vMin && s.b.v < vMin) || (s.a.v > vMax && s.b.v > vMax)) {
            continue;
        }
        ctx.MoveTo(s.a);
        ctx.LineTo(s.b);
    }
}

SlopeSide BuildSlopeSide(const Alignment& alignment, float D, float Wd, float o,
                         const SlopeInputs& in, const EndPieceAzimuths& ends,
                         std::vector<SlopeSegment>& hatch) {
    return FinishSlopeSide(BuildSlopeLine(alignment, D, Wd), o, in, ends, hatch);
}

SlopeSide FinishSlopeSide(SlopeLine top, float o, const SlopeInputs& in,
                          const EndPieceAzimuths& ends, std::vector<SlopeSegment>& hatch) {
    SlopeSide side;
    side.top = std::move(top);
    FilletSlopeLine(side.top);
    side.bottom = OffsetSlopeLine(side.top, o, ends);
    FilletSlopeLine(side.bottom);
    ShapeSlopeEnds(side.top, side.bottom, in.startShape, in.endShape, in.nS, in.nK, in.a);
    ChainSlopeLine(side.top);
    HatchSlope(side.top, side.bottom, in.c, hatch);
    return side;
}

void RecomputeSlopeLinesAlong(const TopLineBuilder& buildTop, const EndPieceAzimuths& ends,
                              const SlopeInputs& in, SlopeState& state) {
    struct Pass {
        float D;    // offset of the top line from the axis
        float side; // +1 the right-hand slope, −1 the left-hand one
        float o;    // offset of the bottom line from the top line
    };
    const float a = in.a;
    const float b = in.b;
    const float outer = RoundToSingle(static_cast<Ext>(a) + b);
    // Fill: the top line at the road side, right slope first. Cut: the top line outside, left
    // slope first; the hatching always starts on the top line.
    const std::array<Pass, 2> passes =
        in.cut ? std::array<Pass, 2>{Pass{-outer, -1, b}, Pass{outer, 1, -b}}
               : std::array<Pass, 2>{Pass{a, 1, b}, Pass{-a, -1, -b}};

    state.segments.clear();
    for (const Pass& pass : passes) {
        SlopeSide side =
            FinishSlopeSide(buildTop(pass.D, pass.side), pass.o, in, ends, state.segments);
        AppendPolylineSegments(side.top, state.segments);
        AppendPolylineSegments(side.bottom, state.segments);
        state.top = std::move(side.top);
        state.bottom = std::move(side.bottom);
    }
}

void RecomputeSlopeLines(const Alignment& alignment, const SlopeInputs& in, SlopeState& state) {
    // The widening on the arc lies on the side of the slope: −w for the left-hand one (the
    // negated 32-bit value, as the sign of the offsets is).
    const auto top = [&](float D, float side) {
        return BuildSlopeLine(alignment, D, side < 0 ? -in.w : in.w);
    };
    RecomputeSlopeLinesAlong(top, TangentAzimuths(alignment), in, state);
}

} // namespace vz
