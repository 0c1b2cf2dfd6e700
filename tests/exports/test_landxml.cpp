// LandXML export: schema validation, the independent geometric check, stable bytes, the file's
// moment.
#include <QtTest>

#include <clocale>
#include <cmath>
#include <locale>

#include "exports/export_time.h"
#include "exports/landxml.h"
#include "geometry/exact_alignment.h"
#include "tests/support/factory_design.h"

using namespace vz;
using test::TangentPolygon;

// Exports alignments with WriteLandXml and checks the files from outside the exporter: xmllint
// validates each one against the schema, and a separate Python checker re-derives the geometry and
// the expected turn direction. Further tests pin the output down. The checker must reject files
// that were altered by hand, the bytes must not change under a Polish locale or a different "now",
// a clamped A must be written as clamped, ExportTimeFor must parse the epoch text correctly, and
// directions must be converted to count from north. The test object's temporary directory and file
// counter are shared by every write.
Q_DECLARE_METATYPE(vz::ExactDesign)

namespace {

// A national-grid place: easting (Y) 6 500 000, northing (X) 5 800 000.
constexpr PlanPoint kGrid{6500000.0, 5800000.0};

// Adds the same offset to all three polygon points, so lengths and angles stay the same. Only the
// coordinates grow, to seven digits on the national grid, which exercises the precision of the
// written numbers.
TangentPolygon Shifted(const TangentPolygon& g, PlanPoint by) {
    const auto move = [&](PlanPoint p) { return PlanPoint{p.u + by.u, p.v + by.v}; };
    return {move(g.p1), move(g.w), move(g.p2)};
}

// The design as the plan lays it out: R and A as the solver limited them.
ExactDesign FromPlan(const TangentPolygon& g, float R, float A1, float A2) {
    const Alignment plan = test::LayOut(g, R, A1, A2);
    // The start station is 0. R and A come from the laid-out plan, not from the arguments, so a
    // requested A can come back clamped.
    return ExactDesignFromLayout(plan.layout, g.p1, g.w, g.p2, 0);
}

// The default name has Polish letters, so non-ASCII text goes through the writer. The epoch text
// is valid, so the second argument (now = 0) is ignored, as the "set" row of exportTime shows.
LandXmlMeta Meta(const char* name = "Oś główna") {
    return {name, "Vuzazoz", "3.0", ExportTimeFor("1700000000", 0)};
}

ExactAlignment Axis(const ExactDesign& d) {
    const auto axis = ExactAlignment::Build(d);
    // qFatal aborts the whole test binary rather than failing one row, because no row can go on
    // without an axis.
    if (!axis) qFatal("the design has no axis");
    return *axis;
}

// Runs a program; returns its exit code (−1 when it did not run) and its output in `out`.
int Run(const QString& program, const QStringList& args, QString& out) {
    QProcess p;
    // Stderr is merged into stdout, so a failing tool's diagnostics show up in the QVERIFY2
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A timeout or crash returns −1. That never equals the 0 or 1 the tests expect, so a missing
    // tool fails the test.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return -1;
    out = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

} // namespace

class LandXmlTest : public QObject {
    Q_OBJECT
  private slots:
    void validatesAndPassesTheGeometricCheck_data();
    void validatesAndPassesTheGeometricCheck();
    void checkerCatchesABrokenFile();
    void sameBytesInEveryLocale();
    void clampedAIsWhatTheFileHolds();
    void exportTime_data();
    void exportTime();
    void directionsCountFromNorth_data();
    void directionsCountFromNorth();

  private:
    // Every written file lives here, and the directory is removed together with the test object.
    QTemporaryDir dir_;
    // Incremented per data row, so each row of the validation test writes a file with a distinct
    // name.
    int files_ = 0;
    QString Write(const QString& name, const std::string& xml);
};

QString LandXmlTest::Write(const QString& name, const std::string& xml) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    // Writes the raw bytes of the export without any text conversion, so the validators see
    // exactly what WriteLandXml produced.
    f.write(xml.data(), static_cast<qint64>(xml.size()));
    return path;
}

