// The route in the design: its inputs checked and named, laid out into the computed design, its
// problems as the design's message, its start station along the exact axis.
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "render/element_report.h"
#include "tests/support/random_designs.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;
using test::Legs;
using test::RouteInputs;
using test::RouteThrough;

// Registers RouteInput with Qt's meta-type system, so routeProblemsAreTheMessage_data can hold
// whole routes in a QTest column.
Q_DECLARE_METATYPE(vz::RouteInput)

namespace {

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Three vertices: right, left, right, legs of 500 to 600 m; R 300, A 150.
RouteInput ThreeVertices() {
    return RouteThrough(Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150,
                        150);
}

// The field of `in` named `field` at vertex `vertex` (0-based).
NumberInput& VertexField(DesignInputs& in, int vertex, const QString& field) {
    // Vertex 0 lives in the single design's own fields, not in moreVertices. Only R, A1 and X are
    // told apart there; any other name reaches arcCrossFall. That is why the random edits pick
    // only the first three names when k is 0.
    if (vertex == 0) {
        if (field == "R") return in.radius;
        if (field == "A1") return in.a1;
        if (field == "X") return in.vertex.x;
        return in.arcCrossFall;
    }
    // Vertex n is element n-1 of moreVertices. The caller must keep vertex within the route's
    // vertex count, because operator[] does not check it.
    VertexInput& v = in.moreVertices[std::size_t(vertex - 1)];
    if (field == "R") return v.radius;
    if (field == "A1") return v.a1;
    if (field == "X") return v.point.x;
    if (field == "A2") return v.a2;
    if (field == "Y") return v.point.y;
    if (field == "widening") return v.widening;
    // Both spellings the tests use, "crossfall" and "cross-fall", fall through to here.
    return v.arcCrossFall;
}

// The float overload, picked by argument type, for fields held in 32 bits.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The lists must have equal sizes, and each pair of points must have bit-equal u and v. The order
// of the points counts.
bool SamePoints(const std::vector<PlanPoint>& a, const std::vector<PlanPoint>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto p, auto q) {
               return SameBits(p.u, q.u) && SameBits(p.v, q.v);
           });
}

// Where the roadside of curve k differs between two computes of the same inputs, or empty.
QString RoadsideDifference(const RoadsideCurve& a, const RoadsideCurve& b) {
    // The whole ramps block is compared byte for byte. The checks run from coarse to fine, and the
    // first kind that differs is the one named.
    if (std::memcmp(&a.ramps, &b.ramps, sizeof a.ramps) != 0) return "ramps";
    if (!SameBits(a.arcCrossFall, b.arcCrossFall) || !SameBits(a.before.left, b.before.left) ||
        !SameBits(a.before.right, b.before.right) || !SameBits(a.after.left, b.after.left) ||
        !SameBits(a.after.right, b.after.right) || !SameBits(a.widening, b.widening))
        return "sections";
    // The `!` on each side compares only whether curbs are present: one design with curbs and one
    // without differ here.
    if (a.curbHalfWidth != b.curbHalfWidth || !a.curbs != !b.curbs) return "curbs kept";
    // Neither design has curbs, so there are no lines to compare.
    if (!a.curbs) return {};
    // Each of the two curb sides is checked in turn. The arc line and both clothoid lines are
    // checked point for point, along with the side's flags and two of its start coordinates.
    for (std::size_t s = 0; s < 2; ++s) {
        const RoadsideCurve::Curb &p = (*a.curbs)[s], &q = (*b.curbs)[s];
        if (!SamePoints(p.lines.arc, q.lines.arc) ||
            !SamePoints(p.lines.clothoids[0], q.lines.clothoids[0]) ||
            !SamePoints(p.lines.clothoids[1], q.lines.clothoids[1]) ||
            p.side.hasArc != q.side.hasArc || p.side.hasClothoids != q.side.hasClothoids ||
            !SameBits(p.side.start1.u, q.side.start1.u) ||
            !SameBits(p.side.start2.v, q.side.start2.v))
            return "curb lines";
    }
    return {};
}

// Flattens every column of the report into one list of lines, written with a decimal point. A
// QCOMPARE of two such lists then shows the first line that differs.
QStringList ReportText(const ElementReport& r) {
    QStringList lines;
    for (const auto& column : r.columns)
        for (const ReportLine& line : column)
            lines << QString::fromStdString(ReportLineText(line, '.'));
    return lines;
}

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot ending in _data fills
// the rows for the slot of the same name without the suffix.
class RouteDesignTest : public QObject {
    Q_OBJECT
  private slots:
    void startStationReads_data();
    void startStationReads();
    void invalidInputsAreNamed_data();
    void invalidInputsAreNamed();
    void routeIsComputed();
    void startStationShiftsTheSingleDesign();
    void routeProblemsAreTheMessage_data();
    void routeProblemsAreTheMessage();
    void editsKeepOnlyWhatStillHolds();
};

