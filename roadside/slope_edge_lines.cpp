// Slope edge lines: the top line along the axis, its fillets, the bottom line offset from it
// and the closing of both at the slope's ends.
#include "roadside/slope_edge_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "geometry/criteria.h"
#include "geometry/short_pi.h"
#include "geometry/solver.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// The vertex without a fillet: requested radius 0 and fillet points at the vertex.
void MakeSharp(SlopeVertex& v) {
    v.hasFillet = false;
    v.fillet.Radius = 0;
    v.fillet.ArcStartU = v.fillet.ArcEndU = v.fillet.ArcMidU = v.point.u;
    v.fillet.ArcStartV = v.fillet.ArcEndV = v.fillet.ArcMidV = v.point.v;
}

bool ArcIsFinite(const ArcBlock& a) {
    const double values[] = {a.ArcStartU,   a.ArcStartV, a.ArcEndU,  a.ArcEndV, a.ArcMidU,
                             a.ArcMidV,     a.CentreU,   a.CentreV,  a.Radius,  a.ArcStartAngle,
                             a.ArcEndAngle, a.TangentT,  a.ArcLength};
    return std::all_of(std::begin(values), std::end(values),
                       [](double x) { return std::isfinite(x); });
}

// Whether the fillet `arc` of the corner b between the pieces a–b and b–c starts and ends on
// them: its tangent points no farther from b than the pieces are long. Nearly collinear
// pieces (neighbours of a huge radius, their directions turned by the 32-bit rounding) ask
// for a fillet whose tangent reaches kilometres beyond both pieces; its chords would cut
// across the slope. Such a corner stays sharp.
bool FilletWithinPieces(const ArcBlock& arc, const PlanPoint& a, const PlanPoint& b,
                        const PlanPoint& c) {
    const double toStart = std::hypot(arc.ArcStartU - b.u, arc.ArcStartV - b.v);
    const double toEnd = std::hypot(arc.ArcEndU - b.u, arc.ArcEndV - b.v);
    return toStart <= std::hypot(b.u - a.u, b.v - a.v) && toEnd <= std::hypot(c.u - b.u, c.v - b.v);
}

// Replaces the end point of `line` at the start by X := its first vertex moved w back along its
// first piece; `other` runs into X, with a new first vertex when its first piece is longer
// than g, else by moving its first vertex there.
void ExtendStart(SlopeLine& line, SlopeLine& other, float w, float g) {
    const Ext phi =
        DirectionAngle(line[0].point.u, line[0].point.v, line[1].point.u, line[1].point.v) -
        static_cast<Ext>(kPiShort);
    const PlanPoint x{static_cast<double>(line[0].point.u + w * std::cos(phi)),
                      static_cast<double>(line[0].point.v + w * std::sin(phi))};
    line[0].point = x;
    if (PointDistance(other[0].point, other[1].point) > g) {
        other.insert(other.begin(), PlainSlopeVertex(x));
    } else {
        other[0].point = x;
    }
}

void ExtendEnd(SlopeLine& line, SlopeLine& other, float w, float g) {
    const std::size_t n = line.size() - 1;
    const std::size_t m = other.size() - 1;
    const Ext theta =
        DirectionAngle(line[n - 1].point.u, line[n - 1].point.v, line[n].point.u, line[n].point.v);
    const PlanPoint x{static_cast<double>(line[n].point.u + w * std::cos(theta)),
                      static_cast<double>(line[n].point.v + w * std::sin(theta))};
    line[n].point = x;
    if (PointDistance(other[m - 1].point, other[m].point) > g) {
        other.push_back(PlainSlopeVertex(x));
    } else {
        other[m].point = x;
    }
}

