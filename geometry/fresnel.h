// Fresnel integrals in double precision: the local coordinates of a clothoid of any length.
#pragma once

namespace vz {

// C(x) = ∫₀ˣ cos(πt²/2) dt and S(x) = ∫₀ˣ sin(πt²/2) dt, odd in x, both → 1/2 as x → ∞.
struct FresnelCS {
    double C = 0;
    double S = 0;
};

// Relative error near the double's rounding for every finite x: the power series for
// |x| ≤ 1.5 and, beyond, the continued fraction of the complementary error function,
// which converges faster the larger x is (no cancellation of large terms).
FresnelCS Fresnel(double x);

// Local point (x, y) at arc length l ≥ 0 of the clothoid with parameter A > 0 starting on
// the x axis at the origin and bending to the left (heading l²/(2A²)):
// x = A√π·C(l/(A√π)), y = A√π·S(l/(A√π)).
struct ClothoidXY {
    double x = 0;
    double y = 0;
};
ClothoidXY ExactClothoidPoint(double A, double l);

} // namespace vz
