// Validation of the tangent polygon and of every numeric input of the main window.
#include "geometry/tangent_polygon.h"

#include <cmath>
#include <limits>
#include <optional>

#include "geometry/numtext.h"
#include "geometry/plane.h"

namespace vz {

TangentPolygonCheck CheckTangentPolygon(const TangentPolygonTexts& in, char sep) {
    TangentPolygonCheck out;
    out.texts = in;
    TangentPolygonTexts& t = out.texts;
    for (std::string* text : {&t.X1, &t.Y1, &t.XW, &t.YW, &t.X2, &t.Y2, &t.promien, &t.ParametrA1,
                              &t.ParametrA2, &t.Odsun_Hmin, &t.Odsun_Hmax}) {
        *text = NormaliseSeparators(*text, sep);
    }

    bool valid = true;
    const auto parse = [&valid, sep](const std::string& text) {
        const std::optional<double> value = ParseDecimal(text, sep);
        if (!value) valid = false;
        return value.value_or(0.0);
    };
    const double x1 = parse(t.X1);
    const double y1 = parse(t.Y1);
    const double xw = parse(t.XW);
    const double yw = parse(t.YW);
    const double x2 = parse(t.X2);
    const double y2 = parse(t.Y2);
    for (const std::string* text :
         {&t.promien, &t.Poszerzenie, &t.Szerokosc, &t.ParametrA1, &t.ParametrA2, &t.VP_predkosc,
          &t.promien, &t.param_k, &t.param_b, &t.Param_i, &t.Odsun_Hmin, &t.Odsun_Hmax}) {
        parse(*text);
    }

    // All three points on one line X = const.
    if (valid && x1 == xw && xw == x2) valid = false;

    // The solver works on 32-bit points: a coordinate beyond their range would reach it
    // as an infinity and lay nothing into the tangents.
    for (double c : {x1, y1, xw, yw, x2, y2}) {
        if (!(std::fabs(c) <= static_cast<double>(std::numeric_limits<float>::max()))) valid = false;
    }

    if (valid) {
        const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
        const float fxw = static_cast<float>(xw), fyw = static_cast<float>(yw);
        const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
        // A tangent of zero length has no direction: no curve can be laid into it.
        if ((fx1 == fxw && fy1 == fyw) || (fxw == fx2 && fyw == fy2)) {
            valid = false;
        } else if (fx1 != fxw && fxw != fx2) {
            const double k1 = LineThroughPointsUnguarded(fx1, fy1, fxw, fyw).m;
            const double k2 = LineThroughPointsUnguarded(fxw, fyw, fx2, fy2).m;
            if (std::fabs(k1 - k2) < 0.001) valid = false;
        }
    }
    out.geometryValid = valid;
    return out;
}

} // namespace vz
