// The computed design: the design with its slopes, and its exact axis built on first use.
#include "design/computed_design.h"

namespace vz {

namespace {

// The grid holds X (northing) and Y (easting); a plan point is (easting u, northing v).
PlanPoint Survey(const SurveyPointInput& p) {
    return {p.y.value.value_or(0.0), p.x.value.value_or(0.0)};
}

} // namespace

std::optional<ExactAlignment> ExactAxisOf(const DesignInputs& in, const Design& design) {
    if (!design.computed) return std::nullopt;
    if (design.route) return ExactAlignment::Build(design.route->Exact());
    return ExactAlignment::Build(ExactDesignFromLayout(design.alignment.layout, Survey(in.point1),
                                                       Survey(in.vertex), Survey(in.point2),
                                                       in.startStation.value.value_or(0.0)));
}

const ExactAlignment* ComputedDesign::ExactAxis() const {
    if (!exact_) exact_ = ExactAxisOf(inputs, design);
    return exact_->has_value() ? &**exact_ : nullptr;
}

ComputedDesign ComputeDesign(const DesignInputs& in) {
    ComputedDesign out(in, ComputeAxis(in, in.switches.ramps), {});
    const Design& d = out.design;
    if (d.computed) out.slopes = ComputeSlopes(in, d);
    return out;
}

} // namespace vz
