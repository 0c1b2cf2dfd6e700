// Curbs: carriageway edges on tangents, offset arc and clothoids carrying the widening.
#include "roadside/curbs.h"

#include <cmath>
#include <numbers>

#include "geometry/clothoid.h"
#include "render/plan_drawing.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// Held in long double, so the mirrored angle 2π − a is formed in extended precision before the
// sine and cosine are taken.
constexpr Ext kTwoPi = 2 * std::numbers::pi_v<Ext>;

// Point of a circle about (cu, cv) at the stored arc angle a: an azimuth on a right turn, the
// mirrored angle 2π − a on a left turn.
PlanPoint ArcPointAt(double cu, double cv, Ext radius, double a, bool rightTurn) {
    // Points are (cu + r·sin α, cv + r·cos α), so α is measured from the v axis towards u. A left
    // turn mirrors it: a stored a = π/2 gives α = 3π/2, the point (cu − r, cv) instead of (cu + r,
    // cv).
    const Ext alpha = rightTurn ? static_cast<Ext>(a) : kTwoPi - a;
    return {static_cast<double>(cu + radius * std::sin(alpha)),
            static_cast<double>(cv + radius * std::cos(alpha))};
}

} // namespace

// Starts from a copy, so centre, turn direction and stored angles carry over unchanged and only
// what depends on the radius is rewritten. Example: a right turn with R = 100 and d = 7.5 gives
// radius 92.5.
ArcBlock OffsetArc(const ArcBlock& arc, float d) {
    ArcBlock out = arc;
    const float radius = arc.RightTurn ? arc.Radius - d : arc.Radius + d;
    const PlanPoint start =
        ArcPointAt(arc.CentreU, arc.CentreV, radius, arc.ArcStartAngle, arc.RightTurn);
    const PlanPoint end =
        ArcPointAt(arc.CentreU, arc.CentreV, radius, arc.ArcEndAngle, arc.RightTurn);
    // The middle angle is the mean of the stored angles, mirrored on a left turn like the ends:
    // 0.2 and 0.6 give 0.4.
    const double mid =
        static_cast<double>((static_cast<Ext>(arc.ArcStartAngle) + arc.ArcEndAngle) / 2);
    const PlanPoint middle = ArcPointAt(arc.CentreU, arc.CentreV, radius, mid, arc.RightTurn);
    out.ArcStartU = start.u;
    out.ArcStartV = start.v;
    out.ArcEndU = end.u;
    out.ArcEndV = end.v;
    out.ArcMidU = middle.u;
    out.ArcMidV = middle.v;
    // The ratio divides by the axis radius. With a zero axis radius, ExternalB and TangentT keep
    // the copied values. Example: ratio 92.5 / 100 = 0.925 turns B = 4.0 into 3.7.
    if (arc.Radius != 0) {
        const Ext ratio = static_cast<Ext>(radius) / arc.Radius;
        out.ExternalB = static_cast<float>(arc.ExternalB * ratio);
        out.TangentT = static_cast<float>(arc.TangentT * ratio);
    }
    out.Radius = radius;
    // Length is radius × angle difference: 92.5 × (0.6 − 0.2) = 37.
    out.ArcLength =
        static_cast<float>(radius * (static_cast<Ext>(arc.ArcEndAngle) - arc.ArcStartAngle));
    return out;
}