// A station reads as whole metres or as km+m, where value = km × 1000 + m. For example,
// "12+345.678" gives 12 × 1000 + 345.678 = 12345.678. The metre part needs three whole digits and
// must be below 1000, so "1+50" and "1+1000" do not read.
void RouteDesignTest::startStationReads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // with a decimal comma
    QTest::addColumn<double>("value");  // NaN: does not read
    // A double column cannot be empty, so NaN marks a text that must not read.
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("metres") << "1250"
                            << "1250" << 1250.0;
    QTest::newRow("km+m, comma") << "1+250,00"
                                 << "1+250,00" << 1250.0;
    QTest::newRow("km+m, point") << "12+345.678"
                                 << "12+345,678" << 12345.678;
    QTest::newRow("km 0") << "0+005"
                          << "0+005" << 5.0;
    QTest::newRow("metres with decimals") << "1250.5"
                                          << "1250,5" << 1250.5;
    QTest::newRow("km 10 000") << "10000+000"
                               << "10000+000" << 1e7;
    QTest::newRow("negative metres read (refused later)") << "-5"
                                                          << "-5" << -5.0;
    QTest::newRow("metres with two digits") << "1+50"
                                            << "1+50" << no;
    QTest::newRow("metres of 1000") << "1+1000"
                                    << "1+1000" << no;
    QTest::newRow("negative km") << "-1+250"
                                 << "-1+250" << no;
    QTest::newRow("no km") << "+250"
                           << "+250" << no;
    QTest::newRow("two plus signs") << "1+2+250"
                                    << "1+2+250" << no;
    QTest::newRow("letters") << "abc"
                             << "abc" << no;
    QTest::newRow("empty") << ""
                           << "" << no;
}

void RouteDesignTest::startStationReads() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(double, value);
    // The same text is read under both separators. The stored text takes the separator it was read
    // with: "12+345.678" read with ',' keeps "12+345,678", and read with '.' keeps the point. The
    // value is the same either way.
    for (const char sep : {',', '.'}) {
        const NumberInput n = ReadStationInput(text.toStdString(), sep);
        QString expected = shown;
        if (sep == '.') expected.replace(',', '.');
        QCOMPARE(QString::fromStdString(n.text), expected);
        QCOMPARE(n.value.has_value(), !std::isnan(value));
        // The value is compared only when the text read.
        if (n.value) QCOMPARE(*n.value, value);
    }
}

// Route vertices are named from 1, so vertex index 1 is W2. For W1 of a route the fault is Radius
// or XW, not RouteVertex, but it still carries the vertex name. In the single design, a bad R
// gives Radius with an empty name. "10000+000.001" is 0.001 m past the 1e7 m of the "km 10 000"
// row.
void RouteDesignTest::invalidInputsAreNamed_data() {
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("vertex"); // −1: the start station
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("invalid");
    QTest::addColumn<QString>("name");
    const int station = int(DesignField::StartStation), other = int(DesignField::RouteVertex);
    QTest::newRow("start station negative") << 1 << -1 << ""
                                            << "-0.01" << station << "Pikieta początkowa";
    QTest::newRow("start station 1e12") << 3 << -1 << ""
                                        << "1000000000000" << station << "Pikieta początkowa";
    QTest::newRow("start station abc") << 3 << -1 << ""
                                       << "abc" << station << "Pikieta początkowa";
    QTest::newRow("start station beyond 10 000 km")
        << 1 << -1 << ""
        << "10000+000.001" << station << "Pikieta początkowa";
    QTest::newRow("R of W2") << 3 << 1 << "R"
                             << "abc" << other << "R w wierzchołku W2";
    QTest::newRow("R of W3 zero") << 3 << 2 << "R"
                                  << "0" << other << "R w wierzchołku W3";
    QTest::newRow("A2 of W3 beyond a road") << 3 << 2 << "A2"
                                            << "100001" << other << "A2 w wierzchołku W3";
    QTest::newRow("Y of W2") << 3 << 1 << "Y"
                             << "1e" << other << "Y w wierzchołku W2";
    QTest::newRow("widening of W2") << 3 << 1 << "widening"
                                    << "x" << other << "Poszerzenie w wierzchołku W2";
    QTest::newRow("arc cross-fall of W3") << 3 << 2 << "crossfall"
                                          << "" << other << "Spadek na łuku w wierzchołku W3";
    QTest::newRow("R of W1 in a route") << 3 << 0 << "R"
                                        << "-1" << int(DesignField::Radius) << "R w wierzchołku W1";
    QTest::newRow("X of W1 in a route beyond the bounds")
        << 2 << 0 << "X"
        << "2e9" << int(DesignField::XW) << "X w wierzchołku W1";
    QTest::newRow("R of the single design") << 1 << 0 << "R"
                                            << "abc" << int(DesignField::Radius) << "";
    QTest::newRow("valid route from km 1.25") << 3 << -1 << ""
                                              << "1+250" << int(DesignField::None) << "";
}

