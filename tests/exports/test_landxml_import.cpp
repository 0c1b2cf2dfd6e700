// LandXML import: our own export of random designs comes back as the same design, files from
// another program in other units and rotations read, and every bad file gives one message.
#include <QtTest>

#include <cmath>
#include <random>

#include "design/computed_design.h"
#include "design/design.h"
#include "design/factory_design.h"
#include "exports/landxml.h"
#include "exports/landxml_import.h"
#include "exports/setting_out.h"
#include "geometry/exact_alignment.h"
#include "tests/support/foreign_landxml.h"

using namespace vz;
using test::Foreign;
using test::Style;

namespace {

// Checks the LandXML import from several directions. Random designs go out through WriteLandXml
// and back through ImportLandXml, and must reproduce their inputs and main points. ImportLandXml
// yields curve groups plus a summary, warnings, the file's tolerance and the largest deviation
// found. DesignFromGroup merges one group into a set of base inputs, and ImportSingleCurve does
// both steps but refuses files with more than one curve. Files in other programs' styles come from
// Foreign, with other angle units, conventions, rounding and feet. Every broken file must give no
// groups and one single-line error that is the same from both entry points.
constexpr double kPi = 3.14159265358979323846;

PlanPoint Survey(const SurveyPointInput& p) {
    // Both values are dereferenced without a check. The input's y is the easting (u) and x the
    // northing (v).
    return {*p.y.value, *p.x.value};
}

double Gap(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

QString Text(double v, char sep, int decimals = 4) {
    // Formats with fixed decimals and then swaps the dot for the separator. For example,
    // Text(12.5, ',', 1) gives "12,5".
    return QString::number(v, 'f', decimals).replace('.', QLatin1Char(sep));
}

// The factory design with the polygon and the curve replaced.
DesignInputs Inputs(char sep, PlanPoint p1, PlanPoint w, PlanPoint p2, double R, double A1,
                    double A2) {
    DesignInputs in = FactoryDesignInputs(sep);
    // Each number goes through ReadNumberInput as typed text with four decimals, so inputs are
    // rounded to 0.1 mm the same way a user's text would be.
    const auto n = [sep](double v) { return ReadNumberInput(Text(v, sep).toStdString(), sep); };
    // x takes v (northing) and y takes u (easting), which is the reverse of Survey.
    in.point1 = {n(p1.v), n(p1.u)};
    in.vertex = {n(w.v), n(w.u)};
    in.point2 = {n(p2.v), n(p2.u)};
    in.radius = n(R);
    in.a1 = n(A1);
    in.a2 = n(A2);
    return in;
}

std::string Export(const ExactAlignment& axis) {
    // The meta and epoch are fixed, so the export bytes are the same on every run.
    return WriteLandXml(axis, {"Oś", "Vuzazoz", "3.0", ExportTimeFor("1700000000", 0)});
}

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The axis of the inputs as the plan shows it.
std::optional<ExactAlignment> AxisOf(const DesignInputs& in) {
    return ExactAxisOf(in, ComputeAxis(in, false));
}

// Two curves in one alignment: P1–W1–W2 and W1–W2–P3, joined by the straight between them.
std::vector<AlignmentElement> TwoCurves(PlanPoint p1, PlanPoint w1, PlanPoint w2, PlanPoint p3) {
    // The first curve has R 150 with A1 90 and A2 110. The second is a plain arc of R 300 on
    // W1–W2–P3, so its first element is the straight that leaves the W1–W2 tangent.
    const auto a = ExactAlignment::Build({p1, w1, w2, 150, 90, 110, 0});
    const auto b = ExactAlignment::Build({w1, w2, p3, 300, 0, 0, 0});
    if (!a || !b) qFatal("no axis");
    // Drops the first curve's last straight, which runs toward W2. The second curve's first
    // straight takes its place, stretched back to start where the first curve ends.
    std::vector<AlignmentElement> out(a->Elements().begin(), a->Elements().end() - 1);
    AlignmentElement joint = b->Elements().front();
    joint.start = a->Elements().back().start;
    // The length is recomputed from the new end points. This assumes W1–W2 is long enough for the
    // two curves not to overlap.
    joint.length = Gap(joint.start, joint.end);
    out.push_back(joint);
    out.insert(out.end(), b->Elements().begin() + 1, b->Elements().end());
    return out;
}

// The labels of the curve groups of `elements` following on from station `start`.
QStringList Labels(const std::vector<AlignmentElement>& elements, double start,
                   const QStringList& curves) {
    QStringList out;
    // s is the running station, the start plus the lengths of all elements walked so far.
    double s = start, groupStart = 0;
    bool inCurve = false;
    for (const AlignmentElement& e : elements) {
        const bool curve = e.kind != ElementKind::Line;
        // A group starts at the first non-line element after a line, so clothoid, arc, clothoid
        // form one group.
        if (curve && !inCurve) groupStart = s;
        // A label is written only when a straight follows the group, so a curve at the very end of
        // the list gets no label. curves.value gives an empty text when there are fewer texts than
        // groups.
        if (!curve && inCurve)
            out << QString("%1 – %2: %3")
                       .arg(QString::fromStdString(PolishStation(groupStart, ',')),
                            QString::fromStdString(PolishStation(s, ',')),
                            curves.value(static_cast<int>(out.size())));
        inCurve = curve;
        s += e.length;
    }
    return out;
}

} // namespace

class LandXmlImportTest : public QObject {
    Q_OBJECT
  private slots:
    void randomDesignsComeBack();
    void fileAOutsideRangeIsKept_data();
    void fileAOutsideRangeIsKept();
    void otherProgramsFiles_data();
    void otherProgramsFiles();
    void conventionsUnitsAndRounding_data();
    void conventionsUnitsAndRounding();
    void directionsThatDoNotFit_data();
    void directionsThatDoNotFit();
    void clockwiseExportComesBack();
    void badFiles_data();
    void badFiles();
};

void LandXmlImportTest::randomDesignsComeBack() {
    // The seed is fixed, so every run tests the same 300 designs.
    std::mt19937_64 rng(20261216);
    const auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    int left = 0, right = 0, plain = 0, clamped = 0, grid = 0, crown = 0, tested = 0;
    for (int i = 0; i < 300; ++i) {
        // Odd rows use the comma as decimal separator and even rows the dot. Every third row sits
        // on the national grid.
        const char sep = i % 2 ? ',' : '.';
        const bool onGrid = i % 3 == 0;
        const PlanPoint w = onGrid ? PlanPoint{uni(6.4e6, 6.6e6), uni(5.7e6, 5.9e6)}
                                   : PlanPoint{uni(-500, 500), uni(-500, 500)};
        const double h1 = uni(0, 2 * kPi); // every quadrant
        // A positive turn bends counter-clockwise, which is counted as left below. Two rows in
        // every four turn each way.
        const double turn = (i % 4 < 2 ? 1 : -1) * uni(0.2, 2.4);
        const double R = uni(60, 900);
        const bool arcOnly = i % 7 == 0;
        // Every seventh row is a plain arc. Elsewhere each A is drawn from 0.3R to 1.3R, so some
        // exceed what the criteria allow and get clamped.
        const double A1 = arcOnly ? 0 : uni(0.3, 1.3) * R, A2 = arcOnly ? 0 : uni(0.3, 1.3) * R;
        const double e1 = uni(250, 900), e2 = uni(250, 900);
        // P1 lies e1 back along heading h1 from W, and P2 lies e2 on along h1 + turn.
        const PlanPoint p1{w.u - e1 * std::cos(h1), w.v - e1 * std::sin(h1)};
        const PlanPoint p2{w.u + e2 * std::cos(h1 + turn), w.v + e2 * std::sin(h1 + turn)};
        const DesignInputs in = Inputs(sep, p1, w, p2, R, A1, A2);
        const Design d = ComputeAxis(in, false);
        const auto axis = ExactAxisOf(in, d);
        // Designs that ExactAxisOf cannot lay out are skipped. They do not count toward `tested`.
        if (!axis) continue;
        // Clothoids that use up the whole arc meet at the crown.
        const bool atCrown =
            std::none_of(axis->Elements().begin(), axis->Elements().end(),
                         [](const AlignmentElement& e) { return e.kind == ElementKind::Arc; });
        const LandXmlImportResult r = ImportLandXml(Bytes(Export(*axis)), sep);
        const QString where = QString("design %1: %2").arg(i).arg(r.error);
        QVERIFY2(r.error.isEmpty() && r.groups.size() == 1, qPrintable(where));
        // Empty `differences` means the group went into the base inputs without anything being
        // adjusted.
        const LandXmlDesign back = DesignFromGroup(r.groups[0], FactoryDesignInputs(sep), sep);
        QVERIFY2(back.inputs && back.differences.isEmpty(),
                 qPrintable(where + back.error + back.differences));
        // The inputs: W as typed, Punkt 1 and 2 where the axis starts and ends, R, and A as
        // the plan laid them out (after the criteria).
        QVERIFY2(Gap(Survey(back.inputs->vertex), w) < 1e-3, qPrintable(where));
        QVERIFY2(Gap(Survey(back.inputs->point1), axis->StartPoint()) < 1e-3, qPrintable(where));
        QVERIFY2(Gap(Survey(back.inputs->point2), axis->EndPoint()) < 1e-3, qPrintable(where));
        // The radius read back is compared with the radius of the layout, not with the drawn R.
        QVERIFY(std::fabs(*back.inputs->radius.value - d.alignment.layout.ArcBlock.Radius) < 1e-3);
        // Laying out the read inputs again must give the same clothoid A values and the same main
        // points, all to within 1e-3.
        const Design d2 = ComputeAxis(*back.inputs, false);
        const CurveLayout &l1 = d.alignment.layout, &l2 = d2.alignment.layout;
        QCOMPARE(l2.HasClothoids, l1.HasClothoids);
        QVERIFY2(std::fabs(l2.Clothoid1.A - l1.Clothoid1.A) < 1e-3, qPrintable(where));
        QVERIFY2(std::fabs(l2.Clothoid2.A - l1.Clothoid2.A) < 1e-3, qPrintable(where));
        const auto axis2 = AxisOf(*back.inputs);
        QVERIFY(axis2 && axis2->MainPoints().size() == axis->MainPoints().size());
        for (std::size_t k = 0; k < axis->MainPoints().size(); ++k) {
            QVERIFY2(Gap(axis2->MainPoints()[k].point, axis->MainPoints()[k].point) < 1e-3,
                     qPrintable(where));
        }
        ++tested;
        (turn > 0 ? left : right)++;
        plain += arcOnly;
        grid += onGrid;
        crown += atCrown;
        // A row counts as clamped when either A of the layout differs from the drawn value by more
        // than 0.01.
        clamped += !arcOnly &&
                   (std::fabs(l1.Clothoid1.A - A1) > 0.01 || std::fabs(l1.Clothoid2.A - A2) > 0.01);
    }
    // The sample covers what goes wrong elsewhere.
    QVERIFY2(tested > 200 && left > 50 && right > 50 && plain > 20 && clamped > 20 && grid > 50 &&
                 crown > 0,
             qPrintable(QString("%1 %2 %3 %4 %5 %6")
                            .arg(tested)
                            .arg(left)
                            .arg(right)
                            .arg(plain)
                            .arg(clamped)
                            .arg(grid)));
}

void LandXmlImportTest::fileAOutsideRangeIsKept_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::addColumn<double>("start");
    // Each snippet replaces a closing tag it begins with, so the tag stays in the file.
    QTest::addColumn<QString>("speeds");  // DesignSpeed elements put into the file
    QTest::addColumn<QString>("station"); // the design's start station as the field holds it
    QTest::addColumn<QString>("speed");   // the design speed as its list holds it
    QTest::addColumn<bool>("onlyCheck");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("differences");
    // Placed inside the alignment: a DesignSpeed from station 0.
    const QString inAlignment = "</CoordGeom><DesignSpeed staStart='0' speed='%1'/>";
    // Placed after the alignments: a Roadway that lists "Oś", the name Export writes, among its
    // alignment references and gives a speed.
    const QString inRoadway = "</Alignments><Roadways><Roadway name='r' alignmentRefs='x Oś'>"
                              "<Speeds><DesignSpeed speed='%1'/></Speeds></Roadway></Roadways>";
    const QString switched = ": włączono „Kryteria: tylko sprawdzaj A”, projekt przyjmuje R i A "
                             "z pliku.";
    QTest::newRow("outside, no speed, comma")
        << ',' << 110.0 << 80.0 << 12.5 << ""
        << "12,5"
        << "50" << true
        << "A1 = 110,00 z pliku leży poza zakresem kryteriów 72,93 < 100,91" + switched << "";
    // At 70 km/h W1 is 120,81: the range is empty, and the file's A1 and A2 still stand.
    QTest::newRow("outside, speed in the alignment, point, km 1234")
        << '.' << 110.0 << 80.0 << 1234567.25 << inAlignment.arg(70) << "1234567.25"
        << "70" << true
        << "Prędkość projektowa z pliku: 70 km/h (p = 0.007).\nA1 = 110.00 i A2 = 80.00 z pliku "
           "leżą poza zakresem kryteriów 120.81 < 100.91" +
               switched
        << "";
    // At 60 km/h the range is 95,87 < 100,91.
    QTest::newRow("inside, speed of a roadway")
        << ',' << 98.0 << 97.0 << 0.0 << inRoadway.arg(60) << "0"
        << "60" << false << "Prędkość projektowa z pliku: 60 km/h (p = 0,008)."
        << "";
    // The speed in force where the curve begins: the later one starts beyond it.
    QTest::newRow("inside, two speeds along the alignment")
        << ',' << 90.0 << 80.0 << 0.0
        << "</CoordGeom><DesignSpeed staStart='0' speed='50'/>"
           "<DesignSpeed staStart='400' speed='80'/>"
        << "0"
        << "50" << false << "Prędkość projektowa z pliku: 50 km/h (p = 0,009)."
        << "";
    // A start station of −20 is not taken over. The station field stays "0", and the clamping is
    // reported in `differences`.
    QTest::newRow("outside, a start station below 0")
        << ',' << 110.0 << 80.0 << -20.0 << ""
        << "0"
        << "50" << true
        << "A1 = 110,00 z pliku leży poza zakresem kryteriów 72,93 < 100,91" + switched
        << "Pikieta początku -0+020,00 poza zakresem od 0 do 10 000 km, projekt zaczyna się od "
           "0+000,00";
}

