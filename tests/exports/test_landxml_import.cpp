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

using namespace vz;

namespace {

constexpr double kPi = 3.14159265358979323846;

PlanPoint Survey(const SurveyPointInput& p) {
    return {*p.y.value, *p.x.value};
}

double Gap(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

QString Text(double v, char sep, int decimals = 4) {
    return QString::number(v, 'f', decimals).replace('.', QLatin1Char(sep));
}

// The factory design with the polygon and the curve replaced.
DesignInputs Inputs(char sep, PlanPoint p1, PlanPoint w, PlanPoint p2, double R, double A1,
                    double A2) {
    DesignInputs in = FactoryDesignInputs(sep);
    const auto n = [sep](double v) { return ReadNumberInput(Text(v, sep).toStdString(), sep); };
    in.point1 = {n(p1.v), n(p1.u)};
    in.vertex = {n(w.v), n(w.u)};
    in.point2 = {n(p2.v), n(p2.u)};
    in.radius = n(R);
    in.a1 = n(A1);
    in.a2 = n(A2);
    return in;
}

std::string Export(const ExactAlignment& axis) {
    return WriteLandXml(axis, {"Oś", "Vuzazoz", "3.0", ExportTimeFor("1700000000", 0)});
}

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The axis of the inputs as the plan shows it.
std::optional<ExactAlignment> AxisOf(const DesignInputs& in) {
    return ExactAxisOf(in, ComputeAxis(in, false));
}

// A file as another design program might write it: directions (counter-clockwise from
// north) in `unit` for every element, points with a height, the line ends as references to
// CgPoints, no stations on the elements, clothoids without their constant (A from R·L).
QByteArray Foreign(const std::vector<AlignmentElement>& elements, const QString& unit,
                   double start) {
    const double per = unit == "grads" ? 200 / kPi : unit == "decimal degrees" ? 180 / kPi : 1;
    const auto dir = [&](double angle) {
        return QString::number(LandXmlDirection(angle) * per, 'f', 9);
    };
    const auto pt = [](const PlanPoint& p) {
        return QString::number(p.v, 'f', 5) + "  " + QString::number(p.u, 'f', 5) + " 101.2";
    };
    const auto r = [](double v) {
        return std::isinf(v) ? QString("INF") : QString::number(v, 'f', 6);
    };
    QString cg, geom;
    int n = 0;
    for (const AlignmentElement& e : elements) {
        const QString rot = e.turn == Turn::Right ? "cw" : "ccw";
        const QString common = QString(" length='%1'").arg(e.length, 0, 'f', 6);
        if (e.kind == ElementKind::Line) {
            const QString a = QString("L%1a").arg(++n), b = QString("L%1b").arg(n);
            cg += QString("<CgPoint name='%1'>%2</CgPoint><CgPoint name='%3'>%4</CgPoint>\n")
                      .arg(a, pt(e.start), b, pt(e.end));
            geom += QString("<Line dir='%1'%2><Start pntRef='%3'/><End pntRef='%4'/></Line>\n")
                        .arg(dir(e.startDirection), common, a, b);
        } else if (e.kind == ElementKind::Clothoid) {
            geom += QString("<Spiral%1 radiusEnd='%2' radiusStart='%3' rot='%4' spiType='clothoid' "
                            "dirStart='%5' dirEnd='%6'><Start>%7</Start><PI>%8</PI><End>%9</End>"
                            "</Spiral>\n")
                        .arg(common, r(e.endRadius), r(e.startRadius), rot, dir(e.startDirection),
                             dir(e.endDirection), pt(e.start), pt(e.tangentsMeet), pt(e.end));
        } else {
            geom += QString("<Curve rot='%1' crvType='arc'%2><Start>%3</Start><Center>%4</Center>"
                            "<End>%5</End></Curve>\n")
                        .arg(rot, common, pt(e.start), pt(e.centre), pt(e.end));
        }
    }
    return QString("<?xml version='1.0'?>\n<LandXML xmlns='http://www.landxml.org/schema/"
                   "LandXML-1.2' version='1.2' date='2024-01-01' time='10:00:00'>\n<Units><Metric "
                   "linearUnit='meter' areaUnit='squareMeter' volumeUnit='cubicMeter' "
                   "angularUnit='%1' directionUnit='%1'/></Units>\n<Project name='Droga'/>\n"
                   "<CgPoints>%2</CgPoints>\n<Alignments><Alignment name='Oś 1' staStart='%3' "
                   "length='0'><CoordGeom>\n%4</CoordGeom><Profile/></Alignment></Alignments>"
                   "</LandXML>\n")
        .arg(unit, cg, QString::number(start, 'f', 3), geom)
        .toUtf8();
}

// Two curves in one alignment: P1–W1–W2 and W1–W2–P3, joined by the straight between them.
std::vector<AlignmentElement> TwoCurves(PlanPoint p1, PlanPoint w1, PlanPoint w2, PlanPoint p3) {
    const auto a = ExactAlignment::Build({p1, w1, w2, 150, 90, 110, 0});
    const auto b = ExactAlignment::Build({w1, w2, p3, 300, 0, 0, 0});
    if (!a || !b) qFatal("no axis");
    std::vector<AlignmentElement> out(a->Elements().begin(), a->Elements().end() - 1);
    AlignmentElement joint = b->Elements().front();
    joint.start = a->Elements().back().start;
    joint.length = Gap(joint.start, joint.end);
    out.push_back(joint);
    out.insert(out.end(), b->Elements().begin() + 1, b->Elements().end());
    return out;
}

// The labels of the curve groups of `elements` following on from station `start`.
QStringList Labels(const std::vector<AlignmentElement>& elements, double start,
                   const QStringList& curves) {
    QStringList out;
    double s = start, groupStart = 0;
    bool inCurve = false;
    for (const AlignmentElement& e : elements) {
        const bool curve = e.kind != ElementKind::Line;
        if (curve && !inCurve) groupStart = s;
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
    void clampedAIsReported_data();
    void clampedAIsReported();
    void otherProgramsFiles_data();
    void otherProgramsFiles();
    void badFiles_data();
    void badFiles();
};

void LandXmlImportTest::randomDesignsComeBack() {
    std::mt19937_64 rng(20261216);
    const auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    int left = 0, right = 0, plain = 0, clamped = 0, grid = 0, crown = 0, tested = 0;
    for (int i = 0; i < 300; ++i) {
        const char sep = i % 2 ? ',' : '.';
        const bool onGrid = i % 3 == 0;
        const PlanPoint w = onGrid ? PlanPoint{uni(6.4e6, 6.6e6), uni(5.7e6, 5.9e6)}
                                   : PlanPoint{uni(-500, 500), uni(-500, 500)};
        const double h1 = uni(0, 2 * kPi); // every quadrant
        const double turn = (i % 4 < 2 ? 1 : -1) * uni(0.2, 2.4);
        const double R = uni(60, 900);
        const bool arcOnly = i % 7 == 0;
        const double A1 = arcOnly ? 0 : uni(0.3, 1.3) * R, A2 = arcOnly ? 0 : uni(0.3, 1.3) * R;
        const double e1 = uni(250, 900), e2 = uni(250, 900);
        const PlanPoint p1{w.u - e1 * std::cos(h1), w.v - e1 * std::sin(h1)};
        const PlanPoint p2{w.u + e2 * std::cos(h1 + turn), w.v + e2 * std::sin(h1 + turn)};
        const DesignInputs in = Inputs(sep, p1, w, p2, R, A1, A2);
        const Design d = ComputeAxis(in, false);
        const auto axis = ExactAxisOf(in, d);
        if (!axis) continue;
        // Clothoids that use up the whole arc meet at the crown.
        const bool atCrown =
            std::none_of(axis->Elements().begin(), axis->Elements().end(),
                         [](const AlignmentElement& e) { return e.kind == ElementKind::Arc; });
        const LandXmlImportResult r = ImportLandXml(Bytes(Export(*axis)));
        const QString where = QString("design %1: %2").arg(i).arg(r.error);
        QVERIFY2(r.error.isEmpty() && r.groups.size() == 1, qPrintable(where));
        const LandXmlDesign back = DesignFromGroup(r.groups[0], FactoryDesignInputs(sep), sep);
        QVERIFY2(back.inputs && back.differences.isEmpty(),
                 qPrintable(where + back.error + back.differences));
        // The inputs: W as typed, Punkt 1 and 2 where the axis starts and ends, R, and A as
        // the plan laid them out (after the criteria).
        QVERIFY2(Gap(Survey(back.inputs->vertex), w) < 1e-3, qPrintable(where));
        QVERIFY2(Gap(Survey(back.inputs->point1), axis->StartPoint()) < 1e-3, qPrintable(where));
        QVERIFY2(Gap(Survey(back.inputs->point2), axis->EndPoint()) < 1e-3, qPrintable(where));
        QVERIFY(std::fabs(*back.inputs->radius.value - d.alignment.layout.ArcBlock.Radius) < 1e-3);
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

void LandXmlImportTest::clampedAIsReported_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma") << ','
                           << "A1 = 110,00 poza zakresem, przyjęto 100,91\n"
                              "Pikieta początku 0+012,50 pominięta, projekt zaczyna się "
                              "od 0+000,00";
    QTest::newRow("point") << '.'
                           << "A1 = 110.00 poza zakresem, przyjęto 100.91\n"
                              "Pikieta początku 0+012.50 pominięta, projekt zaczyna się "
                              "od 0+000.00";
}

void LandXmlImportTest::clampedAIsReported() {
    QFETCH(char, sep);
    QFETCH(QString, expected);
    // Another program's factory polygon with A1 = 110, beyond what the criteria allow.
    const DesignInputs factory = FactoryDesignInputs(sep);
    const auto axis = ExactAlignment::Build({Survey(factory.point1), Survey(factory.vertex),
                                             Survey(factory.point2), 120, 110, 80, 12.5});
    QVERIFY(axis);
    const LandXmlDesign d = ImportSingleCurve(Bytes(Export(*axis)), factory, sep);
    QVERIFY2(d.inputs, qPrintable(d.error));
    QCOMPARE(d.differences, expected);
    QCOMPARE(QString::fromStdString(d.inputs->a1.text), Text(110, sep, 0));
    // Everything else of the design is the current one.
    DesignInputs rest = *d.inputs;
    rest.point1 = factory.point1;
    rest.vertex = factory.vertex;
    rest.point2 = factory.point2;
    rest.radius = factory.radius;
    rest.a1 = factory.a1;
    rest.a2 = factory.a2;
    QVERIFY(rest == factory);
}

void LandXmlImportTest::otherProgramsFiles_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("labels");
    const PlanPoint g{6500000, 5800000};
    const auto at = [&](double u, double v) { return PlanPoint{g.u + u, g.v + v}; };
    const auto right =
        ExactAlignment::Build({at(-300, -200), at(0, 0), at(350, -20), 200, 120, 90, 0});
    const auto left = ExactAlignment::Build({at(0, -400), at(0, 0), at(-300, 300), 250, 0, 0, 0});
    if (!right || !left) qFatal("no axis");
    const QString clothoids = "A1 = 120,00, R = 200,00, A2 = 90,00";
    QTest::newRow("grads, right turn, clothoids")
        << Foreign(right->Elements(), "grads", 0) << Labels(right->Elements(), 0, {clothoids});
    QTest::newRow("decimal degrees, left turn, plain arc")
        << Foreign(left->Elements(), "decimal degrees", 1000)
        << Labels(left->Elements(), 1000, {"łuk R = 250,00"});
    const auto two = TwoCurves(at(-500, 0), at(0, 0), at(400, 400), at(400, 900));
    const QStringList labels =
        Labels(two, 0, {"A1 = 90,00, R = 150,00, A2 = 110,00", "łuk R = 300,00"});
    QTest::newRow("radians, two curves") << Foreign(two, "radians", 0) << labels;
    if (labels.size() != 2 || !labels[0].startsWith("0+")) qFatal("two curves expected");
}

void LandXmlImportTest::otherProgramsFiles() {
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, labels);
    const LandXmlImportResult r = ImportLandXml(xml);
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
        const LandXmlDesign none = ImportSingleCurve(xml, FactoryDesignInputs(','), ',');
        QVERIFY(!none.inputs);
        QVERIFY2(none.error.contains("2 łuków") && none.error.contains(labels[1]),
                 qPrintable(none.error));
    }
}

void LandXmlImportTest::badFiles_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message"); // a part of the one message
    const auto axis = ExactAlignment::Build({{-300, -200}, {0, 0}, {350, -20}, 200, 120, 90, 0});
    if (!axis) qFatal("no axis");
    const QByteArray good = Bytes(Export(*axis));
    const auto edit = [&](const char* from, const char* to) {
        QByteArray b = good;
        if (!b.contains(from)) qFatal("%s not in the file", from);
        return b.replace(from, to);
    };
    const auto withElements = [&](const char* geom) {
        return QByteArray("<LandXML version='1.2'><Alignments><Alignment name='a'><CoordGeom>") +
               geom + "</CoordGeom></Alignment></Alignments></LandXML>";
    };
    QTest::newRow("empty") << QByteArray() << "pusty";
    QTest::newRow("not XML") << QByteArray("X;Y\n1;2\n") << "nie jest poprawnym dokumentem XML";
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
    QTest::newRow("imperial units")
        << edit("<Metric", "<Imperial linearUnit='USSurveyFoot'/><Metric") << "imperialne";
    QTest::newRow("degrees, minutes, seconds")
        << edit("directionUnit=\"radians\"", "directionUnit=\"decimal dd.mm.ss\"") << "dd.mm.ss";
    QTest::newRow("other spiral") << edit("spiType=\"clothoid\"", "spiType=\"bloss\"") << "bloss";
    QTest::newRow("spiral between two arcs")
        << edit("radiusStart=\"INF\"", "radiusStart=\"900\"") << "radiusStart albo radiusEnd";
    QTest::newRow("A² ≠ R·L") << edit("constant=\"120.000000\"", "constant=\"121.000000\"")
                              << "A² = R·L";
    QTest::newRow("radius off by 5 cm")
        << edit("radius=\"200.000000\"", "radius=\"200.050000\"") << "promień";
    QTest::newRow("arc turning the wrong way")
        << edit("rot=\"cw\" crvType", "rot=\"ccw\" crvType") << "długość łuku";
    QTest::newRow("line direction in other units")
        << edit("directionUnit=\"radians\"", "directionUnit=\"grads\"") << "kierunek";
    QByteArray turned = good;
    turned.insert(turned.indexOf("dirStart=\"", turned.indexOf("<Curve")) + 10, "1");
    QTest::newRow("arc's start direction wrong") << turned << "kierunek dirStart";
    QTest::newRow("a number that is none") << edit("length=\"", "length=\"nan") << "niepoprawna";
    QTest::newRow("elements that do not meet")
        << withElements("<Line><Start>0 0</Start><End>100 0</End></Line>"
                        "<Line><Start>100 0.01</Start><End>200 0</End></Line>")
        << "nie stykają się (przerwa 0.010 m)";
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
    const LandXmlImportResult r = ImportLandXml(xml);
    QVERIFY(r.groups.empty());
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QVERIFY(!r.error.contains('\n'));
    QVERIFY2(!r.error.contains(QRegularExpression("[0-9]{13}")), qPrintable(r.error));
    const LandXmlDesign d = ImportSingleCurve(xml, FactoryDesignInputs(','), ',');
    QVERIFY(!d.inputs);
    QCOMPARE(d.error, r.error);
}

QTEST_GUILESS_MAIN(LandXmlImportTest)
#include "test_landxml_import.moc"
