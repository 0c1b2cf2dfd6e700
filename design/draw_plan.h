// The plan of a computed design drawn layer by layer onto a canvas.
#pragma once

#include "commands/RysKomendami.h"
#include "design/design.h"
#include "render/draw_context.h"
#include "render/view_transform.h"

namespace vz {

// What the plan shows besides the design itself: the slopes of the last recompute (a redraw
// of the view draws these), the command objects (nullptr: none) and the extents the grid
// covers.
struct PlanScene {
    const Design& design;
    const SlopeState& slopes;
    const CommandProgram* commands = nullptr;
    PlanExtents gridExtents;
    // The vertex (0-based) whose curve's report the plan shows, of a route.
    std::size_t selectedVertex = 0;
};

// Draws the layers of a computed design in their fixed order, each under the next: the 50 m
// grid, the command objects, the tangents, the axis with the report and labels, the curbs,
// the slopes, the ramps, the cross-fall symbols at both ends of the axis. The background and
// the axis arrows are the caller's: they are drawn for an invalid design as well.
void DrawPlan(const DrawContext& ctx, const PlanScene& scene, const DrawingSwitches& switches);

} // namespace vz