void RouteDesignTest::invalidInputsAreNamed() {
    QFETCH(int, vertices);
    QFETCH(int, vertex);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, invalid);
    QFETCH(QString, name);
    RouteInput route = ThreeVertices();
    // A one-vertex case uses the factory points with R 120 and A 100, in place of the three-vertex
    // route.
    if (vertices == 1) {
        route = RouteThrough({test::kFactoryP1, test::kFactoryW, test::kFactoryP2}, 120, 100, 100);
    }
    // resize keeps the first `vertices` vertices. When two are kept, the dropped third vertex's
    // point becomes the route's end.
    route.vertices.resize(std::size_t(vertices));
    if (vertices == 2) route.end = ThreeVertices().vertices[2].point;
    DesignInputs in = RouteInputs(route);
    // Start station and vertex fields alike are read with a point, as the rows are written.
    if (vertex < 0) {
        in.startStation = ReadStationInput(text.toStdString(), '.');
    } else {
        VertexField(in, vertex, field) = ReadNumberInput(text.toStdString(), '.');
    }
    // The four checks that follow must agree. The first invalid field and its name, whether the
    // design computes, the design's message, and the presence of the exact axis all have to tell
    // the same story. The message is empty and the axis present only when nothing is invalid.
    const InputFault fault = FirstInvalid(in);
    QCOMPARE(int(fault.field), invalid);
    QCOMPARE(QString::fromStdString(fault.name), name);
    const ComputedDesign d = ComputeDesign(in);
    QCOMPARE(d.Computed(), invalid == int(DesignField::None));
    QCOMPARE(QString::fromStdString(InvalidDesignText(d.design, ',')), name);
    QCOMPARE(d.ExactAxis() != nullptr, d.Computed());
}

// A route of three vertices: every curve laid, the screen's design its first curve, the exact
// axis the whole route with its main points named by vertex and stationed from the start
// station.
void RouteDesignTest::routeIsComputed() {
    const RouteInput route = ThreeVertices();
    // "2+500,25" is read with a comma: 2 × 1000 + 500.25 = 2500.25.
    const ComputedDesign d = ComputeDesign(RouteInputs(route, ',', "2+500,25"));
    QVERIFY(d.Computed());
    QVERIFY(d.design.route);
    const RouteLayout& laid = *d.design.route;
    QCOMPARE(laid.Curves().size(), std::size_t(3));
    QCOMPARE(laid.StartStation(), 2500.25);
    // The plan shows curve 1 as laid in the route: the same alignment and slopes along it.
    const Alignment& first = laid.Curves().front().alignment;
    // Compared bit for bit, because the screen's design is curve 1 as the route laid it, not a
    // fresh compute of that curve.
    QVERIFY(SameBits(d.design.alignment.layout.Clothoid2StartU, first.layout.Clothoid2StartU));
    QCOMPARE(d.design.alignment.endStation, first.endStation);
    QVERIFY(!d.slopes.segments.empty());

    const ExactAlignment* axis = d.ExactAxis();
    QVERIFY(axis);
    QCOMPARE(axis->Curves().size(), std::size_t(3));
    QCOMPARE(axis->StartStation(), 2500.25);
    // The exact axis runs from Punkt 1 through every curve to Punkt 2: its length is the
    // route's within the plan's 32-bit stations.
    QVERIFY2(std::fabs(axis->EndStation() - laid.EndStation()) < 0.01,
             qPrintable(QString::number(axis->EndStation() - laid.EndStation())));
    QStringList names;
    for (const MainPoint& p : axis->MainPoints())
        names << QString::fromStdString(p.name);
    // Five main points per curve, numbered by vertex. That puts curve i's PK at index 5·i.
    QCOMPARE(names.join(' '), QString("PK1 PŁK1 ŚŁK1 KŁK1 KK1 PK2 PŁK2 ŚŁK2 KŁK2 KK2 "
                                      "PK3 PŁK3 ŚŁK3 KŁK3 KK3"));
    // Each main point lies where the plan's curve put it (1 mm: the plan's 32-bit solver).
    const std::vector<MainPoint>& main = axis->MainPoints();
    for (std::size_t i = 0; i < 3; ++i) {
        const CurveLayout& l = laid.Curves()[i].alignment.layout;
        // The layout's coordinates are local to the route origin, so adding Origin() moves them
        // into the exact axis's frame before the distance is taken.
        const PlanPoint pk{l.Clothoid1StartU + laid.Origin().u,
                           l.Clothoid1StartV + laid.Origin().v};
        const PlanPoint at = main[5 * i].point;
        QVERIFY(std::hypot(at.u - pk.u, at.v - pk.v) < 1e-3);
        // A curve's stations in the route are its stationBase plus the local station of its first
        // clothoid's start.
        const double station = laid.Curves()[i].stationBase + l.Clothoid1StartStation;
        QVERIFY(std::fabs(main[5 * i].station - station) < 1e-2);
    }
}