CurbSide BuildCurbSide(const CurveLayout& layout, const PlanPoint& w, float hs, float ws) {
    CurbSide side;
    side.hasArc = layout.HasArc;
    // Only the arc carries hs + ws; the tangent offsets and the clothoid starts below use hs
    // alone.
    if (side.hasArc) side.offsetArc = OffsetArc(layout.ArcBlock, hs + ws);
    side.hasClothoids = layout.HasClothoids;
    // Without clothoids, start1, start2 and both shifts keep their defaults.
    if (!side.hasClothoids) return side;

    const PlanPoint pk1{layout.Clothoid1StartU, layout.Clothoid1StartV};
    const PlanPoint plk{layout.Clothoid1EndU, layout.Clothoid1EndV};
    const PlanPoint kk2{layout.Clothoid2StartU, layout.Clothoid2StartV};
    const PlanPoint klk{layout.Clothoid2EndU, layout.Clothoid2EndV};
    side.start1 = OffsetSegment(pk1, w, hs).first;
    // Tangent 2 is taken from KK2 back to the vertex, so the sign turns to keep the same side.
    side.start2 = OffsetSegment(kk2, w, -hs).first;
    // The shift is the offset the arc needs at PLK minus the tangent offset already given to PK1.
    // With a tangent offset (0, −3.5) and an arc-start offset (0.2, −4.0), shift1 is (0.2, −0.5).
    // Adding all of it at the clothoid's end moves that end onto the offset arc. Without an arc,
    // both shifts stay zero.
    if (side.hasArc) {
        const ArcBlock& arc = side.offsetArc;
        side.shift1 = {static_cast<float>((static_cast<Ext>(arc.ArcStartU) - plk.u) -
                                          (static_cast<Ext>(side.start1.u) - pk1.u)),
                       static_cast<float>((static_cast<Ext>(arc.ArcStartV) - plk.v) -
                                          (static_cast<Ext>(side.start1.v) - pk1.v))};
        side.shift2 = {static_cast<float>((static_cast<Ext>(arc.ArcEndU) - klk.u) -
                                          (static_cast<Ext>(side.start2.u) - kk2.u)),
                       static_cast<float>((static_cast<Ext>(arc.ArcEndV) - klk.v) -
                                          (static_cast<Ext>(side.start2.v) - kk2.v))};
    }
    return side;
}

std::vector<PlanPoint> OffsetClothoidPoints(int n, const PlanPoint& start, double placementAngle,
                                            double R, double A, bool mirrored,
                                            const std::array<float, 2>& shift) {
    std::vector<PlanPoint> points{start};
    const float a = static_cast<float>(A);
    // L = A²/R from the float A. Example: A = 60 and R = 200 give L = 18. R = 0 gives a non-finite
    // length, and a negative R gives a negative length; both return only the start point.
    const float length = static_cast<float>(static_cast<Ext>(a) * a / static_cast<float>(R));
    // A clothoid needs a positive finite length; anything else has no points beyond its start.
    if (n < 1 || !std::isfinite(length) || !(length > 0)) return points;
    // Example: L = 18 and n = 50 give 0.36 m chords. The loop starts at k = 1 because the start is
    // already the first point.
    const float step = length / static_cast<float>(n);
    points.reserve(static_cast<std::size_t>(n) + 1);
    const float u0 = static_cast<float>(start.u);
    const float v0 = static_cast<float>(start.v);
    const float theta = static_cast<float>(placementAngle);
    for (int k = 1; k <= n; ++k) {
        const float l = static_cast<float>(k) * step;
        const ClothoidLocal local = ClothoidLocalPoint(a, l);
        const float x = static_cast<float>(local.x);
        // A mirrored clothoid flips its local y, so it bends to the other side.
        const float y = static_cast<float>(mirrored ? -local.y : local.y);
        const PlanPoint placed = PlaceLocalPoint(u0, v0, x, y, theta);
        // f runs from 1/n to 1, so the shift grows linearly and the last point carries all of it.
        const Ext f = static_cast<Ext>(l) / length;
        points.push_back({static_cast<double>(placed.u + f * shift[0]),
                          static_cast<double>(placed.v + f * shift[1])});
    }
    return points;
}

namespace {

// The points of a side's offset clothoid 1 (from start1) or 2 (from start2).
std::vector<PlanPoint> CurbClothoid(const CurveLayout& l, const CurbSide& side, int which) {
    // Any value other than 0 selects clothoid 2, with tangent 2's direction, start2 and shift2.
    return which == 0 ? OffsetClothoidPoints(kClothoidChords, side.start1, l.Tangent1Direction,
                                             l.Clothoid1.R, l.Clothoid1.A, l.Clothoid1Mirrored,
                                             side.shift1)
                      : OffsetClothoidPoints(kClothoidChords, side.start2, l.Tangent2Direction,
                                             l.Clothoid2.R, l.Clothoid2.A, l.Clothoid2Mirrored,
                                             side.shift2);
}

// The offset arc's centre and angles rounded to 32 bits, as the plan takes them.
struct SingleArc {
    float cu, cv, s, e;
};
// CurbLinesOf and DrawCurbSide both take the centre and angles from here, so kept lines and
// directly drawn arcs use the same rounded values.
SingleArc SingleArcOf(const ArcBlock& arc) {
    return {static_cast<float>(arc.CentreU), static_cast<float>(arc.CentreV),
            static_cast<float>(arc.ArcStartAngle), static_cast<float>(arc.ArcEndAngle)};
}

} // namespace

