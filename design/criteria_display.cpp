// The criteria panel's texts: the range of A, the deflection angle in radians and grads, W1..W6.
#include "design/criteria_display.h"

#include <cmath>

#include "geometry/numtext.h"
#include "geometry/short_pi.h"

namespace vz {

namespace {

// trunc toward zero of a range bound, kept inside the scroll bar's integer range.
int TruncBound(float v) {
    // A NaN bound gives 0, and a bound beyond ±1e9 is clamped, so the int cast stays defined and
    // the ±1 below cannot overflow.
    if (std::isnan(v)) return 0;
    if (v > 1e9f) return 1000000000;
    if (v < -1e9f) return -1000000000;
    // The cast truncates toward zero: -3.7 gives -3 and 3.7 gives 3.
    return static_cast<int>(v);
}

} // namespace

CriteriaDisplay DisplayCriteria(const Design& design, char sep) {
    return DisplayCriteria(design.criteria, design.range, design.alignment.layout, sep);
}

CriteriaDisplay DisplayCriteria(const CriteriaInput& c, const CriteriaRange& range,
                                const CurveLayout& layout, char sep) {
    CriteriaDisplay out;
    out.range = FormatMask(range.Amin, "###########0.00", sep) + " < " +
                FormatMask(range.Amax, "###########0.00", sep);
    out.admissible = range.Amin < range.Amax;
    // Each scroll end lies one past its truncated bound, so both bounds stay reachable: Amin 12.4
    // and Amax 80.9 give a scroll range of 11 to 81.
    out.scrollMax = TruncBound(range.Amax) + 1;
    out.scrollMin = TruncBound(range.Amin) - 1;
    out.gamma = FormatMask(c.gamma, "####0.00###", sep);
    out.gammaGrads = FormatMask(static_cast<long double>(c.gamma) * kGradsPerRadianShortDecimal,
                                "####0.00###", sep);
    // W6 takes gamma as the text shows it, read back from that text; a text that does not read
    // gives 0.
    const float shownGamma = static_cast<float>(ParseDecimal(out.gamma, sep).value_or(0.0));
    const float w[6] = {CriterionW1(c.V, c.k),    CriterionW2(c.R, c.b, c.i, c.p),
                        CriterionW3(c.R),         CriterionW4(c.R, c.Hmin),
                        CriterionW5(c.R, c.Hmax), CriterionW6(c.R, shownGamma)};
    for (int k = 0; k < 6; ++k)
        out.w[k] = FormatMask(w[k], "####0.00", sep);
    // A criterion is marked when either clothoid's A breaks it; without clothoids, or while A is
    // held within the range, every flag stays false.
    if (c.onlyCheck && layout.HasClothoids) {
        for (const double a : {layout.Clothoid1.A, layout.Clothoid2.A}) {
            const BrokenCriteria broken = CriteriaBrokenBy(c, static_cast<float>(a));
            for (int k = 0; k < 6; ++k)
                out.broken[k] = out.broken[k] || broken.w[k];
        }
    }
    return out;
}

} // namespace vz
