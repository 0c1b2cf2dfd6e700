// A route on the plan: every curve drawn with the selected curve's report, picking a vertex, a
// curve or a tangent, and the names of the undo history's steps.
#include <QtTest>

#include <cmath>

#include "design/computed_design.h"
#include "design/draw_plan.h"
#include "design/route_picking.h"
#include "design/step_name.h"
#include "render/recording_canvas.h"
#include "render/stroke_font.h"
#include "tests/support/factory_inputs.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;
using test::Legs;
using test::RouteInputs;
using test::RouteThrough;

namespace {

// Three vertices: right, left, right; R 300 with A 150 at the first two, a plain arc at the
// third.
DesignInputs ThreeVertices(char sep = '.') {
    RouteInput route = RouteThrough(
        Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    route.vertices[2].a1 = 0;
    route.vertices[2].a2 = 0;
    return RouteInputs(route, sep, "1+250");
}

// Subtracts the route's origin from a survey point, giving the local plan frame that the view
// centre, the arc blocks and the picking functions use; with origin (1000, 2000), survey (1300,
// 2500) becomes (300, 500).
PlanPoint Local(const RouteLayout& route, const PlanPoint& survey) {
    return {survey.u - route.Origin().u, survey.v - route.Origin().v};
}

} // namespace

// QtTest runs each slot once per row that its _data twin adds, fetching the row's columns by name.
class RoutePlanTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void everyCurveDrawnWithTheSelectedReport_data();
    void everyCurveDrawnWithTheSelectedReport();
    void labelsLeftOutWhereUnreadable_data();
    void labelsLeftOutWhereUnreadable();
    void picking_data();
    void picking();
    void stepNames_data();
    void stepNames();

  private:
    // This is loaded once in initTestCase, and every DrawContext below refers to it, because the
    // plan draws its texts with these glyphs.
    GlyphTable glyphs_;
};

void RoutePlanTest::initTestCase() {
    // If the font file fails to load, the whole case stops here, since every drawing row needs its
    // glyphs.
    QVERIFY(LoadGlyphTable(VZ_FONT_FILE, glyphs_).ok());
}

void RoutePlanTest::everyCurveDrawnWithTheSelectedReport_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("heading"); // the first line of the report shown
    // "selected" is a 0-based index into the route's curves, while the row names count vertices
    // from W1.
    QTest::newRow("W1, transition curves") << 0 << "KLOTOIDA 1";
    QTest::newRow("W2, transition curves") << 1 << "KLOTOIDA 1";
    QTest::newRow("W3, plain arc") << 2 << "ŁUK KOŁOWY:";
}

// Each curve's arc is drawn through its middle (a drawn line ends within 2 px of the pixel of
// its midpoint), and the report's lines are those of the selected curve alone.
void RoutePlanTest::everyCurveDrawnWithTheSelectedReport() {
    QFETCH(int, selected);
    QFETCH(QString, heading);
    DesignInputs in = ThreeVertices();
    in.switches.arcStations = true;
    const ComputedDesign d = ComputeDesign(in);
    QVERIFY(d.Computed());
    const RouteLayout& route = *d.design.route;
    RecordingCanvas canvas(900, 900);
    ViewTransform view;
    view.scale = 2000;
    // The view is centred on the second vertex, taken into the local frame so that it matches the
    // coordinates the ScreenMap maps.
    view.centreU = static_cast<float>(Local(route, route.Input().vertices[1].point).u);
    view.centreV = static_cast<float>(Local(route, route.Input().vertices[1].point).v);
    const DrawContext ctx{canvas, ScreenMap(view, 900, 900), glyphs_, '.', d.design.origin};
    DrawPlan(ctx,
             PlanScene{d.design, d.slopes, nullptr, GridExtents(d.design),
                       static_cast<std::size_t>(selected)},
             in.switches);

    const std::vector<Segment> lines = canvas.Segments();
    for (const RouteCurve& c : route.Curves()) {
        const ArcBlock& arc = c.alignment.layout.ArcBlock;
        const PixelPoint mid = ctx.ToScreen(PlanPoint{arc.ArcMidU, arc.ArcMidV});
        bool drawn = false;
        for (const Segment& s : lines)
            drawn = drawn || (std::abs(s.a.x - mid.x) <= 2 && std::abs(s.a.y - mid.y) <= 2);
        // The pointer difference from the vector's data gives the curve's 0-based position, so +1
        // prints W1 to W3.
        QVERIFY2(drawn, qPrintable(QString("arc of W%1").arg(&c - route.Curves().data() + 1)));
    }
    std::vector<std::string> expected;
    // Columns are read in order and their lines are formatted with '.', the separator the context
    // was given.
    for (const auto& column : d.design.curveReports[std::size_t(selected)]->columns)
        for (const ReportLine& line : column)
            expected.push_back(ReportLineText(line, '.'));
    // The whole list is compared, so in this view the plan may draw no text other than the
    // selected report's lines, in this order.
    QCOMPARE(canvas.Texts(), expected);
    QCOMPARE(QString::fromStdString(expected.front()), heading);
}

