// Superelevation ramps: lengths and stations beside the arc, their symbols and labels.
#pragma once

#include <string>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/draw_context.h"
#include "roadside/crossfall.h"

namespace vz {

// The two ramps of a curve, in this field order. Rises are in centimetres, gradients are
// fractions, lengths metres, stations metres along the axis. "Entry" is the ramp before the
// arc, "exit" the one after it; right and left are the two edges of the carriageway.
struct RampRecord {
    float entryRightLenMinGrad = 0; // length of the right edge's change at the smallest gradient
    float exitRightLenMinGrad = 0;
    float rightMinGrad = 0;   // smallest gradient of the right edge: 0.001 × eRight
    float entryRightRise = 0; // |i − b1| % of eRight
    float exitRightRise = 0;  // |i − b2| % of eRight
    float entryLeftLenMinGrad = 0;
    float exitLeftLenMinGrad = 0;
    float leftMinGrad = 0;
    float entryLeftRise = 0;      // |i − a1| % of eLeft
    float exitLeftRise = 0;       // |i − a2| % of eLeft
    float entryLength = 0;        // length of the ramp before the arc
    float exitLength = 0;         // length of the ramp after the arc
    float entryStartStation = 0;  // where the ramp before the arc begins
    float entryOneWayStation = 0; // where the shorter half ramp before the arc begins
    float arcStart = 0;           // station of the arc's start
    float arcEnd = 0;             // station of the arc's end
    float exitOneWayStation = 0;  // where the shorter half ramp after the arc ends
    float exitEndStation = 0;     // where the ramp after the arc ends
};

static_assert(sizeof(RampRecord) == 18 * sizeof(float), "eighteen consecutive 32-bit floats");

// The cross-fall on the arc: the typed value's magnitude, falling to the right (negative) on a
// right turn.
float ArcCrossFall(float value, bool rightTurn);

// Ramp lengths and stations: each edge changes its height at the smallest gradient (a tenth of a
// percent of its distance from the axis of rotation per metre), the longer edge sets the ramp.
// With transition curves a ramp ends at the arc and never reaches beyond its clothoid (longer
// changes are squeezed into it); without them it is 0.8 of that length and both its stations
// coincide; with neither the stations stay 0. An edge at distance 0 from the axis of rotation
// needs no ramp: its lengths are 0.
RampRecord ComputeRamps(const CurveLayout& layout, float eLeft, float eRight, float a1, float b1,
                        float i, float a2, float b2);

// One ramp symbol with its label: at `at`, across the axis direction theta (pointing to lower
// stations), with the label text1 / text2 on a 12 m leader to the right.
struct RampMark {
    PlanPoint at;
    float theta = 0;
    CrossFallSymbol symbol;
    std::string text1;
    std::string text2;
};

// The symbols and labels of both ramps, in drawing order: at the arc's start and end the arc's
// one-way cross-fall (width h + w, raised on the outside of the turn); then before the arc, for
// a roof-shaped section the roof at the ramp start and the one-way symbol where the shorter half
// ramp begins, for a one-way section one symbol at the ramp start; then the same after the arc.
// Stations print with mask "###0.00", counted from `stationBase` (the route station of the
// alignment's station 0), and lengths with "##0.00". Where a ramp has no length (the
// section already has the arc's cross-fall) its one-way symbol takes the full widened width.
std::vector<RampMark> PlanRampMarks(const Alignment& alignment, const RampRecord& ramps, float a1,
                                    float b1, float i, float a2, float b2, double halfWidth,
                                    double widening, char sep, double stationBase = 0);

// Draws PlanRampMarks in the cross-fall colour with black labels.
void DrawRamps(const DrawContext& ctx, const Alignment& alignment, const RampRecord& ramps,
               float a1, float b1, float i, float a2, float b2, double halfWidth, double widening,
               double stationBase = 0);

} // namespace vz
