// The plan as a DXF drawing: the plan's layers, the exact axis, lines and circles in survey
// coordinates.
#include "exports/dxf_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace vz::dxf {
namespace {

constexpr double kPi = std::numbers::pi;

constexpr std::array kLayers{PlanLayer::Axis,   PlanLayer::Tangents, PlanLayer::MainPoints,
                             PlanLayer::Report, PlanLayer::Grid,     PlanLayer::Curbs,
                             PlanLayer::Slopes, PlanLayer::Ramps,    PlanLayer::Commands};

Point ToDxf(PlanPoint p) {
    return {p.u, p.v};
}

double Degrees(double radians) {
    return radians * 180 / kPi;
}

// Degrees of the direction from the centre to p, in [0, 360).
double AngleFrom(PlanPoint centre, PlanPoint p) {
    const double deg = Degrees(std::atan2(p.v - centre.v, p.u - centre.u));
    return deg < 0 ? deg + 360 : deg;
}

} // namespace

PlanLayerStyle StyleOf(PlanLayer layer) {
    switch (layer) {
    case PlanLayer::Axis:
        return {"OS", 1}; // red
    case PlanLayer::Tangents:
        return {"STYCZNE", 8}; // dark grey
    case PlanLayer::MainPoints:
        return {"PUNKTY_GLOWNE", 5}; // blue
    case PlanLayer::Report:
        return {"RAPORT", 7}; // black on paper, white on screen
    case PlanLayer::Grid:
        return {"SIATKA", 9}; // light grey
    case PlanLayer::Curbs:
        return {"KRAWEZNIKI", 3}; // green
    case PlanLayer::Slopes:
        return {"SKARPY", 30}; // orange
    case PlanLayer::Ramps:
        return {"RAMPY", 6}; // magenta
    case PlanLayer::Commands:
        return {"KOMENDY", 7};
    }
    return {"0", 7};
}

std::vector<PlanPoint> ClothoidVertices(const ExactAlignment& axis,
                                        const AlignmentElement& clothoid, double chordError) {
    const double R = std::min(clothoid.startRadius, clothoid.endRadius);
    const double step = std::sqrt(8 * chordError * R);
    const double L = clothoid.length;
    const double steps = std::ceil(L / step); // NaN or infinite for a degenerate element
    const auto n = static_cast<std::size_t>(steps >= 1 ? std::min(steps, 1e6) : 1.0);
    std::vector<PlanPoint> points{clothoid.start};
    for (std::size_t k = 1; k < n; ++k)
        points.push_back(axis.PointAt(clothoid.startStation + L * double(k) / double(n)));
    points.push_back(clothoid.end);
    return points;
}

PlanDrawing::PlanDrawing() {
    for (PlanLayer layer : kLayers)
        writer_.AddLayer(StyleOf(layer).name, StyleOf(layer).colour);
}

void PlanDrawing::AddLine(PlanLayer layer, PlanPoint a, PlanPoint b) {
    writer_.Line(StyleOf(layer).name, ToDxf(a), ToDxf(b));
}

void PlanDrawing::AddCircle(PlanLayer layer, PlanPoint centre, double radius) {
    writer_.Circle(StyleOf(layer).name, ToDxf(centre), radius);
}

void PlanDrawing::AddPolyline(PlanLayer layer, const std::vector<PlanPoint>& points) {
    std::vector<Point> vertices;
    vertices.reserve(points.size());
    for (PlanPoint p : points)
        vertices.push_back(ToDxf(p));
    writer_.Polyline(StyleOf(layer).name, vertices);
}

void PlanDrawing::AddText(PlanLayer layer, PlanPoint at, double height, double rotationDeg,
                          std::string_view utf8) {
    writer_.Text(StyleOf(layer).name, ToDxf(at), height, rotationDeg, utf8);
}

// The arc runs counter-clockwise in DXF: a right-turning arc is written from its end (KŁK) to
// its start (PŁK).
void PlanDrawing::AddArc(const AlignmentElement& arc) {
    const double from = AngleFrom(arc.centre, arc.start);
    const double to = AngleFrom(arc.centre, arc.end);
    const bool right = arc.turn == Turn::Right;
    writer_.Arc(StyleOf(PlanLayer::Axis).name, ToDxf(arc.centre), arc.startRadius,
                right ? to : from, right ? from : to);
}

