// Moving the design state to a new origin of the local frame.
#pragma once

#include "app/zmienne.h"
#include "design/computed_design.h"
#include "design/local_origin.h"

namespace vz {

// Makes `origin` the local origin of the state and of the adopted design: every local
// coordinate they hold (the view centre and the centre of a drag, the extents, the design's
// three points and alignment, its slopes) moves by the change, so that it stands for the same
// survey point as before and the picture does not jump. Nothing happens when the origin stays
// as it is.
void MoveLocalFrame(DesignState& state, ComputedDesign& adopted, const PlanPoint& origin);

} // namespace vz
