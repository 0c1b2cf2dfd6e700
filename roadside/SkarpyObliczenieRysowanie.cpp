// Slopes beside the road: fill or cut edge lines, their ends, hatching and drawing.
#include "roadside/SkarpyObliczenieRysowanie.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "geometry/solver.h"
#include "roadside/curbs.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// The short constants of the direction angles of the slope lines.
constexpr double kHalfPiShort = 1.570795;
constexpr double kPiShort = 3.14159;
constexpr double kThreeHalfPiShort = 4.712385;
constexpr double kTwoPiShort = 6.28318;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The hatch line's second point lies this far across the top line; only its direction counts.
constexpr double kHatchProbe = 2.0;
// Hatch lines this short or shorter are not drawn.
constexpr float kShortestHatch = 0.25f;
// No crossing is ever farther than this; the search starts from it.
constexpr float kNoCrossingDistance = 100000000.0f;

PlanPoint FilletStart(const SlopeVertex& v) {
    return {v.fillet.ArcStartU, v.fillet.ArcStartV};
}
PlanPoint FilletEnd(const SlopeVertex& v) {
    return {v.fillet.ArcEndU, v.fillet.ArcEndV};
}

float Distance(const PlanPoint& a, const PlanPoint& b) {
    return PointDistance(a.u, a.v, b.u, b.v);
}

double SquaredDistance(const PlanPoint& a, const PlanPoint& b) {
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    return du * du + dv * dv;
}

// Whether Distance(a, b) > limit. Distances clearly away from the limit are decided on the
// squared distance: the margin covers the rounding of a distance to 32 bits many times over.
bool FartherThan(const PlanPoint& a, const PlanPoint& b, float limit) {
    const double squared = SquaredDistance(a, b);
    const double l = static_cast<double>(limit) * limit;
    if (squared > l * (1 + 4e-6)) return true;
    if (squared < l * (1 - 4e-6)) return false;
    return Distance(a, b) > limit;
}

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

// Point of a fillet arc at the fraction t of its central angle.
PlanPoint FilletPointAt(const ArcBlock& arc, Ext t) {
    Ext alpha = arc.ArcStartAngle + (static_cast<Ext>(arc.ArcEndAngle) - arc.ArcStartAngle) * t;
    if (!arc.RightTurn) alpha = static_cast<Ext>(kTwoPi) - alpha;
    return {static_cast<double>(arc.CentreU + arc.Radius * std::sin(alpha)),
            static_cast<double>(arc.CentreV + arc.Radius * std::cos(alpha))};
}

// Point at chainage s on the straight piece after vertex k: from its fillet end to the next
// vertex's fillet start. A piece of zero length yields its start.
PlanPoint StraightPointAt(const SlopeLine& line, std::size_t k, double s) {
    const PlanPoint e = FilletEnd(line[k]);
    const PlanPoint f = FilletStart(line[k + 1]);
    const double length = static_cast<double>(line[k + 1].chainStart) - line[k].chainEnd;
    const double t = length == 0 ? 0 : (s - line[k].chainEnd) / length;
    return {e.u + (f.u - e.u) * t, e.v + (f.v - e.v) * t};
}

// The chainage clamped to the line: not before 0.02, then not beyond the last vertex − 0.02.
double ClampChainage(const SlopeLine& line, double s) {
    if (s < line.front().chainStart + 0.02) s = 0.02;
    if (s > line.back().chainStart - 0.02) s = line.back().chainStart - 0.02;
    return s;
}