void RoutePlanTest::labelsLeftOutWhereUnreadable_data() {
    QTest::addColumn<bool>("route");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("labelled");
    // Letters 2 m tall: 2 pixels at 1000 m per 1000 pixels, 1 at 2000, 0.4 at 5000.
    QTest::newRow("route, letters 2 px") << true << 1000.0f << true;
    QTest::newRow("route, letters 1 px") << true << 2000.0f << true;
    QTest::newRow("route, letters 0.4 px") << true << 5000.0f << false;
    QTest::newRow("one vertex, letters 0.4 px") << false << 5000.0f << true;
}

// A route zoomed out so far that its labels' letters would be under a pixel tall leaves out
// its labels (the navy coordinates and centre marks) and its ramp marks, keeping the axis and
// the end cross-fall symbols; a design of one vertex draws its labels at every scale.
void RoutePlanTest::labelsLeftOutWhereUnreadable() {
    QFETCH(bool, route);
    QFETCH(float, scale);
    QFETCH(bool, labelled);
    // The factory design has no route, which is why the next lines fall back to
    // d.design.alignment.
    DesignInputs in = route ? ThreeVertices() : test::FactoryInputs();
    in.switches.pointCoordinates = in.switches.arcCoordinates = in.switches.arcStations = true;
    in.switches.ramps = true;
    const ComputedDesign d = ComputeDesign(in);
    QVERIFY(d.Computed());
    // Without a route, first and last are the same alignment, so the view centres on the midpoint
    // of its p1 and p2.
    const Alignment& first =
        d.design.route ? d.design.route->Curves().front().alignment : d.design.alignment;
    const Alignment& last =
        d.design.route ? d.design.route->Curves().back().alignment : d.design.alignment;
    RecordingCanvas canvas(900, 900);
    ViewTransform view;
    view.scale = scale;
    view.centreU = static_cast<float>((first.p1.u + last.p2.u) / 2);
    view.centreV = static_cast<float>((first.p1.v + last.p2.v) / 2);
    const DrawContext ctx{canvas, ScreenMap(view, 900, 900), glyphs_, '.', d.design.origin};
    DrawPlan(ctx, PlanScene{d.design, d.slopes, nullptr, GridExtents(d.design), 0}, in.switches);

    // Cross-fall strokes away from both ends of the axis are ramp marks.
    const PixelPoint start = ctx.ToScreen(first.p1), end = ctx.ToScreen(last.p2);
    // A point counts as near an end of the axis when it lies within 4 px of that end on both axes.
    const auto nearEnd = [&](const PixelPoint& p) {
        const auto near = [&p](const PixelPoint& q) {
            return std::abs(p.x - q.x) <= 4 && std::abs(p.y - q.y) <= 4;
        };
        return near(start) || near(end);
    };
    int navy = 0, rampMarks = 0, axis = 0;
    for (const Segment& s : canvas.Segments()) {
        navy += s.colour == kNavy;
        // A cross-fall stroke is left out of the count only when both of its ends are near an axis
        // end; a stroke from the start to 3 px past it is an end symbol, not a ramp mark.
        rampMarks += s.colour == kCrossFallColour && !(nearEnd(s.a) && nearEnd(s.b));
        axis += s.colour == kAxisColour;
    }
    // The axis must always be drawn, so a blank drawing cannot pass the rows where labels are
    // expected to be absent.
    QVERIFY(axis > 0);
    QCOMPARE(navy > 0, labelled);
    QCOMPARE(rampMarks > 0, labelled);
}

void RoutePlanTest::picking_data() {
    QTest::addColumn<int>("what");   // 0 vertex, 1 curve, 2 leg
    QTest::addColumn<int>("target"); // the vertex (0, 1) or the leg near whose point it picks
    QTest::addColumn<double>("off"); // metres off that point, across
    QTest::addColumn<int>("found");  // -1: none within 5 m
    // The pick radius below is 5 m, so moving the point 4 m off must still find the vertex and 6 m
    // off must not.
    QTest::newRow("vertex W2 itself") << 0 << 1 << 0.0 << 1;
    QTest::newRow("vertex W2, 4 m off") << 0 << 1 << 4.0 << 1;
    QTest::newRow("vertex W2, 6 m off: none") << 0 << 1 << 6.0 << -1;
    QTest::newRow("curve W3 at its arc's middle") << 1 << 2 << 0.0 << 2;
    QTest::newRow("curve W1, 3 m off the arc") << 1 << 0 << 3.0 << 0;
    QTest::newRow("curve W1, 8 m off: none") << 1 << 0 << 8.0 << -1;
    QTest::newRow("leg 2 halfway") << 2 << 2 << 1.0 << 2;
    QTest::newRow("leg 0 halfway, 7 m off: none") << 2 << 0 << 7.0 << -1;
}