// A file whose A lies outside the criteria's range switches "Kryteria: tylko sprawdzaj A" on
// and is laid with its own R and A (A1 = 110 lies above W5 and W6 but fits the deflection with
// A2 = 80); its start station and design speed are taken over; the report names both.
void LandXmlImportTest::fileAOutsideRangeIsKept() {
    QFETCH(char, sep);
    QFETCH(double, a1);
    QFETCH(double, a2);
    QFETCH(double, start);
    QFETCH(QString, speeds);
    QFETCH(QString, station);
    QFETCH(QString, speed);
    QFETCH(bool, onlyCheck);
    QFETCH(QString, notes);
    QFETCH(QString, differences);
    const DesignInputs factory = FactoryDesignInputs(sep);
    // ExactAlignment::Build applies no criteria, so the file carries A1 and A2 exactly as given,
    // even when they lie outside the range the criteria would allow.
    const auto axis = ExactAlignment::Build({Survey(factory.point1), Survey(factory.vertex),
                                             Survey(factory.point2), 120, a1, a2, start});
    QVERIFY(axis);
    QByteArray xml = Bytes(Export(*axis));
    if (!speeds.isEmpty()) {
        const QByteArray at = speeds.contains("Roadway") ? "</Alignments>" : "</CoordGeom>";
        QVERIFY(xml.contains(at));
        // The speed elements go in at the position of that closing tag, which must be present in
        // the export.
        xml.replace(at, speeds.toUtf8());
    }
    const LandXmlDesign d = ImportSingleCurve(xml, factory, sep);
    QVERIFY2(d.inputs, qPrintable(d.error));
    QCOMPARE(d.notes.join('\n'), notes);
    QCOMPARE(d.differences, differences);
    QCOMPARE(d.inputs->onlyCheckA, onlyCheck);
    // Every row uses a whole-number A1, so zero decimals match the field's text.
    QCOMPARE(QString::fromStdString(d.inputs->a1.text), Text(a1, sep, 0));
    QCOMPARE(QString::fromStdString(d.inputs->startStation.text), station);
    QCOMPARE(QString::fromStdString(d.inputs->speed.text), speed);
    // The file's A laid exactly.
    const Design laid = ComputeAxis(*d.inputs, false);
    QVERIFY(laid.computed && laid.alignment.layout.HasClothoids);
    QCOMPARE(laid.alignment.layout.Clothoid1.A, a1);
    QCOMPARE(laid.alignment.layout.Clothoid2.A, a2);
    // Everything else of the design is the current one.
    DesignInputs rest = *d.inputs;
    rest.point1 = factory.point1;
    rest.vertex = factory.vertex;
    rest.point2 = factory.point2;
    rest.radius = factory.radius;
    rest.a1 = factory.a1;
    rest.a2 = factory.a2;
    rest.startStation = factory.startStation;
    rest.speed = factory.speed;
    rest.rampGradient = factory.rampGradient;
    rest.onlyCheckA = factory.onlyCheckA;
    QVERIFY(rest == factory);
}

