// A whole design's plan layers as DXF entities in survey coordinates, beside the exact axis.
#include "exports/dxf_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

#include "commands/RysKomendami.h"
#include "design/design.h"
#include "files/file_write.h"
#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "roadside/crossfall.h"
#include "roadside/curbs.h"
#include "roadside/offset_segment.h"
#include "roadside/ramps.h"
#include "roadside/route_roadside.h"
#include "roadside/single.h"

namespace vz::dxf {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr char kComma = ',';         // the decimal separator of every number in the drawing's texts
constexpr double kTextHeight = 1.25; // m: 2.5 mm on paper at 1:500
constexpr double kSymbolTextHeight = 0.8;
constexpr double kGridSpacing = 50; // m, on survey multiples
constexpr double kGridArm = 2;      // m
constexpr double kRampLeader = 12;  // m, the ramp labels' leaders to the right of the axis

// Local plan points and the survey points they stand for: the origin added in extended
// precision, then held in double.
struct Frame {
    PlanPoint origin;
    PlanPoint operator()(const PlanPoint& local) const {
        return {static_cast<double>(SurveyCoordinate(local.u, origin.u)),
                static_cast<double>(SurveyCoordinate(local.v, origin.v))};
    }
};

double Degrees(long double radians) {
    return static_cast<double>(radians * 180 / kPi);
}

// Points of the circle about c with radius r from angle a0 (radians, counter-clockwise from
// east) through `sweep` (negative: clockwise), both ends included, chords within e of the arc.
// The sagitta of a chord subtending δ is r·(1 − cos(δ/2)) ≈ r·δ²/8, so δ = √(8e/r).
void AppendArc(std::vector<PlanPoint>& out, PlanPoint c, double r, double a0, double sweep,
               double e) {
    const double step = std::sqrt(8 * e / r);
    const double steps = std::ceil(std::fabs(sweep) / step);
    const int n = steps >= 1 && steps < 1e6 ? static_cast<int>(steps) : 1;
    for (int k = 0; k <= n; ++k) {
        const double a = a0 + sweep * k / n;
        out.push_back({c.u + r * std::cos(a), c.v + r * std::sin(a)});
    }
}

// The offset arc of a curb from its start to its end point, turning as the curve turns.
void AppendOffsetArc(std::vector<PlanPoint>& out, const ArcBlock& arc) {
    const PlanPoint c{arc.CentreU, arc.CentreV};
    const double r = arc.Radius;
    const double a0 = std::atan2(arc.ArcStartV - c.v, arc.ArcStartU - c.u);
    const double a1 = std::atan2(arc.ArcEndV - c.v, arc.ArcEndU - c.u);
    double sweep = arc.RightTurn ? a0 - a1 : a1 - a0; // in the direction of travel
    sweep = std::fmod(sweep, 2 * kPi);
    if (sweep < 0) sweep += 2 * kPi;
    AppendArc(out, c, r, a0, arc.RightTurn ? -sweep : sweep, kCurbChordError);
}

// Segments of an offset clothoid of length A²/R with chords within kCurbChordError: the
// sagitta of a chord Δs on a curve of radius R is Δs²/(8R), so Δs = √(8·e·R); at least the
// plan's 50.
int ClothoidSegments(const ClothoidElements& c) {
    const double step = std::sqrt(8 * kCurbChordError * std::fabs(c.R));
    const double n = std::ceil(std::fabs(c.L) / step);
    return n >= 50 && n < 1e5 ? static_cast<int>(n) : 50;
}

// How far the grid reaches from the axis: the roadside the plan shows (curbs at the half
// width and the widening, slopes beyond them at their distance and width) and a margin of two
// grid steps. A value that does not read counts as nothing.
double GridReach(const Design& d, const DesignInputs& in) {
    const auto size = [](double v) { return std::isfinite(v) ? std::fabs(v) : 0.0; };
    const double curb = size(d.halfWidth) + size(d.widening);
    double side = in.switches.curbs ? curb : 0.0;
    if (in.switches.slopes) {
        side = std::max(side, curb + size(in.slopeDistance.value.value_or(0)) +
                                  size(in.slopeWidth.value.value_or(0)));
    }
    return side + 2 * kGridSpacing;
}

// The grid's crosses on the survey multiples of 50 m within GridReach of the axis (the plan's
// drawn extent, not the empty corners of the box around the tangents and the arc centre).
// Before a cross is written, their bytes are estimated from the area of that band, length of
// the axis by twice the reach; a band whose crosses would pass `budget` bytes is refused with
// that estimate (in bytes), nothing added.
std::optional<double> AddGrid(PlanDrawing& dxf, const Design& d, const DesignInputs& in,
                              const Frame& survey, double budget) {
    const Alignment& a = d.alignment;
    const double g = kGridSpacing, arm = kGridArm, reach = GridReach(d, in);
    const double length = a.endStation - a.startStation;
    // Two lines per cross, of the length they take at these coordinates.
    PlanDrawing sample;
    const PlanPoint at = survey(PointAtStation(a, a.startStation));
    sample.AddLine(PlanLayer::Grid, {at.u, at.v - arm}, {at.u, at.v + arm});
    sample.AddLine(PlanLayer::Grid, {at.u - arm, at.v}, {at.u + arm, at.v});
    const double perCross = sample.Size() - PlanDrawing().Size();
    const double estimate = (length + 2 * reach) * 2 * reach / (g * g) * perCross;
    if (!(estimate <= budget)) return estimate;
    // Each column of the grid gathers the northing ranges of the squares of side 2·reach
    // around points of the axis every half step; overlapping ranges merge.
    std::map<long long, std::vector<std::pair<double, double>>> columns;
    const long long steps = static_cast<long long>(std::ceil(length / (g / 2)));
    for (long long k = 0; k <= steps; ++k) {
        const double s = std::min(a.endStation, a.startStation + k * (g / 2));
        const PlanPoint p = survey(PointAtStation(a, s));
        const auto first = static_cast<long long>(std::ceil((p.u - reach) / g));
        const auto last = static_cast<long long>(std::floor((p.u + reach) / g));
        for (long long i = first; i <= last; ++i)
            columns[i].emplace_back(p.v - reach, p.v + reach);
    }
    for (auto& [i, ranges] : columns) {
        std::sort(ranges.begin(), ranges.end());
        long long next = std::numeric_limits<long long>::min(); // the first row not yet drawn
        for (const auto& [lo, hi] : ranges) {
            const long long from = std::max(next, static_cast<long long>(std::ceil(lo / g)));
            const auto to = static_cast<long long>(std::floor(hi / g));
            for (long long j = from; j <= to; ++j) {
                const double u = static_cast<double>(i) * g, v = static_cast<double>(j) * g;
                dxf.AddLine(PlanLayer::Grid, {u, v - arm}, {u, v + arm});
                dxf.AddLine(PlanLayer::Grid, {u - arm, v}, {u + arm, v});
            }
            next = std::max(next, to + 1);
        }
    }
    return std::nullopt;
}

// The refusal of a drawing estimated at `bytes`, more than `budget`.
std::string TooLarge(double bytes, double budget, const char* advice) {
    return "Rysunek DXF miałby " + SizeText(bytes) + ", więcej niż dopuszczalne " +
           SizeText(budget) + advice + ".";
}

void AddCurbs(PlanDrawing& dxf, const Design& d, const Frame& survey) {
    for (int side : {+1, -1}) {
        std::vector<PlanPoint> points;
        for (const PlanPoint& p : CurbPolyline(d, side))
            points.push_back(survey(p));
        dxf.AddPolyline(PlanLayer::Curbs, points);
    }
}

void AddSlopes(PlanDrawing& dxf, const SlopeState& slopes, const Frame& survey) {
    for (const SlopeSegment& s : slopes.segments)
        dxf.AddLine(PlanLayer::Slopes, survey(s.a), survey(s.b));
}

// One cross-fall symbol: its wedges as closed outlines and its value along each.
void AddCrossFallSymbol(PlanDrawing& dxf, const CrossFallSymbol& symbol, const PlanPoint& C,
                        double phi, const Frame& survey) {
    // r points to the right-hand edge, f along the axis towards growing stations.
    const long double psi = phi + kPiShortExt;
    const long double ru = std::cos(psi), rv = std::sin(psi);
    auto at = [&](long double across, long double along) {
        return survey({static_cast<double>(C.u + across * ru - along * rv),
                       static_cast<double>(C.v + across * rv + along * ru)});
    };
    auto wedge = [&](std::vector<PlanPoint> q, PlanPoint textAt, long double angle, double value) {
        q.push_back(q.front());
        dxf.AddPolyline(PlanLayer::Ramps, q);
        dxf.AddText(PlanLayer::Ramps, textAt, kSymbolTextHeight, Degrees(angle),
                    CrossFallText(value, kComma));
    };
    auto between = [](PlanPoint a, PlanPoint b, double f) {
        return PlanPoint{a.u + f * (b.u - a.u), a.v + f * (b.v - a.v)};
    };
    if (const auto* one = std::get_if<OneWaySymbol>(&symbol)) {
        const PlanPoint q1 = at(one->rightWidth, one->rightRaise),
                        q3 = at(-one->leftWidth, one->leftRaise);
        wedge({at(-one->leftWidth, 0), q1, at(one->rightWidth, 0), q3}, between(q3, q1, 0.2), psi,
              one->value);
        return;
    }
    const RoofSymbol& roof = std::get<RoofSymbol>(symbol);
    const PlanPoint crown = at(0, roof.crownRaise);
    const PlanPoint leftEdge = at(-roof.width, roof.edgeRaise);
    const PlanPoint rightEdge = at(roof.width, roof.edgeRaise);
    wedge({at(0, 0), at(-roof.width, 0), leftEdge, crown}, between(leftEdge, crown, 0.2), psi,
          roof.leftValue);
    wedge({at(0, 0), at(roof.width, 0), rightEdge, crown}, between(crown, rightEdge, 0.2), psi,
          roof.rightValue);
}

// A label on a leader to the right of the axis (theta pointing to lower stations): text1 from
// the leader's end along it, text2 3 m further back along the axis.
void AddRightLabel(PlanDrawing& dxf, const std::string& text1, const std::string& text2,
                   const PlanPoint& P, double d, double theta, const Frame& survey) {
    const double across = theta + kHalfPiShort;
    const PlanPoint E{P.u + d * std::cos(across), P.v + d * std::sin(across)};
    const PlanPoint F{E.u + 3 * std::cos(theta), E.v + 3 * std::sin(theta)};
    dxf.AddLine(PlanLayer::Ramps, survey(P), survey(E));
    dxf.AddText(PlanLayer::Ramps, survey(E), kTextHeight, Degrees(across), text1);
    dxf.AddText(PlanLayer::Ramps, survey(F), kTextHeight, Degrees(across), text2);
}

void AddRampsAndCrossFalls(PlanDrawing& dxf, const Design& d, bool ramps, const Frame& survey) {
    RoadsideCurve single;
    const std::span<const RoadsideCurve> curves = RoadsideCurves(d, single);
    CrossSection before, after; // level sections when the ramps are not shown
    if (ramps) {
        before = d.before;
        after = d.after;
        // Every curve's ramps with its own cross-falls, labelled with route stations.
        for (const RoadsideCurve& c : curves) {
            for (const RampMark& m : PlanRampMarks(
                     *c.alignment, c.ramps, c.before.left, c.before.right, c.arcCrossFall,
                     c.after.left, c.after.right, d.halfWidth, c.widening, kComma, c.stationBase)) {
                AddCrossFallSymbol(dxf, m.symbol, m.at, m.theta - kHalfPiShort, survey);
                AddRightLabel(dxf, m.text1, m.text2, m.at, kRampLeader, m.theta, survey);
            }
        }
    }
    const Alignment& first = *curves.front().alignment;
    const Alignment& last = *curves.back().alignment;
    const struct {
        const Alignment& a;
        double station;
        CrossSection section;
    } ends[] = {{first, first.startStation, before}, {last, last.endStation, after}};
    for (const auto& end : ends) {
        const double theta = DirectionAtStation(end.a, end.station);
        AddCrossFallSymbol(dxf,
                           ChooseCrossFallSymbol(end.section.left, end.section.right, d.halfWidth),
                           PointAtStation(end.a, end.station), theta - kHalfPiShort, survey);
    }
}

void AddCommands(PlanDrawing& dxf, const CommandProgram& program) {
    std::optional<PlanPoint> pen;
    for (const CommandStep& step : program) {
        switch (step.kind) {
        case CommandStep::Kind::Colour:
            break;
        case CommandStep::Kind::MoveTo:
            pen = step.point;
            break;
        case CommandStep::Kind::LineTo:
            if (pen) dxf.AddLine(PlanLayer::Commands, *pen, step.point);
            pen = step.point;
            break;
        case CommandStep::Kind::Circle:
            dxf.AddCircle(PlanLayer::Commands, step.point, step.radius);
            break;
        }
    }
}

// A report line as a drawing's text: the plan's line with its blanks tidied, as the plan's
// columns of a proportional face need them and a CAD text does not (" R  = 120,00" becomes
// "R = 120,00").
std::string DrawingText(const ReportLine& line) {
    std::string text;
    for (char c : ReportLineText(line, kComma)) {
        if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
        text += c;
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The element report as a block of texts to the right of the tangent polygon, a column beside
// the other, and the arc centre marked with its coordinates.
void AddReport(PlanDrawing& dxf, const Design& d, const Frame& survey) {
    const ArcBlock& arc = d.alignment.layout.ArcBlock;
    const PlanPoint c = survey({arc.CentreU, arc.CentreV});
    dxf.AddLine(PlanLayer::Report, {c.u - 3, c.v}, {c.u + 3, c.v});
    dxf.AddLine(PlanLayer::Report, {c.u, c.v - 3}, {c.u, c.v + 3});
    // The note as the plan writes it, from the survey coordinates in extended precision.
    dxf.AddText(PlanLayer::Report, {c.u + 0.5, c.v + 0.5}, kTextHeight, 0,
                CentreNote(SurveyCoordinate(arc.CentreV, d.origin.v),
                           SurveyCoordinate(arc.CentreU, d.origin.u), kComma));

    const PlanPoint corner = survey({std::max({d.point1.u, d.vertex.u, d.point2.u}) + 10,
                                     std::max({d.point1.v, d.vertex.v, d.point2.v})});
    const double lineStep = 2 * kTextHeight;
    const double columnStep = 12 * kTextHeight;
    double dx = 0;
    for (const std::vector<ReportLine>& column : d.report.columns) {
        for (std::size_t k = 0; k < column.size(); ++k)
            dxf.AddText(PlanLayer::Report, {corner.u + dx, corner.v - lineStep * double(k)},
                        kTextHeight, 0, DrawingText(column[k]));
        dx += columnStep;
    }
}

} // namespace

std::vector<PlanPoint> CurbPolyline(const Design& d, int side) {
    const double hs = side * d.halfWidth;
    RoadsideCurve single;
    const std::span<const RoadsideCurve> curves = RoadsideCurves(d, single);
    std::vector<PlanPoint> points;
    // Each curve's curb in station order with its own widening; the straight between two
    // curves joins the exit of one to the entry of the next.
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const Alignment& a = *curves[k].alignment;
        const CurveLayout& l = a.layout;
        const double ws = side * curves[k].widening;
        const CurbSide curb = BuildCurbSide(l, a.w, RoundToSingle(hs), RoundToSingle(ws));
        const ArcBlock& arc = curb.offsetArc;
        const bool withArc = curb.hasArc && arc.Radius > 0;
        if (k == 0) points.push_back(OffsetSegment(a.p1, a.w, hs).first);
        if (curb.hasClothoids) {
            const std::vector<PlanPoint> first = OffsetClothoidPoints(
                ClothoidSegments(l.Clothoid1), curb.start1, l.Tangent1Direction, l.Clothoid1.R,
                l.Clothoid1.A, l.Clothoid1Mirrored, curb.shift1);
            points.insert(points.end(), first.begin(), first.end());
        }
        if (withArc) AppendOffsetArc(points, arc);
        if (curb.hasClothoids) {
            // Clothoid 2 is laid from KK2 back towards the arc: its points run backwards.
            const std::vector<PlanPoint> second = OffsetClothoidPoints(
                ClothoidSegments(l.Clothoid2), curb.start2, l.Tangent2Direction, l.Clothoid2.R,
                l.Clothoid2.A, l.Clothoid2Mirrored, curb.shift2);
            points.insert(points.end(), second.rbegin(), second.rend());
        }
        if (!curb.hasClothoids && !withArc) points.push_back(a.w);
        if (k + 1 == curves.size()) points.push_back(OffsetSegment(a.w, a.p2, hs).second);
    }
    // Neighbours closer than a micrometre (a clothoid's end on the arc's start) are one vertex.
    std::vector<PlanPoint> out;
    for (const PlanPoint& p : points)
        if (out.empty() || std::hypot(p.u - out.back().u, p.v - out.back().v) > 1e-6)
            out.push_back(p);
    return out;
}

std::string AddDesignLayers(PlanDrawing& dxf, const ComputedDesign& computed, char sep,
                            double budget) {
    const Design& d = computed.design;
    const DesignInputs& inputs = computed.inputs;
    const Frame survey{d.origin};
    const DrawingSwitches& s = inputs.switches;
    if (s.grid) {
        if (const auto estimate = AddGrid(dxf, d, inputs, survey, budget))
            return TooLarge(*estimate, budget, "; wyłącz siatkę albo zmniejsz skarpy");
    }
    if (s.commands) AddCommands(dxf, ReadCommandProgram(inputs.commands, sep));
    AddReport(dxf, d, survey);
    if (s.curbs) AddCurbs(dxf, d, survey);
    if (s.slopes) AddSlopes(dxf, computed.slopes, survey);
    AddRampsAndCrossFalls(dxf, d, s.ramps, survey);
    return {};
}

DxfDocument PlanDxfDocument(const ComputedDesign& computed, char sep) {
    // The axis every export takes: the typed survey points in double precision.
    const ExactAlignment* axis = computed.ExactAxis();
    if (!axis) return {{}, kInvalidDesignMessage};
    const auto budget = static_cast<double>(kMaxOutputBytes);
    PlanDrawing dxf;
    dxf.SetSizeLimit(kMaxOutputBytes);
    dxf.AddAlignment(*axis);
    if (std::string refused = AddDesignLayers(dxf, computed, sep, budget); !refused.empty())
        return {{}, refused};
    if (dxf.Oversized()) return {{}, TooLarge(dxf.Size(), budget, "")};
    return {dxf.Document(), {}};
}

} // namespace vz::dxf
