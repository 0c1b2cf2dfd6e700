// Clothoid transition curves: the element record of one clothoid and its points in the plan.
#pragma once

#include "geometry/plane.h"

namespace vz {

// The fifteen elements of one clothoid (A² = R·L), named by the labels of the element
// report. Lengths in metres, angles in radians; the frame has its origin at the clothoid's
// start on the main tangent, x along the tangent in the direction of travel, y towards the
// arc. X and Y come from the series truncated after three and two terms.
struct ClothoidElements {
    double R = 0;  // radius of the arc the clothoid joins
    double A = 0;  // clothoid parameter
    double L = 0;  // length A²/R
    double t = 0;  // tangent angle τ at the end, A²/(2R²)
    double X = 0;  // abscissa of the end point
    double Y = 0;  // ordinate of the end point
    double H = 0;  // shift of the circle from the main tangent, Ys − R
    double Xs = 0; // abscissa of the circle centre, X − R·sin t
    double Ys = 0; // ordinate of the circle centre, Y + R·cos t (= R + H)
    double T = 0;  // abscissa where the normal at the end point meets the main tangent, X + V
    double Td = 0; // long tangent: abscissa where the end tangent meets the main tangent, X − U
    double Tk = 0; // short tangent: end point to that meeting point, Y/sin t
    double N = 0;  // normal: end point to the main tangent along the normal, Y/cos t
    double U = 0;  // subtangent, Y·cos t/sin t
    double V = 0;  // subnormal, Y·sin t/cos t
    bool operator==(const ClothoidElements&) const = default;
};

// Elements of the clothoid with parameter A joining an arc of radius R. Without a clothoid
// (R ≤ 0 or A ≤ 0) the record holds R and A, a zero length, and the limits of the elements
// as the clothoid shrinks to nothing: the centre at Ys = R over the start, every other
// element 0.
ClothoidElements ComputeClothoidElements(float R, float A);

// Local point (x, y) at arc length l of the clothoid with parameter A, from the series
// x = l − l⁵/(40A⁴) + l⁹/(3456A⁸) − l¹³/(599040A¹²), y = l³/(6A²) − l⁷/(336A⁶) + l¹¹/(42240A¹⁰).
// A ≤ 0 has no curve: the point (l, 0) on the tangent.
struct ClothoidLocal {
    double x = 0;
    double y = 0;
};
ClothoidLocal ClothoidLocalPoint(float A, float l);

// Plan point at arc length l of the clothoid with parameter A whose frame has its origin at
// (u0, v0) and its x axis at direction angle theta, bending to the left of theta.
PlanPoint ClothoidPoint(float u0, float v0, float theta, float A, float l);
// The same clothoid bending to the right of theta.
PlanPoint ClothoidPointMirrored(float u0, float v0, float theta, float A, float l);

} // namespace vz
