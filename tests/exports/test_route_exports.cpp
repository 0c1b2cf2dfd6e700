// A route's deliverables: the LandXML alignment of every curve, the table, IFC and DXF along
// the whole route, and this program's own LandXML routes read back as the same route.
#include <QtTest>

#include <charconv>
#include <cmath>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "exports/dxf_design.h"
#include "exports/export_files.h"
#include "exports/landxml.h"
#include "exports/landxml_import.h"
#include "exports/setting_out.h"
#include "tests/support/random_designs.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;
using test::Legs;
using test::RouteInputs;
using test::RouteThrough;

namespace {

LandXmlMeta Meta() {
    return {"Trasa", kOwnApplication, "3.0", ExportTimeFor("1700000000", 0)};
}

// Three vertices, right, left, right, from km 2+500,25.
ComputedDesign ThreeVertexDesign() {
    const RouteInput route = RouteThrough(
        Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    return ComputeDesign(RouteInputs(route, ',', "2+500,25"));
}

int Run(const QString& program, const QStringList& args, QString& out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) return -1;
    out = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

// The file passes the schema and the independent geometric checker.
QString Validate(const std::string& xml, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return "cannot write " + path;
    f.write(xml.data(), qint64(xml.size()));
    f.close();
    QString out;
    if (Run("xmllint", {"--noout", "--schema", VZ_LANDXML_XSD, path}, out) != 0) return out;
    if (Run("/usr/bin/python3", {VZ_LANDXML_CHECKER, path}, out) != 0) return out;
    return {};
}

// `value` as the export prints it (six decimals), trailing zeros dropped, separator `sep`.
QString Printed(double value, char sep) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6).ptr;
    QString s = QString::fromLatin1(buf, int(end - buf));
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s.replace('.', QChar(sep));
}

} // namespace

class RouteExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void landXmlHoldsTheWholeRoute();
    void touchingCurvesLeaveNoTangent();
    void everyExportCoversTheRoute();
    void ownRoutesComeBack();

  private:
    QTemporaryDir dir_;
};

