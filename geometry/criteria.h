// Admissible range of the clothoid parameter A from the six design criteria W1..W6.
#pragma once

namespace vz {

// Inputs of the criteria; all 32-bit, lengths in metres.
struct CriteriaInput {
    float V = 0;     // design speed, km/h
    float R = 0;     // radius of the circular arc
    float k = 0;     // admissible rate of change of centripetal acceleration, m/s³
    float p = 0;     // largest admissible relative gradient of the superelevation ramp (fraction)
    float b = 0;     // distance from the axis of rotation to the carriageway edge
    float i = 0;     // cross-fall (fraction)
    float Hmin = 0;  // smallest admissible shift of the circular arc
    float Hmax = 0;  // largest admissible shift of the circular arc
    float gamma = 0; // deflection angle of the tangents, radians
    bool useW1 = false;
    bool useW2 = false;
    bool useW3 = false;
    bool useW4 = false;
    bool useW5 = false;
    bool useW6 = false; // W6 applies whatever this holds
    // How the solver uses the range: false, A is held within it; true, the criteria only
    // check A, which only the geometry limits, the clothoids turning within gamma (see
    // SolveTransitionCurve; EvaluateCriteria does not read this).
    bool onlyCheck = false;
};

// Admissible range of A: admissible when Amin < Amax.
struct CriteriaRange {
    float Amin = 0;
    float Amax = 0;
};

// Lower bounds.
// W1, dynamics: A² ≥ V³/(47·k).
float CriterionW1(float V, float k);
// W2, ramp shaping: the clothoid length A²/R at least b·i/p.
float CriterionW2(float R, float b, float i, float p);
// W3, aesthetics I: 0.33·R.
float CriterionW3(float R);
// W4, aesthetics II: the arc shift L²/(24R) at least Hmin, A = ⁴√(24·R³·Hmin).
float CriterionW4(float R, float Hmin);
// Upper bounds.
// W5, aesthetics III: the arc shift at most Hmax, A = ⁴√(24·R³·Hmax).
float CriterionW5(float R, float Hmax);
// W6, geometry: both clothoid tangent angles A²/(2R²) together within gamma, A = R·√gamma.
float CriterionW6(float R, float gamma);

// Amin: the largest active lower bound, from 0; Amax: the smallest active upper bound, from
// 100000 (W6 always applies). A criterion equal to the current bound leaves it. A criterion
// that is not a number (a negative root) never moves a bound; an empty range (Amin ≥ Amax)
// is returned as it is.
CriteriaRange EvaluateCriteria(CriteriaInput input);

// The criteria W1..W6 (w[0] … w[5]) that a clothoid parameter A breaks: of those that apply
// (the use flags; W1 and W6 always), a lower bound A lies below or an upper bound A lies above,
// each compared as EvaluateCriteria takes it (a bound equal to A holds). A criterion that is
// not a number breaks nothing.
struct BrokenCriteria {
    bool w[6] = {};
    bool Any() const;
};
BrokenCriteria CriteriaBrokenBy(const CriteriaInput& input, float A);

} // namespace vz
