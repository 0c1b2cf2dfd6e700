// Validation of a design's inputs: numbers, positive criteria inputs, usable tangents.
#include "design/design_validation.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "design/design_bounds.h"
#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "geometry/route.h"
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

DesignField OverflowingCriterion(const DesignInputs& in, const NumberInput& radius) {
    if (!std::isfinite(CriterionW1(Single(in.speed), Single(in.k)))) return DesignField::Speed;
    const float R = Single(radius), b = Single(in.b), i = Single(in.crossFall);
    if (!std::isfinite(CriterionW2(R, b, i, Single(in.rampGradient)))) {
        if (R >= b && R >= i) return DesignField::Radius;
        return b >= i ? DesignField::B : DesignField::CrossFall;
    }
    return DesignField::None;
}

bool Acceptable(const NumberInput& input, DesignField field) {
    const float single = Single(input);
    return input.value && (!MustBePositive(field) || (std::isfinite(single) && single > 0)) &&
           WithinBounds(field, *input.value);
}

// The input of vertex `i` that fails, named with the vertex ("R w wierzchołku W2"); the arc
// cross-fall must read for every vertex after the first (the first's holds the plan back
// as in the single design).
InputFault VertexFault(const DesignInputs& in, std::size_t i) {
    const VertexInput v = in.Vertex(i);
    const std::tuple<const NumberInput*, DesignField, const char*> fields[] = {
        {&v.point.x, DesignField::XW, "X"},
        {&v.point.y, DesignField::YW, "Y"},
        {&v.radius, DesignField::Radius, "R"},
        {&v.widening, DesignField::Widening, "Poszerzenie"},
        {&v.a1, DesignField::A1, "A1"},
        {&v.a2, DesignField::A2, "A2"},
        {&v.arcCrossFall, DesignField::None, "Spadek na łuku"},
    };
    const std::string where = std::string(" w wierzchołku ") + VertexName(i, in.VertexCount());
    for (const auto& [input, field, name] : fields) {
        if (i == 0 && field == DesignField::None) continue;
        if (!Acceptable(*input, field))
            return {i == 0 ? field : DesignField::RouteVertex, name + where, i, field};
    }
    const DesignField overflow = OverflowingCriterion(in, v.radius);
    if (overflow == DesignField::Radius)
        return {i == 0 ? overflow : DesignField::RouteVertex, "R" + where, i, overflow};
    if (overflow != DesignField::None) return {overflow, {}};
    return {};
}

// Survey point k of the route: 0 Punkt 1, 1 … n the vertices, n + 1 Punkt 2 (X, Y).
std::pair<double, double> RoutePoint(const DesignInputs& in, std::size_t k) {
    const SurveyPointInput& p = k == 0                 ? in.point1
                                : k > in.VertexCount() ? in.point2
                                : k == 1               ? in.vertex
                                                       : in.moreVertices[k - 2].point;
    return {*p.x.value, *p.y.value};
}

// The single curve: today's order of the fields, then the tangents.
DesignField SingleCurveFault(const DesignInputs& in) {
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
        if (!Acceptable(*input, field)) return field;
    }
    double xy[6];
    for (std::size_t k = 0; k < 6; ++k)
        xy[k] = *fields[k].first->value;
    if (!TangentsUsable(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5])) return DesignField::Tangents;
    if (!AxisWithinBounds(LegLength(xy[0], xy[1], xy[2], xy[3]) +
                          LegLength(xy[2], xy[3], xy[4], xy[5])))
        return DesignField::AxisLength;
    return OverflowingCriterion(in, in.radius);
}

// A route of several vertices: Punkt 1, Punkt 2 and the route-wide inputs, each vertex's
// inputs, then the length of its legs.
InputFault RouteFault(const DesignInputs& in) {
    const std::pair<const NumberInput*, DesignField> shared[] = {
        {&in.point1.x, DesignField::X1},
        {&in.point1.y, DesignField::Y1},
        {&in.point2.x, DesignField::X2},
        {&in.point2.y, DesignField::Y2},
        {&in.width, DesignField::Width},
        {&in.speed, DesignField::Speed},
        {&in.k, DesignField::K},
        {&in.b, DesignField::B},
        {&in.crossFall, DesignField::CrossFall},
        {&in.hmin, DesignField::Hmin},
        {&in.hmax, DesignField::Hmax}};
    for (const auto& [input, field] : shared) {
        if (!Acceptable(*input, field)) return {field, {}};
    }
    for (std::size_t i = 0; i < in.VertexCount(); ++i) {
        if (InputFault f = VertexFault(in, i); f.field != DesignField::None) return f;
    }
    double length = 0;
    for (std::size_t k = 0; k <= in.VertexCount(); ++k) {
        const auto [x0, y0] = RoutePoint(in, k);
        const auto [x1, y1] = RoutePoint(in, k + 1);
        length += LegLength(x0, y0, x1, y1);
    }
    if (!AxisWithinBounds(length)) return {DesignField::AxisLength, {}};
    return {};
}

} // namespace

NumberInput ReadValidatedInput(std::string_view text, char sep) {
    std::string normalised = NormaliseSeparators(text, sep);
    std::optional<double> value = ParseDecimal(normalised, sep);
    return NumberInput{std::move(normalised), value};
}

InputFault FirstInvalid(const DesignInputs& in) {
    InputFault fault;
    if (in.VertexCount() > 1) {
        fault = RouteFault(in);
    } else {
        fault.field = SingleCurveFault(in);
    }
    if (fault.field != DesignField::None) return fault;
    const NumberInput& s = in.startStation;
    if (!s.value || !(*s.value >= 0 && *s.value <= kMaxStartStation))
        return {DesignField::StartStation, "Pikieta początkowa"};
    return {};
}

DesignField FirstInvalidInput(const DesignInputs& in) {
    return FirstInvalid(in).field;
}

} // namespace vz