void LandXmlTest::validatesAndPassesTheGeometricCheck_data() {
    QTest::addColumn<ExactDesign>("design");
    QTest::addColumn<QString>("rot");
    QTest::addColumn<QString>("points");
    const TangentPolygon factory = test::kFactoryPolygon;
    const QString all = "P1 W P2 PK1 PŁK ŚŁK KŁK KK2";
    // The factory polygon turns clockwise, so its mirror image is expected as "ccw". Both rows use
    // R 120 and A 100, and the plan may clamp these.
    QTest::newRow("factory design") << FromPlan(factory, 120, 100, 100) << "cw" << all;
    QTest::newRow("left turn") << FromPlan(test::Mirrored(factory), 120, 100, 100) << "ccw" << all;
    // Built field by field instead of through the plan, so A1 = 75 and A2 = 100.9 reach the
    // exporter unclamped, together with a non-zero start station.
    ExactDesign grid{
        .p1 = {}, .w = {}, .p2 = {}, .R = 120, .A1 = 75, .A2 = 100.9, .startStation = 2150.25};
    const TangentPolygon g = Shifted(factory, kGrid);
    grid.p1 = g.p1;
    grid.w = g.w;
    grid.p2 = g.p2;
    QTest::newRow("right turn, national grid, A1 ≠ A2") << grid << "cw" << all;
    ExactDesign gridLeft = grid;
    const TangentPolygon m = Shifted(test::Mirrored(factory), kGrid);
    gridLeft.p1 = m.p1;
    gridLeft.w = m.w;
    gridLeft.p2 = m.p2;
    QTest::newRow("left turn, national grid") << gridLeft << "ccw" << all;
    // With A1 = A2 = 0 there are no clothoids, so only six points are expected and the clothoid
    // end points must be absent.
    QTest::newRow("plain arc without clothoids") << FromPlan(factory, 120, 0, 0) << "cw"
                                                 << "P1 W P2 PŁK ŚŁK KŁK";
    const PlanPoint w = kGrid;
    // P1 is 500 m due south of W (v is northing), so the first tangent runs exactly north. P2 lies
    // 400 m east and 1 m north. The remaining fields are R 300, A1 200, A2 180 and start station
    // 0.
    QTest::newRow("north–south tangents, grid")
        << ExactDesign{{w.u, w.v - 500}, w, {w.u + 400, w.v + 1}, 300, 200, 180, 0} << "cw" << all;
}

void LandXmlTest::validatesAndPassesTheGeometricCheck() {
    QFETCH(ExactDesign, design);
    QFETCH(QString, rot);
    QFETCH(QString, points);
    // The quote, angle bracket and ampersand in the name only pass xmllint if the writer escapes
    // them.
    const std::string xml = WriteLandXml(Axis(design), Meta(R"(Łuk "A" <1> & 2)"));
    const QString path = Write(QString("design_%1.xml").arg(++files_), xml);
    QString out;
    const int valid = Run("xmllint", {"--noout", "--schema", VZ_LANDXML_XSD, path}, out);
    QVERIFY2(valid == 0, qPrintable(out));
    // The checker is given the rotation expected for this row and must exit with 0.
    const int checked = Run("/usr/bin/python3", {VZ_LANDXML_CHECKER, path, "--rot", rot}, out);
    QVERIFY2(checked == 0, qPrintable(out));
    const QString text = QString::fromUtf8(xml.data(), static_cast<qsizetype>(xml.size()));
    for (const QString& name : points.split(' ')) {
        QVERIFY2(text.contains("<CgPoint name=\"" + name + "\">"), qPrintable(name));
    }
    // The count must match the list as well as contain each name, so any extra CgPoint fails the
    // test.
    QCOMPARE(text.count("<CgPoint "), points.split(' ').size());
}

void LandXmlTest::checkerCatchesABrokenFile() {
    // The checker must reject a file whose arc turns the wrong way and one whose spiral
    // claims the wrong A; otherwise its passes above prove nothing.
    const std::string good =
        WriteLandXml(Axis(FromPlan(test::kFactoryPolygon, 120, 100, 100)), Meta());
    QString text = QString::fromStdString(good);
    QString out;
    const QString wrongTurn =
        Write("wrong_turn.xml",
              QString(text).replace("rot=\"cw\" crvType", "rot=\"ccw\" crvType").toStdString());
    // The check expects exactly 1, the checker's rejection code, so a crash (−1) or a pass (0)
    // both fail it.
    QCOMPARE(Run("/usr/bin/python3", {VZ_LANDXML_CHECKER, wrongTurn}, out), 1);
    // The replacement only takes effect while the writer formats A with six decimals. If the
    // format changes, the file stays valid and the check fails because the checker returns 0.
    const QString wrongA = Write(
        "wrong_a.xml",
        QString(text).replace("constant=\"100.000000\"", "constant=\"101.000000\"").toStdString());
    QCOMPARE(Run("/usr/bin/python3", {VZ_LANDXML_CHECKER, wrongA}, out), 1);
}