void LandXmlImportTest::otherProgramsFiles_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("labels");
    const PlanPoint g{6500000, 5800000};
    const auto at = [&](double u, double v) { return PlanPoint{g.u + u, g.v + v}; };
    // The right turn has clothoids with A1 120 and A2 90. The left turn is a plain arc with a
    // start station of 1000.
    const auto right =
        ExactAlignment::Build({at(-300, -200), at(0, 0), at(350, -20), 200, 120, 90, 0});
    const auto left = ExactAlignment::Build({at(0, -400), at(0, 0), at(-300, 300), 250, 0, 0, 0});
    if (!right || !left) qFatal("no axis");
    const QString clothoids = "A1 = 120,00, R = 200,00, A2 = 90,00";
    // The expected labels come from the same elements through Labels, so their stations follow the
    // element lengths.
    QTest::newRow("grads, right turn, clothoids")
        << Foreign(right->Elements(), "grads", 0) << Labels(right->Elements(), 0, {clothoids});
    QTest::newRow("decimal degrees, left turn, plain arc")
        << Foreign(left->Elements(), "decimal degrees", 1000)
        << Labels(left->Elements(), 1000, {"łuk R = 250,00"});
    // Clothoids given by Start, PI and End alone: L = 2Rτ, A = √(RL).
    QTest::newRow("clothoids without length or A")
        << QString::fromUtf8(Foreign(right->Elements(), "grads", 0))
               .replace(QRegularExpression("<Spiral length='[0-9.]+'"), "<Spiral")
               .toUtf8()
        << Labels(right->Elements(), 0, {clothoids});
    QTest::newRow("a feature among the elements")
        << Foreign(right->Elements(), "grads", 0)
               .replace("<CoordGeom>", "<CoordGeom><Feature name='x'><Property label='a' "
                                       "value='b'/></Feature>")
        << Labels(right->Elements(), 0, {clothoids});
    // W1 is at the grid origin, W2 400 m east and 400 m north of it, and P3 500 m north of W2.
    const auto two = TwoCurves(at(-500, 0), at(0, 0), at(400, 400), at(400, 900));
    const QStringList labels =
        Labels(two, 0, {"A1 = 90,00, R = 150,00, A2 = 110,00", "łuk R = 300,00"});
    QTest::newRow("radians, two curves") << Foreign(two, "radians", 0) << labels;
    // Guards the data itself. If TwoCurves yields something other than two groups starting at a
    // station of the form 0+…, the whole binary aborts.
    if (labels.size() != 2 || !labels[0].startsWith("0+")) qFatal("two curves expected");
    // A reverse curve without a straight between its arcs is two curves of a route.
    QTest::newRow("reverse curve")
        << QByteArray("<LandXML version='1.2'><Alignments><Alignment name='a'><CoordGeom>"
                      "<Line><Start>0 -100</Start><End>0 0</End></Line>"
                      "<Curve rot='ccw'><Start>0 0</Start><Center>200 0</Center>"
                      "<End>8.932702 59.104041</End></Curve>"
                      "<Curve rot='cw'><Start>8.932702 59.104041</Start>"
                      "<Center>-373.201893 177.312124</Center><End>26.798107 177.312124</End>"
                      "</Curve><Line><Start>26.798107 177.312124</Start>"
                      "<End>26.798107 277.312124</End></Line>"
                      "</CoordGeom></Alignment></Alignments></LandXML>")
        << QStringList{"0+100,00 – 0+160,00: łuk R = 200,00",
                       "0+160,00 – 0+280,00: łuk R = 400,00"};
}