// One vertex from a start station: the plan's design is today's bit for bit (its stations
// local), the exact axis the same geometry with every station moved by the start station.
void RouteDesignTest::startStationShiftsTheSingleDesign() {
    const DesignInputs today = FactoryDesignInputs(',');
    DesignInputs shifted = today;
    // "1+000" is 1 × 1000 + 0 = 1000 m.
    shifted.startStation = ReadStationInput("1+000", ',');
    const ComputedDesign a = ComputeDesign(today), b = ComputeDesign(shifted);
    QVERIFY(a.Computed() && b.Computed());
    // A start station alone does not make a route: one vertex stays the single design.
    QVERIFY(!b.design.route);
    // The plan keeps local stations, so its end station does not move with the start station.
    QCOMPARE(b.design.alignment.endStation, a.design.alignment.endStation);
    QCOMPARE(a.ExactAxis()->StartStation(), 0.0);
    QCOMPARE(b.ExactAxis()->StartStation(), 1000.0);
    const auto& ea = a.ExactAxis()->Elements();
    const auto& eb = b.ExactAxis()->Elements();
    QCOMPARE(eb.size(), ea.size());
    for (std::size_t k = 0; k < ea.size(); ++k) {
        // Each element of the exact axis is shifted by exactly the 1000 m, while its start point
        // and length keep the same bits.
        QCOMPARE(eb[k].startStation, ea[k].startStation + 1000);
        QVERIFY(SameBits(eb[k].start.u, ea[k].start.u) && SameBits(eb[k].start.v, ea[k].start.v));
        QVERIFY(SameBits(eb[k].length, ea[k].length));
    }
    // The plan's station labels and the station probe count from the start station.
    QCOMPARE(a.design.stationBase, 0.0);
    QCOMPARE(b.design.stationBase, 1000.0);
}

void RouteDesignTest::routeProblemsAreTheMessage_data() {
    QTest::addColumn<RouteInput>("route");
    QTest::addColumn<QString>("message"); // with a decimal comma; "…" anything
    // p holds the start, W1 to W3 and the end: four legs and three turns.
    const std::vector<PlanPoint> p = Legs({0, 0}, 0.3, {600, 700, 700, 600}, {-0.6, -0.6, 0.7});
    // The middle leg of 150 m is too short for curves of R 300 and A 150 at both of its ends.
    QTest::newRow("overlap") << RouteThrough(Legs({0, 0}, 0.3, {600, 150, 600}, {-0.6, 0.7}), 300,
                                             150, 150)
                             << "Łuki W1 i W2 zachodzą na siebie o …";
    std::vector<PlanPoint> q = p;
    // Putting W2 halfway between W1 and W3 leaves W2 on a straight line, with no turn.
    q[2] = {(p[1].u + p[3].u) / 2, (p[1].v + p[3].v) / 2};
    QTest::newRow("collinear") << RouteThrough(q, 300, 150, 150)
                               << "Brak kąta zwrotu w wierzchołku W2";
    q = p;
    // W3 is placed on W2.
    q[3] = q[2];
    QTest::newRow("one spot") << RouteThrough(q, 300, 150, 150) << "W2 i W3 leżą w jednym miejscu";
}

void RouteDesignTest::routeProblemsAreTheMessage() {
    QFETCH(RouteInput, route);
    QFETCH(QString, message);
    const ComputedDesign d = ComputeDesign(RouteInputs(route));
    QVERIFY(!d.Computed());
    QCOMPARE(d.design.firstInvalid, DesignField::Route);
    QVERIFY(!d.ExactAxis());
    const QString text = QString::fromStdString(InvalidDesignText(d.design, ','));
    // A message ending in "…" checks only its leading words. The amount that follows must end in "
    // m" and carry the comma asked for.
    if (message.endsWith("…")) {
        QVERIFY2(text.startsWith(message.chopped(1)) && text.endsWith(" m") && text.contains(','),
                 qPrintable(text));
    } else {
        QCOMPARE(text, message);
    }
}

