// Plan drawing of the road axis: circular arcs, clothoid polylines, the 50 m grid and the axis
// arrows.
#pragma once

#include <span>

#include "geometry/curve_layout.h"
#include "render/canvas.h"
#include "render/clothoid_chords.h"
#include "render/draw_context.h"

namespace vz {

// Every plan point is rounded to 32 bits and mapped with ctx.map; lines use the canvas's
// current pen unless a routine says otherwise. A point of a circle at azimuth t is
// (cu + r·sin t, cv + r·cos t): t runs from north towards east, clockwise as drawn.

// The arc of the circle (cu, cv, r) from azimuth s to azimuth e > s, clockwise: chords of one
// degree taken as 3.14159/180 rad, then a last, shorter chord ending exactly at e. An arc
// shorter than one step is a single chord.
void DrawArcClockwise(const DrawContext& ctx, float cu, float cv, float r, float s, float e);

// The same arc for angles counted counter-clockwise from north: the azimuths are
// 6.28318 − s down to 6.28318 − e, in steps of one degree and a last, shorter chord.
void DrawArcCounterClockwise(const DrawContext& ctx, float cu, float cv, float r, float s, float e);

// The full circle (cu, cv, r) of a drawing command: the polyline that
// DrawArcCounterClockwise(ctx, cu, cv, r, 0, 6.28318) draws, from the top of the circle round
// to the top, through every k-th of its one-degree vertices, k chosen from the radius in
// pixels so that a chord spans about one pixel at most (k = 1 for 29 pixels or more, at least
// 8 chords). A circle whose pixels all lie beyond one edge of the paint box (ctx.map's size)
// is not drawn. Either way the pen ends where the arc routine leaves it, at the top of the
// circle, which is returned.
PixelPoint DrawFullCircle(const DrawContext& ctx, float cu, float cv, float r);

// One clothoid of parameter A joining radius R, length L = A²/R, as an n-chord polyline from
// its tangent end (ou, ov) to its end at the arc; its local x axis has direction angle theta.
// It bends to the left of theta, to the right when mirrored. n < 1 only moves to the origin.
void DrawClothoidPolyline(const DrawContext& ctx, int n, float ou, float ov, float theta, float R,
                          float A, bool mirrored);

// The axis curve of a layout: with clothoids the arc (when it has a length) in arcColour,
// then both clothoids with 50 chords each in clothoidColour; without them the arc alone in
// arcColour. Leaves the pen in the colour of the last part drawn. `chords`, when given, are
// the layout's AlignmentChords, kept from an earlier drawing.
void DrawAlignmentCurve(const DrawContext& ctx, const CurveLayout& layout, Colour clothoidColour,
                        Colour arcColour, const CurveChords* chords = nullptr);

// The polyline through `points` (none for no points).
void DrawPolyline(const DrawContext& ctx, std::span<const PlanPoint> points);

// Crosses with arms of plan length `arm` at the nodes of a square grid of `spacing` metres
// covering minU … maxU × minV … maxV, given in survey coordinates: the nodes lie on survey
// multiples of the spacing and each is drawn at its place in the local frame (node −
// ctx.origin, exact for an origin on whole multiples of the spacing). The first node lies up
// to one spacing below a negative minimum and between one and two spacings below a positive
// one, the last at or above the maximum but less than one spacing beyond. Only crosses that
// can reach the bitmap are drawn, each distinct pixel pattern once, so the work stays bounded
// by the bitmap however large the extents; the picture is that of drawing every cross. Uses
// the current pen.
void DrawGridCrosses(const DrawContext& ctx, double minU, double maxU, double minV, double maxV,
                     double spacing, double arm);

// The north ("X") and east ("Y") arrows 20 pixels from the lower left corner of a paint box
// paintBoxHeight pixels high, in black, their letters without background (leaves the brush
// clear and the pen black).
void DrawAxisArrows(Canvas& canvas, int paintBoxHeight);

} // namespace vz
