// The local frame of the plan: its origin near the vertex, and moving the design state to it.
#pragma once

#include "app/zmienne.h"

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

// Makes `origin` the local origin of the state: every local coordinate the state holds (the
// view centre and the centre of a drag, the extents, the three points, the alignment and the
// slopes) moves by the change, so that it stands for the same survey point as before and the
// picture does not jump. Nothing happens when the origin stays as it is.
void MoveLocalFrame(DesignState& state, const PlanPoint& origin);

} // namespace vz
