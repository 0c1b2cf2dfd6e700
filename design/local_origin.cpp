// The origin of the local frame: the vertex rounded to whole kilometres for survey coordinates.
#include "design/local_origin.h"

#include <cmath>

namespace vz {

namespace {

double RoundedToStep(double value) {
    const double r = std::round(value / kLocalFrameStep) * kLocalFrameStep;
    return std::fabs(r) <= kLocalFrameLimit ? r : 0.0; // NaN fails the test too
}

} // namespace

bool WithinLocalReach(const PlanPoint& p) {
    return std::fabs(p.u) <= kLocalFrameReach && std::fabs(p.v) <= kLocalFrameReach;
}

PlanPoint LocalOriginAt(const PlanPoint& w) {
    return {RoundedToStep(w.u), RoundedToStep(w.v)};
}

PlanPoint LocalOrigin(const PlanPoint& p1, const PlanPoint& w, const PlanPoint& p2) {
    if (WithinLocalReach(p1) && WithinLocalReach(w) && WithinLocalReach(p2)) return {};
    return LocalOriginAt(w);
}

} // namespace vz
