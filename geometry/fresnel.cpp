// Fresnel integrals in double precision: the local coordinates of a clothoid of any length.
#include "geometry/fresnel.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace vz {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr int kMaxTerms = 200;

// Power series C = Σ (−1)ⁿ (π/2)²ⁿ x⁴ⁿ⁺¹ / ((2n)! (4n+1)), S = Σ (−1)ⁿ (π/2)²ⁿ⁺¹ x⁴ⁿ⁺³ /
// ((2n+1)! (4n+3)): one running term xᵏ⁺¹(π/2)ᵏ/k! feeds C for even k and S for odd k.
FresnelCS Series(double x) {
    const double f = std::numbers::pi / 2 * x * x;
    double term = x; // (π/2)ᵏ x²ᵏ⁺¹ / k!
    double c = x;
    double s = 0;
    for (int k = 1; k < kMaxTerms; ++k) {
        term *= f / k;
        const double part = term / (2 * k + 1);
        // k = 1, 2, 3, 4 … contribute +S, −C, −S, +C …
        const bool toS = k % 2 == 1;
        const bool negative = (k % 4 == 2) || (k % 4 == 3);
        const double signedPart = negative ? -part : part;
        if (toS) {
            s += signedPart;
        } else {
            c += signedPart;
        }
        if (part < kEps * 0.25 * (std::fabs(c) + std::fabs(s))) break;
    }
    return {c, s};
}

// C + iS = (1+i)/2 · (1 − erfc(z)) with z = (√π/2)(1−i)x, and erfc(z) = (1−i)x·e^{iπx²/2}·h
// where h is the continued fraction 1/(b₀ − 1·2/(b₁ − 3·4/(b₂ − …))), bₖ = 1 − iπx² + 4k,
// evaluated by the modified Lentz method.
FresnelCS ContinuedFraction(double x) {
    using Complex = std::complex<double>;
    const double pix2 = std::numbers::pi * x * x;
    constexpr double tiny = 1e-300;
    Complex b(1.0, -pix2);
    Complex cc = 1.0 / tiny;
    Complex d = 1.0 / b;
    Complex h = d;
    double n = -1;
    for (int k = 2; k < kMaxTerms; ++k) {
        n += 2;
        const double a = -n * (n + 1);
        b += 4.0;
        d = 1.0 / (a * d + b);
        cc = b + a / cc;
        const Complex del = cc * d;
        h *= del;
        if (std::fabs(del.real() - 1) + std::fabs(del.imag()) < kEps) break;
    }
    h *= Complex(x, -x);
    const Complex phase(std::cos(0.5 * pix2), std::sin(0.5 * pix2));
    const Complex cs = Complex(0.5, 0.5) * (1.0 - phase * h);
    return {cs.real(), cs.imag()};
}

} // namespace

FresnelCS Fresnel(double x) {
    const double ax = std::fabs(x);
    if (!std::isfinite(ax)) return {std::copysign(0.5, x), std::copysign(0.5, x)};
    const FresnelCS r = ax <= 1.5 ? Series(ax) : ContinuedFraction(ax);
    return x < 0 ? FresnelCS{-r.C, -r.S} : r;
}

ClothoidXY ExactClothoidPoint(double A, double l) {
    const double scale = A * std::sqrt(std::numbers::pi);
    const FresnelCS f = Fresnel(l / scale);
    return {scale * f.C, scale * f.S};
}

} // namespace vz