void LandXmlTest::sameBytesInEveryLocale() {
    const ExactAlignment axis =
        Axis(FromPlan(Shifted(test::kFactoryPolygon, kGrid), 120, 100, 100));
    const LandXmlMeta meta = Meta();
    const std::string before = WriteLandXml(axis, meta);
    // Both the C++ global locale and the C locale are switched, because number formatting could go
    // through either of them.
    const std::locale saved = std::locale::global(std::locale::classic());
    // This requires the pl_PL.UTF-8 locale to be installed. That locale uses a decimal comma,
    // which would show up in the bytes if it leaked in.
    QVERIFY(std::setlocale(LC_ALL, "pl_PL.UTF-8") != nullptr);
    std::locale::global(std::locale("pl_PL.UTF-8"));
    const std::string polish = WriteLandXml(axis, meta);
    std::locale::global(saved);
    // This resets the C locale from the environment rather than to a saved value.
    std::setlocale(LC_ALL, "");
    QCOMPARE(polish, before);
    // The same moment whatever "now" is: SOURCE_DATE_EPOCH fixes the file.
    LandXmlMeta later = meta;
    // Here now = 1900000000 instead of 0. Identical bytes show that a valid epoch text overrides
    // the current time.
    later.time = ExportTimeFor("1700000000", 1900000000);
    QCOMPARE(WriteLandXml(axis, later), before);
    QVERIFY(before.find("date=\"2023-11-14\" time=\"22:13:20Z\"") != std::string::npos);
}

void LandXmlTest::clampedAIsWhatTheFileHolds() {
    // A1 = 150 asked, the criteria hold it at 100.9076: the file has the A the plan shows.
    const ExactDesign d = FromPlan(test::kFactoryPolygon, 120, 150, 50);
    const std::string xml = WriteLandXml(Axis(d), Meta());
    QVERIFY(std::fabs(d.A1 - 100.9076) < 1e-4);
    QVERIFY(std::fabs(d.A2 - 72.9325) < 1e-4);
    QVERIFY(xml.find("constant=\"100.907") != std::string::npos);
    QVERIFY(xml.find("constant=\"72.932") != std::string::npos);
    // The requested value 150 must never appear in the file.
    QVERIFY(xml.find("constant=\"150") == std::string::npos);
}

void LandXmlTest::exportTime_data() {
    // "-" stands for std::nullopt in exportTime, because a QString column cannot carry an unset
    // value. The empty string is a separate row.
    QTest::addColumn<QString>("epoch"); // "-" when the variable is not set
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << "1700000000" << qint64(0) << "2023-11-14 22:13:20Z";
    QTest::newRow("leap day") << "951782400" << qint64(0) << "2000-02-29 00:00:00Z";
    QTest::newRow("not set: now") << "-" << qint64(1700000000) << "2023-11-14 22:13:20Z";
    // An empty epoch falls back to now. 86399 = 24·3600 − 1 is the last second of the first day.
    QTest::newRow("empty: now") << "" << qint64(86399) << "1970-01-01 23:59:59Z";
    QTest::newRow("not a number: now") << "12ab" << qint64(0) << "1970-01-01 00:00:00Z";
    QTest::newRow("negative: now") << "-5" << qint64(0) << "1970-01-01 00:00:00Z";
    // 253402300800 is one second beyond the last accepted value in the row below, so it is
    // rejected and now = 0 is used instead.
    QTest::newRow("past year 9999: now") << "253402300800" << qint64(0) << "1970-01-01 00:00:00Z";
    QTest::newRow("last second of 9999") << "253402300799" << qint64(0) << "9999-12-31 23:59:59Z";
}

void LandXmlTest::exportTime() {
    QFETCH(QString, epoch);
    QFETCH(qint64, now);
    QFETCH(QString, expected);
    const std::string e = epoch.toStdString();
    const ExportTime t = epoch == "-" ? ExportTimeFor(std::nullopt, now) : ExportTimeFor(e, now);
    QCOMPARE(QString::fromStdString(t.Date() + " " + t.Time()), expected);
}

void LandXmlTest::directionsCountFromNorth_data() {
    // The plan counts counter-clockwise from east. LandXmlDirection must return angle − π/2
    // wrapped into [0, 2π).
    QTest::addColumn<double>("angle"); // direction angle of the plan, from east
    QTest::addColumn<double>("landxml");
    const double pi = std::acos(-1.0);
    QTest::newRow("north") << pi / 2 << 0.0;
    QTest::newRow("west") << pi << pi / 2;
    QTest::newRow("south") << 3 * pi / 2 << pi;
    QTest::newRow("east") << 0.0 << 3 * pi / 2;
    // Here π/2 − 1e-9 gives −1e-9, which must wrap to 2π − 1e-9, not come back negative.
    QTest::newRow("just east of north") << pi / 2 - 1e-9 << 2 * pi - 1e-9;
}

void LandXmlTest::directionsCountFromNorth() {
    QFETCH(double, angle);
    QFETCH(double, landxml);
    QVERIFY(std::fabs(LandXmlDirection(angle) - landxml) < 1e-12);
}

QTEST_GUILESS_MAIN(LandXmlTest)
#include "test_landxml.moc"
