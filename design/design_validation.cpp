// Validation of a design's inputs: numbers, positive criteria inputs, usable tangents.
#include "design/design_validation.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "design/design_bounds.h"
#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "geometry/tangent_polygon.h"

namespace vz {

namespace {

// A radius, a speed or a value under a square root of the criteria: a value of zero or
// below (or one beyond the 32-bit range the criteria compute in) makes the design
// meaningless, W1..W6 would be no numbers.
bool MustBePositive(DesignField field) {
    switch (field) {
    case DesignField::Radius:
    case DesignField::Speed:
    case DesignField::K:
    case DesignField::B:
    case DesignField::CrossFall:
    case DesignField::Hmin:
    case DesignField::Hmax:
        return true;
    default:
        return false;
    }
}

// R, A and the coordinates within what a road needs (the solver works on 32-bit points: a
// coordinate beyond their range would reach it as an infinity); the rest unbounded here.
bool WithinBounds(DesignField field, double v) {
    switch (field) {
    case DesignField::X1:
    case DesignField::Y1:
    case DesignField::XW:
    case DesignField::YW:
    case DesignField::X2:
    case DesignField::Y2:
        return CoordinateWithinBounds(v);
    case DesignField::Radius:
        return RadiusWithinBounds(v);
    case DesignField::A1:
    case DesignField::A2:
        return ClothoidWithinBounds(v);
    default:
        return true;
    }
}

float Single(const NumberInput& n) {
    return static_cast<float>(n.value.value_or(0.0));
}

DesignField OverflowingCriterion(const DesignInputs& in) {
    if (!std::isfinite(CriterionW1(Single(in.speed), Single(in.k)))) return DesignField::Speed;
    const float R = Single(in.radius), b = Single(in.b), i = Single(in.crossFall);
    if (!std::isfinite(CriterionW2(R, b, i, Single(in.rampGradient)))) {
        if (R >= b && R >= i) return DesignField::Radius;
        return b >= i ? DesignField::B : DesignField::CrossFall;
    }
    return DesignField::None;
}

} // namespace

NumberInput ReadValidatedInput(std::string_view text, char sep) {
    std::string normalised = NormaliseSeparators(text, sep);
    std::optional<double> value = ParseDecimal(normalised, sep);
    return NumberInput{std::move(normalised), value};
}

DesignField FirstInvalidInput(const DesignInputs& in) {
    const std::pair<const NumberInput*, DesignField> fields[] = {
        {&in.point1.x, DesignField::X1},
        {&in.point1.y, DesignField::Y1},
        {&in.vertex.x, DesignField::XW},
        {&in.vertex.y, DesignField::YW},
        {&in.point2.x, DesignField::X2},
        {&in.point2.y, DesignField::Y2},
        {&in.radius, DesignField::Radius},
        {&in.widening, DesignField::Widening},
        {&in.width, DesignField::Width},
        {&in.a1, DesignField::A1},
        {&in.a2, DesignField::A2},
        {&in.speed, DesignField::Speed},
        {&in.k, DesignField::K},
        {&in.b, DesignField::B},
        {&in.crossFall, DesignField::CrossFall},
        {&in.hmin, DesignField::Hmin},
        {&in.hmax, DesignField::Hmax},
    };
    for (const auto& [input, field] : fields) {
        const float single = Single(*input);
        const bool ok = input->value &&
                        (!MustBePositive(field) || (std::isfinite(single) && single > 0)) &&
                        WithinBounds(field, *input->value);
        if (!ok) return field;
    }
    double xy[6];
    for (std::size_t k = 0; k < 6; ++k)
        xy[k] = *fields[k].first->value;
    if (!TangentsUsable(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5])) return DesignField::Tangents;
    if (!AxisWithinBounds(LegLength(xy[0], xy[1], xy[2], xy[3]) +
                          LegLength(xy[2], xy[3], xy[4], xy[5])))
        return DesignField::AxisLength;
    return OverflowingCriterion(in);
}

} // namespace vz
