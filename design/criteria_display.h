// The criteria panel of a computed design: the range of A, the deflection angle, W1..W6.
#pragma once

#include <string>

#include "design/design.h"

namespace vz {

struct CriteriaDisplay {
    std::string range;       // "Amin < Amax", two decimals
    bool admissible = false; // Amin < Amax: the A scroll bars are narrowed to the range
    int scrollMin = 0;       // trunc(Amin) − 1
    int scrollMax = 0;       // trunc(Amax) + 1
    std::string gamma;       // the deflection angle, radians
    std::string gammaGrads;  // the same in grads
    std::string w[6];        // W1..W6, two decimals
    // While the criteria only check A: the criteria that A1 or A2 of the laid curve break,
    // which the panel shows in red. Never set while the criteria hold A within their range.
    bool broken[6] = {};
};

// The panel's texts with the locale's separator `sep`. W6 is computed from the angle as the
// panel shows it (rounded to five decimals), as the engineer would recompute it by hand.
CriteriaDisplay DisplayCriteria(const Design& design, char sep);
// The same of one curve: its criteria (gamma its deflection angle), their range and its
// layout (the clothoid parameters it uses).
CriteriaDisplay DisplayCriteria(const CriteriaInput& criteria, const CriteriaRange& range,
                                const CurveLayout& layout, char sep);

} // namespace vz