// Random edits of a route of six vertices (R, A, a moved vertex, a vertex's widening and arc
// cross-fall, the carriageway width, the sections' cross-falls, the start station, curbs and
// ramps switched): the design brought up to date from the one before is, curb point for curb
// point, ramp for ramp and report for report, the design computed from scratch; and the curves
// an edit left alone keep what was found for them.
void RouteDesignTest::editsKeepOnlyWhatStillHolds() {
    // A fixed seed makes the same 200 edits on every run.
    test::Random r(7);
    DesignInputs in =
        RouteInputs(RouteThrough(Legs({100, 200}, 0.4, {500, 520, 480, 510, 530, 490, 500},
                                      {0.5, -0.5, 0.6, -0.4, 0.5, -0.6}),
                                 300, 150, 150));
    in.switches.curbs = true;
    bool ramps = true;
    // kept is the design carried forward from step to step. whole is computed afresh at every step
    // from the same inputs, as the value kept must match.
    Design kept = ComputeAxis(in, ramps);
    const auto typed = [](double v) {
        return ReadNumberInput(QString::number(v, 'f', 2).toStdString(), '.');
    };
    long keptCurbs = 0;
    for (int step = 0; step < 200; ++step) {
        const int k = r.Below(6);
        const QString fields[] = {"R", "A1", "X", "widening", "cross-fall"};
        // Cases 0 to 3, four of the nine, edit a field of vertex k. The other five change a
        // setting of the whole route.
        switch (r.Below(9)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const QString field = fields[r.Below(k == 0 ? 3 : 5)];
            NumberInput& n = VertexField(in, k, field);
            // A field that did not read moves from 0.
            const double now = n.value.value_or(0);
            // Each value passes through text with two decimals, as a user would type it. For
            // example, 312.456 becomes "312.46".
            n = typed(field == "R"    ? r.Uniform(150, 900)
                      : field == "A1" ? r.Uniform(0, 250)
                      : field == "X"  ? now + r.Uniform(-100, 100)
                                      : r.Uniform(0, 4));
            break;
        }
        case 4:
            in.width = typed(r.Uniform(5, 9));
            break;
        case 5:
            in.before.roofFall = typed(r.Uniform(1, 3));
            in.before.roof = r.Chance(0.5);
            break;
        case 6:
            in.startStation = ReadStationInput(std::to_string(r.Below(5000)), '.');
            break;
        case 7:
            in.switches.curbs = !in.switches.curbs;
            break;
        case 8:
            ramps = !ramps;
            break;
        }
        // The previous design is copied, because kept is overwritten by the update that uses it.
        const Design before = kept;
        kept = ComputeAxis(in, ramps, &before);
        const Design whole = ComputeAxis(in, ramps);
        const QString where = QString("step %1").arg(step);
        QCOMPARE(kept.computed, whole.computed);
        // When the design does not compute there is nothing more to compare. kept still carries
        // the failed design into the next step.
        if (!whole.computed) continue;
        QCOMPARE(kept.routeRoadside.size(), whole.routeRoadside.size());
        QCOMPARE(kept.curveReports.size(), whole.curveReports.size());
        for (std::size_t c = 0; c < whole.routeRoadside.size(); ++c) {
            const QString diff = RoadsideDifference(kept.routeRoadside[c], whole.routeRoadside[c]);
            QVERIFY2(diff.isEmpty(), qPrintable(where + QString(", W%1: ").arg(c + 1) + diff));
            QCOMPARE(ReportText(*kept.curveReports[c]), ReportText(*whole.curveReports[c]));
            // A curve is counted when it has curbs and they compare equal to the curbs it had in
            // the previous design.
            if (c < before.routeRoadside.size() && kept.routeRoadside[c].curbs &&
                kept.routeRoadside[c].curbs == before.routeRoadside[c].curbs)
                ++keptCurbs;
        }
        // Only the number of ramp overlaps is compared.
        QCOMPARE(kept.rampOverlaps.size(), whole.rampOverlaps.size());
    }
    // Most edits leave most curves alone.
    QVERIFY2(keptCurbs > 100, qPrintable(QString::number(keptCurbs)));
}

// Builds main without a Qt application object.
QTEST_APPLESS_MAIN(RouteDesignTest)
#include "test_route_design.moc"