// The start of `line` pulled onto the start of `other`, with a corner point w inward on the
// first piece when that piece is long enough, so the end face runs diagonally.
void SlantStart(SlopeLine& line, const SlopeLine& other, float w) {
    if (static_cast<Ext>(w) + 0.1L < PointDistance(line[0].point, line[1].point)) {
        const Ext back =
            DirectionAngle(line[0].point.u, line[0].point.v, line[1].point.u, line[1].point.v) +
            static_cast<Ext>(kPiShort);
        const PlanPoint x{static_cast<double>(line[0].point.u - w * std::cos(back)),
                          static_cast<double>(line[0].point.v - w * std::sin(back))};
        line.insert(line.begin() + 1, PlainSlopeVertex(x));
    }
    line[0].point = other[0].point;
}

void SlantEnd(SlopeLine& line, const SlopeLine& other, float w) {
    const std::size_t n = line.size() - 1;
    if (static_cast<Ext>(w) + 0.1L < PointDistance(line[n - 1].point, line[n].point)) {
        const Ext back = DirectionAngle(line[n - 1].point.u, line[n - 1].point.v, line[n].point.u,
                                        line[n].point.v) +
                         static_cast<Ext>(kPiShort);
        line[n].point = {static_cast<double>(line[n].point.u + w * std::cos(back)),
                         static_cast<double>(line[n].point.v + w * std::sin(back))};
        line.push_back(other.back());
    } else {
        line[n].point = other.back().point;
    }
}

} // namespace

EndPieceAzimuths TangentAzimuths(const Alignment& a) {
    return {SegmentAzimuth(a.p1.u, a.p1.v, a.w.u, a.w.v),
            SegmentAzimuth(a.w.u, a.w.v, a.p2.u, a.p2.v)};
}

SlopeVertex PlainSlopeVertex(const PlanPoint& p) {
    SlopeVertex v;
    v.point = p;
    MakeSharp(v);
    return v;
}

OffsetPair OffsetEndPiece(const PlanPoint& p1, const PlanPoint& p2, double d,
                          std::optional<double> azimuth) {
    if (azimuth && std::hypot(p2.u - p1.u, p2.v - p1.v) < kShortestDirectedPiece) {
        return OffsetSegmentAcross(p1, p2, d, *azimuth);
    }
    return OffsetSegment(p1, p2, d);
}

void AppendOffsetPoint(SlopeLine& line, const PlanPoint& p1, const PlanPoint& p2, double d,
                       std::optional<double> azimuth) {
    line.push_back(PlainSlopeVertex(OffsetEndPiece(p1, p2, d, azimuth).second));
}

void AppendOffsetSamples(SlopeLine& line, const Alignment& alignment, float s1, float s2,
                         float step, float d1, float d2) {
    const Ext span = static_cast<Ext>(s2) - s1;
    const Ext parts = span / step;
    // At least one part; a piece of absurd length gets a longer step instead of more parts.
    long n = 1;
    if (parts >= 1) n = parts >= kMaxSlopeSamples ? kMaxSlopeSamples : static_cast<long>(parts);
    // The step stays extended: rounded to 32 bits, its error would grow with every sample
    // and move the later samples of a long piece off the equal parts.
    const Ext delta = span / n;
    PlanPoint previous = PointAtStation(alignment, s1);
    for (long i = 1; i <= n; ++i) {
        const PlanPoint next = PointAtStation(alignment, static_cast<double>(s1 + i * delta));
        const float d = RoundToSingle(d1 + (static_cast<Ext>(d2) - d1) * i / n);
        AppendOffsetPoint(line, previous, next, d);
        previous = next;
    }
}

