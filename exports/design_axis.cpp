// The exact axis of a computed design, in survey coordinates, for every export.
#include "exports/design_axis.h"

namespace vz {

namespace {

// The grid holds X (northing) and Y (easting); a plan point is (easting u, northing v).
PlanPoint Survey(const SurveyPointInput& p) {
    return {p.y.value.value_or(0.0), p.x.value.value_or(0.0)};
}

} // namespace

std::optional<ExactAlignment> ExactAxisOf(const DesignInputs& in, const Design& design) {
    if (!design.computed) return std::nullopt;
    return ExactAlignment::Build(ExactDesignFromLayout(design.alignment.layout, Survey(in.point1),
                                                       Survey(in.vertex), Survey(in.point2), 0));
}

} // namespace vz
