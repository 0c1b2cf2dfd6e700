// The exact axis of a computed design, in survey coordinates, for every export.
#pragma once

#include <optional>

#include "design/design.h"
#include "design/factory_design.h"
#include "geometry/exact_alignment.h"

namespace vz {

// The axis the plan shows: the typed survey points in double precision with R and A as the
// solver laid them out (A limited by the criteria), stationed from 0 at Punkt 1. No axis when
// the design is not computed.
std::optional<ExactAlignment> ExactAxisOf(const DesignInputs& in, const Design& design);

} // namespace vz