void LandXmlImportTest::otherProgramsFiles() {
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, labels);
    const LandXmlImportResult r = ImportLandXml(xml, ',');
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QStringList got;
    for (const LandXmlCurveGroup& g : r.groups)
        got << QString::fromStdString(g.label);
    QCOMPARE(got, labels);
    for (const LandXmlCurveGroup& g : r.groups) {
        const LandXmlDesign d = DesignFromGroup(g, FactoryDesignInputs(','), ',');
        QVERIFY2(d.inputs, qPrintable(d.error));
        const auto axis = AxisOf(*d.inputs);
        QVERIFY(axis);
        // The curve the design lays out starts and ends where the file's does.
        QVERIFY(std::fabs(axis->MainPoints().back().station - axis->MainPoints().front().station -
                          (g.endStation - g.startStation)) < 2e-3 ||
                !d.differences.isEmpty());
    }
    if (labels.size() > 1) {
        // A file with several curves gives no inputs from ImportSingleCurve. The error must give
        // the count and name the second curve's label.
        const LandXmlDesign none = ImportSingleCurve(xml, FactoryDesignInputs(','), ',');
        QVERIFY(!none.inputs);
        QVERIFY2(none.error.contains("2 łuków") && none.error.contains(labels[1]),
                 qPrintable(none.error));
    }
}

