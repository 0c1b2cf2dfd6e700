// A whole design as a DXF plan: the exact axis with every roadside layer, in survey coordinates.
#pragma once

#include <string>

#include "design/computed_design.h"
#include "exports/dxf_plan.h"

namespace vz::dxf {

// Largest distance between a curb's arc or clothoid and the chords of its polyline, m.
inline constexpr double kCurbChordError = 0.0005;

// The curb of one side as one polyline in the design's local frame: from the tangent offset
// at Punkt 1, along the offset clothoid, the offset arc and the second offset clothoid to the
// tangent offset at Punkt 2; side +1 is the right-hand curb (halfWidth + widening on the arc),
// −1 the left-hand one. A route's curb runs through every curve in station order, each with
// its own widening. Chords stay within kCurbChordError of the curves.
std::vector<PlanPoint> CurbPolyline(const Design& design, int side);

// Adds every layer of the design that the switches show, besides the axis: the 50 m grid
// along the axis and its roadside, the curbs, the slopes with their hatching, the ramp symbols
// with their labels and the cross-fall symbols at both ends, the command objects, and the
// element report as texts in a block beside the curve (the plan's report lines). Numbers in texts
// take a decimal comma in any locale; the command text reads with the locale separator `sep` as the
// command window reads it. A grid estimated at more than `budget` bytes is not drawn: the Polish
// refusal with the estimate is returned (empty when everything was added).
std::string AddDesignLayers(PlanDrawing& drawing, const ComputedDesign& computed, char sep,
                            double budget);

// The plan of the computed design as a DXF document, or why there is none (Polish, for the user):
// the design cannot be computed, or the drawing would be larger than kMaxOutputBytes (its size
// estimated before the grid is drawn, counted for the rest without keeping it).
struct DxfDocument {
    std::string bytes;
    std::string error;
};
DxfDocument PlanDxfDocument(const ComputedDesign& computed, char sep);

} // namespace vz::dxf
