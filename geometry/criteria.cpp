// Admissible range of the clothoid parameter A from the six design criteria W1..W6.
#include "geometry/criteria.h"

#include <cmath>

namespace vz {

namespace {

using Ext = long double;

// 47 and 24 are exact in float, so widening them to long double changes nothing.
constexpr Ext k47 = 47.0f;
constexpr Ext k24 = 24.0f;

Ext FourthRoot(Ext x) {
    // Two square roots; a negative radicand gives NaN, which EvaluateCriteria then ignores.
    return std::sqrt(std::sqrt(x));
}

} // namespace

// For example, V = 60 km/h and k = 0.5 give √(216000 / 23.5) ≈ 95.87.
float CriterionW1(float V, float k) {
    const Ext v = V;
    return static_cast<float>(std::sqrt(v * v * v / (k47 * k)));
}

float CriterionW2(float R, float b, float i, float p) {
    return static_cast<float>(std::sqrt(static_cast<Ext>(R) * b * i / p));
}

float CriterionW3(float R) {
    return static_cast<float>(0.33L * R);
}

float CriterionW4(float R, float Hmin) {
    const Ext r = R;
    return static_cast<float>(FourthRoot(k24 * r * r * r * Hmin));
}

float CriterionW5(float R, float Hmax) {
    const Ext r = R;
    return static_cast<float>(FourthRoot(k24 * r * r * r * Hmax));
}

float CriterionW6(float R, float gamma) {
    return static_cast<float>(R * std::sqrt(static_cast<Ext>(gamma)));
}

// Every comparison is strict and false for NaN, so an equal or NaN criterion leaves the bound
// unchanged; W6 is applied without checking useW6.
CriteriaRange EvaluateCriteria(CriteriaInput in) {
    CriteriaRange range{0.0f, 100000.0f};
    const auto raise = [&range](float w) {
        if (w > range.Amin) range.Amin = w;
    };
    const auto lower = [&range](float w) {
        if (w < range.Amax) range.Amax = w;
    };
    if (in.useW1) raise(CriterionW1(in.V, in.k));
    if (in.useW2) raise(CriterionW2(in.R, in.b, in.i, in.p));
    if (in.useW3) raise(CriterionW3(in.R));
    if (in.useW4) raise(CriterionW4(in.R, in.Hmin));
    if (in.useW5) lower(CriterionW5(in.R, in.Hmax));
    lower(CriterionW6(in.R, in.gamma));
    return range;
}

bool BrokenCriteria::Any() const {
    for (bool b : w) {
        if (b) return true;
    }
    return false;
}

// Uses the same strict comparisons as EvaluateCriteria, so A equal to a bound breaks nothing and a
// NaN criterion breaks nothing either; W6 is tested without its flag.
BrokenCriteria CriteriaBrokenBy(const CriteriaInput& in, float A) {
    BrokenCriteria out;
    out.w[0] = in.useW1 && A < CriterionW1(in.V, in.k);
    out.w[1] = in.useW2 && A < CriterionW2(in.R, in.b, in.i, in.p);
    out.w[2] = in.useW3 && A < CriterionW3(in.R);
    out.w[3] = in.useW4 && A < CriterionW4(in.R, in.Hmin);
    out.w[4] = in.useW5 && A > CriterionW5(in.R, in.Hmax);
    out.w[5] = A > CriterionW6(in.R, in.gamma);
    return out;
}

} // namespace vz
