// Curbs: carriageway edges on tangents, offset arc and clothoids carrying the widening.
#pragma once

#include <array>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/canvas.h"
#include "render/clothoid_chords.h"
#include "render/draw_context.h"
#include "roadside/offset_segment.h"

namespace vz {

// The arc moved by d across the axis: radius R − d on a right turn (the centre lies to the
// right), R + d on a left turn; end, start and middle points recomputed on the new radius at
// the same angles; ExternalB, TangentT and ArcLength scaled with the radius. The result may
// carry a radius of zero or below when d reaches past the centre.
ArcBlock OffsetArc(const ArcBlock& arc, float d);

// One curb line for a signed half width hs and widening ws (positive: right-hand curb).
struct CurbSide {
    bool hasArc = false;
    ArcBlock offsetArc; // the axis arc moved by hs + ws; meaningful only when hasArc
    bool hasClothoids = false;
    PlanPoint start1; // PK1 moved by hs across tangent 1
    std::array<float, 2>
        shift1{};     // (u, v) blend of clothoid 1 from the tangent offset to the arc offset
    PlanPoint start2; // KK2 moved by hs across tangent 2, on the same side as start1
    std::array<float, 2> shift2{}; // (u, v) blend of clothoid 2
};

// The curb of one side of `layout`; w is Punkt W. Along each clothoid the offset vector
// changes linearly with arc length from the tangent offset to the offset arc's end, so the
// clothoid part of the curb ends exactly on the offset arc. A layout with clothoids but no arc
// has no offset arc to aim at: the blend is zero and the clothoid curb keeps the tangent offset.
CurbSide BuildCurbSide(const CurveLayout& layout, const PlanPoint& w, float hs, float ws);

// The n + 1 points of an offset clothoid: the clothoid of parameter A joining radius R placed at
// `start` with placement angle θ (bending right when mirrored), each point moved by
// (l / L)·shift at arc length l of the clothoid's length L = A²/R.
std::vector<PlanPoint> OffsetClothoidPoints(int n, const PlanPoint& start, double placementAngle,
                                            double R, double A, bool mirrored,
                                            const std::array<float, 2>& shift);

// The points DrawCurbSide draws a side's curves with: its two offset clothoids (from start1,
// from start2) and its offset arc (none when it draws none).
struct CurbLines {
    std::array<std::vector<PlanPoint>, 2> clothoids;
    std::vector<PlanPoint> arc;
};
CurbLines CurbLinesOf(const CurveLayout& layout, const CurbSide& side);

// Draws one curb of `layout` (whose clothoid elements and directions it takes): the straight
// piece from q1 along tangent 1, the offset arc, both offset clothoids (50 segments each), the
// straight piece from q2 along tangent 2. Without clothoids the straight pieces
// end on the offset arc, without an arc at Punkt W (w). An offset arc whose radius is zero or
// below (the inner curb of a radius smaller than the half width) is not drawn. `lines`,
// when given, are the side's CurbLinesOf kept from an earlier drawing.
void DrawCurbSide(const DrawContext& ctx, const CurveLayout& layout, const CurbSide& side,
                  Colour tangentColour, Colour arcColour, Colour clothoidColour,
                  const PlanPoint& q1, const PlanPoint& q2, const PlanPoint& w,
                  const CurbLines* lines = nullptr);

// The curb step of the redraw: the right-hand curb, then the left-hand curb, both black, at
// halfWidth from the axis on the tangents and halfWidth + widening on the arc.
void DrawCurbs(const DrawContext& ctx, const Alignment& alignment, double halfWidth,
               double widening);

} // namespace vz
