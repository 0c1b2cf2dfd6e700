// Slopes beside the road: the recompute of both sides, their hatching and drawing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "geometry/crossing_index.h"
#include "geometry/curve_layout.h"
#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/canvas.h"
#include "render/draw_context.h"
#include "roadside/curbs.h"
#include "roadside/slope_chainage.h"
#include "roadside/slope_edge_lines.h"
#include "roadside/slope_line_types.h"

namespace vz {

// The slope inputs after reading, each already replaced by its fallback when its text failed.
struct SlopeInputs {
    float a = 1;      // distance of the slope from the axis: curb distance + half width
    float b = 4;      // slope width
    float c = 2;      // hatch spacing
    float nS = 2;     // end slope 1 : n at the start (Punkt 1)
    float nK = 2;     // end slope 1 : n at the end (Punkt 2)
    float w = 0;      // widening on the arc
    bool cut = false; // cutting (true) or embankment (false)
    SlopeEnd startShape = SlopeEnd::ExtendTop;
    SlopeEnd endShape = SlopeEnd::ExtendTop;
    bool operator==(const SlopeInputs&) const = default;
};

// The values of the slope group's five inputs as read; nothing where a text did not read.
struct SlopeValues {
    std::optional<double> distance;   // "Odl. od kraw. [m] ="
    std::optional<double> width;      // "Szer. skarpy [m] ="
    std::optional<double> spacing;    // "Odl. kreskowania [m] ="
    std::optional<double> startSlope; // "skos 1/" at the start
    std::optional<double> endSlope;   // "skos   1/" at the end
};

// The slope inputs from the read values, each rounded to 32 bits. A value that was not read
// takes its fallback: the distance from the axis becomes 1 as a whole (half width included),
// the width 4, the spacing 2, each end slope 2.
SlopeInputs SlopeInputsFrom(const SlopeValues& values, double halfWidth, double widening, bool cut,
                            SlopeEnd startShape, SlopeEnd endShape);

// Both slopes and their drawing list, owned by the caller: the lines of the side computed
// last and the segments of both sides.
struct SlopeState {
    SlopeLine top;
    SlopeLine bottom;
    std::vector<SlopeSegment> segments;
};

// Most hatch positions on one slope: beyond them the spacing grows, so a tiny spacing cannot
// stall the recompute. The fuzzing build lowers it (to 64) so that an input runs in
// milliseconds under the sanitizers: the loop is the same, only shorter.
#ifndef VZ_MAX_HATCH_POSITIONS
#define VZ_MAX_HATCH_POSITIONS 20000
#endif
inline constexpr long kMaxHatchPositions = VZ_MAX_HATCH_POSITIONS;

// The pieces of the bottom line in order for the crossing search: the chord from vertex to
// vertex, a filleted vertex cut at its fillet start and end with its fillet arc between.
std::vector<CrossingPiece> CrossingPieces(const SlopeLine& bottom);

// The crossing of the infinite line s1–s2 with the bottom line nearest to s1 (on either side),
// the earliest piece along the line winning a tie; by scanning every piece.
Crossing NearestCrossing(const SlopeLine& bottom, const PlanPoint& s1, const PlanPoint& s2);

// Hatches the slope between `top` (chained) and `bottom`: from chainage 0 every c metres a line
// from the top line across it to the right, to its nearest crossing with the bottom line,
// alternately whole (the first) and half length; lines of 0.25 m or less are dropped, their
// place in the alternation kept. A spacing that is not a positive finite number counts as 2; the
// spacing grows as needed to stay within kMaxHatchPositions. A top line reaching to infinity
// (an end slope beyond the float range) is hatched at chainage 0 only.
void HatchSlope(const SlopeLine& top, const SlopeLine& bottom, float c,
                std::vector<SlopeSegment>& segments);

// Appends the chords of the line from vertex to vertex, a filleted vertex cut by the chord to
// its fillet start.
void AppendPolylineSegments(const SlopeLine& line, std::vector<SlopeSegment>& segments);

// Draws every segment with the pen in `colour`.
void DrawSlopes(const DrawContext& ctx, const std::vector<SlopeSegment>& segments, Colour colour);

// One slope beside the axis, as each pass of the recompute builds it: the top line D off the
// axis (D + Wd on the arc) with its fillets, the bottom line o beyond it with its fillets, both
// ends shaped, the top line chained; its hatch lines are appended to `hatch`.
struct SlopeSide {
    SlopeLine top;
    SlopeLine bottom;
};
SlopeSide BuildSlopeSide(const Alignment& alignment, float D, float Wd, float o,
                         const SlopeInputs& in, const EndPieceAzimuths& ends,
                         std::vector<SlopeSegment>& hatch);

// The rest of one side from its top line, as BuildSlopeSide goes on: fillets, the bottom line
// o beyond it, both ends shaped, the top line chained and hatched.
SlopeSide FinishSlopeSide(SlopeLine top, float o, const SlopeInputs& in,
                          const EndPieceAzimuths& ends, std::vector<SlopeSegment>& hatch);

// Builds the top line of one side D from the axis; `side` is +1 right, −1 left (the sign of
// the widening on the arcs).
using TopLineBuilder = std::function<SlopeLine(float D, float side)>;

// The two passes of the recompute over any axis whose top lines `buildTop` lays out, the end
// pieces offset with the tangent azimuths `ends`.
void RecomputeSlopeLinesAlong(const TopLineBuilder& buildTop, const EndPieceAzimuths& ends,
                              const SlopeInputs& inputs, SlopeState& state);

// The slope part of the recompute: both sides in two passes (fill: right then left; cut: left
// then right), each building, filleting, offsetting, closing and hatching its lines. The
// state's lines end as the second pass's; its segments hold both sides: hatch lines, top line,
// bottom line of the first pass, then of the second.
void RecomputeSlopeLines(const Alignment& alignment, const SlopeInputs& inputs, SlopeState& state);

} // namespace vz
