// The origin of the local frame in which a design in survey coordinates is computed and drawn.
#pragma once

#include "geometry/plane.h"

namespace vz {

// A typed coordinate farther than this (m) from the survey origin puts the plan into a frame
// of its own: 32-bit floats resolve 1 mm only up to about 16 km, and 0.5 m at 5.8·10⁶ m.
inline constexpr double kLocalFrameReach = 10000;
// The local origin is the vertex rounded to this step (m), a whole multiple of the grid
// spacing, so the 50 m grid lies on the same nodes in both frames.
inline constexpr double kLocalFrameStep = 1000;

// No survey system reaches this far (m); a vertex beyond it is no survey point and moves no
// frame, so a moved view centre always stays a finite 32-bit value.
inline constexpr double kLocalFrameLimit = 1e9;

// Origin of the local frame for the typed points (survey coordinates): zero while every
// coordinate lies within ±kLocalFrameReach, otherwise the vertex W rounded to whole
// kilometres (an axis whose rounding lies beyond ±kLocalFrameLimit, or is no number, keeps 0).
PlanPoint LocalOrigin(const PlanPoint& p1, const PlanPoint& w, const PlanPoint& p2);

// Its two parts, for a frame over many points: whether a point lies within ±kLocalFrameReach
// in both coordinates, and the origin a vertex gives when some point does not (the vertex
// rounded to whole kilometres, 0 beyond ±kLocalFrameLimit).
bool WithinLocalReach(const PlanPoint& p);
PlanPoint LocalOriginAt(const PlanPoint& w);

} // namespace vz