void LandXmlImportTest::conventionsUnitsAndRounding_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("summary"); // the summary's line on the directions
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("start");
    const PlanPoint g{6500000, 5800000};
    const auto at = [&](double u, double v) { return PlanPoint{g.u + u, g.v + v}; };
    const auto right =
        ExactAlignment::Build({at(-300, -200), at(0, 0), at(350, -20), 200, 120, 90, 0});
    // This axis is built at the origin rather than on the grid.
    const auto left = ExactAlignment::Build({{0, -400}, {0, 0}, {-300, 300}, 250, 100, 100, 0});
    if (!right || !left) qFatal("no axis");
    const QString ccw = "od północy przeciwnie do ruchu wskazówek zegara";
    const QString cw = "azymuty od północy zgodnie z ruchem wskazówek zegara";
    const QString v11 = "http://www.landxml.org/schema/LandXML-1.1";
    const QString national = "urn:example:national-road-profile:2.0";
    const struct {
        const char* name;
        // This binds by reference to `right` and `left`, which live until the loop below has
        // finished.
        const ExactAlignment& axis;
        const char* unit;
        Style style;
        double start;
        double tolerance;
    } rows[] = {
        {"ccw, radians, 5 decimals, right turn", *right, "radians", {}, 0, 0.005},
        {"cw, radians, 5 decimals, right turn", *right, "radians", {true}, 0, 0.005},
        {"cw, grads, millimetres, km 12", *right, "grads", {true, 3}, 12000.5, 0.005},
        {"ccw, grads, millimetres, left turn", *left, "grads", {false, 3}, 0, 0.005},
        {"cw, decimal degrees, centimetres, left turn",
         *left,
         "decimal degrees",
         {true, 2},
         250,
         0.02},
        {"ccw, decimal degrees, centimetres", *right, "decimal degrees", {false, 2}, 0, 0.02},
        {"cw, dd.mm.ss, millimetres", *right, "decimal dd.mm.ss", {true, 3}, 1000, 0.005},
        {"ccw, dd.mm.ss, centimetres, left turn", *left, "decimal dd.mm.ss", {false, 2}, 0, 0.02},
        {"cw, grads, US survey feet to 0.01, km 3",
         *right,
         "grads",
         {true, 2, "USSurveyFoot"},
         3000,
         0.02 * 1200 / 3937},
        {"ccw, radians, international feet to 0.001",
         *left,
         "radians",
         {false, 3, "foot"},
         0,
         0.005},
        {"LandXML 1.1", *right, "radians", {false, 3, "meter", v11}, 0, 0.005},
        {"a national profile's namespace", *left, "grads", {true, 3, "meter", national}, 0, 0.005},
    };
    for (const auto& r : rows) {
        QTest::newRow(r.name) << Foreign(r.axis.Elements(), r.unit, r.start, r.style)
                              << (r.style.clockwise ? cw : ccw) << r.tolerance << r.start;
    }
}

// Files of other programs in either direction convention, every angle unit and rounded to
// millimetres or centimetres import as their curve, with the convention and the largest
// deviation in the summary.
void LandXmlImportTest::conventionsUnitsAndRounding() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, summary);
    QFETCH(double, tolerance);
    QFETCH(double, start);
    const LandXmlImportResult r = ImportLandXml(xml, ',');
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.groups.size(), std::size_t(1));
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));
    // Feet add a line naming the conversion.
    const bool feet = r.summary.size() == 3;
    QCOMPARE(r.summary.size(), xml.contains("<Imperial") ? 3 : 2);
    if (feet) QVERIFY2(r.summary[2].contains("przeliczone na metry"), qPrintable(r.summary[2]));
    QVERIFY2(r.summary[0].contains(summary) && r.summary[0].contains("zgodnych ze współrzędnymi"),
             qPrintable(r.summary[0]));
    QVERIFY(std::fabs(r.tolerance - tolerance) < 1e-12);
    // The file's tolerance is printed with three decimals and the largest deviation with four. The
    // deviation must stay within that tolerance.
    QVERIFY2(r.summary[1].contains(QString("tolerancja pliku %1 m").arg(Text(tolerance, ',', 3))),
             qPrintable(r.summary[1]));
    QVERIFY(r.largestDeviation <= tolerance);
    QVERIFY2(r.summary[1].contains(Text(r.largestDeviation, ',', 4) + " m"),
             qPrintable(r.summary[1]));
    const LandXmlCurveGroup& g = r.groups[0];
    // The station of P1 must equal the file's start station to within 1 mm.
    QVERIFY(std::fabs(g.p1Station - start) < 1e-3);
    const LandXmlDesign d = DesignFromGroup(g, FactoryDesignInputs(','), ',');
    QVERIFY2(d.inputs, qPrintable(d.error));
    const auto axis = AxisOf(*d.inputs);
    QVERIFY(axis);
}

