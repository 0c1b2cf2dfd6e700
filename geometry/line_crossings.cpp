// Crossings of an infinite line with a segment, a circle and an arc of a circle.
#include "geometry/line_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vz {

namespace {

using Ext = long double;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

// An extended value rounded to 64 bits; beyond the double range it becomes an infinity of its
// sign (a steep line's crossings can lie there), NaN stays NaN.
double ToDouble(Ext x) {
    // Compared in extended precision, so values past the largest double become infinities before
    // the narrowing cast; NaN fails both tests and reaches the cast unchanged.
    constexpr Ext kMax = std::numeric_limits<double>::max();
    if (x > kMax) return kInf;
    if (x < -kMax) return -kInf;
    return static_cast<double>(x);
}

} // namespace

// The line through s1, s2 is taken as v = m·u + q, or as u = s1.u when north-south; the crossing
// comes from the two line equations and is kept only inside the box spanned by p1, p2.
Crossing LineCrossesSegment(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& p1,
                            const PlanPoint& p2) {
    // A u-extent below 0.001 counts as north-south: s1 = (5, 0), s2 = (5.0005, 10) is read as the
    // line u = 5.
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
        // Line (0,0)–(1,1) has m = 1, qLine = 0; segment (0,2)–(2,0) has n = −1, qSegment = 2; u =
        // 2/2 = 1 and v = 1 lie inside the box, so (1, 1) is found.
        const double u = (qSegment - qLine) / (m - n);
        x = {u, n * u + qSegment};
    }
    const bool inside = std::min(p1.u, p2.u) <= x.u && x.u <= std::max(p1.u, p2.u) &&
                        std::min(p1.v, p2.v) <= x.v && x.v <= std::max(p1.v, p2.v);
    if (!inside) return {};
    return {true, x};
}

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
        // Substituting v = m·u + q gives b·u² + a·u + cc = 0. Circle about (0, 0) with r = 5 and
        // the line v = 3: a = 0, b = 1, cc = −16, d = 64, so first is (−4, 3) and second is (4,
        // 3); first holds the smaller u.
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
        // The strict test above keeps r² − off² positive, so a line touching exactly at c.u ± r
        // gives no crossing; first is the upper point and second the lower.
        const Ext h = std::sqrt(static_cast<Ext>(r) * r - off * off);
        out.first = {true, {s1.u, ToDouble(c.v + h)}};
        out.second = {true, {s1.u, ToDouble(c.v - h)}};
    }
    return out;
}

// none is decided on the raw azimuths, before reduction, and each is reduced at most once. With
// from = 6.0 and to = 6.5, to becomes 0.2168 and the range wraps past north: [6.0, 2π] ∪ [0,
// 0.2168].
AzimuthRange::AzimuthRange(double f, double t) : from(f), to(t), none(f == t) {
    if (to > kTwoPi) to -= kTwoPi;
    if (from > kTwoPi) from -= kTwoPi;
}

bool AzimuthRange::Contains(double beta) const {
    if (none) return false;
    return from >= to ? (from <= beta && beta <= kTwoPi) || (0 <= beta && beta <= to)
                      : from <= beta && beta <= to;
}

bool WithinArc(const PlanPoint& c, const PlanPoint& x, double from, double to) {
    const AzimuthRange range(from, to);
    return !range.none && range.Contains(SegmentAzimuth(c.u, c.v, x.u, x.v));
}

// Each crossing outside the arc is reset to not found on its own, so second can be found while
// first is not.
ArcCrossings LineCrossesArc(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& c, double r,
                            double from, double to) {
    ArcCrossings out = LineCrossesCircle(s1, s2, c, r);
    for (Crossing* x : {&out.first, &out.second}) {
        if (x->found && !WithinArc(c, x->point, from, to)) *x = {};
    }
    return out;
}

} // namespace vz
