// The axis of a route of several vertices: tangents, every curve, labels, the selected report.
#include "design/draw_route.h"

#include <cmath>
#include <string>

#include "geometry/route.h"
#include "render/plan_drawing.h"
#include "render/report.h"

namespace vz {

namespace {

// The farthest a curve's label reaches from its point before its texts, m: the longest
// leader (the main points') with a margin for the centre mark's cross.
constexpr double kLabelReach = 45;

// Ring radius around the selected vertex, pixels: it reads at every zoom.
constexpr int kRingPixels = 9;

// The selected vertex's ring: a 24-gon about its pixel, left off when the vertex lies
// beyond the paint box (its pixel may have saturated).
void DrawVertexRing(const DrawContext& ctx, const PlanPoint& vertex) {
    const PixelPoint c = ctx.ToScreen(vertex);
    Canvas& canvas = ctx.canvas;
    if (c.x < -kRingPixels || c.y < -kRingPixels || c.x > canvas.Width() + kRingPixels ||
        c.y > canvas.Height() + kRingPixels)
        return;
    constexpr int kSides = 24;
    canvas.SetPenColour(kRed);
    canvas.MoveTo(c.x + kRingPixels, c.y);
    for (int k = 1; k <= kSides; ++k) {
        const double t = 2 * 3.14159265358979 * k / kSides;
        canvas.LineTo(c.x + static_cast<Pixel>(std::lround(kRingPixels * std::cos(t))),
                      c.y + static_cast<Pixel>(std::lround(kRingPixels * std::sin(t))));
    }
}

} // namespace

void DrawRouteAxis(const DrawContext& ctx, const RouteLayout& route,
                   const std::vector<std::shared_ptr<const ElementReport>>& reports,
                   std::size_t selected, ReportOptions options) {
    const std::vector<RouteCurve>& curves = route.Curves();
    if (curves.empty()) return;
    // Each curve's tangents run from the joint before it over its vertex to the joint after
    // it: together they are the whole polygon.
    ctx.canvas.SetPenColour(kYellow);
    for (const RouteCurve& c : curves) {
        ctx.MoveTo(c.alignment.p1);
        ctx.LineTo(c.alignment.w);
        ctx.LineTo(c.alignment.p2);
    }
    std::string number;
    const bool labelled = RouteLabelsLegible(ctx);
    // A curve whose labels cannot reach the view is not labelled at all.
    const long double reach = labelled ? LabelReach(ctx, kLabelReach) : 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const RouteCurve& c = curves[i];
        if (!c.laid) continue;
        if (CurveMayShow(ctx, c.alignment, 0))
            DrawAlignmentCurve(ctx, c.alignment.layout, kAxisColour, kAxisColour, c.chords.get());
        if (!labelled || !AnchorsMayShow(ctx, LabelAnchors(c.alignment), reach)) continue;
        number = i == selected ? std::string() : std::to_string(i + 1);
        options.stationBase = c.stationBase;
        DrawCurveLabels(ctx, c.alignment, options,
                        CurveNames{number, i == 0, i + 1 == curves.size()});
    }
    if (selected < curves.size()) {
        DrawVertexRing(ctx, curves[selected].alignment.w);
        if (selected < reports.size() && reports[selected])
            WriteElementReport(ctx.canvas, *reports[selected], ctx.sep);
    }
}

} // namespace vz