CurbLines CurbLinesOf(const CurveLayout& layout, const CurbSide& side) {
    CurbLines lines;
    const ArcBlock& arc = side.offsetArc;
    // A curb radius of zero or below would draw the arc reflected through its centre.
    if (side.hasArc && arc.Radius > 0) {
        const SingleArc a = SingleArcOf(arc);
        lines.arc = ArcChordPoints(a.cu, a.cv, arc.Radius, a.s, a.e, arc.RightTurn);
    }
    // Without clothoids, both point lists stay empty.
    if (side.hasClothoids)
        lines.clothoids = {CurbClothoid(layout, side, 0), CurbClothoid(layout, side, 1)};
    return lines;
}

void DrawCurbSide(const DrawContext& ctx, const CurveLayout& layout, const CurbSide& side,
                  Colour tangentColour, Colour arcColour, Colour clothoidColour,
                  const PlanPoint& q1, const PlanPoint& q2, const PlanPoint& w,
                  const CurbLines* lines) {
    const ArcBlock& arc = side.offsetArc;
    const PlanPoint arcStart{arc.ArcStartU, arc.ArcStartV};
    const PlanPoint arcEnd{arc.ArcEndU, arc.ArcEndV};

    ctx.canvas.SetPenColour(tangentColour);
    ctx.MoveTo(q1);
    // The tangent piece from q1 ends at this side's first curve point: the clothoid start, else
    // the arc start, else W itself. The line from q2 is chosen the same way.
    ctx.LineTo(side.hasClothoids ? side.start1 : side.hasArc ? arcStart : w);

    // Kept lines are mapped; without them the arc and clothoids are laid as they are drawn.
    if (side.hasArc && arc.Radius > 0) {
        ctx.canvas.SetPenColour(arcColour);
        const SingleArc a = SingleArcOf(arc);
        // Kept lines must come from CurbLinesOf of the same side; lines->arc is filled exactly
        // when this branch runs.
        if (lines) {
            DrawPolyline(ctx, lines->arc);
        } else if (arc.RightTurn) {
            DrawArcClockwise(ctx, a.cu, a.cv, arc.Radius, a.s, a.e);
        } else {
            DrawArcCounterClockwise(ctx, a.cu, a.cv, arc.Radius, a.s, a.e);
        }
    }
    if (side.hasClothoids) {
        // The clothoids are those of the axis; only their starts and blends differ.
        ctx.canvas.SetPenColour(clothoidColour);
        // Clothoid 1 grows from start1 and clothoid 2 from start2.
        for (int which = 0; which < 2; ++which) {
            if (lines) {
                DrawPolyline(ctx, lines->clothoids[static_cast<std::size_t>(which)]);
            } else {
                DrawPolyline(ctx, CurbClothoid(layout, side, which));
            }
        }
    }
    // The pen returns to the tangent colour, since the arc or clothoid colour may still be set.
    ctx.canvas.SetPenColour(tangentColour);
    ctx.MoveTo(q2);
    ctx.LineTo(side.hasClothoids ? side.start2 : side.hasArc ? arcEnd : w);
}

void DrawCurbs(const DrawContext& ctx, const Alignment& alignment, double halfWidth,
               double widening) {
    // The sign carries the side, so one path draws both curbs: with halfWidth 3.5 and widening
    // 0.5, the left pass uses hs = −3.5 and ws = −0.5, an arc offset of −4.0.
    for (const int s : {+1, -1}) {
        const double hs = s * halfWidth;
        const double ws = s * widening;
        // q1 is the start of the offset segment P1→W; q2 is the end of the offset segment W→P2.
        const PlanPoint q1 = OffsetSegment(alignment.p1, alignment.w, hs).first;
        const PlanPoint q2 = OffsetSegment(alignment.w, alignment.p2, hs).second;
        const CurbSide side =
            BuildCurbSide(alignment.layout, alignment.w, RoundToSingle(hs), RoundToSingle(ws));
        // No kept lines are passed, so the arc and clothoids are computed and drawn directly.
        DrawCurbSide(ctx, alignment.layout, side, kBlack, kBlack, kBlack, q1, q2, alignment.w);
    }
}

} // namespace vz
