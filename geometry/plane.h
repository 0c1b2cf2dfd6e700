// Plane geometry of the plan: distances, direction angles, azimuths, lines and their intersections.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace vz {

// Plan coordinates in metres: u is the easting (grid column "   Y", drawn to the right),
// v the northing (grid column "   X", drawn upward). Every routine takes u before v.
struct PlanPoint {
    double u = 0;
    double v = 0;
    bool operator==(const PlanPoint&) const = default;
};

// The line v = m·u + b. Lines parallel to the v axis have no such form; each routine
// states the tolerance by which it treats a line as north-south ("vertical").
struct Line {
    double m = 0;
    double b = 0;
};

// Intersection of two lines: the point, and whether the lines meet at all.
struct LineIntersection {
    double u = 0;
    double v = 0;
    bool found = false;
};

// The point both intersection routines return when the lines do not meet.
inline constexpr double kNoIntersectionU = 1000000000.0;
inline constexpr double kNoIntersectionV = 100000000.0;

// The one message the geometry raises itself; the application shows it in a plain message box.
inline constexpr std::string_view kParallelLinesMessage = "Proste równoległe";

// Receiver of the geometry's messages. An empty sink drops them: the library shows nothing.
using MessageSink = std::function<void(std::string_view)>;

// Angles are radians. Direction angle: from +u towards +v (counter-clockwise as drawn), in
// [0, 2π). Azimuth: from +v towards +u (clockwise as drawn).

// b if b > a, else a.
float MaxOf(float a, float b);
// b if b < a, else a.
float MinOf(float a, float b);

// Euclidean distance of two 64-bit points, rounded to 32 bits.
float PointDistance(double u1, double v1, double u2, double v2);
// The same for two plan points.
inline float PointDistance(const PlanPoint& a, const PlanPoint& b) {
    return PointDistance(a.u, a.v, b.u, b.v);
}
// Square of the distance of two plan points in 64 bits, not rounded: for comparisons only.
inline double SquaredDistance(const PlanPoint& a, const PlanPoint& b) {
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    return du * du + dv * dv;
}
// Euclidean distance of two 32-bit points.
float PointDistanceSingle(float u1, float v1, float u2, float v2);

// Direction angle of the vector 1→2. A vector whose u-extent is below 0.00001 counts as
// north (π/2) or south (3π/2). Two coincident points give 0.
double DirectionAngle(double u1, double v1, double u2, double v2);

// Coarse 32-bit direction angle of the vector 1→2: u-extent below 0.01 counts as north or
// south, and the quadrant corrections use the short constants 1.570795, 3.14159, 4.712385
// and 6.28318 instead of π/2, π, 3π/2 and 2π. Two coincident points give 0.
float DirectionAngleSingle(float u1, float v1, float u2, float v2);

// Azimuth of the vector 1→2 in [0, 2π): north 0, east π/2. A vector whose v-extent is below
// 0.01 counts as due east or due west. Two coincident points give 0.
double SegmentAzimuth(double u1, double v1, double u2, double v2);

// The point at distance d from (u0, v0) along azimuth a: (u0 + d·sin a, v0 + d·cos a).
PlanPoint PolarPointClockwise(float u0, float v0, float d, float a);
// The point at distance d from (u0, v0) along the angle a counted counter-clockwise from +v:
// (u0 − d·sin a, v0 + d·cos a), evaluated as the azimuth 2π − a rounded to 32 bits.
PlanPoint PolarPointCounterClockwise(float u0, float v0, float d, float a);

// Writes the line through the two points into `line` when their u values differ by more than
// 0.01 and returns true; otherwise leaves `line` as it was and returns false.
bool LineThroughPoints(float u1, float v1, float u2, float v2, Line& line);
// The line through two points whose u values differ (the caller guarantees u1 ≠ u2).
Line LineThroughPointsUnguarded(double u1, double v1, double u2, double v2);

// Foot of the perpendicular from (pu, pv) onto v = m·u + b; m must be finite.
PlanPoint PerpendicularFoot(float m, float b, float pu, float pv);

// The four points at distance d from both line A (through points 1, 2) and line B (through
// points 3, 4): the intersections of the parallels of A and B shifted by ±d.
// With A+ / A− the parallel of A shifted up / down (by d·√(1 + m²) in v):
//   P0 = A+ ∩ B+,  P1 = A− ∩ B−,  P2 = A− ∩ B+,  P3 = A+ ∩ B−.
// A line whose two u values differ by less than 0.01 is vertical, at the mean of its two u:
//   A vertical at uA: P0 = (uA − d, on B+), P1 = (uA + d, on B−), P2 = (uA − d, on B−),
//                     P3 = (uA + d, on B+);
//   B vertical at uB: P0 = (uB − d, on A+), P1 = (uB + d, on A−), P2 = (uB − d, on A−),
//                     P3 = (uB + d, on A+).
// The transition-curve solver picks its arc centre by this index, so the order is fixed.
// Outside that domain the points stay finite: when both lines are vertical they lie at
// uA ∓ d level with the middle of points 2 and 3; when the two slopes are equal (the
// parallels never meet) each lies on its parallel of A at the u of that middle point.
struct CircleCentres {
    std::array<double, 4> u{};
    std::array<double, 4> v{};
    PlanPoint operator[](std::size_t i) const { return {u[i], v[i]}; }
};
CircleCentres TangentCircleCentres(float u1, float v1, float u2, float v2, float u3, float v3,
                                   float u4, float v4, float d);

// Intersection of v = m1·u + b1 with v = m2·u + b2. Equal slopes send kParallelLinesMessage
// to `notify` and return found = false at (kNoIntersectionU, kNoIntersectionV).
LineIntersection IntersectLines(float m1, float b1, float m2, float b2,
                                const MessageSink& notify = {});

// Intersection of the line through points 1, 2 with the line through points 3, 4. A line
// whose u-extent is below 0.001 is vertical and is placed at the u of its first point. Two
// vertical lines, or slopes differing by less than 0.00001, do not meet: found = false at
// (kNoIntersectionU, kNoIntersectionV).
LineIntersection IntersectSegmentLines(double u1, double v1, double u2, double v2, double u3,
                                       double v3, double u4, double v4);

// The local point (x, y) of a frame with origin (u0, v0) whose x axis has direction angle θ,
// in plan coordinates. The angle of the local point is the principal arctangent of y/x, so a
// point with x < 0 is placed as (−x, −y).
PlanPoint PlaceLocalPoint(float u0, float v0, float x, float y, float theta);

} // namespace vz
