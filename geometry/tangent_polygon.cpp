// Whether three points lay a usable tangent polygon: no zero-length or parallel tangents.
#include "geometry/tangent_polygon.h"

#include <cmath>

#include "geometry/plane.h"

namespace vz {

bool TangentsUsable(double x1, double y1, double xw, double yw, double x2, double y2) {
    if (x1 == xw && xw == x2) return false; // all three on one line X = const
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fxw = static_cast<float>(xw), fyw = static_cast<float>(yw);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    // A tangent of zero length has no direction: no curve can be laid into it.
    if ((fx1 == fxw && fy1 == fyw) || (fxw == fx2 && fyw == fy2)) return false;
    if (fx1 != fxw && fxw != fx2) {
        const double k1 = LineThroughPointsUnguarded(fx1, fy1, fxw, fyw).m;
        const double k2 = LineThroughPointsUnguarded(fxw, fyw, fx2, fy2).m;
        if (std::fabs(k1 - k2) < 0.001) return false;
    }
    return true;
}

} // namespace vz
