// Clothoid transition curves: the element record of one clothoid and its points in the plan.
#include "geometry/clothoid.h"

#include <cmath>

namespace vz {

namespace {

using Ext = long double;

PlanPoint PlaceClothoidPoint(float u0, float v0, float theta, float A, float l, bool mirrored) {
    const ClothoidLocal p = ClothoidLocalPoint(A, l);
    // Negating the local y reflects the curve across its tangent, which makes it bend to the right
    // of theta.
    const double y = mirrored ? -p.y : p.y;
    return PlaceLocalPoint(u0, v0, static_cast<float>(p.x), static_cast<float>(y), theta);
}

} // namespace

// Works in long double and rounds each element to double. For example, R = 100 and A = 50 give L =
// 25, t = 0.125 rad, X ≈ 24.961 and Y ≈ 1.0405. A NaN R or A fails the test below just as a value
// ≤ 0 does.
ClothoidElements ComputeClothoidElements(float R, float A) {
    ClothoidElements e;
    e.A = A;
    e.R = R;
    if (!(R > 0 && A > 0)) {
        e.Ys = R;
        return e;
    }
    const Ext a = A;
    const Ext r = R;
    const Ext a2 = a * a;
    const Ext a4 = a2 * a2;
    const Ext a6 = a4 * a2;
    const Ext a8 = a4 * a4;
    e.L = static_cast<double>(a * a / r);
    e.t = static_cast<double>(a * a / (r * r * 2));
    // The series use L as already rounded to double, so X and Y match the reported length.
    const Ext l = e.L;
    const Ext l3 = l * l * l;
    const Ext l5 = l3 * l * l;
    const Ext l7 = l5 * l * l;
    const Ext l9 = l7 * l * l;
    e.X = static_cast<double>(l - l5 / (40 * a4) + l9 / (3456 * a8));
    e.Y = static_cast<double>(l3 / (6 * a2) - l7 / (336 * a6));
    // Sine and cosine of the rounded t are taken once and shared by Xs, Ys, V, U, Tk and N.
    const Ext sinT = std::sin(static_cast<Ext>(e.t));
    const Ext cosT = std::cos(static_cast<Ext>(e.t));
    e.Xs = static_cast<double>(e.X - r * sinT);
    e.Ys = static_cast<double>(e.Y + r * cosT);
    e.V = static_cast<double>(sinT / cosT * e.Y);
    e.U = static_cast<double>(cosT / sinT * e.Y);
    // These three are plain double sums of elements already rounded.
    e.T = e.X + e.V;
    e.H = e.Ys - R;
    e.Td = e.X - e.U;
    e.Tk = static_cast<double>(e.Y / sinT);
    e.N = static_cast<double>(e.Y / cosT);
    return e;
}

ClothoidLocal ClothoidLocalPoint(float A, float l) {
    // A NaN A also gives the tangent point, since the test is negated.
    if (!(A > 0)) return {l, 0};
    const Ext a = A;
    const Ext a2 = a * a;
    const Ext a4 = a2 * a2;
    const Ext a6 = a4 * a2;
    const Ext a8 = a4 * a4;
    const Ext a10 = a8 * a2;
    const Ext a12 = a8 * a4;
    const Ext s = l;
    const Ext s2 = s * s;
    const Ext s3 = s2 * s;
    const Ext s5 = s3 * s2;
    const Ext s7 = s5 * s2;
    const Ext s9 = s7 * s2;
    const Ext s11 = s9 * s2;
    const Ext s13 = s11 * s2;
    return {static_cast<double>(s - s5 / (40 * a4) + s9 / (3456 * a8) - s13 / (599040 * a12)),
            static_cast<double>(s3 / (6 * a2) - s7 / (336 * a6) + s11 / (42240 * a10))};
}

PlanPoint ClothoidPoint(float u0, float v0, float theta, float A, float l) {
    return PlaceClothoidPoint(u0, v0, theta, A, l, false);
}

PlanPoint ClothoidPointMirrored(float u0, float v0, float theta, float A, float l) {
    return PlaceClothoidPoint(u0, v0, theta, A, l, true);
}

} // namespace vz