SlopeLine BuildSlopeLine(const Alignment& alignment, float D, float Wd) {
    const CurveLayout& l = alignment.layout;
    const ArcBlock& arc = l.ArcBlock;
    const EndPieceAzimuths ends = TangentAzimuths(alignment);
    const PlanPoint vertex{l.VertexU, l.VertexV};
    const PlanPoint pk1{l.Clothoid1StartU, l.Clothoid1StartV};
    const PlanPoint plk{l.Clothoid1EndU, l.Clothoid1EndV};
    const PlanPoint kk2{l.Clothoid2StartU, l.Clothoid2StartV};
    const PlanPoint arcStart{arc.ArcStartU, arc.ArcStartV};
    const PlanPoint arcEnd{arc.ArcEndU, arc.ArcEndV};
    // D + Wd in extended precision: a 64-bit offset for a single point, rounded to 32 bits
    // only where it is handed to the samples, which take 32-bit offsets.
    const double widened = static_cast<double>(static_cast<Ext>(D) + Wd);
    const float widenedSingle = RoundToSingle(static_cast<Ext>(D) + Wd);

    SlopeLine line;
    // Two tangent vertices, the samples of the clothoids (20 m) and of the arc (10 m), a spare.
    const auto parts = [](double length, double step) {
        return std::isfinite(length) && length > 0
                   ? static_cast<std::size_t>(std::min(length / step, double(kMaxSlopeSamples)))
                   : std::size_t{0};
    };
    line.reserve(8 + parts(l.Clothoid1.L, 20) + parts(l.Clothoid2.L, 20) +
                 parts(arc.ArcLength, 10));
    PlanPoint s1 = alignment.p1;
    PlanPoint s2 = l.HasClothoids ? pk1 : l.HasArc ? arcStart : vertex;
    line.push_back(PlainSlopeVertex(OffsetEndPiece(s1, s2, D, ends.first).first));
    AppendOffsetPoint(line, s1, s2, l.HasClothoids ? D : widened, ends.first);
    s1 = s2;

    if (l.HasClothoids) {
        if (l.Clothoid1.L < 20) {
            s2 = plk;
            AppendOffsetPoint(line, s1, s2, widened);
        } else {
            AppendOffsetSamples(line, alignment, l.Clothoid1StartStation, l.Clothoid1EndStation, 20,
                                D, widenedSingle);
        }
        s1 = plk;
    }
    if (l.HasArc && arc.ArcLength > 1) {
        // The sampling step is compared with the widening added, as the slope lies wider there.
        if (10 + static_cast<Ext>(Wd) > arc.ArcLength) {
            s2 = arcEnd;
            AppendOffsetPoint(line, s1, s2, widened);
        } else {
            AppendOffsetSamples(line, alignment, l.ArcStartStation, l.ArcEndStation, 10,
                                widenedSingle, widenedSingle);
        }
        s1 = arcEnd;
    }
    if (l.HasClothoids) {
        if (l.Clothoid2.L < 20) {
            s2 = kk2;
            AppendOffsetPoint(line, s1, s2, D);
        } else {
            AppendOffsetSamples(line, alignment, l.Clothoid2EndStation, l.Clothoid2StartStation, 20,
                                widenedSingle, D);
        }
        s1 = kk2;
    }
    s2 = alignment.p2;
    AppendOffsetPoint(line, s1, s2, D, ends.last);
    return line;
}

void FilletSlopeLine(SlopeLine& line) {
    if (line.empty()) return;
    MakeSharp(line.front());
    MakeSharp(line.back());
    for (std::size_t k = 1; k + 1 < line.size(); ++k) {
        SlopeVertex& v = line[k];
        const float r = v.fillet.Radius;
        if (!(r > 0.01f)) {
            MakeSharp(v);
            continue;
        }
        const PlanPoint& a = line[k - 1].point;
        const PlanPoint& b = v.point;
        const PlanPoint& c = line[k + 1].point;
        const float bu = RoundToSingle(b.u);
        const float bv = RoundToSingle(b.v);
        const SolverResult solved =
            SolveTransitionCurve(RoundToSingle(a.u), RoundToSingle(a.v), bu, bv, bu, bv,
                                 RoundToSingle(c.u), RoundToSingle(c.v), r, 0, 0, CriteriaInput{});
        const ArcBlock& arc = solved.layout.ArcBlock;
        // Collinear pieces (at survey coordinates neighbours often are, once rounded to 32 bits)
        // match no case of the solver, and a radius of 0.1 or less gives no arc: either way its
        // arc block is no fillet of this vertex.
        if (!solved.matchedCase || !solved.layout.HasArc || !ArcIsFinite(arc) ||
            !FilletWithinPieces(arc, a, b, c)) {
            MakeSharp(v);
            continue;
        }
        v.hasFillet = true;
        v.fillet = arc;
        v.filletCentreU = arc.CentreU;
        v.filletCentreV = arc.CentreV;
        v.filletRadius = arc.Radius;
        if (arc.RightTurn) {
            v.angleFrom = arc.ArcStartAngle;
            v.angleTo = arc.ArcEndAngle;
        } else {
            v.angleFrom = kTwoPiShort - arc.ArcEndAngle;
            v.angleTo = kTwoPiShort - arc.ArcStartAngle;
        }
        if (v.angleFrom < 0 || v.angleTo < 0) {
            v.angleFrom += kTwoPiShort;
            v.angleTo += kTwoPiShort;
        }
    }
}

