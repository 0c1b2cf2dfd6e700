// The plan of a computed design: grid, commands, tangents, axis and report, roadside layers.
#include "design/draw_plan.h"

#include "design/draw_route.h"
#include "render/plan_drawing.h"
#include "render/report.h"
#include "roadside/curbs.h"
#include "roadside/route_roadside.h"

namespace vz {

namespace {

// The grid's nodes lie on survey multiples of 50 m over the extents (local).
void DrawGrid(const DrawContext& ctx, const PlanExtents& e) {
    ctx.canvas.SetPenColour(kGridColour);
    auto su = [&](float u) { return static_cast<double>(ctx.SurveyU(u)); };
    auto sv = [&](float v) { return static_cast<double>(ctx.SurveyV(v)); };
    DrawGridCrosses(ctx, su(e.minU), su(e.maxU), sv(e.minV), sv(e.maxV), 50, 2);
}

void DrawTangents(const DrawContext& ctx, const Alignment& a) {
    ctx.canvas.SetPenColour(kYellow);
    ctx.MoveTo(a.p1);
    ctx.LineTo(a.w);
    ctx.LineTo(a.p2);
}

} // namespace

void DrawPlan(const DrawContext& ctx, const PlanScene& scene, const DrawingSwitches& switches) {
    const Design& d = scene.design;
    const Alignment& a = d.alignment;
    RoadsideCurve single;
    const std::span<const RoadsideCurve> curves = RoadsideCurves(d, single);
    if (switches.grid) DrawGrid(ctx, scene.gridExtents);
    if (switches.commands && scene.commands) DrawCommandProgram(ctx, *scene.commands);
    const ReportOptions labels{switches.pointCoordinates, switches.arcCoordinates,
                               switches.arcStations, d.stationBase};
    if (d.route) {
        DrawRouteAxis(ctx, *d.route, d.curveReports, scene.selectedVertex, labels);
    } else {
        DrawTangents(ctx, a);
        DrawAlignmentCurve(ctx, a.layout, kAxisColour, kAxisColour);
        DrawElementReport(ctx, a, d.report, labels);
    }
    // Curbs, right side then left.
    if (switches.curbs) DrawRouteCurbs(ctx, curves, d.halfWidth);
    if (switches.slopes && !scene.slopes.top.empty())
        DrawSlopes(ctx, scene.slopes.segments, kSlopeColour);
    // With ramps off the end symbols show level sections (all cross-falls 0).
    CrossSection before, after;
    if (switches.ramps) {
        before = d.before;
        after = d.after;
        DrawRouteRamps(ctx, curves, d.halfWidth);
    }
    DrawRouteEndCrossFallSymbols(ctx, curves, d.halfWidth, before, after);
}

} // namespace vz
