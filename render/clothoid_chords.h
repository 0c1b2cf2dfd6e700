// The chord points the plan draws clothoids and arcs with, for curves drawn often enough to keep
// them.
#pragma once

#include <array>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"

namespace vz {

// Chords of every drawn clothoid of the axis and the curbs.
constexpr int kClothoidChords = 50;

// The kClothoidChords + 1 points of one clothoid, from its tangent end to the arc.
using ClothoidChords = std::array<PlanPoint, kClothoidChords + 1>;

// Point k of the n-chord polyline of the clothoid of parameter A joining radius R, length
// L = A²/R, from its tangent end (ou, ov) along direction angle theta (bending right when
// mirrored): the point at l = k·(L/n), every step rounded to 32 bits; point 0 is (ou, ov).
PlanPoint ClothoidChordPoint(float ou, float ov, float theta, float R, float A, bool mirrored,
                             int n, int k);

// The chord ends of an arc of the circle (cu, cv, r) from angle s to e, exactly those
// DrawArcClockwise (clockwise) or DrawArcCounterClockwise draws.
std::vector<PlanPoint> ArcChordPoints(float cu, float cv, float r, float s, float e,
                                      bool clockwise);

// The points DrawAlignmentCurve draws a layout's curve with: its clothoid 1 (from PK1) and
// clothoid 2 (from KK2), and its arc (none without one).
struct CurveChords {
    std::array<ClothoidChords, 2> clothoids{};
    std::vector<PlanPoint> arc;
};
CurveChords AlignmentChords(const CurveLayout& layout);

} // namespace vz