// The direction angle of the chord from p to q, quantised to the short constants.
double ChordDirection(const PlanPoint& p, const PlanPoint& q) {
    const double du = q.u - p.u;
    const double dv = q.v - p.v;
    if (std::fabs(du) <= 0.001) return dv >= 0 ? kHalfPiShort : kThreeHalfPiShort;
    double theta = std::atan(dv / du);
    if (!std::isfinite(theta)) theta = 0;
    if (du < 0) {
        theta += kPiShort;
    } else if (du > 0 && dv < 0) {
        theta += kTwoPiShort;
    }
    return theta;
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
    if (Distance(other[0].point, other[1].point) > g) {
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
    if (Distance(other[m - 1].point, other[m].point) > g) {
        other.push_back(PlainSlopeVertex(x));
    } else {
        other[m].point = x;
    }
}

// The start of `line` pulled onto the start of `other`, with a corner point w inward on the
// first piece when that piece is long enough, so the end face runs diagonally.
void SlantStart(SlopeLine& line, const SlopeLine& other, float w) {
    if (static_cast<Ext>(w) + 0.1L < Distance(line[0].point, line[1].point)) {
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
    if (static_cast<Ext>(w) + 0.1L < Distance(line[n - 1].point, line[n].point)) {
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

std::optional<double> ReadNumber(std::string_view text, char sep) {
    return ParseDecimal(NormaliseSeparators(text, sep), sep);
}

float ReadOr(std::string_view text, char sep, float fallback) {
    const std::optional<double> value = ReadNumber(text, sep);
    return value ? RoundToSingle(*value) : fallback;
}

} // namespace

SlopeInputs ReadSlopeInputs(const SlopeTexts& texts, double halfWidth, double widening, bool cut,
                            SlopeEnd startShape, SlopeEnd endShape, char sep) {
    SlopeInputs in;
    const std::optional<double> distance = ReadNumber(texts.distance, sep);
    in.a = distance ? RoundToSingle(static_cast<Ext>(*distance) + halfWidth) : 1.0f;
    in.b = ReadOr(texts.width, sep, 4);
    in.c = ReadOr(texts.spacing, sep, 2);
    in.nS = ReadOr(texts.startSlope, sep, 2);
    in.nK = ReadOr(texts.endSlope, sep, 2);
    in.w = RoundToSingle(widening);
    in.cut = cut;
    in.startShape = startShape;
    in.endShape = endShape;
    return in;
}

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
        if (!solved.matchedCase || !solved.layout.HasArc || !ArcIsFinite(arc)) {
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

void ChainSlopeLine(SlopeLine& top) {
    if (top.empty()) return;
    top[0].chainStart = top[0].chainEnd = 0;
    float acc = 0;
    PlanPoint cur = top[0].point;
    const std::size_t n = top.size() - 1;
    for (std::size_t k = 1; k < n; ++k) {
        SlopeVertex& v = top[k];
        const float d = Distance(cur, v.point);
        if (v.hasFillet) {
            v.chainStart = RoundToSingle(static_cast<Ext>(acc) + d - v.fillet.TangentT);
            v.chainEnd = RoundToSingle(static_cast<Ext>(v.chainStart) + v.fillet.ArcLength);
            cur = FilletEnd(v);
        } else {
            v.chainStart = v.chainEnd = RoundToSingle(static_cast<Ext>(acc) + d);
            cur = v.point;
        }
        acc = v.chainEnd;
    }
    top[n].chainStart = top[n].chainEnd =
        RoundToSingle(static_cast<Ext>(acc) + Distance(cur, top[n].point));
}

PlanPoint PointAtChainage(const SlopeLine& line, double s) {
    if (line.empty()) return {};
    s = ClampChainage(line, s);
    PlanPoint result = line.front().point;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const SlopeVertex& v = line[k];
        if (v.chainStart < s && s < v.chainEnd) {
            result = FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                                 (static_cast<Ext>(v.chainEnd) - v.chainStart));
        }
        if (v.chainEnd <= s && s <= line[k + 1].chainStart) result = StraightPointAt(line, k, s);
    }
    return result;
}

double DirectionAtChainage(const SlopeLine& line, double s) {
    if (line.empty()) return kHalfPiShort;
    s = ClampChainage(line, s);
    return ChordDirection(PointAtChainage(line, s - 0.1), PointAtChainage(line, s + 0.1));
}

Crossing LineCrossesSegment(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& p1,
                            const PlanPoint& p2) {
    const bool lineVertical = std::fabs(s1.u - s2.u) < 0.001;
    const bool segmentVertical = std::fabs(p1.u - p2.u) < 0.001;
    if (lineVertical && segmentVertical) return {};
    PlanPoint x;
    if (lineVertical) {
        const double n = (p1.v - p2.v) / (p1.u - p2.u);
        x = {s1.u, n * s1.u + (p1.v - n * p1.u)};
    } else if (segmentVertical) {
        const double m = (s1.v - s2.v) / (s1.u - s2.u);
        x = {p1.u, m * p1.u + (s1.v - m * s1.u)};
    } else {
        const double m = (s1.v - s2.v) / (s1.u - s2.u);
        const double n = (p1.v - p2.v) / (p1.u - p2.u);
        if (std::fabs(m - n) < 0.00001) return {};
        const double qLine = s1.v - m * s1.u;
        const double qSegment = p1.v - n * p1.u;
        const double u = (qSegment - qLine) / (m - n);
        x = {u, n * u + qSegment};
    }
    const bool inside = std::min(p1.u, p2.u) <= x.u && x.u <= std::max(p1.u, p2.u) &&
                        std::min(p1.v, p2.v) <= x.v && x.v <= std::max(p1.v, p2.v);
    if (!inside) return {};
    return {true, x};
}

namespace {

// An extended value rounded to 64 bits; beyond the double range it becomes an infinity of its
// sign (a steep line's crossings can lie there), NaN stays NaN.
double ToDouble(Ext x) {
    constexpr Ext kMax = std::numeric_limits<double>::max();
    if (x > kMax) return kInf;
    if (x < -kMax) return -kInf;
    return static_cast<double>(x);
}

// The crossings of the infinite line s1–s2 (v = m·u + q) with the whole circle: the roots of
// (u − c.u)² + (m·u + q − c.v)² = r², that is b·u² + a·u + cc = 0, solved in extended
// precision. Whether the line runs north-south is decided on the 64-bit difference, as the
// segment test and the crossing index decide it.
ArcCrossings LineCrossesCircle(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& c,
                               double r) {
    ArcCrossings out;
    const auto at = [](Ext u, Ext v) { return PlanPoint{ToDouble(u), ToDouble(v)}; };
    if (std::fabs(s1.u - s2.u) >= 0.001) {
        const Ext cu = c.u, cv = c.v, radius = r;
        const Ext m = (static_cast<Ext>(s1.v) - s2.v) / (static_cast<Ext>(s1.u) - s2.u);
        const Ext q = s1.v - m * s1.u;
        const Ext a = -2 * cu + 2 * m * q - 2 * m * cv;
        const Ext b = m * m + 1;
        const Ext cc = cu * cu + q * q - 2 * cv * q + cv * cv - radius * radius;
        const Ext d = a * a - 4 * b * cc;
        if (d > 0) {
            const Ext root = std::sqrt(d);
            const Ext u1 = (-a - root) / (2 * b);
            const Ext u2 = (root - a) / (2 * b);
            out.first = {true, at(u1, m * u1 + q)};
            out.second = {true, at(u2, m * u2 + q)};
        } else if (d == 0) {
            const Ext u1 = -a / (2 * b);
            out.first = {true, at(u1, m * u1 + q)};
        }
    } else if (c.u - r < s1.u && s1.u < c.u + r) {
        // A north-south line: both points of the circle at its u, on the infinite line.
        const Ext off = static_cast<Ext>(c.u) - s1.u;
        const Ext h = std::sqrt(static_cast<Ext>(r) * r - off * off);
        out.first = {true, {s1.u, ToDouble(c.v + h)}};
        out.second = {true, {s1.u, ToDouble(c.v - h)}};
    }
    return out;
}

// A fillet's azimuth range [from, to] as the crossing test reads it. A left-turning fillet can
// carry both azimuths a turn above 2π (an end angle below 0 adds 6.28318 to both): both come
// down by the same turn, so the range stays the fillet's own; from ≥ to then wraps past north.
// A fillet of no length (from = to, pieces meeting almost in line) holds nothing: read as a
// range wrapping past north it would be its whole circle.
struct AzimuthRange {
    double from, to;
    bool none;
    AzimuthRange(double f, double t) : from(f), to(t), none(f == t) {
        if (to > kTwoPi) to -= kTwoPi;
        if (from > kTwoPi) from -= kTwoPi;
    }
    bool Contains(double beta) const {
        if (none) return false;
        return from >= to ? (from <= beta && beta <= kTwoPi) || (0 <= beta && beta <= to)
                          : from <= beta && beta <= to;
    }
};

// Whether the point x of the circle about c lies in the arc's azimuth range [from, to].
bool WithinArc(const PlanPoint& c, const PlanPoint& x, double from, double to) {
    const AzimuthRange range(from, to);
    return !range.none && range.Contains(SegmentAzimuth(c.u, c.v, x.u, x.v));
}

} // namespace

ArcCrossings LineCrossesArc(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& c, double r,
                            double from, double to) {
    ArcCrossings out = LineCrossesCircle(s1, s2, c, r);
    for (Crossing* x : {&out.first, &out.second}) {
        if (x->found && !WithinArc(c, x->point, from, to)) *x = {};
    }
    return out;
}

Crossing NearestCrossing(const SlopeLine& bottom, const PlanPoint& s1, const PlanPoint& s2) {
    Crossing result;
    if (bottom.empty()) return result;
    float best = kNoCrossingDistance;
    const auto consider = [&](const Crossing& x) {
        if (!x.found) return;
        const float d = Distance(s1, x.point);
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

// ---- The crossing index ----------------------------------------------------------------------

namespace {

// Pieces per leaf of the index.
constexpr std::size_t kLeafPieces = 8;

// How far off the horizontal through a circle's centre an azimuth is taken as exactly east or
// west (SegmentAzimuth's 0.01 m): a crossing counted in an arc may lie that far beyond it.
constexpr double kAzimuthSnap = 0.01;

} // namespace

// The box of the arc of the circle about c with radius r ≥ 0 over its azimuth range as the
// crossing test reads it (AzimuthRange): its ends and the compass points of the circle within
// the range. Azimuths outside 0 … 4π give the whole circle's box. A long fillet of a wide slope
// is a sliver of a circle whose box would cover the whole plan and let every hatch line search it.
CrossingIndex::Box CrossingIndex::ArcBox(const PlanPoint& c, double r, double from, double to) {
    if (!(0 <= from && from <= 2 * kTwoPi && 0 <= to && to <= 2 * kTwoPi)) {
        return {c.u - r, c.v - r, c.u + r, c.v + r};
    }
    const AzimuthRange range(from, to);
    Box b{kInf, kInf, -kInf, -kInf};
    const auto add = [&](double u, double v) {
        b = {std::min(b.minU, u), std::min(b.minV, v), std::max(b.maxU, u), std::max(b.maxV, v)};
    };
    add(c.u + r * std::sin(range.from), c.v + r * std::cos(range.from));
    add(c.u + r * std::sin(range.to), c.v + r * std::cos(range.to));
    if (range.Contains(0) || range.Contains(kTwoPi)) add(c.u, c.v + r);
    if (range.Contains(kTwoPi / 4)) add(c.u + r, c.v);
    if (range.Contains(kTwoPi / 2)) add(c.u, c.v - r);
    if (range.Contains(3 * kTwoPi / 4)) add(c.u - r, c.v);
    return b;
}

CrossingIndex::CrossingIndex(const SlopeLine& bottom) {
    if (bottom.empty()) return;
    // A piece with a coordinate that is not a number gives no crossing: the crossing or the box
    // that has to hold it is not a number. Only a north-south segment without the v of its
    // second end can still give its first end. Left out, such pieces cannot make every search
    // visit them (a slope width beyond the float range leaves a whole bottom line of them).
    const auto segment = [&](const PlanPoint& a, const PlanPoint& b) {
        if (std::isnan(a.u) || std::isnan(a.v) || std::isnan(b.u)) return;
        Piece p;
        p.p1 = a;
        p.p2 = b;
        pieces_.push_back(p);
    };
    PlanPoint cur = bottom.front().point;
    const std::size_t m = bottom.size() - 1;
    for (std::size_t k = 1; k < m; ++k) {
        const SlopeVertex& v = bottom[k];
        if (v.hasFillet) {
            segment(cur, FilletStart(v));
            Piece arc;
            arc.isArc = true;
            arc.centre = {v.filletCentreU, v.filletCentreV};
            arc.r = v.filletRadius;
            arc.from = v.angleFrom;
            arc.to = v.angleTo;
            const double numbers[] = {arc.centre.u, arc.centre.v, arc.r, arc.from, arc.to};
            // A fillet of no length holds no crossing (WithinArc).
            if (arc.from != arc.to && std::none_of(std::begin(numbers), std::end(numbers),
                             [](double x) { return std::isnan(x); })) {
                pieces_.push_back(arc);
            }
            cur = FilletEnd(v);
        } else {
            segment(cur, v.point);
            cur = v.point;
        }
    }
    segment(cur, bottom.back().point);
    if (pieces_.empty()) return;

    boxes_.reserve(pieces_.size());
    arc_.reserve(pieces_.size());
    for (const Piece& p : pieces_) {
        arc_.push_back(p.isArc);
        Box b;
        if (p.isArc) {
            const double r = std::fabs(p.r);
            b = ArcBox(p.centre, r, p.from, p.to);
        } else {
            b = {std::min(p.p1.u, p.p2.u), std::min(p.p1.v, p.p2.v), std::max(p.p1.u, p.p2.u),
                 std::max(p.p1.v, p.p2.v)};
        }
        // A piece that is not all numbers can be anywhere: its box covers the plane.
        if (!(std::isfinite(b.minU) && std::isfinite(b.minV) && std::isfinite(b.maxU) &&
              std::isfinite(b.maxV))) {
            b = {-kInf, -kInf, kInf, kInf};
        }
        boxes_.push_back(b);
    }
    nodes_.reserve(2 * (pieces_.size() / kLeafPieces + 1));
    leafOf_.resize(pieces_.size());
    Build(0, pieces_.size());
}

int CrossingIndex::Build(std::size_t first, std::size_t last) {
    Node node{{kInf, kInf, -kInf, -kInf}, {kInf, kInf, -kInf, -kInf}, 0, 0, 0, first, last};
    // Anything not finite makes the bound infinite, and an infinite bound never rules out.
    const auto raise = [](double& bound, double x) {
        bound = std::isfinite(x) ? std::max(bound, std::fabs(x)) : kInf;
    };
    for (std::size_t i = first; i < last; ++i) {
        const Piece& p = pieces_[i];
        Box& into = p.isArc ? node.arcBox : node.box;
        const Box& b = boxes_[i];
        into = {std::min(into.minU, b.minU), std::min(into.minV, b.minV),
                std::max(into.maxU, b.maxU), std::max(into.maxV, b.maxV)};
        if (p.isArc) {
            const double r = std::fabs(p.r);
            raise(node.arcMagnitude, std::fabs(p.centre.u) + r);
            raise(node.arcMagnitude, std::fabs(p.centre.v) + r);
        } else if (!(std::fabs(p.p1.u - p.p2.u) < 0.001)) {
            // The same n and q as the crossing of a segment computes.
            const double n = (p.p1.v - p.p2.v) / (p.p1.u - p.p2.u);
            raise(node.maxSlope, n);
            raise(node.maxIntercept, p.p1.v - n * p.p1.u);
        }
    }
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    if (last - first > kLeafPieces) {
        const std::size_t middle = first + (last - first) / 2;
        const int left = Build(first, middle);
        const int right = Build(middle, last);
        Node& built = nodes_[static_cast<std::size_t>(index)];
        built.left = left;
        built.right = right;
        nodes_[static_cast<std::size_t>(left)].parent = index;
        nodes_[static_cast<std::size_t>(right)].parent = index;
    } else {
        for (std::size_t i = first; i < last; ++i)
            leafOf_[i] = index;
    }
    return index;
}

Crossing CrossingIndex::Nearest(const PlanPoint& s1, const PlanPoint& s2) const {
    std::size_t hint = kNoHint;
    return Nearest(s1, s2, hint);
}

Crossing CrossingIndex::Nearest(const PlanPoint& s1, const PlanPoint& s2, std::size_t& hint) const {
    Crossing result;
    if (pieces_.empty()) return result;

    // A crossing of a segment lies in the segment's box, by the test that accepts it. A
    // crossing of an arc comes from the roots of a quadratic in u, which lose digits with the
    // magnitude of the coordinates and the steepness of the line: it lies on its circle only
    // within this margin (an error bound with a wide safety factor), plus the 0.01 m within
    // which its azimuth counts as exactly east or west. The margin of a node's arcs grows with
    // their own magnitude: one far-off fillet does not widen the search around every other.
    const bool lineNorthSouth = !(std::fabs(s1.u - s2.u) >= 0.001);
    const double m = lineNorthSouth ? 0.0 : (s1.v - s2.v) / (s1.u - s2.u);
    const double slope = std::fabs(m);
    const double lineScale =
        std::max({std::fabs(s1.u), std::fabs(s1.v), std::fabs(s2.u), std::fabs(s2.v)});
    const auto arcMargin = [&](const Node& n) {
        return 1e-3 + 4e-6 * std::max(n.arcMagnitude, lineScale) * (1 + slope) + kAzimuthSnap;
    };

    float best = kNoCrossingDistance;
    std::size_t bestKey = 0;
    bool found = false;
    // Distances are compared as the scan compares them (rounded to 32 bits, strictly below the
    // best, the earliest piece winning a tie), so the order of the visits does not matter.
    // An arc's crossing counts only within the arc's range, which is tested last, only for a
    // crossing that would win. Nothing farther off in u or in v than `reach` beats or ties the
    // best distance; the factor covers the rounding of a distance to 32 bits.
    double reach = static_cast<double>(best) * (1 + 4e-6);
    const auto consider = [&](const Crossing& x, std::size_t key, const Piece* arc) {
        if (!x.found) return;
        // Clearly beyond the best: it neither beats nor ties it.
        if (SquaredDistance(s1, x.point) > reach * reach) return;
        const float d = Distance(s1, x.point);
        if (d < best || (found && d == best && key < bestKey)) {
            if (arc && !WithinArc(arc->centre, x.point, arc->from, arc->to)) return;
            best = d;
            bestKey = key;
            found = true;
            result.point = x.point;
            reach = static_cast<double>(best) * (1 + 4e-6);
        }
    };
    // Whether the box lies farther off than r; a NaN anywhere never counts as far.
    const auto beyond = [&](const Box& b, double r) {
        return s1.u < b.minU - r || s1.u > b.maxU + r || s1.v < b.minV - r || s1.v > b.maxV + r;
    };
    // Whether no crossing computed for a piece of the box can lie on the hatch line. A crossing
    // of a north-south hatch line has exactly the line's u. Otherwise a crossing has its u in
    // the box (an arc's within the margin) and its v within tau of m·u + q, the hatch line as
    // the crossing computes it: tau bounds the rounding of that computation (the quotient
    // (qS − q) / (m − n) and n·u + qS for a segment, m·u + q for a north-south segment or an
    // arc; a few units of the last place of |q| + |qS| + (|m| + |n|)·|u|) with a wide safety
    // factor. A NaN anywhere never rules out.
    const double q = s1.v - m * s1.u;
    const auto missesLine = [&](const Box& b, double margin, double maxSlope, double maxIntercept) {
        if (!(b.minU <= b.maxU)) return true; // no piece of this kind
        const double minU = b.minU - margin, maxU = b.maxU + margin;
        if (lineNorthSouth) return s1.u < minU || s1.u > maxU;
        const double u = std::max(std::fabs(minU), std::fabs(maxU));
        const double tau =
            margin + 1e-290 +
            16 * std::numeric_limits<double>::epsilon() *
                (maxIntercept + 2 * std::fabs(q) + (maxSlope + std::fabs(m)) * u);
        const double minV = b.minV - margin, maxV = b.maxV + margin;
        const double atMin = m * minU + q, atMax = m * maxU + q;
        if (!(std::isfinite(tau) && std::isfinite(atMin) && std::isfinite(atMax))) return false;
        // The line's v across the box's u, against the box's v ...
        if (std::max(atMin, atMax) + tau < minV || std::min(atMin, atMax) - tau > maxV) return true;
        // ... and, tighter for a steep line, its u across the box's v against the box's u.
        if (m == 0) return false;
        const double lo = (minV - q - tau) / m, hi = (maxV - q + tau) / m;
        const double slack = 8 * std::numeric_limits<double>::epsilon() * (std::fabs(lo) + std::fabs(hi));
        if (!(std::isfinite(lo) && std::isfinite(hi))) return false;
        return std::max(lo, hi) + slack + 1e-290 < minU || std::min(lo, hi) - slack - 1e-290 > maxU;
    };
    // Within a few tens of metres the distance test alone keeps the search short; the line
    // test pays off when the best crossing is still far (a wide slope, no crossing yet).
    constexpr double kLineTestReach = 64;
    const auto nodeBeyond = [&](const Node& n) {
        if (!beyond(n.box, reach) &&
            !(reach > kLineTestReach && missesLine(n.box, 0, n.maxSlope, n.maxIntercept))) {
            return false;
        }
        if (!(n.arcBox.minU <= n.arcBox.maxU)) return true; // no arcs
        const double margin = arcMargin(n);
        return beyond(n.arcBox, reach + margin) ||
               (reach > kLineTestReach && missesLine(n.arcBox, margin, 0, 0));
    };
    // How far outside a node's box s1 lies (negative inside): the nearer child goes first.
    const auto gap = [&](const Node& n) {
        const Box& b = n.box.minU <= n.box.maxU ? n.box : n.arcBox;
        return std::max({b.minU - s1.u, s1.u - b.maxU, b.minV - s1.v, s1.v - b.maxV});
    };
    // A piece already evaluated (the hint's) would only repeat its own candidates.
    std::size_t done = kNoHint;
    const auto evaluate = [&](std::size_t i) {
        const Piece& p = pieces_[i];
        if (p.isArc) {
            const ArcCrossings circle = LineCrossesCircle(s1, s2, p.centre, p.r);
            consider(circle.first, 2 * i, &p);
            consider(circle.second, 2 * i + 1, &p);
        } else {
            consider(LineCrossesSegment(s1, s2, p.p1, p.p2), 2 * i, nullptr);
        }
    };

    // Depth first below `root`, the nearer child first, skipping what cannot beat the best.
    const auto search = [&](int root) {
        int stack[128]; // deeper than any tree of pieces that fits in memory
        std::size_t top = 0;
        stack[top++] = root;
        while (top > 0) {
            const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
            if (nodeBeyond(node)) continue;
            if (node.left < 0) {
                const double margin = arcMargin(node);
                for (std::size_t i = node.first; i < node.last; ++i) {
                    if (i != done && !beyond(boxes_[i], arc_[i] ? reach + margin : reach)) {
                        evaluate(i);
                    }
                }
                continue;
            }
            const bool leftNearer = gap(nodes_[static_cast<std::size_t>(node.left)]) <=
                                    gap(nodes_[static_cast<std::size_t>(node.right)]);
            stack[top++] = leftNearer ? node.right : node.left;
            stack[top++] = leftNearer ? node.left : node.right;
        }
    };

    if (hint < pieces_.size()) {
        // Neighbouring hatch lines mostly cross the bottom line on the same piece: the earlier
        // answer's piece gives a close best distance at once. Then the leaf of the hint and,
        // climbing to the root, the other child of every node on the way cover the whole
        // tree, each skipped when it cannot beat the best.
        evaluate(hint);
        done = hint;
        int node = leafOf_[hint];
        search(node);
        for (int parent = nodes_[static_cast<std::size_t>(node)].parent; parent >= 0;
             node = parent, parent = nodes_[static_cast<std::size_t>(node)].parent) {
            const Node& p = nodes_[static_cast<std::size_t>(parent)];
            const int sibling = p.left == node ? p.right : p.left;
            if (!nodeBeyond(nodes_[static_cast<std::size_t>(sibling)])) search(sibling);
        }
    } else {
        search(0);
    }
    result.found = found && best < 99999999.0f;
    hint = result.found ? bestKey / 2 : kNoHint;
    return result;
}

ChainageLookup::ChainageLookup(const SlopeLine& line) : line_(line) {
    if (line.empty()) return;
    ordered_ = true;
    ends_.reserve(line.size());
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const SlopeVertex& v = line[k];
        if (!(v.chainStart <= v.chainEnd && v.chainEnd <= line[k + 1].chainStart)) ordered_ = false;
        ends_.push_back(v.chainEnd);
    }
}

PlanPoint ChainageLookup::PointAt(double s) const {
    if (!ordered_) return PointAtChainage(line_, s);
    s = ClampChainage(line_, s);
    const std::size_t n = line_.size() - 1;
    // Pieces 0 … n − 1: the last one whose fillet has ended at s holds s on its straight part,
    // or else s lies on the fillet of the next vertex.
    const auto it =
        std::upper_bound(ends_.begin(), ends_.end(), s, [](double x, float e) { return x < e; });
    const std::size_t after = static_cast<std::size_t>(it - ends_.begin());
    if (after == 0) {
        const SlopeVertex& v = line_[0];
        if (n > 0 && v.chainStart < s && s < v.chainEnd) {
            return FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                               (static_cast<Ext>(v.chainEnd) - v.chainStart));
        }
        return line_.front().point;
    }
    const std::size_t k = after - 1;
    if (s <= line_[k + 1].chainStart) return StraightPointAt(line_, k, s);
    if (k + 1 < n) {
        const SlopeVertex& v = line_[k + 1];
        return FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                           (static_cast<Ext>(v.chainEnd) - v.chainStart));
    }
    return line_.front().point;
}

double ChainageLookup::DirectionAt(double s) const {
    if (!ordered_) return DirectionAtChainage(line_, s);
    s = ClampChainage(line_, s);
    return ChordDirection(PointAt(s - 0.1), PointAt(s + 0.1));
}

void ChainageLookup::PointAndDirection(double s, PlanPoint& point, double& direction) const {
    if (ordered_ && line_.size() >= 2) {
        // When the chainage and both ends of its chord lie on one straight piece, that piece
        // is what each of the three look-ups finds.
        const double s0 = ClampChainage(line_, s);
        const double before = ClampChainage(line_, s0 - 0.1);
        const double after = ClampChainage(line_, s0 + 0.1);
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), s0,
                                         [](double x, float e) { return x < e; });
        const std::size_t k = static_cast<std::size_t>(it - ends_.begin());
        if (k > 0 && ends_[k - 1] <= before && after < line_[k].chainStart) {
            // StraightPointAt on piece k − 1, its ends and length read once.
            const SlopeVertex& from = line_[k - 1];
            const PlanPoint e = FilletEnd(from);
            const PlanPoint f = FilletStart(line_[k]);
            const double length = static_cast<double>(line_[k].chainStart) - from.chainEnd;
            const auto at = [&](double x) {
                const double t = length == 0 ? 0 : (x - from.chainEnd) / length;
                return PlanPoint{e.u + (f.u - e.u) * t, e.v + (f.v - e.v) * t};
            };
            point = at(s0);
            direction = ChordDirection(at(before), at(after));
            return;
        }
    }
    point = PointAt(s);
    direction = DirectionAt(s);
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
    const CrossingIndex index(bottom);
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
    const double uMin = map.ScreenXToPlanU(-kMargin), uMax = map.ScreenXToPlanU(map.Width() + kMargin);
    const double vMin = map.ScreenYToPlanV(-kMargin), vMax = map.ScreenYToPlanV(map.Height() + kMargin);
    for (const SlopeSegment& s : segments) {
        if ((s.a.u < uMin && s.b.u < uMin) || (s.a.u > uMax && s.b.u > uMax) ||
            (s.a.v < vMin && s.b.v < vMin) || (s.a.v > vMax && s.b.v > vMax)) {
            continue;
        }
        ctx.MoveTo(s.a);
        ctx.LineTo(s.b);
    }
}

