// What a road needs, and so what a design holds: the bounds of R, A, the coordinates and the
// length of the axis, one check per value so that each vertex of a route takes the same.
#pragma once

#include <cmath>

namespace vz {

// Beyond these a value is a slip of the keyboard or a file not made for a road; the solver,
// the exports and the files are sized for what lies within.
inline constexpr double kMaxRadius = 100000;    // m, R
inline constexpr double kMaxClothoidA = 100000; // m, A1 and A2 (either sign)
inline constexpr double kMaxCoordinate = 1e9;   // m, X and Y of a survey point (either sign)
inline constexpr double kMaxAxisLength = 1e6;   // m: the axis is shorter

// |R| at most kMaxRadius. A zero or negative R is refused by the validation as no radius at
// all, but the form may show it and a file may hold it; beyond the bound a file is refused.
inline bool RadiusWithinBounds(double r) {
    return std::fabs(r) <= kMaxRadius;
}
inline bool ClothoidWithinBounds(double a) {
    return std::fabs(a) <= kMaxClothoidA;
}
inline bool CoordinateWithinBounds(double c) {
    return std::fabs(c) <= kMaxCoordinate;
}
// The length of the tangent polygon from Punkt 1 through each vertex to Punkt 2 (metres,
// legs in double): the axis laid into it is never longer unless its tangents are extended.
inline double LegLength(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}
inline bool AxisWithinBounds(double length) {
    return length < kMaxAxisLength;
}

} // namespace vz
