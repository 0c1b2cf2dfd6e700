// The origin of the local frame: the vertex rounded to whole kilometres for survey coordinates.
#include "design/local_origin.h"

#include <cmath>

namespace vz {

namespace {

double RoundedToStep(double value) {
    const double r = std::round(value / kLocalFrameStep) * kLocalFrameStep;
    return std::fabs(r) <= kLocalFrameLimit ? r : 0.0; // NaN fails the test too
}

bool WithinReach(const PlanPoint& p) {
    return std::fabs(p.u) <= kLocalFrameReach && std::fabs(p.v) <= kLocalFrameReach;
}

} // namespace

PlanPoint LocalOrigin(const PlanPoint& p1, const PlanPoint& w, const PlanPoint& p2) {
    if (WithinReach(p1) && WithinReach(w) && WithinReach(p2)) return {};
    return {RoundedToStep(w.u), RoundedToStep(w.v)};
}

} // namespace vz
