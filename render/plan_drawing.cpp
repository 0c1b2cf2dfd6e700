// Plan drawing of the road axis: circular arcs, clothoid polylines, the 50 m grid and the axis arrows.
#include "render/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/clothoid.h"
#include "geometry/short_pi.h"

namespace vz {

namespace {

// One degree with π taken as 3.14159: the angular step of every arc.
constexpr long double kDegreeStep = kOneDegreeShortExt;
// The full turn the counter-clockwise arcs are mirrored about, an extended constant.
constexpr long double kFullTurn = kTwoPiShortExt;

// An extended value rounded to 32 bits; beyond the float range it becomes an infinity.
float ToSingle(long double v) {
    constexpr long double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// The circle point at azimuth t rounded to 32 bits, as the mapping takes it.
struct SinglePoint {
    float u, v;
};
SinglePoint CirclePoint(float cu, float cv, float r, long double t) {
    return {ToSingle(cu + static_cast<long double>(r) * std::sin(t)),
            ToSingle(cv + static_cast<long double>(r) * std::cos(t))};
}

// ---- Grid ----------------------------------------------------------------------------------

// Index of grid nodes; nodes beyond 2^53 could no longer be told apart in a double.
using NodeIndex = std::int64_t;
constexpr NodeIndex kMaxNodes = NodeIndex{1} << 53;

// Smallest index in [lo, hi) for which `pred` holds, hi when none; pred must hold on a
// final run of the range only.
template <typename Pred>
NodeIndex FirstIndex(NodeIndex lo, NodeIndex hi, Pred pred) {
    while (lo < hi) {
        const NodeIndex mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The pixels one grid line gives a cross: of the node c and of the arm ends c − arm, c + arm
// (columns for a node u, rows for a node v).
struct ArmPixels {
    Pixel before = 0;
    Pixel at = 0;
    Pixel after = 0;

    bool operator==(const ArmPixels&) const = default;
    Pixel Lowest() const { return std::min({before, at, after}); }
    Pixel Highest() const { return std::max({before, at, after}); }
};

// The nodes of the grid along one plan axis, c_i = first + i·spacing for i in [0, count) in
// survey coordinates, and their pixels, each node drawn at c_i − origin in the local frame.
// With the spacing positive each of the three pixels is monotonic in i: growing along u,
// shrinking along v (rows count downward).
template <typename ToPixel>
struct GridAxis {
    double first = 0;
    double spacing = 0;
    double arm = 0;
    double origin = 0;
    NodeIndex count = 0;
    ToPixel toPixel;

    double Node(NodeIndex i) const { return first + static_cast<double>(i) * spacing; }
    ArmPixels Pixels(NodeIndex i) const {
        const double c = Node(i) - origin;
        return {toPixel(ToSingle(c - arm)), toPixel(ToSingle(c)), toPixel(ToSingle(c + arm))};
    }
};

// The nodes of "c := trunc(min/g)·g − g; while max + g > c: node c; c := c + g", with each
// node computed from its index (which also ends where adding g to a huge c no longer moves it).
template <typename ToPixel>
GridAxis<ToPixel> MakeGridAxis(double min, double max, double spacing, double arm, double origin,
                               ToPixel toPixel) {
    GridAxis<ToPixel> axis{
        std::trunc(min / spacing) * spacing - spacing, spacing, arm, origin, 0, toPixel};
    const double end = max + spacing;
    axis.count = FirstIndex(0, kMaxNodes, [&](NodeIndex i) { return !(end > axis.Node(i)); });
    return axis;
}

// The index range [begin, end) of the nodes whose arms can reach pixels 0 … limit − 1: a node
// whose three pixels all lie on one side of that range draws nothing there, and such nodes
// form a run at each end of the axis.
template <typename Axis>
void VisibleNodes(const Axis& axis, Pixel limit, bool pixelsGrow, NodeIndex& begin,
                  NodeIndex& end) {
    auto belowZero = [&](NodeIndex i) { return axis.Pixels(i).Highest() < 0; };
    auto beyondLimit = [&](NodeIndex i) { return axis.Pixels(i).Lowest() >= limit; };
    if (pixelsGrow) {
        begin = FirstIndex(0, axis.count, [&](NodeIndex i) { return !belowZero(i); });
        end = FirstIndex(begin, axis.count, beyondLimit);
    } else {
        begin = FirstIndex(0, axis.count, [&](NodeIndex i) { return !beyondLimit(i); });
        end = FirstIndex(begin, axis.count, belowZero);
    }
}

// The first node after i, before end, whose pixels differ from those of node i (end when
// none). Equal pixels form one run, as each pixel is monotonic in the index: probe 1, 2, 4 …
// nodes ahead, then bisect the last gap, so a run of n nodes costs about 2·log2(n) probes.
template <typename Axis>
NodeIndex NextDistinctNode(const Axis& axis, NodeIndex i, NodeIndex end) {
    const ArmPixels p = axis.Pixels(i);
    NodeIndex same = i; // last node known to have the pixels of node i
    NodeIndex step = 1;
    while (end - same > step) {
        const NodeIndex probe = same + step;
        if (!(axis.Pixels(probe) == p)) {
            return FirstIndex(same + 1, probe + 1,
                              [&](NodeIndex k) { return !(axis.Pixels(k) == p); });
        }
        same = probe;
        step *= 2;
    }
    return FirstIndex(same + 1, end, [&](NodeIndex k) { return !(axis.Pixels(k) == p); });
}

} // namespace

// The running angle and the mirrored ends stay extended: rounded to 32 bits after every step,
// the angle of a long arc drifts by up to half a unit of its last place per step.
void DrawArcClockwise(const DrawContext& ctx, float cu, float cv, float r, float s, float e) {
    long double t = s;
    SinglePoint p = CirclePoint(cu, cv, r, t);
    ctx.MoveTo(p.u, p.v);
    while (e - kDegreeStep > t) {
        t += kDegreeStep;
        p = CirclePoint(cu, cv, r, t);
        ctx.LineTo(p.u, p.v);
    }
    p = CirclePoint(cu, cv, r, e);
    ctx.LineTo(p.u, p.v);
}

void DrawArcCounterClockwise(const DrawContext& ctx, float cu, float cv, float r, float s,
                             float e) {
    const long double a = kFullTurn - s;
    const long double b = kFullTurn - e;
    long double t = a;
    SinglePoint p = CirclePoint(cu, cv, r, t);
    ctx.MoveTo(p.u, p.v);
    while (b + kDegreeStep < t) {
        t -= kDegreeStep;
        p = CirclePoint(cu, cv, r, t);
        ctx.LineTo(p.u, p.v);
    }
    p = CirclePoint(cu, cv, r, b);
    ctx.LineTo(p.u, p.v);
}

void DrawClothoidPolyline(const DrawContext& ctx, int n, float ou, float ov, float theta,
                          float R, float A, bool mirrored) {
    ctx.MoveTo(ou, ov);
    if (n < 1) return;
    const float length = ToSingle(static_cast<long double>(A) * A / R);
    const float step = ToSingle(static_cast<long double>(length) / n);
    for (int k = 1; k <= n; ++k) {
        const float l = ToSingle(static_cast<long double>(k) * step);
        const PlanPoint p = mirrored ? ClothoidPointMirrored(ou, ov, theta, A, l)
                                     : ClothoidPoint(ou, ov, theta, A, l);
        ctx.LineTo(p);
    }
}

void DrawAlignmentCurve(const DrawContext& ctx, const CurveLayout& layout, Colour clothoidColour,
                        Colour arcColour) {
    const auto f = [](double v) { return ToSingle(v); };
    const vz::ArcBlock& arc = layout.ArcBlock;
    const auto drawArc = [&] {
        if (arc.RightTurn) {
            DrawArcClockwise(ctx, f(arc.CentreU), f(arc.CentreV), arc.Radius, f(arc.ArcStartAngle),
                             f(arc.ArcEndAngle));
        } else {
            DrawArcCounterClockwise(ctx, f(arc.CentreU), f(arc.CentreV), arc.Radius,
                                    f(arc.ArcStartAngle), f(arc.ArcEndAngle));
        }
    };

    if (!layout.HasClothoids) {
        ctx.canvas.SetPenColour(arcColour);
        drawArc();
        return;
    }
    const bool arcDrawn = arc.ArcLength > 0;
    if (arcDrawn) {
        ctx.canvas.SetPenColour(arcColour);
        drawArc();
    }
    if (!arcDrawn || clothoidColour != arcColour) ctx.canvas.SetPenColour(clothoidColour);
    // Clothoid 1 from PK1 on tangent 1 to PLK; clothoid 2 from KK2 on tangent 2 back to KLK.
    DrawClothoidPolyline(ctx, 50, f(layout.Clothoid1StartU), f(layout.Clothoid1StartV),
                         f(layout.Tangent1Direction), f(layout.Clothoid1.R),
                         f(layout.Clothoid1.A), layout.Clothoid1Mirrored);
    DrawClothoidPolyline(ctx, 50, f(layout.Clothoid2StartU), f(layout.Clothoid2StartV),
                         f(layout.Tangent2Direction), f(layout.Clothoid2.R),
                         f(layout.Clothoid2.A), layout.Clothoid2Mirrored);
}

void DrawGridCrosses(const DrawContext& ctx, double minU, double maxU, double minV, double maxV,
                     double spacing, double arm) {
    // Without a positive spacing the nodes never advance: there is no grid to draw.
    if (!(spacing > 0)) return;
    const ScreenMap& map = ctx.map;
    Canvas& canvas = ctx.canvas;
    const auto toColumn = [&map](float u) { return map.PlanUToScreenX(u); };
    const auto toRow = [&map](float v) { return map.PlanVToScreenY(v); };
    const auto columns = MakeGridAxis(minU, maxU, spacing, arm, ctx.origin.u, toColumn);
    const auto rows = MakeGridAxis(minV, maxV, spacing, arm, ctx.origin.v, toRow);

    NodeIndex columnBegin = 0, columnEnd = 0, rowBegin = 0, rowEnd = 0;
    VisibleNodes(columns, canvas.Width(), true, columnBegin, columnEnd);
    VisibleNodes(rows, canvas.Height(), false, rowBegin, rowEnd);
    if (columnBegin >= columnEnd || rowBegin >= rowEnd) return;

    // A cross depends only on the pixels of its column and of its row; nodes that share both
    // would paint the same pixels again, so each distinct pair is drawn once.
    std::vector<ArmPixels> rowPixels;
    for (NodeIndex j = rowBegin; j < rowEnd; j = NextDistinctNode(rows, j, rowEnd)) {
        rowPixels.push_back(rows.Pixels(j));
    }
    for (NodeIndex i = columnBegin; i < columnEnd; i = NextDistinctNode(columns, i, columnEnd)) {
        const ArmPixels column = columns.Pixels(i);
        for (const ArmPixels& row : rowPixels) {
            // An arm whose ends share a pixel paints nothing: a line stops before its end.
            if (row.before != row.after) {
                canvas.MoveTo(column.at, row.before);
                canvas.LineTo(column.at, row.after);
            }
            if (column.before != column.after) {
                canvas.MoveTo(column.before, row.at);
                canvas.LineTo(column.after, row.at);
            }
        }
    }
}

void DrawAxisArrows(Canvas& canvas, int paintBoxHeight) {
    const Pixel h = paintBoxHeight;
    canvas.ClearBrush();
    canvas.SetPenColour(kBlack);

    // North arrow: shaft up from the corner point, head 8 pixels high.
    canvas.MoveTo(20, h - 20);
    canvas.LineTo(20, h - 55);
    canvas.LineTo(14, h - 55);
    canvas.LineTo(28, h - 63);
    canvas.LineTo(42, h - 55);
    canvas.LineTo(36, h - 55);
    canvas.LineTo(36, h - 20);
    canvas.TextOut(25, h - 52, "X");

    // East arrow: shaft right from the same corner point.
    canvas.MoveTo(20, h - 20);
    canvas.LineTo(55, h - 20);
    canvas.LineTo(55, h - 14);
    canvas.LineTo(63, h - 28);
    canvas.LineTo(55, h - 42);
    canvas.LineTo(55, h - 36);
    canvas.LineTo(20, h - 36);
    canvas.TextOut(45, h - 34, "Y");
}

namespace {

// The azimuths of the full-turn arc, 6.28318 down to 0 in one-degree steps as
// DrawArcCounterClockwise(…, 0, 6.28318) takes them, with their sines and cosines: every
// full circle shares them, so they are computed once.
struct FullTurnVertex {
    long double sin;
    long double cos;
};

const std::vector<FullTurnVertex>& FullTurnVertices() {
    // The turn of DrawArcCounterClockwise from 0 to 6.28318 taken as a 32-bit end angle: the
    // running angle stays extended, so the end lies a hair off the start.
    static const std::vector<FullTurnVertex> vertices = [] {
        std::vector<FullTurnVertex> v;
        const long double b = kFullTurn - static_cast<float>(kFullTurn);
        long double t = kFullTurn;
        v.push_back({std::sin(t), std::cos(t)});
        while (b + kDegreeStep < t) {
            t -= kDegreeStep;
            v.push_back({std::sin(t), std::cos(t)});
        }
        v.push_back({std::sin(b), std::cos(b)});
        return v;
    }();
    return vertices;
}

// The pixel of a full-turn vertex, computed as CirclePixel computes it.
PixelPoint FullTurnPixel(const ScreenMap& map, float cu, float cv, float r,
                         const FullTurnVertex& t) {
    return {map.PlanUToScreenX(ToSingle(cu + static_cast<long double>(r) * t.sin)),
            map.PlanVToScreenY(ToSingle(cv + static_cast<long double>(r) * t.cos))};
}

// True when every vertex of the circle lies beyond one edge of the paint box. The vertices
// lie within the pixels of the circle's bounding square: cu + r·sin t lies between cu − |r|
// and cu + |r| however it is rounded, and the mapping keeps that order.
bool CircleOutsidePaintBox(const ScreenMap& map, float cu, float cv, float r) {
    const long double reach = std::fabs(static_cast<long double>(r));
    const Pixel left = map.PlanUToScreenX(ToSingle(cu - reach));
    const Pixel right = map.PlanUToScreenX(ToSingle(cu + reach));
    const Pixel top = map.PlanVToScreenY(ToSingle(cv + reach));
    const Pixel bottom = map.PlanVToScreenY(ToSingle(cv - reach));
    for (Pixel p : {left, right, top, bottom}) {
        if (p == kNoPixel) return false; // no order to rely on: drawn as it comes
    }
    return right < 0 || left >= map.Width() || bottom < 0 || top >= map.Height();
}

// The one-degree vertices taken per chord: chords of at most one pixel, so a circle of 29
// pixels' radius or more keeps every vertex; at least 8 chords.
std::size_t VerticesPerChord(const ScreenMap& map, float r) {
    const long double radiusPixels =
        std::fabs(static_cast<long double>(r)) * 1000.0L / map.View().scale;
    const long double chordPixels = radiusPixels * kDegreeStep;
    if (!(chordPixels < 0.5L)) return 1; // NaN too
    constexpr std::size_t kMost = 45;
    if (chordPixels * kMost <= 1.0L) return kMost;
    return static_cast<std::size_t>(1.0L / chordPixels);
}

} // namespace

PixelPoint DrawFullCircle(const DrawContext& ctx, float cu, float cv, float r) {
    Canvas& canvas = ctx.canvas;
    const std::vector<FullTurnVertex>& turn = FullTurnVertices();
    const PixelPoint end = FullTurnPixel(ctx.map, cu, cv, r, turn.back());
    if (CircleOutsidePaintBox(ctx.map, cu, cv, r)) {
        canvas.MoveTo(end);
        return end;
    }
    const std::size_t step = VerticesPerChord(ctx.map, r);
    const std::size_t last = turn.size() - 1;
    canvas.MoveTo(FullTurnPixel(ctx.map, cu, cv, r, turn[0]));
    for (std::size_t i = step; i < last; i += step)
        canvas.LineTo(FullTurnPixel(ctx.map, cu, cv, r, turn[i]));
    canvas.LineTo(end);
    return end;
}

} // namespace vz
