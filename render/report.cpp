// Element report of the curve and the point labels along the axis.
#include "render/report.h"

#include <cmath>
#include <limits>
#include <string>

#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "render/stroke_font.h"

namespace vz {

namespace {

// Leader lengths (m) of the three label sets.
constexpr float kPointLeader = 35.0f;
constexpr float kMainPointLeader = 40.0f;
constexpr float kStationLeader = 20.0f;

// Capital heights (m) of the stroke texts: 50 font units are 25/scale × 80 pixels of a label
// and × 60 of the centre note, scale metres to 1000 pixels.
constexpr double kLabelCapHeight = 25.0 * 80 / 1000;
constexpr double kNoteCapHeight = 25.0 * 60 / 1000;

// Masks of the printed numbers.
constexpr std::string_view kPointMask = "#########0.00";
constexpr std::string_view kMainPointMask = "#######0.00";
constexpr std::string_view kStationMask = "###0.00";

// An extended value rounded to 32 bits; beyond the float range it becomes an infinity.
float ToSingle(long double v) {
    constexpr long double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Stroke-text factor 25/scale × k: the text keeps its size in metres at every zoom.
float TextFactor(const DrawContext& ctx, long double k) {
    return ToSingle(25.0L / ctx.map.View().scale * k);
}

// `prefix` followed by `value` in `mask`, written into `out`, whose buffer is reused.
const std::string& Compose(std::string& out, std::string_view prefix, long double value,
                           std::string_view mask, char sep) {
    out.assign(prefix);
    out += FormatMask(value, mask, sep);
    return out;
}

// side −1: leader to the left of increasing stations, +1: to the right; `along`: how far
// text2 stands from text1 towards lower stations.
void DrawLabel(const DrawContext& ctx, std::string_view text1, std::string_view text2,
               const PlanPoint& P, float d, float theta, Colour colour, int side, float along) {
    const long double across = static_cast<long double>(theta) + kHalfPiShortExt;
    const long double reach = static_cast<long double>(side) * d;
    const PlanPoint E{static_cast<double>(P.u + reach * std::cos(across)),
                      static_cast<double>(P.v + reach * std::sin(across))};
    // Both texts run across the axis, a quarter turn counter-clockwise from theta.
    const float angle = ToSingle(theta * 180.0L / kPiShortExt + 90.0L);
    const long double back = theta;
    const PlanPoint F{static_cast<double>(E.u + along * std::cos(back)),
                      static_cast<double>(E.v + along * std::sin(back))};
    Canvas& canvas = ctx.canvas;
    canvas.SetPenColour(colour);
    if (ctx.labels) {
        ctx.labels->Add(
            {P, E, F, std::string(text1), std::string(text2), angle, kLabelCapHeight, colour});
        return;
    }
    canvas.MoveTo(ctx.ToScreen(P));
    const PixelPoint e = ctx.ToScreen(E);
    canvas.LineTo(e);

    const float sx = TextFactor(ctx, 50);
    const float sy = TextFactor(ctx, 80);
    const int width = ctx.map.Width();
    DrawVectorText(canvas, ctx.glyphs, width, text1, sx, sy, static_cast<float>(e.x),
                   static_cast<float>(e.y), angle);

    const PixelPoint f = ctx.ToScreen(F);
    DrawVectorText(canvas, ctx.glyphs, width, text2, sx, sy, static_cast<float>(f.x),
                   static_cast<float>(f.y), angle);
}

// Cross of ±3 m at the arc centre and its coordinates "0(X;Y)" just below it, in navy.
void DrawCentreMark(const DrawContext& ctx, const vz::ArcBlock& arc) {
    Canvas& canvas = ctx.canvas;
    const PlanPoint c{arc.CentreU, arc.CentreV};
    canvas.SetPenColour(kNavy);
    ctx.MoveTo({c.u - 3, c.v});
    ctx.LineTo({c.u + 3, c.v});
    ctx.MoveTo({c.u, c.v - 3});
    ctx.LineTo({c.u, c.v + 3});

    const std::string note = CentreNote(ctx.SurveyV(c.v), ctx.SurveyU(c.u), ctx.sep);
    if (ctx.labels) {
        ctx.labels->Add({c, c, c, note, {}, 0.0f, kNoteCapHeight, kNavy});
        canvas.SetPenColour(kBlack);
        return;
    }
    const PixelPoint p = ctx.ToScreen(c);
    DrawVectorText(canvas, ctx.glyphs, ctx.map.Width(), note, TextFactor(ctx, 50),
                   TextFactor(ctx, 60), static_cast<float>(p.x),
                   ToSingle(static_cast<long double>(p.y) + 0.5L), 0.0f);
    canvas.SetPenColour(kBlack);
}

// Coordinates of Punkt 1, W and Punkt 2, each label at its point, turned by the axis
// direction at the start, the middle of the arc and the end. A curve of a route labels its
// vertex with its number, and its ends only where they are Punkt 1 or Punkt 2.
void DrawPointCoordinates(const DrawContext& ctx, const Alignment& a, const CurveNames& o,
                          std::string& t1, std::string& t2) {
    struct Item {
        const PlanPoint& point;
        double station;
        std::string_view x, y;
        bool shown;
    };
    std::string xw = "xw", yw = "yw";
    xw.append(o.vertexNumber).append(" = ");
    yw.append(o.vertexNumber).append(" = ");
    const Item items[] = {{a.p1, a.startStation, "x1 = ", "y1 = ", o.startsAtPoint1},
                          {a.w, a.layout.ArcMidStation, xw, yw, true},
                          {a.p2, a.endStation, "x2 = ", "y2 = ", o.endsAtPoint2}};
    for (const Item& item : items) {
        if (!item.shown) continue;
        Compose(t1, item.x, ctx.SurveyV(item.point.v), kPointMask, ctx.sep);
        Compose(t2, item.y, ctx.SurveyU(item.point.u), kPointMask, ctx.sep);
        DrawLabelLeft(ctx, t1, t2, item.point, kPointLeader, DirectionAtStation(a, item.station),
                      kNavy);
    }
}

// Coordinates of the main points as the layout stores them, each label at the axis point of
// its station.
void DrawMainPointCoordinates(const DrawContext& ctx, const Alignment& a, std::string& t1,
                              std::string& t2) {
    struct Item {
        float station;
        double u, v;
    };
    const CurveLayout& l = a.layout;
    const vz::ArcBlock& arc = l.ArcBlock;
    const Item withClothoids[] = {
        {l.Clothoid1StartStation, l.Clothoid1StartU, l.Clothoid1StartV}, // PK1
        {l.Clothoid1EndStation, l.Clothoid1EndU, l.Clothoid1EndV},       // PLK
        {l.ArcMidStation, arc.ArcMidU, arc.ArcMidV},                     // SLK
        {l.Clothoid2EndStation, l.Clothoid2EndU, l.Clothoid2EndV},       // KLK
        {l.Clothoid2StartStation, l.Clothoid2StartU, l.Clothoid2StartV}, // KK2
    };
    const Item arcOnly[] = {
        {l.ArcStartStation, arc.ArcStartU, arc.ArcStartV},
        {l.ArcMidStation, arc.ArcMidU, arc.ArcMidV},
        {l.ArcEndStation, arc.ArcEndU, arc.ArcEndV},
    };
    const auto draw = [&](const Item& item) {
        Compose(t1, "X=", ctx.SurveyV(item.v), kMainPointMask, ctx.sep);
        Compose(t2, "Y=", ctx.SurveyU(item.u), kMainPointMask, ctx.sep);
        DrawLabelLeft(ctx, t1, t2, PointAtStation(a, item.station), kMainPointLeader,
                      DirectionAtStation(a, item.station), kRed);
    };
    if (l.HasClothoids) {
        for (const Item& item : withClothoids)
            draw(item);
    } else {
        for (const Item& item : arcOnly)
            draw(item);
    }
}

// Names and stations of the main points: the arc's three, then with transition curves the
// outer ends of the clothoids.
// Stations print as the start station plus the alignment's float station, summed in extended
// precision so that a start station of hundreds of kilometres keeps its centimetres.
void DrawMainPointStations(const DrawContext& ctx, const Alignment& a, double base,
                           std::string_view number, std::string& t2) {
    struct Item {
        std::string_view name;
        float station;
    };
    const CurveLayout& l = a.layout;
    // A route's curve names its points with its vertex number: PLK3, SLK3, KLK3, PK3, KK3.
    const bool single = number.empty();
    const Item items[] = {{"PLK", l.ArcStartStation},
                          {"SLK", l.ArcMidStation},
                          {"KLK", l.ArcEndStation},
                          {single ? "PK1" : "PK", l.Clothoid1StartStation},
                          {single ? "KK2" : "KK", l.Clothoid2StartStation}};
    const int count = l.HasClothoids ? 5 : 3;
    std::string name;
    for (int k = 0; k < count; ++k) {
        const Item& item = items[k];
        name.assign(item.name).append(number).append(" ");
        Compose(t2, "Pik=", static_cast<long double>(base) + item.station, kStationMask, ctx.sep);
        DrawLabelLeft(ctx, name, t2, PointAtStation(a, item.station), kStationLeader,
                      DirectionAtStation(a, item.station), kRed);
    }
}

// The report's lines at fixed pixel positions in the top left corner: the plain arc's column
// from (10, 10), the two clothoid columns from (10, 185) and (80, 185), a line every 15 pixels.
} // namespace

void WriteElementReport(Canvas& canvas, const ElementReport& report, char sep) {
    const Pixel top = report.transitionCurves ? 185 : 10;
    Pixel x = 10;
    for (const std::vector<ReportLine>& column : report.columns) {
        Pixel y = top;
        for (const ReportLine& line : column) {
            canvas.TextOut(x, y, ReportLineText(line, sep));
            y += 15;
        }
        x += 70;
    }
}

void DrawLabelLeft(const DrawContext& ctx, std::string_view text1, std::string_view text2,
                   const PlanPoint& P, float d, float theta, Colour colour) {
    DrawLabel(ctx, text1, text2, P, d, theta, colour, -1, 3.5f);
}

void DrawLabelRight(const DrawContext& ctx, std::string_view text1, std::string_view text2,
                    const PlanPoint& P, float d, float theta, Colour colour) {
    DrawLabel(ctx, text1, text2, P, d, theta, colour, +1, 3.0f);
}

void DrawCurveLabels(const DrawContext& ctx, const Alignment& alignment,
                     const ReportOptions& options, const CurveNames& names) {
    const CurveLayout& layout = alignment.layout;
    DrawCentreMark(ctx, layout.ArcBlock);

    std::string text1, text2;
    text1.reserve(48);
    text2.reserve(48);
    if (options.pointCoordinates) DrawPointCoordinates(ctx, alignment, names, text1, text2);
    if (options.arcCoordinates) DrawMainPointCoordinates(ctx, alignment, text1, text2);
    if (options.arcStations)
        DrawMainPointStations(ctx, alignment, options.stationBase, names.vertexNumber, text2);
}

bool RouteLabelsLegible(const DrawContext& ctx) {
    // The cap height in pixels: kLabelCapHeight metres at 1000 pixels per `scale` metres.
    return ctx.labels || kLabelCapHeight * 1000 >= ctx.map.View().scale;
}

long double LabelReach(const DrawContext& ctx, double leader) {
    if (ctx.labels) return HUGE_VALL;
    // A glyph moves the pen by at most its advance (plus the gap) times sx/50 and draws within
    // 255 font units of the pen; the second text starts at most 3.5 m further along.
    float advance = 0;
    for (const GlyphRecord& g : ctx.glyphs)
        advance = std::max(advance, g.UsedAdvance());
    const long double sx = TextFactor(ctx, 50), sy = TextFactor(ctx, 80);
    const long double perMetre = 1000.0L / ctx.map.View().scale;
    return (leader + 3.5L) * perMetre + kLongestLabel * ((advance + 1.0L) / 50 * sx + 2) +
           255.0L / 50 * std::max(sx, sy) + 4;
}

bool AnchorsMayShow(const DrawContext& ctx, std::span<const PlanPoint> anchors, long double reach) {
    if (!std::isfinite(reach) || reach > 1e9L || anchors.empty()) return true;
    long double left = HUGE_VALL, right = -HUGE_VALL, top = HUGE_VALL, bottom = -HUGE_VALL;
    for (const PlanPoint& p : anchors) {
        const PixelPoint q = ctx.ToScreen(p);
        if (q.x == kNoPixel || q.y == kNoPixel) return true;
        left = std::min<long double>(left, q.x), right = std::max<long double>(right, q.x);
        top = std::min<long double>(top, q.y), bottom = std::max<long double>(bottom, q.y);
    }
    return right + reach >= 0 && left - reach <= ctx.map.Width() && bottom + reach >= 0 &&
           top - reach <= ctx.map.Height();
}

bool CurveMayShow(const DrawContext& ctx, const Alignment& a, double offset) {
    const PlanPoint corners[] = {a.p1, a.w, a.p2};
    return AnchorsMayShow(ctx, corners, (offset + 1) * 1000.0L / ctx.map.View().scale + 2);
}

std::array<PlanPoint, 4> LabelAnchors(const Alignment& a) {
    const ArcBlock& arc = a.layout.ArcBlock;
    return {a.p1, a.w, a.p2, PlanPoint{arc.CentreU, arc.CentreV}};
}

void DrawElementReport(const DrawContext& ctx, const Alignment& alignment,
                       const ElementReport& report, const ReportOptions& options) {
    DrawCurveLabels(ctx, alignment, options, CurveNames{});
    WriteElementReport(ctx.canvas, report, ctx.sep);
}

} // namespace vz