void LandXmlImportTest::directionsThatDoNotFit_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("count");       // warnings
    QTest::addColumn<QString>("warning"); // what each warning reads
    QTest::addColumn<QString>("summary");
    const auto axis = ExactAlignment::Build({{-300, -200}, {0, 0}, {350, -20}, 200, 120, 90, 0});
    if (!axis) qFatal("no axis");
    const QByteArray good = Bytes(Export(*axis));
    // A regex tail shared by the mismatch warnings. The gap is printed with a decimal comma and
    // three decimals.
    const QString neither = "\" nie pasuje do współrzędnych w żadnej konwencji \\(różnica "
                            "[0-9]+,[0-9]{3} m na długości elementu\\); przyjęto kierunek ze "
                            "współrzędnych\\.$";
    QByteArray turned = good;
    // Inserts "1" just after the 10 characters of `dirStart="` in the first Curve, so the value
    // gains a leading digit. Only that one of the 8 directions is off, hence "7 z 8".
    turned.insert(turned.indexOf("dirStart=\"", turned.indexOf("<Curve")) + 10, "1");
    QTest::newRow("an arc's start direction off")
        << turned << 1 << "^Element 3 \\(Curve\\): dirStart=\"1[0-9.]+" + neither
        << "przeciwnie do ruchu wskazówek zegara (jak w schemacie LandXML), w radianach; "
           "zgodnych ze współrzędnymi 7 z 8.";
    QTest::newRow("radians declared as grads")
        << QByteArray(good).replace("directionUnit=\"radians\"", "directionUnit=\"grads\"") << 8
        << "^Element [1-5] \\((Line|Spiral|Curve)\\): dir(|Start|End)=\"[0-9.]+" + neither
        << "Kierunki: żaden z 8 nie pasuje do współrzędnych; przyjęto je ze współrzędnych.";
    // One element of a clockwise file written the schema's way.
    QByteArray mixed = Foreign(axis->Elements(), "grads", 0, {true});
    const QByteArray ccwFile = Foreign(axis->Elements(), "grads", 0);
    // Extracts the value between "<Line dir='" (11 characters) and the next quote.
    const auto lineDir = [](const QByteArray& x) {
        const qsizetype k = x.indexOf("<Line dir='") + 11;
        return x.mid(k, x.indexOf('\'', k) - k);
    };
    // The clockwise grads file gets the counter-clockwise file's value for its line direction. The
    // summary then expects 5 of its 6 directions to fit.
    mixed.replace("<Line dir='" + lineDir(mixed), "<Line dir='" + lineDir(ccwFile));
    QTest::newRow("a clockwise file with one line counter-clockwise")
        << mixed << 1
        << "^Element 1 \\(Line\\): dir=\"" + QRegularExpression::escape(lineDir(ccwFile)) +
               "\" liczy kierunek w innej konwencji niż reszta pliku; przyjęto kierunek ze "
               "współrzędnych\\.$"
        << "azymuty od północy zgodnie z ruchem wskazówek zegara, w gradach; zgodnych ze "
           "współrzędnymi 5 z 6.";
}

// A direction that fits not is named in a warning; the curve comes from the coordinates.
void LandXmlImportTest::directionsThatDoNotFit() {
    QFETCH(QByteArray, xml);
    QFETCH(int, count);
    QFETCH(QString, warning);
    QFETCH(QString, summary);
    const LandXmlImportResult r = ImportLandXml(xml, ',');
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.groups.size(), std::size_t(1));
    // Only the end of the first summary line is compared, because the start depends on the file's
    // convention.
    QVERIFY2(r.summary.value(0).endsWith(summary), qPrintable(r.summary.value(0)));
    QCOMPARE(r.warnings.size(), count);
    for (const QString& w : r.warnings)
        QVERIFY2(QRegularExpression(warning).match(w).hasMatch(), qPrintable(w));
    const LandXmlDesign d = DesignFromGroup(r.groups[0], FactoryDesignInputs(','), ',');
    QVERIFY2(d.inputs, qPrintable(d.error));
    // The report built from the result and the design must carry the first warning with its
    // "Uwaga: " prefix.
    QVERIFY(ImportReport(r, d).contains("Uwaga: " + r.warnings.value(0)));
}

// Our own export with clockwise azimuths comes back as the same curve, read as clockwise.
void LandXmlImportTest::clockwiseExportComesBack() {
    const auto axis = ExactAlignment::Build({{-300, -200}, {0, 0}, {350, -20}, 200, 120, 90, 7.5});
    QVERIFY(axis);
    LandXmlMeta meta{"Oś", "Inny", "1", ExportTimeFor("1700000000", 0)};
    // With a start station of 7.5, the written directions count clockwise from north.
    meta.directions = DirectionConvention::Clockwise;
    const std::string xml = WriteLandXml(*axis, meta);
    // The first line runs from (-300, -200) to the east-north-east: azimuth below 100 g, i.e.
    // below π/2 clockwise from north.
    const auto first = QString::fromStdString(xml).section("<Line", 1).section("dir=\"", 1);
    // From (−300, −200) to (0, 0) the azimuth is atan2(300, 200) ≈ 0.98 rad.
    QVERIFY(first.section('"', 0, 0).toDouble() < kPi / 2);
    const LandXmlImportResult r = ImportLandXml(Bytes(xml), '.');
    QVERIFY2(r.error.isEmpty() && r.warnings.isEmpty(), qPrintable(r.error + r.warnings.join(' ')));
    QVERIFY2(r.summary.value(0).contains("zgodnie z ruchem wskazówek zegara") &&
                 r.summary.value(0).contains("8 z 8"),
             qPrintable(r.summary.value(0)));
    QCOMPARE(r.groups.size(), std::size_t(1));
    // A1 must come back as exactly 120, with no rounding, and the deviation must stay below 1e-5
    // m.
    QCOMPARE(r.groups[0].A1, 120.0);
    QVERIFY(r.largestDeviation < 1e-5);
}

