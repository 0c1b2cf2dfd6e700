// Element report of the curve and the point labels along the axis.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/canvas.h"
#include "render/draw_context.h"
#include "render/element_report.h"

namespace vz {

// A label on a leader line across the axis, drawn in `colour` (pen and stroke text alike,
// and the pen keeps it). The leader runs d metres from P to its end E, to the left of the
// direction of increasing stations (DrawLabelLeft) or to the right (DrawLabelRight); theta is
// the direction of the axis at P pointing towards lower stations (DirectionAtStation).
// text1 starts at E, text2 at E moved along theta by 3.5 m (left) or 3 m (right); both run
// along the leader and are sized 25/scale × 50 along and × 80 across the text, so they keep
// their size in metres on the plan. Texts are UTF-8.
void DrawLabelLeft(const DrawContext& ctx, std::string_view text1, std::string_view text2,
                   const PlanPoint& P, float d, float theta, Colour colour);
void DrawLabelRight(const DrawContext& ctx, std::string_view text1, std::string_view text2,
                    const PlanPoint& P, float d, float theta, Colour colour);

// Whether a route's labels are drawn on the screen: their letters, 2 m tall on the plan, are a
// pixel tall or more. A zoomed-out route would otherwise carry thousands of labels shrunk to
// specks. Labels on paper (ctx.labels) are always placed.
bool RouteLabelsLegible(const DrawContext& ctx);

// The farthest, in pixels, a label reaches from its point: a leader of up to `leader` metres,
// then two texts of at most kLongestLabel characters in the stroke font (infinite on paper,
// where every label is placed). Found once per redraw: it scans the font.
inline constexpr std::size_t kLongestLabel = 64;
long double LabelReach(const DrawContext& ctx, double leader);
// Whether anything drawn within `reach` pixels of the plan points `anchors` can reach the
// paint box (true for a reach too large to tell).
bool AnchorsMayShow(const DrawContext& ctx, std::span<const PlanPoint> anchors, long double reach);
// Whether a curve, or a line `offset` metres beside it, can reach the paint box: a curve lies
// within the triangle of its tangent ends and vertex. A route skips the curves that cannot:
// their lines would all be clipped away.
bool CurveMayShow(const DrawContext& ctx, const Alignment& alignment, double offset);
// The points a curve's labels and marks hang from lie within these: its tangent ends, its
// vertex (the curve lies in their triangle) and its arc's centre.
std::array<PlanPoint, 4> LabelAnchors(const Alignment& alignment);

// The label sets of the group "Opcje rysunkowe".
struct ReportOptions {
    bool pointCoordinates = false; // coordinates of Punkt 1, W and Punkt 2
    bool arcCoordinates = false;   // coordinates of the main points
    bool arcStations = false;      // stations of the main points
    double stationBase = 0;        // station of the alignment's local 0 (the start station), m
};

// How a curve of a route names its points: the vertex number its names carry ("PK3",
// "KLK3", "xw3 = "), empty for the single curve's names; and whether the curve's ends are
// Punkt 1 and Punkt 2 (the coordinates of a joint between two curves are not labelled).
struct CurveNames {
    std::string_view vertexNumber;
    bool startsAtPoint1 = true;
    bool endsAtPoint2 = true;
};

// The arc centre mark with its "0(X;Y)" note, the label sets chosen in `options`, and the
// lines of `report` (the alignment's) at fixed pixel positions in the top left corner: the
// arc's column from (10, 10) without transition curves, the two clothoid columns from
// (10, 185) and (80, 185) with them, a line every 15 pixels.
// Coordinates are printed in survey coordinates (ctx.origin added back).
// Leaves the pen in the colour of the last label drawn, black when there is none.
void DrawElementReport(const DrawContext& ctx, const Alignment& alignment,
                       const ElementReport& report, const ReportOptions& options);

// The same without the report's lines: one curve of a route with its centre mark and labels.
void DrawCurveLabels(const DrawContext& ctx, const Alignment& alignment,
                     const ReportOptions& options, const CurveNames& names);

// The report's lines alone, at their fixed pixel positions.
void WriteElementReport(Canvas& canvas, const ElementReport& report, char sep);

} // namespace vz