void RecomputeSlopeLines(const Alignment& alignment, const SlopeInputs& in, SlopeState& state) {
    struct Pass {
        float D;  // offset of the top line from the axis
        float Wd; // widening added to it on the curve
        float o;  // offset of the bottom line from the top line
    };
    const float a = in.a;
    const float b = in.b;
    const float outer = RoundToSingle(static_cast<Ext>(a) + b);
    // Fill: the top line at the road side, right slope first. Cut: the top line outside, left
    // slope first; the hatching always starts on the top line.
    const std::array<Pass, 2> passes =
        in.cut ? std::array<Pass, 2>{Pass{-outer, -in.w, b}, Pass{outer, in.w, -b}}
               : std::array<Pass, 2>{Pass{a, in.w, b}, Pass{-a, -in.w, -b}};
    const EndPieceAzimuths ends = TangentAzimuths(alignment);

    state.segments.clear();
    for (const Pass& pass : passes) {
        SlopeLine top = BuildSlopeLine(alignment, pass.D, pass.Wd);
        FilletSlopeLine(top);
        SlopeLine bottom = OffsetSlopeLine(top, pass.o, ends);
        FilletSlopeLine(bottom);
        ShapeSlopeEnds(top, bottom, in.startShape, in.endShape, in.nS, in.nK, a);
        ChainSlopeLine(top);
        HatchSlope(top, bottom, in.c, state.segments);
        AppendPolylineSegments(top, state.segments);
        AppendPolylineSegments(bottom, state.segments);
        state.top = std::move(top);
        state.bottom = std::move(bottom);
    }
}

} // namespace vz