void LandXmlImportTest::badFiles_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message"); // a part of the one message
    const auto axis = ExactAlignment::Build({{-300, -200}, {0, 0}, {350, -20}, 200, 120, 90, 0});
    if (!axis) qFatal("no axis");
    const QByteArray good = Bytes(Export(*axis));
    // Aborts when the text to replace is absent, so a row can never end up testing an unchanged
    // file. replace swaps every occurrence of the text.
    const auto edit = [&](const char* from, const char* to) {
        QByteArray b = good;
        if (!b.contains(from)) qFatal("%s not in the file", from);
        return b.replace(from, to);
    };
    // Wraps the given elements in the smallest LandXML document with one alignment.
    const auto withElements = [&](const char* geom) {
        return QByteArray("<LandXML version='1.2'><Alignments><Alignment name='a'><CoordGeom>") +
               geom + "</CoordGeom></Alignment></Alignments></LandXML>";
    };
    QTest::newRow("empty") << QByteArray() << "pusty";
    QTest::newRow("not XML") << QByteArray("X;Y\n1;2\n") << "nie jest poprawnym dokumentem XML";
    // Cutting the export in half leaves unclosed elements. The message must give the line where
    // parsing stopped.
    QTest::newRow("broken XML") << good.left(good.size() / 2) << "wiersz";
    // A fuzzing finding: the toolkit's English message quoted an encoding name with its
    // newline, on two lines.
    // Fuzzing findings: texts of the file quoted in a message stay on one line.
    QTest::newRow("point text on two lines")
        << withElements("<Line><Start>0 0\n 0 9</Start><End>100 0</End></Line>")
        << "punkt Start „0 0  0 9”";
    QTest::newRow("unit name holding a newline")
        << edit("directionUnit=\"radians\"", "directionUnit=\"grads&#10;x\"")
        << "Jednostka kątów „grads x”";
    QTest::newRow("encoding name with a newline")
        << QByteArray(good).replace("encoding=\"UTF-8\"", "encoding=\"\nTF-8\"")
        << "Plik nie jest poprawnym dokumentem XML (wiersz 2, kolumna";
    QTest::newRow("not LandXML") << QByteArray("<svg><g/></svg>") << "To nie jest plik LandXML";
    QTest::newRow("no alignment") << QByteArray("<LandXML><CgPoints/></LandXML>")
                                  << "nie zawiera osi";
    QTest::newRow("only a line") << withElements("<Line><Start>0 0</Start><End>100 0</End></Line>")
                                 << "nie ma łuku";
    QTest::newRow("unsupported element")
        << withElements("<Line><Start>0 0</Start><End>100 0</End></Line><Chain>a b</Chain>")
        << "„Chain” (pozycja 2) nie jest obsługiwany";
    QTest::newRow("inches") << edit("linearUnit=\"meter\"", "linearUnit=\"inch\"")
                            << "Jednostka długości „inch” nie jest obsługiwana";
    // Radians read as degrees, minutes and seconds: minutes beyond 59.
    QTest::newRow("degrees, minutes, seconds that are none")
        << edit("directionUnit=\"radians\"", "directionUnit=\"decimal dd.mm.ss\"")
        << "niepoprawna wartość: dir";
    QTest::newRow("other spiral") << edit("spiType=\"clothoid\"", "spiType=\"bloss\"") << "bloss";
    // Gives the first spiral a finite start radius, so it runs from arc to arc. The expected
    // station is element 2's start, formatted with a dot.
    QTest::newRow("spiral between two arcs")
        << edit("radiusStart=\"INF\"", "radiusStart=\"900\"")
        << QString("Element 2 (pikieta %1): klotoida między dwoma łukami (R 900.00 i 200.00) nie "
                   "mieści się w trasie; obsługiwana jest tylko klotoida między prostą a łukiem")
               .arg(QString::fromStdString(PolishStation(axis->Elements()[1].startStation, '.')));
    // A compound curve: R 200 turning into R 400 the same way at station 0+160 (the line of
    // 100 m and 0,3 rad of the first arc), with no straight or clothoid between them.
    QTest::newRow("compound curve")
        << withElements(
               "<Line><Start>0 -100</Start><End>0 0</End></Line>"
               "<Curve rot='ccw'><Start>0 0</Start><Center>200 0</Center>"
               "<End>8.932702 59.104041</End></Curve>"
               "<Curve rot='ccw'><Start>8.932702 59.104041</Start>"
               "<Center>391.067298 -59.104041</Center><End>60.933052 166.752948</End></Curve>"
               "<Line><Start>60.933052 166.752948</Start><End>117.397299 249.286510</End></Line>")
        << "Elementy 2 i 3 (pikieta 0+160.00): łuk koszowy — łuk R 200.00 przechodzi w łuk R "
           "400.00 bez prostej ani klotoidy";
    // This breaks A² = R·L: 120² = 14400 = 200 · 72, but 121² = 14641.
    QTest::newRow("A² ≠ R·L") << edit("constant=\"120.000000\"", "constant=\"121.000000\"")
                              << "A² = R·L";
    QTest::newRow("radius off by 5 cm")
        << edit("radius=\"200.000000\"", "radius=\"200.050000\"") << "promień";
    QTest::newRow("arc turning the wrong way")
        << edit("rot=\"cw\" crvType", "rot=\"ccw\" crvType") << "długość łuku";
    QTest::newRow("a unit of directions no file uses")
        << edit("directionUnit=\"radians\"", "directionUnit=\"mils\"") << "„mils”";
    QTest::newRow("a number that is none") << edit("length=\"", "length=\"nan") << "niepoprawna";
    // Millimetres: PK1 (with the end of the line before it) 8 mm on along the tangent.
    const AlignmentElement& spiral = axis->Elements()[1];
    const auto mm = [](const PlanPoint& p) {
        return QString::number(p.v, 'f', 3) + "  " + QString::number(p.u, 'f', 3);
    };
    // Moves the start of the spiral 8 mm along its start direction.
    const PlanPoint moved{spiral.start.u + 0.008 * std::cos(spiral.startDirection),
                          spiral.start.v + 0.008 * std::sin(spiral.startDirection)};
    const double line = axis->Elements()[0].length;
    // The line in front is lengthened by the same 8 mm, so it stays consistent with itself. Only
    // PK1's position disagrees with the tangents, R and A, and 8 mm is more than the 5 mm
    // tolerance of a file rounded to millimetres. The replacements only match while mm reproduces
    // the exact text Foreign writes.
    const QByteArray pk1Off = Foreign(axis->Elements(), "radians", 0, {false, 3})
                                  .replace(mm(spiral.start).toUtf8(), mm(moved).toUtf8())
                                  .replace(QString::number(line, 'f', 6).toUtf8(),
                                           QString::number(line + 0.008, 'f', 6).toUtf8());
    QTest::newRow("millimetres, PK1 8 mm off") << pk1Off << "punkt PK1 leży 0.00";
    // Uses the same file as the row above to check the other half of the one message.
    QTest::newRow("millimetres, PK1 8 mm off: the tolerance")
        << pk1Off << "m od miejsca wynikającego ze stycznych, R i A (tolerancja pliku 0.005 m).";
    // Coordinates to 0.1 m: the tolerance stops at 5 cm.
    QTest::newRow("elements that do not meet")
        << withElements("<Line><Start>0 0</Start><End>100 0</End></Line>"
                        "<Line><Start>100 0.1</Start><End>200 0</End></Line>")
        << "nie stykają się (przerwa 0.100 m)";
    QTest::newRow("point without easting")
        << withElements("<Line><Start>0</Start><End>100 0</End></Line>") << "punkt Start";
    QTest::newRow("arc given by its chord")
        << edit("crvType=\"arc\"", "crvType=\"chord\"") << "chord";
    // Numbers in messages have at most 12 significant digits, however far the file reaches.
    QTest::newRow("a point 1e300 m off")
        << withElements("<Line><Start>0 0</Start><End>100 0</End></Line>"
                        "<Line><Start>1e300 0</Start><End>2e300 0</End></Line>")
        << "punkt Start „1e300 0” poza zakresem ±1·10⁹ m";
    QTest::newRow("a station 1e300 m on")
        << withElements("<Line staStart='1e300'><Start>0 0</Start><End>100 0</End></Line>")
        << "Element 1: pikieta 1E300 m poza zakresem ±1·10⁹ m.";
    // The gap is 999999999.5 − 100 = 999999899.5, printed with its three decimals.
    QTest::newRow("elements 999 999 999,5 m apart")
        << withElements("<Line><Start>0 0</Start><End>100 0</End></Line>"
                        "<Line><Start>999999999.5 0</Start><End>999999999.9 0</End></Line>")
        << "nie stykają się (przerwa 999999899.500 m)";
    QTest::newRow("a line 1e300 m longer than its points")
        << withElements("<Line length='1e300'><Start>0 0</Start><End>100 0</End></Line>")
        << "długość różni się od geometrii o 1E300 m";
    QTest::newRow("a line whose length is 123456789.123456789 m off")
        << withElements("<Line length='123456889.123456789'><Start>0 0</Start><End>100 0</End>"
                        "</Line>")
        << "długość różni się od geometrii o 123456789.123 m";
}

void LandXmlImportTest::badFiles() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    const LandXmlImportResult r = ImportLandXml(xml, '.');
    // Each bad file must give no groups and an error that contains the row's fragment.
    QVERIFY(r.groups.empty());
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QVERIFY(!r.error.contains('\n'));
    // No run of 13 digits may appear, which keeps numbers in the message to at most 12 significant
    // digits.
    QVERIFY2(!r.error.contains(QRegularExpression("[0-9]{13}")), qPrintable(r.error));
    const LandXmlDesign d = ImportSingleCurve(xml, FactoryDesignInputs('.'), '.');
    QVERIFY(!d.inputs);
    // ImportSingleCurve must fail with exactly the same message as ImportLandXml.
    QCOMPARE(d.error, r.error);
}

QTEST_GUILESS_MAIN(LandXmlImportTest)
#include "test_landxml_import.moc"
