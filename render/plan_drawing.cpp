// Plan drawing of the road axis: circular arcs, clothoid polylines, the 50 m grid and the axis
// arrows.
#include "render/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/clothoid.h"
#include "geometry/short_pi.h"
#include "render/pixel.h"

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
template <typename Pred> NodeIndex FirstIndex(NodeIndex lo, NodeIndex hi, Pred pred) {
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
template <typename ToPixel> struct GridAxis {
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
template <typename Axis> NodeIndex NextDistinctNode(const Axis& axis, NodeIndex i, NodeIndex end) {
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

namespace {

// Every chord end of an arc as the plan draws it, in order, to visit(u, v). The running angle
// and the mirrored ends stay extended: rounded to 32 bits after every step, the angle of a
// long arc drifts by up to half a unit of its last place per step.
template <typename Visit>
void ForEachArcPoint(float cu, float cv, float r, float s, float e, bool clockwise, Visit visit) {
    const long double a = clockwise ? static_cast<long double>(s) : kFullTurn - s;
    const long double b = clockwise ? static_cast<long double>(e) : kFullTurn - e;
    long double t = a;
    SinglePoint p = CirclePoint(cu, cv, r, t);
    visit(p.u, p.v);
    while (clockwise ? b - kDegreeStep > t : b + kDegreeStep < t) {
        t = clockwise ? t + kDegreeStep : t - kDegreeStep;
        p = CirclePoint(cu, cv, r, t);
        visit(p.u, p.v);
    }
    p = CirclePoint(cu, cv, r, b);
    visit(p.u, p.v);
}

void DrawArc(const DrawContext& ctx, float cu, float cv, float r, float s, float e,
             bool clockwise) {
    bool first = true;
    ForEachArcPoint(cu, cv, r, s, e, clockwise, [&](float u, float v) {
        if (first) {
            ctx.MoveTo(u, v);
        } else {
            ctx.LineTo(u, v);
        }
        first = false;
    });
}

} // namespace

void DrawArcClockwise(const DrawContext& ctx, float cu, float cv, float r, float s, float e) {
    DrawArc(ctx, cu, cv, r, s, e, true);
}

void DrawArcCounterClockwise(const DrawContext& ctx, float cu, float cv, float r, float s,
                             float e) {
    DrawArc(ctx, cu, cv, r, s, e, false);
}

std::vector<PlanPoint> ArcChordPoints(float cu, float cv, float r, float s, float e,
                                      bool clockwise) {
    std::vector<PlanPoint> points;
    ForEachArcPoint(cu, cv, r, s, e, clockwise, [&points](float u, float v) {
        points.push_back({u, v});
    });
    return points;
}

void DrawPolyline(const DrawContext& ctx, std::span<const PlanPoint> points) {
    if (points.empty()) return;
    ctx.MoveTo(points.front());
    for (std::size_t k = 1; k < points.size(); ++k)
        ctx.LineTo(points[k]);
}

PlanPoint ClothoidChordPoint(float ou, float ov, float theta, float R, float A, bool mirrored,
                             int n, int k) {
    if (k == 0) return {ou, ov};
    const float length = ToSingle(static_cast<long double>(A) * A / R);
    const float step = ToSingle(static_cast<long double>(length) / n);
    const float l = ToSingle(static_cast<long double>(k) * step);
    return mirrored ? ClothoidPointMirrored(ou, ov, theta, A, l)
                    : ClothoidPoint(ou, ov, theta, A, l);
}

void DrawClothoidPolyline(const DrawContext& ctx, int n, float ou, float ov, float theta, float R,
                          float A, bool mirrored) {
    ctx.MoveTo(ou, ov);
    for (int k = 1; k <= n; ++k)
        ctx.LineTo(ClothoidChordPoint(ou, ov, theta, R, A, mirrored, n, k));
}

namespace {

// The arguments the plan draws clothoid 1 (which = 0) or 2 of a layout with.
template <typename Visit> auto WithClothoid(const CurveLayout& layout, int which, Visit visit) {
    const auto f = [](double v) { return ToSingle(v); };
    return which == 0 ? visit(f(layout.Clothoid1StartU), f(layout.Clothoid1StartV),
                              f(layout.Tangent1Direction), f(layout.Clothoid1.R),
                              f(layout.Clothoid1.A), layout.Clothoid1Mirrored)
                      : visit(f(layout.Clothoid2StartU), f(layout.Clothoid2StartV),
                              f(layout.Tangent2Direction), f(layout.Clothoid2.R),
                              f(layout.Clothoid2.A), layout.Clothoid2Mirrored);
}

} // namespace

CurveChords AlignmentChords(const CurveLayout& layout) {
    CurveChords chords;
    for (int which = 0; which < 2; ++which) {
        if (!layout.HasClothoids) break;
        WithClothoid(layout, which, [&](float ou, float ov, float theta, float R, float A, bool m) {
            for (int k = 0; k <= kClothoidChords; ++k)
                chords.clothoids[static_cast<std::size_t>(which)][static_cast<std::size_t>(k)] =
                    ClothoidChordPoint(ou, ov, theta, R, A, m, kClothoidChords, k);
        });
    }
    const vz::ArcBlock& arc = layout.ArcBlock;
    if (!layout.HasClothoids || arc.ArcLength > 0)
        chords.arc =
            ArcChordPoints(ToSingle(arc.CentreU), ToSingle(arc.CentreV), arc.Radius,
                           ToSingle(arc.ArcStartAngle), ToSingle(arc.ArcEndAngle), arc.RightTurn);
    return chords;
}

void DrawAlignmentCurve(const DrawContext& ctx, const CurveLayout& layout, Colour clothoidColour,
                        Colour arcColour, const CurveChords* chords) {
    const auto f = [](double v) { return ToSingle(v); };
    const vz::ArcBlock& arc = layout.ArcBlock;
    const auto drawArc = [&] {
        if (chords) {
            DrawPolyline(ctx, chords->arc);
        } else if (arc.RightTurn) {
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
    for (int which = 0; which < 2; ++which) {
        if (chords) {
            DrawPolyline(ctx, chords->clothoids[static_cast<std::size_t>(which)]);
        } else {
            WithClothoid(layout, which,
                         [&](float ou, float ov, float theta, float R, float A, bool m) {
                             DrawClothoidPolyline(ctx, kClothoidChords, ou, ov, theta, R, A, m);
                         });
        }
    }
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

FullTurnVertex MakeVertex(long double t) {
    return {std::sin(t), std::cos(t)};
}

const std::vector<FullTurnVertex>& FullTurnVertices() {
    // The turn of DrawArcCounterClockwise from 0 to 6.28318 taken as a 32-bit end angle: the
    // running angle stays extended, so the end lies a hair off the start.
    static const std::vector<FullTurnVertex> vertices = [] {
        std::vector<FullTurnVertex> v;
        const long double b = kFullTurn - static_cast<float>(kFullTurn);
        long double t = kFullTurn;
        v.push_back(MakeVertex(t));
        while (b + kDegreeStep < t) {
            t -= kDegreeStep;
            v.push_back(MakeVertex(t));
        }
        v.push_back(MakeVertex(b));
        return v;
    }();
    return vertices;
}

// The vertices a circle drawn with `step` vertices per chord passes through: the start, the
// indices step, 2·step, … before the last, and the last (the end at the top); their sines and
// cosines rounded to doubles and laid out one after another for the quick mapping; for every
// step up to kMostPerChord.
constexpr std::size_t kMostPerChord = 45;
struct ChordVertices {
    std::vector<std::size_t> index;
    std::vector<double> sin;
    std::vector<double> cos;
};

const std::vector<ChordVertices>& ChordVerticesByStep() {
    static const std::vector<ChordVertices> byStep = [] {
        const std::vector<FullTurnVertex>& turn = FullTurnVertices();
        std::vector<ChordVertices> all(kMostPerChord + 1);
        for (std::size_t step = 1; step <= kMostPerChord; ++step) {
            const auto add = [&](std::size_t i) {
                all[step].index.push_back(i);
                all[step].sin.push_back(static_cast<double>(turn[i].sin));
                all[step].cos.push_back(static_cast<double>(turn[i].cos));
            };
            for (std::size_t i = 0; i + 1 < turn.size(); i += step)
                add(i);
            add(turn.size() - 1);
        }
        return all;
    }();
    return byStep;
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
    if (chordPixels * kMostPerChord <= 1.0L) return kMostPerChord;
    // trunc(1 / chord), 2 … 44 here, without the processor's slow extended conversion.
    return static_cast<std::size_t>(TruncToPixel(1.0L / chordPixels));
}

// The chords' ends of a circle are mapped and drawn this many at a time.
constexpr std::size_t kBatch = 128;

// trunc(a + b·w[k]) into out[k] for k < n, |a| + |b| < 2^30; false when a value lies within
// m of a whole number: when x − m and x + m truncate alike, no whole number that changes the
// truncation lies between them. One plain loop over contiguous values, which the compiler runs
// several vertices at a time, built also for processors with wider vector registers.
[[gnu::target_clones("avx2", "default")]] bool
TruncateSurely(const double* w, std::size_t n, double a, double b, double m, std::int32_t* out) {
    std::int32_t differ = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double x = a + b * w[k]; // |x| < 2^30: |w| ≤ 1
        out[k] = static_cast<std::int32_t>(x);
        differ |= static_cast<std::int32_t>(x - m) ^ static_cast<std::int32_t>(x + m);
    }
    return differ == 0;
}

// One pixel coordinate of a circle's vertices, c = trunc(a + b·w) for the vertex's sine or
// cosine w, computed in doubles where that gives FullTurnPixel's pixel for certain.
// FullTurnPixel rounds the extended point to a float, maps it in extended precision and
// truncates. The float rounding moves the point by at most half a float step, under
// |point|·2^-24 ≤ (|centre| + |r|)·2^-24, which moves the pixel coordinate by under that
// times the pixels per metre; the double arithmetic errs by a few units of 2^-53 of its
// terms. When a + b·w lies farther than the sum of both (the margin) from every whole
// number, both ways truncate to the same pixel; anything nearer takes the extended way.
struct QuickAxis {
    double a = 0;      // pixel coordinate of the centre
    double b = 0;      // pixels per unit of the sine or cosine: ±r·pixels per metre
    double margin = 1; // below a half pixel when the quick way is on
    bool on = false;

    QuickAxis(double half, double centre, double viewCentre, double radius, double perMetre,
              double sign) {
        a = half + sign * (centre - viewCentre) * perMetre;
        b = sign * radius * perMetre;
        const double reach = std::fabs(centre) + std::fabs(radius);
        const double floatStep = reach * 0x1p-23 + 0x1p-149; // twice the half step, safely
        const double terms = std::fabs(half) + std::fabs(a) + std::fabs(b) + 1;
        margin = floatStep * std::fabs(perMetre) + 1e-12 * terms;
        // Far, huge, NaN and infinite values: the extended way.
        on = reach < 1e30 && terms < 0x1p30 && margin < 0.5;
    }

    // trunc(a + b·w[k]) into out[k] for k < n (n ≤ kBatch); false when a value lies within
    // the margin of a whole number (its pixel is then left for the extended way).
    bool Truncate(const double* w, std::size_t n, std::int32_t* out) const {
        if (!on) {
            std::fill_n(out, n, 0);
            return false;
        }
        return TruncateSurely(w, n, a, b, margin, out);
    }

    // Whether trunc(a ± b) (the bounding square's sides) surely spans part of 0 … size − 1:
    // the greater side lies at 0 or beyond, the lesser one below the size.
    bool Reaches(int size) const {
        return on && a + std::fabs(b) - margin >= 0 && a - std::fabs(b) + margin < size;
    }

    // The same for one value.
    bool Truncate(double w, Pixel& p) const {
        std::int32_t q = 0;
        if (!Truncate(&w, 1, &q)) return false;
        p = q;
        return true;
    }
};

// The pixels of one circle's full-turn vertices, the quick way where it is certain.
class QuickCircleMap {
  public:
    QuickCircleMap(const ScreenMap& map, float cu, float cv, float r)
        : map_(map), cu_(cu), cv_(cv), r_(r),
          u_(map.Width() * 0.5, cu, map.View().centreU, r, 1000.0 / map.View().scale, 1),
          v_(map.Height() * 0.5, cv, map.View().centreV, r, 1000.0 / map.View().scale, -1) {}

    // The pixel of one vertex.
    PixelPoint At(const FullTurnVertex& t) const {
        PixelPoint p;
        if (!u_.Truncate(static_cast<double>(t.sin), p.x) ||
            !v_.Truncate(static_cast<double>(t.cos), p.y)) {
            p = FullTurnPixel(map_, cu_, cv_, r_, t);
        }
        return p;
    }

    // True when the circle's bounding square surely reaches the paint box, so that
    // CircleOutsidePaintBox would say false: its right column is at least 0, its left one
    // below the width, and alike for the rows (which grow downward).
    bool SurelyReachesPaintBox() const {
        return u_.Reaches(map_.Width()) && v_.Reaches(map_.Height());
    }

    // The pixels of the n vertices turn[index[k]], whose sines and cosines as doubles are
    // sin[k] and cos[k], into out.
    void Map(const std::vector<FullTurnVertex>& turn, const std::size_t* index, const double* sin,
             const double* cos, std::size_t n, PixelPoint* out) const {
        std::int32_t xs[kBatch], ys[kBatch];
        const bool sureX = u_.Truncate(sin, n, xs), sureY = v_.Truncate(cos, n, ys);
        for (std::size_t k = 0; k < n; ++k)
            out[k] = {xs[k], ys[k]};
        if (sureX && sureY) return;
        for (std::size_t k = 0; k < n; ++k) {
            const FullTurnVertex& t = turn[index[k]];
            if (!u_.Truncate(sin[k], out[k].x)) {
                out[k].x =
                    map_.PlanUToScreenX(ToSingle(cu_ + static_cast<long double>(r_) * t.sin));
            }
            if (!v_.Truncate(cos[k], out[k].y)) {
                out[k].y =
                    map_.PlanVToScreenY(ToSingle(cv_ + static_cast<long double>(r_) * t.cos));
            }
        }
    }

    // Whether both coordinates take the quick way (then every pixel fits 32 bits).
    bool Quick() const { return u_.on && v_.on; }

    // The columns and rows of the n vertices as Map gives them, for a Quick() map.
    void MapToPixels(const std::vector<FullTurnVertex>& turn, const std::size_t* index,
                     const double* sin, const double* cos, std::size_t n, std::int32_t* xs,
                     std::int32_t* ys) const {
        if (u_.Truncate(sin, n, xs) && v_.Truncate(cos, n, ys)) return;
        for (std::size_t k = 0; k < n; ++k) {
            const PixelPoint p = At(turn[index[k]]);
            xs[k] = static_cast<std::int32_t>(p.x);
            ys[k] = static_cast<std::int32_t>(p.y);
        }
    }

  private:
    const ScreenMap& map_;
    float cu_, cv_, r_;
    QuickAxis u_, v_;
};

// The polyline through a circle's vertices, mapped and handed to the canvas a batch at a time
// without allocation; the first is the move to the start. Returns the last (the end).
PixelPoint DrawPath(Canvas& canvas, const QuickCircleMap& quick,
                    const std::vector<FullTurnVertex>& turn, const ChordVertices& path) {
    union Batch {
        Batch() {} // left unset: every point is written before it is read
        PixelPoint points[kBatch];
    } batch;
    const std::size_t count = path.index.size();
    std::size_t k = 0, n = 0;
    do {
        n = std::min(kBatch, count - k);
        quick.Map(turn, path.index.data() + k, path.sin.data() + k, path.cos.data() + k, n,
                  batch.points);
        if (k == 0) {
            canvas.MoveTo(batch.points[0]);
            canvas.PolylineTo(batch.points + 1, n - 1);
        } else {
            canvas.PolylineTo(batch.points, n);
        }
        k += n;
    } while (k < count);
    return batch.points[n - 1];
}

// The same for a Quick() map, whose pixels the canvas takes as 32-bit columns and rows.
PixelPoint DrawPathQuickly(Canvas& canvas, const QuickCircleMap& quick,
                           const std::vector<FullTurnVertex>& turn, const ChordVertices& path) {
    union Batch {
        Batch() {} // left unset: every pixel is written before it is read
        struct {
            std::int32_t xs[kBatch];
            std::int32_t ys[kBatch];
        } pixels;
    } batch;
    std::int32_t* xs = batch.pixels.xs;
    std::int32_t* ys = batch.pixels.ys;
    const std::size_t count = path.index.size();
    std::size_t k = 0, n = 0;
    do {
        n = std::min(kBatch, count - k);
        quick.MapToPixels(turn, path.index.data() + k, path.sin.data() + k, path.cos.data() + k, n,
                          xs, ys);
        if (k == 0) {
            canvas.MoveTo(xs[0], ys[0]);
            canvas.PolylineToPixels(xs + 1, ys + 1, n - 1);
        } else {
            canvas.PolylineToPixels(xs, ys, n);
        }
        k += n;
    } while (k < count);
    return {xs[n - 1], ys[n - 1]};
}

// The same with every vertex mapped the extended way, line by line.
PixelPoint DrawPathExactly(Canvas& canvas, const ScreenMap& map, float cu, float cv, float r,
                           const std::vector<FullTurnVertex>& turn, const ChordVertices& path) {
    PixelPoint p = FullTurnPixel(map, cu, cv, r, turn[path.index[0]]);
    canvas.MoveTo(p);
    for (std::size_t k = 1; k < path.index.size(); ++k) {
        p = FullTurnPixel(map, cu, cv, r, turn[path.index[k]]);
        canvas.LineTo(p);
    }
    return p;
}

} // namespace

PixelPoint DrawFullCircle(const DrawContext& ctx, float cu, float cv, float r) {
    Canvas& canvas = ctx.canvas;
    const std::vector<FullTurnVertex>& turn = FullTurnVertices();
    if (canvas.ComputesEveryPointExactly()) {
        if (CircleOutsidePaintBox(ctx.map, cu, cv, r)) {
            const PixelPoint end = FullTurnPixel(ctx.map, cu, cv, r, turn.back());
            canvas.MoveTo(end);
            return end;
        }
        return DrawPathExactly(canvas, ctx.map, cu, cv, r, turn,
                               ChordVerticesByStep()[VerticesPerChord(ctx.map, r)]);
    }
    const QuickCircleMap quick(ctx.map, cu, cv, r);
    if (!quick.SurelyReachesPaintBox() && CircleOutsidePaintBox(ctx.map, cu, cv, r)) {
        const PixelPoint end = quick.At(turn.back());
        canvas.MoveTo(end);
        return end;
    }
    const ChordVertices& path = ChordVerticesByStep()[VerticesPerChord(ctx.map, r)];
    return quick.Quick() ? DrawPathQuickly(canvas, quick, turn, path)
                         : DrawPath(canvas, quick, turn, path);
}

} // namespace vz