void RoutePlanTest::picking() {
    QFETCH(int, what);
    QFETCH(int, target);
    QFETCH(double, off);
    QFETCH(int, found);
    const ComputedDesign d = ComputeDesign(ThreeVertices());
    QVERIFY(d.Computed());
    const RouteLayout& route = *d.design.route;
    const RouteInput& in = route.Input();
    // Route points are indexed as 0 for the start, 1 to n for the vertices and n+1 for the end, so
    // leg k runs from point k to point k+1; leg 2 joins W2 and W3.
    auto routePoint = [&](std::size_t k) {
        return Local(route, k == 0                   ? in.start
                            : k > in.vertices.size() ? in.end
                                                     : in.vertices[k - 1].point);
    };
    PlanPoint at;
    double across = 0; // direction (radians from +u) the point is moved off by
    if (what == 0) {
        at = routePoint(std::size_t(target) + 1);
        // The direction does not matter for a vertex, since the point ends up off metres from it
        // whichever way it is moved.
        across = 0.3;
    } else if (what == 1) {
        const ArcBlock& arc = route.Curves()[std::size_t(target)].alignment.layout.ArcBlock;
        at = {arc.ArcMidU, arc.ArcMidV};
        // Moving along the ray from the centre through the arc's middle takes the point straight
        // off the arc by exactly off metres.
        across = std::atan2(arc.ArcMidV - arc.CentreV, arc.ArcMidU - arc.CentreU); // radial
    } else {
        const PlanPoint a = routePoint(std::size_t(target)), b = routePoint(target + 1);
        at = {(a.u + b.u) / 2, (a.v + b.v) / 2};
        // Adding a quarter turn to the leg's bearing makes the move perpendicular, so the nearest
        // point of the leg stays its midpoint.
        across = std::atan2(b.v - a.v, b.u - a.u) + M_PI / 2;
    }
    const PlanPoint p{at.u + off * std::cos(across), at.v + off * std::sin(across)};
    std::optional<std::size_t> got;
    if (what == 0) got = VertexNear(route, p, 5);
    if (what == 1) got = CurveNear(route, p, 5);
    if (what == 2) {
        const std::optional<LegPick> leg = LegNear(route, p, 5);
        if (leg) {
            got = leg->leg;
            // LegNear also returns the foot of the point on the leg, and because the move is
            // perpendicular that foot must coincide with the midpoint.
            QVERIFY(std::hypot(leg->point.u - at.u, leg->point.v - at.v) < 1e-6);
        }
    }
    // A found value of -1 stands for no pick, so only the presence of a result is compared in that
    // case.
    QCOMPARE(got.has_value(), found >= 0);
    if (got) QCOMPARE(int(*got), found);
}

void RoutePlanTest::stepNames_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("name");
    QTest::newRow("W2 moved") << 0 << "przesunięcie W2";
    QTest::newRow("R of W3") << 1 << "R w W3";
    QTest::newRow("A2 of W1") << 2 << "A2 w W1";
    QTest::newRow("vertex inserted before W2") << 3 << "wstawienie W2";
    QTest::newRow("W3 removed") << 4 << "usunięcie W3";
    QTest::newRow("start station") << 5 << "pikieta początkowa";
    QTest::newRow("the carriageway: unnamed") << 6 << "";
    QTest::newRow("a single curve's vertex: unnamed") << 7 << "";
}

void RoutePlanTest::stepNames() {
    QFETCH(int, edit);
    QFETCH(QString, name);
    const DesignInputs before = ThreeVertices();
    DesignInputs after = before;
    DesignInputs single = FactoryDesignInputs('.');
    switch (edit) {
    case 0:
        // moreVertices[0] is W2 and moreVertices[1] is W3, while the top-level fields such as a2
        // belong to W1, as the row names show.
        after.moreVertices[0].point.x = ReadNumberInput("12.5", '.');
        break;
    case 1:
        after.moreVertices[1].radius = ReadNumberInput("350", '.');
        break;
    case 2:
        after.a2 = ReadNumberInput("120", '.');
        break;
    case 3:
        // A copy of W1 inserted at position 1 is expected to be named as the insertion of W2.
        after.InsertVertex(1, after.Vertex(0));
        break;
    case 4:
        // QVERIFY makes a refused removal fail the row instead of naming an unchanged design.
        QVERIFY(after.RemoveVertex(2));
        break;
    case 5:
        after.startStation = ReadStationInput("2+000", '.');
        break;
    case 6:
        after.width = ReadNumberInput("8", '.');
        break;
    case 7: {
        // This row compares a one-vertex design with its own edit and returns early, because
        // before and after hold the three-vertex route.
        DesignInputs moved = single;
        moved.vertex.x = ReadNumberInput("12.5", '.');
        QCOMPARE(QString::fromStdString(StepName(single, moved)), name);
        return;
    }
    }
    QCOMPARE(QString::fromStdString(StepName(before, after)), name);
}

// The GUI-less main is enough here, since drawing goes to a RecordingCanvas rather than a window.
QTEST_GUILESS_MAIN(RoutePlanTest)
#include "test_route_plan.moc"
