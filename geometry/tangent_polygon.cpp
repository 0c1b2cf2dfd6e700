// Validation of the tangent polygon and of every numeric input of the main window.
#include "geometry/tangent_polygon.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "geometry/numtext.h"
#include "geometry/plane.h"

namespace vz {

namespace {

// A radius, a speed or a value under a square root of the criteria: a value of zero or
// below (or one beyond the 32-bit range the criteria compute in) makes the design
// meaningless, W1..W6 would be no numbers.
bool MustBePositive(InputField field) {
    switch (field) {
    case InputField::promien:
    case InputField::VP_predkosc:
    case InputField::param_k:
    case InputField::param_b:
    case InputField::Param_i:
    case InputField::Odsun_Hmin:
    case InputField::Odsun_Hmax:
        return true;
    default:
        return false;
    }
}

} // namespace

TangentPolygonCheck CheckTangentPolygon(const TangentPolygonTexts& in, char sep) {
    TangentPolygonCheck out;
    out.texts = in;
    TangentPolygonTexts& t = out.texts;
    const std::pair<std::string*, InputField> fields[] = {
        {&t.X1, InputField::X1},
        {&t.Y1, InputField::Y1},
        {&t.XW, InputField::XW},
        {&t.YW, InputField::YW},
        {&t.X2, InputField::X2},
        {&t.Y2, InputField::Y2},
        {&t.promien, InputField::promien},
        {&t.Poszerzenie, InputField::Poszerzenie},
        {&t.Szerokosc, InputField::Szerokosc},
        {&t.ParametrA1, InputField::ParametrA1},
        {&t.ParametrA2, InputField::ParametrA2},
        {&t.VP_predkosc, InputField::VP_predkosc},
        {&t.param_k, InputField::param_k},
        {&t.param_b, InputField::param_b},
        {&t.Param_i, InputField::Param_i},
        {&t.Odsun_Hmin, InputField::Odsun_Hmin},
        {&t.Odsun_Hmax, InputField::Odsun_Hmax},
    };
    double value[std::size(fields)] = {};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
        auto& [text, field] = fields[k];
        *text = NormaliseSeparators(*text, sep);
        const std::optional<double> v = ParseDecimal(*text, sep);
        const float single = static_cast<float>(v.value_or(0.0));
        const bool ok = v && (!MustBePositive(field) || (std::isfinite(single) && single > 0));
        if (!ok && out.firstInvalid == InputField::None) out.firstInvalid = field;
        value[k] = v.value_or(0.0);
    }
    bool valid = out.firstInvalid == InputField::None;
    const double x1 = value[0], y1 = value[1], xw = value[2], yw = value[3], x2 = value[4],
                 y2 = value[5];

    // All three points on one line X = const.
    if (valid && x1 == xw && xw == x2) valid = false;

    // The solver works on 32-bit points: a coordinate beyond their range would reach it
    // as an infinity and lay nothing into the tangents.
    for (std::size_t k = 0; k < 6 && out.firstInvalid == InputField::None; ++k) {
        if (!(std::fabs(value[k]) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            out.firstInvalid = fields[k].second;
        }
    }
    valid = valid && out.firstInvalid == InputField::None;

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
    if (!valid && out.firstInvalid == InputField::None) out.firstInvalid = InputField::Tangents;
    out.geometryValid = valid;
    return out;
}

} // namespace vz
