// Plane geometry of the plan: distances, direction angles, azimuths, lines and their intersections.
#include "geometry/plane.h"

#include <cmath>
#include <numbers>

#include "geometry/short_pi.h"
namespace vz {

namespace {

// Intermediate arithmetic runs in extended precision; results are rounded where stored.
using Ext = long double;

constexpr Ext kPi = std::numbers::pi_v<Ext>;

Ext Sq(Ext x) {
    return x * x;
}

// Slope and intercept of the line through two 32-bit points, each rounded to 32 bits, with
// the vertical shift of the parallels at distance d.
struct ShiftedLine {
    // Slope and intercept are kept as floats, so the parallels follow the 32-bit line; only the
    // shift stays extended.
    float m = 0;
    float b = 0;
    Ext shift = 0;

    // These are the parallels at perpendicular distance d, offset vertically by shift = d·√(1 +
    // m²).
    Ext Upper(Ext u) const { return m * u + b + shift; }
    Ext Lower(Ext u) const { return m * u + b - shift; }
};

ShiftedLine MakeShiftedLine(float u1, float v1, float u2, float v2, float d) {
    ShiftedLine line;
    line.m = static_cast<float>((static_cast<Ext>(v1) - v2) / (static_cast<Ext>(u1) - u2));
    line.b = static_cast<float>(v1 - static_cast<Ext>(line.m) * u1);
    const float s = static_cast<float>(std::sqrt(Sq(line.m) + 1.0L));
    // d·√(1 + m²), written as d/s + m²·d/s.
    line.shift = d / static_cast<Ext>(s) + Sq(line.m) * d / static_cast<Ext>(s);
    return line;
}

} // namespace

// Equal values return a; a NaN in b never wins, and a NaN in a is returned as is.
float MaxOf(float a, float b) {
    return b > a ? b : a;
}

float MinOf(float a, float b) {
    return b < a ? b : a;
}

float PointDistance(double u1, double v1, double u2, double v2) {
    const Ext du = static_cast<Ext>(u2) - u1;
    const Ext dv = static_cast<Ext>(v2) - v1;
    return static_cast<float>(std::sqrt(du * du + dv * dv));
}

float PointDistanceSingle(float u1, float v1, float u2, float v2) {
    const Ext du = static_cast<Ext>(u2) - u1;
    const Ext dv = static_cast<Ext>(v2) - v1;
    return static_cast<float>(std::sqrt(du * du + dv * dv));
}

// The angle is counterclockwise from the +u axis, in [0, 2π): du = −1, dv = −1 gives atan(1) + π =
// 5π/4; du = 1, dv = −1 gives −π/4 + 2π = 7π/4.
double DirectionAngle(double u1, double v1, double u2, double v2) {
    const double du = u2 - u1;
    const double dv = v2 - v1;
    // A u-difference below 0.00001 snaps to straight up or down. With dv = 0, only du = 0 exactly
    // returns here; any other tiny du falls through to 0 or π.
    if (std::fabs(du) < 0.00001) {
        if (dv > 0) return static_cast<double>(kPi / 2);
        if (dv < 0) return static_cast<double>(3 * kPi / 2);
        if (du == 0) return 0; // coincident points have no direction
    }
    Ext t = std::atan(static_cast<Ext>(dv) / du);
    if (du < 0) {
        t += kPi;
    } else if (du > 0 && dv < 0) {
        t += 2 * kPi;
    }
    return static_cast<double>(t);
}

// Uses the same reckoning with a 0.01 snap and float results; the quadrant offsets come from the
// short_pi.h constants, not kPi.
float DirectionAngleSingle(float u1, float v1, float u2, float v2) {
    const float du = u2 - u1;
    const float dv = v2 - v1;
    if (std::fabs(du) < 0.01f) {
        if (dv > 0) return kHalfPiShortSingle;
        if (dv < 0) return kThreeHalfPiShortSingle;
        if (du == 0) return 0; // coincident points have no direction
    }
    float t = static_cast<float>(std::atan(static_cast<Ext>(dv) / du));
    if (du < 0) {
        t = static_cast<float>(t + kPiShortExt);
    } else if (du > 0 && dv < 0) {
        t = static_cast<float>(t + kTwoPiShortExt);
    }
    return t;
}

// The azimuth is clockwise from the +v axis (north): du = 1, dv = −1 gives atan(−1) + π = 3π/4. A
// v-difference below 0.01 snaps to east or west.
double SegmentAzimuth(double u1, double v1, double u2, double v2) {
    const double du = u2 - u1;
    const double dv = v2 - v1;
    if (std::fabs(dv) < 0.01) {
        if (du > 0) return static_cast<double>(kPi / 2);
        if (du < 0) return static_cast<double>(3 * kPi / 2);
        if (dv == 0) return 0; // coincident points have no direction
    }
    Ext t = std::atan(static_cast<Ext>(du) / dv);
    if (dv > 0 && du < 0) t += 2 * kPi;
    if (dv < 0) t += kPi;
    return static_cast<double>(t);
}

// a is an azimuth clockwise from north, so a = π/2 gives (u0 + d, v0).
PlanPoint PolarPointClockwise(float u0, float v0, float d, float a) {
    return {static_cast<double>(u0 + static_cast<Ext>(d) * std::sin(static_cast<Ext>(a))),
            static_cast<double>(v0 + static_cast<Ext>(d) * std::cos(static_cast<Ext>(a)))};
}

PlanPoint PolarPointCounterClockwise(float u0, float v0, float d, float a) {
    // 2π − a turns a counterclockwise angle into the clockwise one: a = π/2 becomes 3π/2 and gives
    // (u0 − d, v0). The mirrored angle is rounded to float first.
    const float mirrored = static_cast<float>(2 * kPi - a);
    return PolarPointClockwise(u0, v0, d, mirrored);
}

bool LineThroughPoints(float u1, float v1, float u2, float v2, Line& line) {
    const Ext du = static_cast<Ext>(u2) - u1;
    // The negated test also rejects a NaN difference; on false, line is left untouched.
    if (!(std::fabs(du) > 0.01f)) return false;
    line.m = static_cast<double>((static_cast<Ext>(v2) - v1) / du);
    line.b = static_cast<double>(v1 - static_cast<Ext>(line.m) * u1);
    return true;
}

Line LineThroughPointsUnguarded(double u1, double v1, double u2, double v2) {
    Line line;
    line.m = static_cast<double>((static_cast<Ext>(v1) - v2) / (static_cast<Ext>(u1) - u2));
    line.b = static_cast<double>(v1 - static_cast<Ext>(line.m) * u1);
    return line;
}

// The foot is where v = m·u + b meets the line of slope −1/m through (pu, pv): m = 1, b = 0 and p
// = (0, 2) give k = −1, c = 2, u = 1 and the foot (1, 1).
PlanPoint PerpendicularFoot(float m, float b, float pu, float pv) {
    if (m == 0) return {pu, b};
    const float k = static_cast<float>(-1.0L / m);
    const float c = static_cast<float>(pv - static_cast<Ext>(k) * pu);
    const double u = static_cast<double>((static_cast<Ext>(c) - b) / (static_cast<Ext>(m) - k));
    return {u, static_cast<double>(static_cast<Ext>(m) * u + b)};
}

// Centres of the circles of radius d touching line A (points 1–2) and line B (points 3–4) are
// found as the meets of their parallels at distance d; a u-extent below 0.01 counts as vertical.
CircleCentres TangentCircleCentres(float u1, float v1, float u2, float v2, float u3, float v3,
                                   float u4, float v4, float d) {
    CircleCentres p;
    const auto set = [&p](std::size_t i, Ext u, Ext v) {
        p.u[i] = static_cast<double>(u);
        p.v[i] = static_cast<double>(v);
    };
    const bool aVertical = std::fabs(static_cast<Ext>(u1) - u2) < 0.01f;
    const bool bVertical = std::fabs(static_cast<Ext>(u3) - u4) < 0.01f;
    // Middle of the two inner points: the vertex when the lines are the two tangents.
    const Ext uMid = (static_cast<Ext>(u2) + u3) / 2;
    const Ext vMid = (static_cast<Ext>(v2) + v3) / 2;

    // When both lines run north-south, the centres lie at uA ± d and the middle v, taken from A
    // alone; entries 2 and 3 repeat 0 and 1.
    if (aVertical && bVertical) {
        const Ext uA = (static_cast<Ext>(u1) + u2) / 2;
        set(0, uA - d, vMid);
        set(1, uA + d, vMid);
        set(2, uA - d, vMid);
        set(3, uA + d, vMid);
    } else if (aVertical) {
        const Ext uA = (static_cast<Ext>(u1) + u2) / 2;
        const ShiftedLine b = MakeShiftedLine(u3, v3, u4, v4, d);
        set(0, uA - d, b.Upper(uA - d));
        set(1, uA + d, b.Lower(uA + d));
        set(2, uA - d, b.Lower(uA - d));
        set(3, uA + d, b.Upper(uA + d));
    } else if (bVertical) {
        const Ext uB = (static_cast<Ext>(u3) + u4) / 2;
        const ShiftedLine a = MakeShiftedLine(u1, v1, u2, v2, d);
        set(0, uB - d, a.Upper(uB - d));
        set(1, uB + d, a.Lower(uB + d));
        set(2, uB - d, a.Lower(uB - d));
        set(3, uB + d, a.Upper(uB + d));
    } else {
        const ShiftedLine a = MakeShiftedLine(u1, v1, u2, v2, d);
        const ShiftedLine b = MakeShiftedLine(u3, v3, u4, v4, d);
        // The test is exact equality on the float slopes: parallel lines get centres at uMid on
        // A's parallels, while slopes differing by a rounding step still go to the meets, however
        // far away.
        if (a.m == b.m) {
            // Parallel lines: the shifted lines of A never meet those of B.
            set(0, uMid, a.Upper(uMid));
            set(1, uMid, a.Lower(uMid));
            set(2, uMid, a.Lower(uMid));
            set(3, uMid, a.Upper(uMid));
        } else {
            const Ext slopeGap = static_cast<Ext>(b.m) - a.m;
            const auto meet = [&](std::size_t i, Ext cA, Ext cB) {
                // The meet comes from a.m·u + cA = b.m·u + cB. For A: v = 0, B: v = u and d = 1,
                // the shifts are 1 and 1.4142, so entry 0 is u = −0.4142, v = 1, one unit from
                // both lines.
                const Ext u = (cA - cB) / slopeGap;
                set(i, u, a.m * u + cA);
            };
            // Entry 0 pairs the upper parallels, 1 the lower ones, 2 A's lower with B's upper, and
            // 3 A's upper with B's lower.
            meet(0, a.b + a.shift, b.b + b.shift);
            meet(1, a.b - a.shift, b.b - b.shift);
            meet(2, a.b - a.shift, b.b + b.shift);
            meet(3, a.b + a.shift, b.b - b.shift);
        }
    }
    return p;
}

// Only exactly equal slopes count as parallel: notify, when set, receives kParallelLinesMessage,
// and the result carries the no-intersection values with found false.
LineIntersection IntersectLines(float m1, float b1, float m2, float b2, const MessageSink& notify) {
    if (m1 == m2) {
        if (notify) notify(kParallelLinesMessage);
        return {kNoIntersectionU, kNoIntersectionV, false};
    }
    const double u = static_cast<double>((static_cast<Ext>(b2) - b1) / (static_cast<Ext>(m1) - m2));
    return {u, static_cast<double>(static_cast<Ext>(m1) * u + b1), true};
}

// These are the infinite lines through 1–2 and 3–4; a u-extent up to 0.001 counts as vertical, and
// two vertical lines never meet.
LineIntersection IntersectSegmentLines(double u1, double v1, double u2, double v2, double u3,
                                       double v3, double u4, double v4) {
    constexpr double eps = 0.001;
    const double du1 = std::fabs(u1 - u2);
    const double du2 = std::fabs(u3 - u4);
    LineIntersection r{kNoIntersectionU, kNoIntersectionV, false};
    if (du1 < eps && du2 < eps) return r;

    // The slope of every line that has one; a vertical line's slope is never read.
    double m1 = 0;
    double m2 = 0;
    // Only exact u-equality skips the slope, so a near-vertical line still gets one; its branch
    // below takes u from the line itself and never reads that slope.
    if (u1 != u2)
        m1 = static_cast<double>((static_cast<Ext>(v1) - v2) / (static_cast<Ext>(u1) - u2));
    if (u3 != u4)
        m2 = static_cast<double>((static_cast<Ext>(v3) - v4) / (static_cast<Ext>(u3) - u4));
    const double b1 = static_cast<double>(v1 - static_cast<Ext>(m1) * u1);
    const double b2 = static_cast<double>(v3 - static_cast<Ext>(m2) * u3);

    if (du1 > eps && du2 > eps) {
        // Slopes within 0.00001 count as parallel; the negated test also rejects a NaN slope
        // difference.
        if (!(std::fabs(m1 - m2) >= 0.01 * eps)) return r;
    }
    r.found = true;
    if (du1 <= eps) {
        r.u = u1;
        r.v = static_cast<double>(static_cast<Ext>(m2) * u1 + b2);
    } else if (du2 <= eps) {
        r.u = u3;
        r.v = static_cast<double>(static_cast<Ext>(m1) * u3 + b1);
    } else {
        r.u = static_cast<double>((static_cast<Ext>(b2) - b1) / (static_cast<Ext>(m1) - m2));
        r.v = static_cast<double>(static_cast<Ext>(m2) * r.u + b2);
    }
    return r;
}

// Rotates the local point by theta and moves it to (u0, v0) through its polar form: x = 1, y = 1,
// theta = 0 give r ≈ 1.414, phi = π/4 and (u0 + 1, v0 + 1). r and phi are rounded to float.
PlanPoint PlaceLocalPoint(float u0, float v0, float x, float y, float theta) {
    const float r = static_cast<float>(std::sqrt(Sq(x) + Sq(y)));
    const float phi = x != 0 ? static_cast<float>(std::atan(static_cast<Ext>(y) / x)) : 0.0f;
    const Ext angle = static_cast<Ext>(theta) + phi;
    return {static_cast<double>(u0 + static_cast<Ext>(r) * std::cos(angle)),
            static_cast<double>(v0 + static_cast<Ext>(r) * std::sin(angle))};
}

} // namespace vz