SlopeLine OffsetSlopeLine(const SlopeLine& top, float b, const EndPieceAzimuths& ends) {
    if (top.size() < 2) return {};
    const std::size_t n = top.size() - 1;
    // Piece k runs from vertex k to vertex k + 1; a short end piece follows its tangent.
    const auto piece = [&](std::size_t k) {
        const PlanPoint& p = top[k].point;
        const PlanPoint& q = top[k + 1].point;
        if (k == 0) return OffsetEndPiece(p, q, b, ends.first);
        if (k == n - 1) return OffsetEndPiece(p, q, b, ends.last);
        return OffsetSegment(p, q, b);
    };
    SlopeLine bottom;
    bottom.reserve(top.size());
    bottom.push_back(PlainSlopeVertex(piece(0).first));
    for (std::size_t k = 1; k < n; ++k) {
        const OffsetPair before = piece(k - 1);
        const OffsetPair after = piece(k);
        const LineIntersection x =
            IntersectSegmentLines(before.first.u, before.first.v, before.second.u, before.second.v,
                                  after.first.u, after.first.v, after.second.u, after.second.v);
        bottom.push_back(PlainSlopeVertex(x.found ? PlanPoint{x.u, x.v} : after.first));
    }
    bottom.push_back(PlainSlopeVertex(piece(n - 1).second));
    for (std::size_t k = 0; k <= n; ++k) {
        const SlopeVertex& t = top[k];
        bottom[k].hasFillet = t.hasFillet;
        bottom[k].fillet.Radius = t.fillet.RightTurn ? t.fillet.Radius - b : t.fillet.Radius + b;
    }
    return bottom;
}

void ShapeSlopeEnds(SlopeLine& top, SlopeLine& bottom, SlopeEnd startShape, SlopeEnd endShape,
                    float nS, float nK, float g) {
    const float wS = g * nS;
    const float wK = g * nK;
    // Every option reads the two end vertices of both lines; options only ever add vertices.
    if (top.size() >= 2 && bottom.size() >= 2) {
        if (startShape == SlopeEnd::ExtendTop) ExtendStart(top, bottom, wS, g);
        if (endShape == SlopeEnd::ExtendTop) ExtendEnd(top, bottom, wK, g);
        if (startShape == SlopeEnd::ExtendBottom) ExtendStart(bottom, top, wS, g);
        if (endShape == SlopeEnd::ExtendBottom) ExtendEnd(bottom, top, wK, g);
        if (startShape == SlopeEnd::SlantTop) SlantStart(top, bottom, wS);
        if (endShape == SlopeEnd::SlantTop) SlantEnd(top, bottom, wK);
        if (startShape == SlopeEnd::SlantBottom) SlantStart(bottom, top, wS);
        if (endShape == SlopeEnd::SlantBottom) SlantEnd(bottom, top, wK);
    }
    FilletSlopeLine(top);
}

} // namespace vz