// One alignment from the start station with every element in order, the points P1, W1 … W3, P2
// and every main point named with its vertex number where the elements put them.
void RouteExportsTest::landXmlHoldsTheWholeRoute() {
    const ComputedDesign d = ThreeVertexDesign();
    QVERIFY(d.Computed());
    const ExactAlignment& axis = *d.ExactAxis();
    const std::string xml = WriteLandXml(axis, Meta());
    const QString fault = Validate(xml, dir_.filePath("trasa.xml"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QString text = QString::fromStdString(xml);
    QCOMPARE(text.count("<Alignment "), 1);
    QVERIFY(text.contains("staStart=\"2500.250000\""));
    // Line, then clothoid, arc, clothoid and a line at every vertex.
    QCOMPARE(text.count("<Line "), 4);
    QCOMPARE(text.count("<Spiral "), 6);
    QCOMPARE(text.count("<Curve "), 3);
    for (const char* name :
         {"P1",  "W1",   "W2",   "W3",   "P2",  "PK1", "PŁK1", "ŚŁK1", "KŁK1", "KK1",
          "PK2", "PŁK2", "ŚŁK2", "KŁK2", "KK2", "PK3", "PŁK3", "ŚŁK3", "KŁK3", "KK3"})
        QVERIFY2(text.contains("<CgPoint name=\"" + QString(name) + "\">"), name);
    QCOMPARE(text.count("<CgPoint "), 20);
    // The curves turn right, left, right: each clothoid with its own curve.
    QCOMPARE(text.count("rot=\"cw\""), 6);
    QCOMPARE(text.count("rot=\"ccw\""), 3);
}

// Reverse curves touching on their common leg: no tangent of zero length between them. (The
// exact axis is built here from the route itself: the plan's 32-bit solver takes each of these
// curves about 1.2 mm longer on its tangents, so that a design laid to touch by the plan keeps
// a tangent of a few millimetres in the exact axis.)
void RouteExportsTest::touchingCurvesLeaveNoTangent() {
    // W1 turns 0.6 rad right, W2 0.6 rad left with equal R and A: both curves take the same
    // length of their common leg, which is made exactly that long.
    const auto route = [](double leg) {
        ExactRoute r;
        const std::vector<PlanPoint> p = Legs({0, 0}, 0.3, {600, leg, 600}, {-0.6, 0.6});
        r.start = p[0];
        r.vertices = {{p[1], 300, 150, 150}, {p[2], 300, 150, 150}};
        r.end = p[3];
        r.startStation = 100;
        return r;
    };
    const auto probe = ExactAlignment::Build(route(1000));
    QVERIFY(probe);
    const auto axis = ExactAlignment::Build(route(probe->Curves()[0].T2 + probe->Curves()[1].T1));
    QVERIFY(axis);
    QVERIFY(std::fabs(axis->Curves()[0].tangentAfter) < 1e-6);
    const std::string xml = WriteLandXml(*axis, Meta());
    const QString fault = Validate(xml, dir_.filePath("styczne.xml"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QString text = QString::fromStdString(xml);
    QCOMPARE(text.count("<Line "), 2); // before W1 and after W2 only
    QCOMPARE(text.count("<Spiral "), 4);
    QVERIFY(!text.contains("length=\"0.000000\""));
    // Read back, the curves meeting without a straight are two, each at its own vertex.
    const LandXmlImportResult found = ImportLandXml(QByteArray::fromStdString(xml), '.');
    QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
    QVERIFY(found.route);
    QCOMPARE(found.groups.size(), std::size_t(2));
    for (std::size_t i = 0; i < 2; ++i) {
        const PlanPoint w = axis->Curves()[i].vertex, got = found.groups[i].w;
        QVERIFY(std::hypot(got.u - w.u, got.v - w.v) < 1e-4);
    }
}

// The table, the IFC alignment and the DXF axis run from Punkt 1 through every curve to
// Punkt 2.
void RouteExportsTest::everyExportCoversTheRoute() {
    const ComputedDesign d = ThreeVertexDesign();
    const ExactAlignment& axis = *d.ExactAxis();

    const std::vector<SettingOutRow> rows = SettingOutRows(axis, 20);
    QCOMPARE(rows.front().station, 2500.25);
    QCOMPARE(rows.front().name, std::string("P1"));
    QCOMPARE(rows.back().name, std::string("P2"));
    QVERIFY(std::fabs(rows.back().station - axis.EndStation()) < 1e-9);
    QStringList named;
    for (const SettingOutRow& r : rows)
        if (!r.name.empty()) named << QString::fromStdString(r.name);
    QCOMPARE(named.size(), 2 + 15);
    QVERIFY(named.contains("KK3") && named.contains("ŚŁK2"));

    const QByteArray ifc = IfcExportBytes(d, "trasa", 1700000000).bytes;
    // One segment per element and the closing one of zero length.
    QCOMPARE(int(ifc.count("IFCALIGNMENTHORIZONTALSEGMENT(")), int(axis.Elements().size()) + 1);
    QCOMPARE(int(ifc.count(".CIRCULARARC.")), 3);
    QVERIFY(ifc.contains("Pset_Stationing"));

    // The DXF axis: its layer OS holds the three arcs, and its lines reach Punkt 2.
    const dxf::DxfDocument dxfFile = dxf::PlanDxfDocument(d, ',');
    QVERIFY2(dxfFile.error.empty(), dxfFile.error.c_str());
    const QStringList lines = QString::fromStdString(dxfFile.bytes).split('\n');
    int arcs = 0;
    QString entity, layer;
    double reach = 1e300;
    const PlanPoint end = axis.EndPoint();
    double x = 0;
    for (int k = 0; k + 1 < lines.size(); k += 2) {
        const int code = lines[k].trimmed().toInt();
        const QString value = lines[k + 1].trimmed();
        if (code == 0) {
            if (entity == "ARC" && layer == "OS") ++arcs;
            entity = value;
            layer.clear();
        }
        if (code == 8) layer = value;
        if (layer != "OS") continue;
        if (code == 10 || code == 11) x = value.toDouble(); // DXF X is the easting
        if (code == 20 || code == 21)
            reach = std::min(reach, std::hypot(x - end.u, value.toDouble() - end.v));
    }
    QCOMPARE(arcs, 3);
    QVERIFY2(reach < 1e-3, qPrintable(QString::number(reach)));

    // The curbs and ramps of every curve: each arc's middle has a curb vertex on both sides
    // about half the width away, and each curve has its ramps' labels.
    std::vector<PlanPoint> curb;
    QStringList rampTexts;
    for (int k = 0; k + 1 < lines.size(); k += 2) {
        const int code = lines[k].trimmed().toInt();
        const QString value = lines[k + 1].trimmed();
        if (code == 0) layer.clear();
        if (code == 8) layer = value;
        if (layer == "RAMPY" && code == 1) rampTexts << value;
        if (layer != "KRAWEZNIKI") continue;
        if (code == 10) x = value.toDouble();
        if (code == 20) curb.push_back({x, value.toDouble()});
    }
    const double h = d.design.halfWidth;
    for (const RouteCurve& c : d.design.route->Curves()) {
        const ArcBlock& arc = c.alignment.layout.ArcBlock;
        const PlanPoint mid{arc.ArcMidU + d.design.origin.u, arc.ArcMidV + d.design.origin.v};
        int sides = 0;
        for (const PlanPoint& p : curb) {
            const double r = std::hypot(p.u - mid.u, p.v - mid.v);
            sides += r > h - 0.01 && r < h + 0.6;
        }
        QVERIFY2(sides >= 2, qPrintable(QString("W%1").arg(&c - &d.design.route->Curves()[0] + 1)));
    }
    QCOMPARE(int(rampTexts.filter(QRegularExpression("^S1 RAMPA")).size()), 3);
    QCOMPARE(int(rampTexts.filter(QRegularExpression("^K2 RAMPA")).size()), 3);
}

// 100 random routes of 1 to 6 vertices (left and right, reverse and same-sense neighbours,
// plain arcs, near the origin and on the national grid, start stations anywhere up to km 1000):
// exported and imported, the same route: its vertices within 1 mm, R and A as the file prints
// them, the start station exactly.
void RouteExportsTest::ownRoutesComeBack() {
    test::Random r(30);
    double worst = 0, worstA = 0;
    int routes = 0;
    while (routes < 100) {
        const std::size_t n = std::size_t(1 + routes % 6);
        std::vector<double> lengths, turns;
        for (std::size_t k = 0; k <= n; ++k)
            lengths.push_back(r.Uniform(800, 1300));
        for (std::size_t k = 0; k < n; ++k)
            turns.push_back((r.Chance(0.5) ? 1 : -1) * r.Uniform(0.25, 0.9));
        const PlanPoint from = r.Chance(0.5) ? PlanPoint{r.Uniform(-1e3, 1e3), r.Uniform(-1e3, 1e3)}
                                             : PlanPoint{6.5e6 + r.Uniform(0, 1e4), 5.8e6};
        RouteInput route =
            RouteThrough(Legs(from, r.Uniform(0, 6.28), lengths, turns), 300, 150, 150);
        for (RouteVertex& v : route.vertices) {
            v.radius = float(std::round(r.Uniform(150, 450) * 100) / 100);
            const bool plainArc = r.Chance(0.1);
            v.a1 = plainArc ? 0 : float(std::round(r.Uniform(0.4, 0.9) * v.radius * 100) / 100);
            v.a2 = plainArc ? 0 : float(std::round(r.Uniform(0.4, 0.9) * v.radius * 100) / 100);
        }
        const char sep = routes % 2 ? ',' : '.';
        const QString station = QString::number(r.Below(1000000)) + sep + "37";
        const DesignInputs in = RouteInputs(route, sep, station.toStdString());
        const ComputedDesign d = ComputeDesign(in);
        if (!d.Computed()) continue; // curves that overlap: another route
        ++routes;
        const ExactAlignment& axis = *d.ExactAxis();
        const std::string xml = WriteLandXml(axis, Meta());
        const LandXmlImportResult found = ImportLandXml(QByteArray::fromStdString(xml), sep);
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
        QVERIFY(found.route);
        QCOMPARE(found.groups.size(), n);
        const LandXmlDesign back = DesignFromRoute(found.groups, FactoryDesignInputs(sep), sep);
        QVERIFY2(back.inputs, qPrintable(back.error));
        QVERIFY2(back.differences.isEmpty(), qPrintable(back.differences));
        const DesignInputs& got = *back.inputs;
        QCOMPARE(got.VertexCount(), n);
        QCOMPARE(got.startStation.value, in.startStation.value);
        const auto gap = [](const SurveyPointInput& a, const SurveyPointInput& b) {
            return std::hypot(*a.x.value - *b.x.value, *a.y.value - *b.y.value);
        };
        worst = std::max({worst, gap(got.point1, in.point1), gap(got.point2, in.point2)});
        for (std::size_t i = 0; i < n; ++i) {
            const VertexInput want = in.Vertex(i), have = got.Vertex(i);
            worst = std::max(worst, gap(have.point, want.point));
            const ExactCurve& c = axis.Curves()[i];
            QVERIFY(c.vertex.u == *want.point.y.value && c.vertex.v == *want.point.x.value);
            // R as the solver laid it, to the digits the file prints. A as the file prints the
            // clothoids: an A the criteria hold at their bound only to 32 bits is taken a
            // little smaller by the exact axis, so that its clothoids meet at the crown.
            const ExactRoute laid =
                d.design.route
                    ? d.design.route->Exact()
                    : RouteOf(ExactDesignFromLayout(d.design.alignment.layout, {}, {}, {}, 0));
            const ExactVertex& v = laid.vertices[i];
            QCOMPARE(QString::fromStdString(have.radius.text), Printed(v.R, sep));
            for (const auto& [typed, asked] : {std::pair{have.a1, v.A1}, {have.a2, v.A2}}) {
                QCOMPARE(QString::fromStdString(typed.text), Printed(*typed.value, sep));
                const double off = std::fabs(*typed.value - asked);
                QVERIFY2(off <= 2e-7 * asked + 5e-7, qPrintable(QString::number(off)));
                worstA = std::max(worstA, off / std::max(asked, 1.0));
            }
        }
        QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
        // The route read back lays the same axis.
        const ComputedDesign again = ComputeDesign(got);
        QVERIFY(again.Computed());
        QVERIFY(std::fabs(again.ExactAxis()->EndStation() - axis.EndStation()) < 1e-3);
    }
    qInfo("largest difference of a point read back: %.3g m; of an A: %.3g of its value", worst,
          worstA);
}

QTEST_GUILESS_MAIN(RouteExportsTest)
#include "test_route_exports.moc"