// A leader of three text heights from the point, and the text half a height beyond its end reading
// away from the point; turned half round where it would stand on its head.
void PlanDrawing::AddLabel(std::string_view text, PlanPoint at, double direction, double height) {
    const double d = 3 * height, gap = height / 2;
    const PlanPoint end{at.u + d * std::cos(direction), at.v + d * std::sin(direction)};
    const std::string_view layer = StyleOf(PlanLayer::MainPoints).name;
    writer_.Line(layer, ToDxf(at), ToDxf(end));
    double deg = std::fmod(Degrees(direction), 360.0);
    if (deg < 0) deg += 360;
    const bool upsideDown = deg > 90 && deg <= 270;
    const PlanPoint textAt{end.u + gap * std::cos(direction), end.v + gap * std::sin(direction)};
    writer_.Text(layer, ToDxf(textAt), height, upsideDown ? deg - 180 : deg, text,
                 upsideDown ? HAlign::Right : HAlign::Left, VAlign::Middle);
}

void PlanDrawing::AddAlignment(const ExactAlignment& axis, double textHeight) {
    const std::vector<ExactCurve>& curves = axis.Curves();
    const std::size_t n = curves.size();
    PlanPoint from = axis.StartPoint();
    for (const ExactCurve& c : curves) {
        AddLine(PlanLayer::Tangents, from, c.vertex);
        from = c.vertex;
    }
    AddLine(PlanLayer::Tangents, from, axis.EndPoint());

    for (const AlignmentElement& e : axis.Elements()) {
        switch (e.kind) {
        case ElementKind::Line:
            AddLine(PlanLayer::Axis, e.start, e.end);
            break;
        case ElementKind::Arc:
            AddArc(e);
            break;
        case ElementKind::Clothoid: {
            std::vector<Point> vertices;
            for (PlanPoint p : ClothoidVertices(axis, e))
                vertices.push_back(ToDxf(p));
            writer_.Polyline(StyleOf(PlanLayer::Axis).name, vertices);
            break;
        }
        }
    }

    // Labels stand on the outer side of their curve: the left of the direction of travel on a
    // right turn, the right on a left turn.
    const auto across = [&](double station, std::size_t curve) {
        const double outward = curves[curve].turn == Turn::Left ? -kPi / 2 : kPi / 2;
        return axis.DirectionAt(station) + outward;
    };
    // Each main point belongs to the curve whose names it carries.
    std::map<std::string, std::size_t> curveOf;
    for (std::size_t i = 0; i < n; ++i) {
        for (const MainPointKind kind : {MainPointKind::PK, MainPointKind::PLK, MainPointKind::SLK,
                                         MainPointKind::KLK, MainPointKind::KK})
            curveOf[MainPointName(kind, i, n)] = i;
    }
    for (const MainPoint& m : axis.MainPoints())
        AddLabel(m.name, m.point, across(m.station, curveOf[m.name]), textHeight);
    AddLabel("P1", axis.StartPoint(), across(axis.StartStation(), 0), textHeight);
    AddLabel("P2", axis.EndPoint(), across(axis.EndStation(), n - 1), textHeight);
    // A vertex lies outside its curve: its label leads on away from the middle of the arc
    // (ŚŁK); without a curve it stands across the axis like the others, at the station its
    // legs reach it.
    double legs = 0;
    PlanPoint before = axis.StartPoint();
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint w = curves[i].vertex;
        legs += std::hypot(w.u - before.u, w.v - before.v);
        before = w;
        const std::string middle = MainPointName(MainPointKind::SLK, i, n);
        const auto slk = std::find_if(axis.MainPoints().begin(), axis.MainPoints().end(),
                                      [&](const MainPoint& m) { return m.name == middle; });
        double away = across(axis.StartStation() + legs, i);
        if (slk != axis.MainPoints().end() &&
            std::hypot(w.u - slk->point.u, w.v - slk->point.v) > 1e-6)
            away = std::atan2(w.v - slk->point.v, w.u - slk->point.u);
        AddLabel(VertexName(i, n), w, away, textHeight);
    }
}

} // namespace vz::dxf
