// Stationing along the road axis: stations of the main points, points and directions at a station.
#include "geometry/stationing.h"

#include <cmath>

#include "geometry/clothoid.h"
#include "geometry/short_pi.h"

namespace vz {

namespace {

using Ext = long double;

// Point at station s of the straight piece from `from` (station s0) to `to` (station s1). A
// piece of zero length yields `curveEnd`, its end on the curve.
PlanPoint OnStraight(const PlanPoint& from, const PlanPoint& to, double s0, double s1, double s,
                     const PlanPoint& curveEnd) {
    // The length is taken in long double; a zero-length piece returns `curveEnd` before the
    // division. For example, s0 = 0, s1 = 50 and s = 20 give f = 0.4, the point 40 % of the way
    // from `from` to `to`.
    const Ext length = static_cast<Ext>(s1) - s0;
    if (length == 0) return curveEnd;
    const Ext f = (s - static_cast<Ext>(s0)) / length;
    return {static_cast<double>(from.u + f * (static_cast<Ext>(to.u) - from.u)),
            static_cast<double>(from.v + f * (static_cast<Ext>(to.v) - from.v))};
}

// Point of the arc at the fraction f of its central angle.
PlanPoint OnArc(const ArcBlock& arc, Ext f) {
    // The angle is interpolated linearly from ArcStartAngle to ArcEndAngle and then rounded to 32
    // bits. For example, f = 0.5 gives the middle of the two stored angles.
    const float t = static_cast<float>(arc.ArcStartAngle +
                                       f * (static_cast<Ext>(arc.ArcEndAngle) - arc.ArcStartAngle));
    const PlanPoint centre{arc.CentreU, arc.CentreV};
    // RightTurn chooses the clockwise azimuth form; otherwise the counter-clockwise one is used.
    return arc.RightTurn ? ArcPointClockwise(centre, arc.Radius, t)
                         : ArcPointCounterClockwise(centre, arc.Radius, t);
}

// Every input is rounded to 32 bits before the clothoid routines see it. `l` is the arc length
// measured from (startU, startV) along the clothoid that starts in `direction`.
PlanPoint OnClothoid(double startU, double startV, double direction, const ClothoidElements& e,
                     bool mirrored, double l) {
    const float u0 = static_cast<float>(startU);
    const float v0 = static_cast<float>(startV);
    const float theta = static_cast<float>(direction);
    const float a = static_cast<float>(e.A);
    const float length = static_cast<float>(l);
    return mirrored ? ClothoidPointMirrored(u0, v0, theta, a, length)
                    : ClothoidPoint(u0, v0, theta, a, length);
}

} // namespace

Alignment AssignStations(const CurveLayout& layout, const PlanPoint& p1, const PlanPoint& w,
                         const PlanPoint& p2, double start) {
    // Both stations start at `start`; endStation is overwritten in each branch below.
    Alignment out{layout, p1, w, p2, start, start};
    CurveLayout& l = out.layout;
    const ArcBlock& arc = l.ArcBlock;
    // For example, P1 (0, 0), W (300, 400) and start 0 put the vertex at 500. Tangent1Length 120
    // then puts PK1 at 380, and Clothoid1.L 60 puts PLK and the arc start at 440.
    l.VertexStation =
        static_cast<float>(PointDistance(p1.u, p1.v, w.u, w.v) + static_cast<Ext>(start));
    if (l.HasClothoids) {
        l.Clothoid1StartStation =
            static_cast<float>(l.VertexStation - static_cast<Ext>(l.Tangent1Length));
        l.Clothoid1EndStation =
            static_cast<float>(l.Clothoid1StartStation + static_cast<Ext>(l.Clothoid1.L));
        l.ArcStartStation = l.Clothoid1EndStation;
        l.ArcEndStation = static_cast<float>(l.ArcStartStation + static_cast<Ext>(arc.ArcLength));
        l.ArcMidStation = static_cast<float>(l.ArcStartStation + 0.5L * arc.ArcLength);
        l.Clothoid2EndStation = l.ArcEndStation;
        // Clothoid 2 is stored from KK2 inward, so KK2 lies its length L beyond KLK, which is the
        // arc end.
        l.Clothoid2StartStation =
            static_cast<float>(l.Clothoid2EndStation + static_cast<Ext>(l.Clothoid2.L));
        // Punkt 2 lies past KK2 by the straight distance KK2–P2.
        out.endStation =
            static_cast<double>(PointDistance(l.Clothoid2StartU, l.Clothoid2StartV, p2.u, p2.v) +
                                static_cast<Ext>(l.Clothoid2StartStation));
    } else {
        // Without clothoids the arc touches tangent 1 at TangentT before the vertex, and the four
        // clothoid stations collapse onto the arc's ends.
        l.ArcStartStation = static_cast<float>(l.VertexStation - static_cast<Ext>(arc.TangentT));
        l.Clothoid1StartStation = l.Clothoid1EndStation = l.ArcStartStation;
        l.ArcMidStation = static_cast<float>(l.ArcStartStation + 0.5L * arc.ArcLength);
        l.ArcEndStation = static_cast<float>(l.ArcStartStation + static_cast<Ext>(arc.ArcLength));
        l.Clothoid2EndStation = l.Clothoid2StartStation = l.ArcEndStation;
        out.endStation = static_cast<double>(PointDistance(arc.ArcEndU, arc.ArcEndV, p2.u, p2.v) +
                                             static_cast<Ext>(l.ArcEndStation));
    }
    out.startStation = start;
    return out;
}

PlanPoint PointAtStation(const Alignment& a, double s) {
    // Clamping keeps every lookup on a piece of the axis, so stations outside the range return
    // Punkt 1 or Punkt 2.
    if (s < a.startStation) s = a.startStation;
    if (s > a.endStation) s = a.endStation;
    const CurveLayout& l = a.layout;
    const ArcBlock& arc = l.ArcBlock;
    const PlanPoint arcStart{arc.ArcStartU, arc.ArcStartV};
    const PlanPoint arcEnd{arc.ArcEndU, arc.ArcEndV};

    if (l.HasClothoids) {
        const PlanPoint pk1{l.Clothoid1StartU, l.Clothoid1StartV};
        const PlanPoint kk2{l.Clothoid2StartU, l.Clothoid2StartV};
        const double sPK1 = l.Clothoid1StartStation;
        const double sPLK = l.Clothoid1EndStation;
        const double sKLK = l.Clothoid2EndStation;
        const double sKK2 = l.Clothoid2StartStation;
        if (s <= sPK1) return OnStraight(a.p1, pk1, a.startStation, sPK1, s, pk1);
        if (s <= sPLK) {
            return OnClothoid(pk1.u, pk1.v, l.Tangent1Direction, l.Clothoid1, l.Clothoid1Mirrored,
                              s - sPK1);
        }
        // This line is reached only when PLK < s < KLK, so the divisor is positive. For example,
        // PLK 440, KLK 540 and s 465 give f = 0.25 of the central angle.
        if (s < sKLK) return OnArc(arc, (s - sPLK) / (static_cast<Ext>(sKLK) - sPLK));
        // For example, L2 = 60, KLK = 540 and s = 550 give 60 − 10 = 50 m from KK2.
        if (s < sKK2) {
            // Clothoid 2 is laid out from KK2, so its arc length counts back from there.
            return OnClothoid(kk2.u, kk2.v, l.Tangent2Direction, l.Clothoid2, l.Clothoid2Mirrored,
                              static_cast<double>(l.Clothoid2.L - (static_cast<Ext>(s) - sKLK)));
        }
        // Here s ≥ KK2; a zero-length straight (KK2 at endStation) yields KK2.
        return OnStraight(kk2, a.p2, sKK2, a.endStation, s, kk2);
    }
    const double s0 = l.ArcStartStation;
    const double s1 = l.ArcEndStation;
    // The same order without clothoids: tangent 1 up to and including the arc start, then the arc,
    // then tangent 2 from the arc end.
    if (s <= s0) return OnStraight(a.p1, arcStart, a.startStation, s0, s, arcStart);
    if (s < s1) return OnArc(arc, (s - s0) / (static_cast<Ext>(s1) - s0));
    return OnStraight(arcEnd, a.p2, s1, a.endStation, s, arcEnd);
}

float DirectionAtStation(const Alignment& a, double s) {
    // The 0.02 margin keeps both samples at s ± 0.01 inside the range, so neither is clamped onto
    // the same point. When the axis is shorter than 0.04 the upper clamp, applied last, decides.
    if (s < a.startStation + 0.02) s = a.startStation + 0.02;
    if (s > a.endStation - 0.02) s = a.endStation - 0.02;
    const PlanPoint ahead = PointAtStation(a, s + 0.01);
    const PlanPoint behind = PointAtStation(a, s - 0.01);
    return static_cast<float>(DirectionAngle(ahead.u, ahead.v, behind.u, behind.v));
}

PlanPoint ArcPointClockwise(const PlanPoint& centre, float R, float t) {
    // The centre is rounded to 32 bits first and then widened, so the result carries the float
    // centre.
    const Ext cu = static_cast<float>(centre.u);
    const Ext cv = static_cast<float>(centre.v);
    // u grows with sin t and v with cos t: t = 0 gives (cu, cv + R) and t = π/2 gives (cu + R,
    // cv).
    return {static_cast<double>(cu + R * std::sin(static_cast<Ext>(t))),
            static_cast<double>(cv + R * std::cos(static_cast<Ext>(t)))};
}

PlanPoint ArcPointCounterClockwise(const PlanPoint& centre, float R, float t) {
    return ArcPointClockwise(centre, R, static_cast<float>(kTwoPiShortExt - t));
}

namespace {

// The curve's ends on its two tangents: PK1 and KK2, or the arc's start and end without
// clothoids; none without an arc.
bool CurveEnds(const CurveLayout& l, PlanPoint& ref1, PlanPoint& ref2) {
    // Clothoids are checked first, so a layout with both clothoids and an arc uses PK1 and KK2.
    if (l.HasClothoids) {
        ref1 = {l.Clothoid1StartU, l.Clothoid1StartV};
        ref2 = {l.Clothoid2StartU, l.Clothoid2StartV};
    } else if (l.HasArc) {
        ref1 = {l.ArcBlock.ArcStartU, l.ArcBlock.ArcStartV};
        ref2 = {l.ArcBlock.ArcEndU, l.ArcBlock.ArcEndV};
    } else {
        return false;
    }
    return true;
}

// Punkt 1 (`start`) or Punkt 2 nearer to W than the curve's end on its tangent, moved out
// along the tangent to 10 m beyond that end, and the stations assigned again.
Alignment MovedOut(const Alignment& a, bool start) {
    PlanPoint ref1;
    PlanPoint ref2;
    if (!CurveEnds(a.layout, ref1, ref2)) return a;
    const PlanPoint w = a.w;
    const PlanPoint& p = start ? a.p1 : a.p2;
    const PlanPoint& ref = start ? ref1 : ref2;
    const float d = PointDistance(p.u, p.v, w.u, w.v);
    const float e = PointDistance(ref.u, ref.v, w.u, w.v);
    // Only an end strictly nearer to W than the curve's end moves; a NaN distance fails the test
    // and leaves the alignment as it is. For example, d = 80 and e = 120 place the point 130 m
    // from W.
    if (!(e > d)) return a;
    // For Punkt 1 the direction P1→W is turned by π to point from W back past P1; for Punkt 2 it
    // is W→P2. The moved point is W + reach·(cos, sin) along that direction.
    const Ext outward = start ? DirectionAngle(p.u, p.v, w.u, w.v) + kPiShortExt
                              : static_cast<Ext>(DirectionAngle(w.u, w.v, p.u, p.v));
    const Ext reach = static_cast<Ext>(e) + 10;
    const PlanPoint moved{static_cast<double>(w.u + reach * std::cos(outward)),
                          static_cast<double>(w.v + reach * std::sin(outward))};
    // The layout is kept as it is; only the end point and all stations change, counted from the
    // same start station.
    return start ? AssignStations(a.layout, moved, w, a.p2, a.startStation)
                 : AssignStations(a.layout, a.p1, w, moved, a.startStation);
}

} // namespace

Alignment ExtendTangentStart(const Alignment& a) {
    return MovedOut(a, true);
}

Alignment ExtendTangentEnd(const Alignment& a) {
    return MovedOut(a, false);
}

Alignment ExtendTangentEnds(const Alignment& a) {
    // Punkt 1 is moved first; Punkt 2 is then tested against the alignment that step returns.
    return ExtendTangentEnd(ExtendTangentStart(a));
}

} // namespace vz
