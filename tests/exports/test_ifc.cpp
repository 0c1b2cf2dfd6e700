// IFC 4.3 export: the alignment rules by an independent checker, the read-back by web-ifc,
// stable bytes, the STEP values and the refusal of an invalid design.
#include <QtTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <locale>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "exports/export_files.h"
#include "exports/ifc_alignment.h"
#include "exports/ifc_global_id.h"
#include "exports/step_writer.h"
#include "tests/support/factory_design.h"

using namespace vz;
using test::TangentPolygon;

// Registers IfcAxis with the meta-type system so QTest can carry it in a data column.
Q_DECLARE_METATYPE(vz::IfcAxis)

namespace {

// A national-grid place: easting (Y) 6 500 000, northing (X) 5 800 000.
constexpr PlanPoint kGrid{6500000.0, 5800000.0};
// One millimetre in metres: the tolerance for every start point and for line and arc ends.
constexpr double kMm = 1e-3;

PlanPoint Plus(PlanPoint a, PlanPoint b) {
    return {a.u + b.u, a.v + b.v};
}

// Used in data functions, where QVERIFY cannot run, so a design without an axis aborts the whole
// run.
ExactAlignment Axis(const ExactDesign& d) {
    const auto axis = ExactAlignment::Build(d);
    if (!axis) qFatal("the design has no axis");
    return *axis;
}

// The design as the plan lays it out (R and A as the solver limited them), moved by `shift`.
IfcAxis FromPlan(const TangentPolygon& g, float R, float A1, float A2, PlanPoint shift = {},
                 double startStation = 0) {
    // The layout is solved on the unshifted polygon; only the three polygon points are shifted, so
    // the same geometry lands at the national-grid place.
    const Alignment plan = test::LayOut(g, R, A1, A2);
    return IfcAxisOf(Axis(ExactDesignFromLayout(plan.layout, Plus(g.p1, shift), Plus(g.w, shift),
                                                Plus(g.p2, shift), startStation)));
}

// A route of two vertices assembled by hand as a route lays it out: each curve solved between
// its neighbours, the tangent between them trimmed to run from the first curve's end to the
// second one's start, stations running on. W1 turns left, W2 right (reverse curves).
IfcAxis ReverseCurvesRoute() {
    const PlanPoint p1 = Plus(kGrid, {0, 0}), w1 = Plus(kGrid, {300, 0}),
                    w2 = Plus(kGrid, {600, 200}), p2 = Plus(kGrid, {1000, 150});
    // The fourth value is R; the first curve keeps start station 1250 and the second starts at 0,
    // to be shifted onto the first one's stations below.
    const ExactAlignment first = Axis({p1, w1, w2, 300, 150, 150, 1250});
    const ExactAlignment second = Axis({w1, w2, p2, 300, 150, 150, 0});
    IfcAxis route{first.Elements(), first.MainPoints(), first.StartStation()};
    route.elements.pop_back(); // the tangent to W2
    // The second curve's first element is the tangent from W1 toward its own curve; it overlaps
    // the first curve's part past W1, so it is cut. Its start and the first curve's end both lie
    // on the line W1–W2, so the straight distance between them is the length to remove.
    AlignmentElement joint = second.Elements().front();
    const AlignmentElement& kk2 = route.elements.back();
    joint.length -= std::hypot(kk2.end.u - joint.start.u, kk2.end.v - joint.start.v);
    joint.start = kk2.end;
    joint.startStation = kk2.EndStation();
    // Difference between where the joint now ends and where the second curve's stations had it
    // end. Example: if the untrimmed tangent ended at 180 and the joint now ends at 1600, every
    // later element and main point moves up by 1420.
    const double shift = joint.EndStation() - second.Elements().front().EndStation();
    route.elements.push_back(joint);
    for (std::size_t i = 1; i < second.Elements().size(); ++i) {
        route.elements.push_back(second.Elements()[i]);
        route.elements.back().startStation += shift;
    }
    // Main points are copied by value so their stations can be shifted before appending.
    for (MainPoint m : second.MainPoints()) {
        m.station += shift;
        route.mainPoints.push_back(m);
    }
    return route;
}

IfcMeta Meta(const char* name = "Oś główna") {
    // The export time is fixed from a constant epoch second, so every write of the same axis gives
    // the same bytes.
    return {name, "os.ifc", "Vuzazoz", "3.0", ExportTimeFor("1700000000", 0)};
}

// The names used both for the checker's --types argument and for the TYPE entries read back by
// web-ifc.
const char* LayoutType(ElementKind kind) {
    return kind == ElementKind::Line  ? "LINE"
           : kind == ElementKind::Arc ? "CIRCULARARC"
                                      : "CLOTHOID";
}

QString Types(const IfcAxis& axis) {
    QStringList t;
    for (const AlignmentElement& e : axis.elements)
        t << LayoutType(e.kind);
    return t.join(',');
}

// Runs a program; returns its exit code (−1 when it did not run) and its output in `out`.
int Run(const QString& program, const QStringList& args, QString& out) {
    // Output channels are kept apart, then joined with standard output first, so the JSON from the
    // reader starts at the beginning. A timeout, a failed start or a crash all return -1 with the
    // process error text.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit) {
        out = p.errorString();
        return -1;
    }
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

int Check(const QString& path, const IfcAxis& axis, QString& out) {
    // The start station is passed with 17 significant digits so the checker receives the same
    // double the file holds.
    return Run("/usr/bin/python3",
               {VZ_IFC_CHECKER, path, "--station", QString::number(axis.startStation, 'g', 17),
                "--types", Types(axis)},
               out);
}

// web-ifc integrates a clothoid as a sum of 1999 steps: its end point is off by up to the
// step times the turn along the clothoid (7 mm on the factory design's clothoids). Lines and
// arcs it computes in closed form.
double ReaderTolerance(const AlignmentElement& e) {
    // Example: a clothoid 100 m long whose finite end radius is 200 turns by 0.25; 100/1999 × 0.25
    // ≈ 12.5 mm, plus 1 mm gives about 13.5 mm.
    if (e.kind != ElementKind::Clothoid) return kMm;
    // A clothoid leaving a tangent has an infinite radius at one end, so the finite one is taken.
    const double R = std::isfinite(e.startRadius) ? e.startRadius : e.endRadius;
    return kMm + e.length / 1999 * (e.length / (2 * R));
}

QPointF Xy(const QJsonValue& point) {
    // A missing array or coordinate reads as 0, which then shows as a gap instead of a crash.
    return {point.toArray().at(0).toDouble(), point.toArray().at(1).toDouble()};
}

double Gap(QPointF a, PlanPoint b) {
    return std::hypot(a.x() - b.u, a.y() - b.v);
}

// What web-ifc reads of the file against the axis: the schema, one alignment, and per
// element its type, its start (1 mm) and its end; then the zero-length segment where the
// axis ends. An empty list when everything agrees.
QStringList CompareWithWebIfc(const QString& path, const IfcAxis& axis) {
    const QString prefix = VZ_WEB_IFC_PREFIX;
    // Absence of the package is reported as a failure, not a skip, so a missing reader cannot pass
    // unnoticed.
    if (!QFile::exists(prefix + "/node_modules/web-ifc/package.json")) {
        return {"web-ifc is not installed in " + prefix +
                ": the set-up test exports_install_web_ifc could not install it"};
    }
    QString out;
    if (Run("node", {VZ_IFC_READER, prefix, path}, out) != 0) return {"web-ifc: " + out};
    const QJsonObject read = QJsonDocument::fromJson(out.toUtf8()).object();
    const QJsonArray alignments = read["alignments"].toArray();
    if (read["schema"].toString() != "IFC4X3_ADD2" || alignments.size() != 1)
        return {"web-ifc reads no single IFC4X3_ADD2 alignment: " + out.left(300)};
    const QJsonArray segments = alignments[0].toObject()["horizontal"].toArray();
    const auto& elements = axis.elements;
    // web-ifc must read one more segment than the axis has elements: the zero-length closing
    // segment.
    if (segments.size() != static_cast<qsizetype>(elements.size()) + 1)
        return {QString("web-ifc reads %1 segments, the axis has %2 and a closing one")
                    .arg(segments.size())
                    .arg(elements.size())};
    QStringList wrong;
    for (std::size_t i = 0; i <= elements.size(); ++i) {
        const QJsonObject s = segments[static_cast<qsizetype>(i)].toObject();
        const QJsonArray points = s["points"].toArray();
        // The closing segment is checked as a LINE that starts and ends at the last element's end,
        // within 1 mm.
        const bool closing = i == elements.size();
        const AlignmentElement& e = elements[closing ? i - 1 : i];
        const QString type = closing ? "LINE" : LayoutType(e.kind);
        const PlanPoint start = closing ? e.end : e.start;
        const double endGap = Gap(Xy(points.last()), e.end);
        // The segment's data array must hold the exact entry "TYPE: <name>"; its second entry is
        // only quoted in the message.
        if (!s["data"].toArray().contains(QJsonValue("TYPE: " + type)) ||
            Gap(Xy(points.first()), start) > kMm || endGap > (closing ? kMm : ReaderTolerance(e))) {
            wrong << QString(
                         "segment %1 (%2): read as %3 from (%4, %5) to (%6, %7), %8 m from its end")
                         .arg(i)
                         .arg(type, s["data"].toArray().at(1).toString())
                         .arg(Xy(points.first()).x(), 0, 'f', 4)
                         .arg(Xy(points.first()).y(), 0, 'f', 4)
                         .arg(Xy(points.last()).x(), 0, 'f', 4)
                         .arg(Xy(points.last()).y(), 0, 'f', 4)
                         .arg(endGap, 0, 'f', 4);
        }
    }
    return wrong;
}

} // namespace

class IfcTest : public QObject {
    Q_OBJECT
  private slots:
    void passesTheRulesAndReadsBack_data();
    void passesTheRulesAndReadsBack();
    void checkersCatchABrokenFile_data();
    void checkersCatchABrokenFile();
    void sameBytesEveryTimeAndPlace();
    void invalidDesignGivesNoFile();
    void stepValues();
    void globalIds();

  private:
    // Lives as long as the test object, so files from every slot stay on disk until the whole test
    // ends.
    QTemporaryDir dir_;
    int files_ = 0;
    QString Write(const std::string& text);
};

QString IfcTest::Write(const std::string& text) {
    // The pre-increment numbers the files axis_1.ifc, axis_2.ifc, … so no write overwrites an
    // earlier one.
    const QString path = dir_.filePath(QString("axis_%1.ifc").arg(++files_));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

void IfcTest::passesTheRulesAndReadsBack_data() {
    QTest::addColumn<IfcAxis>("axis");
    const TangentPolygon factory = test::kFactoryPolygon;
    QTest::newRow("factory design (right turn)") << FromPlan(factory, 120, 100, 100);
    QTest::newRow("left turn") << FromPlan(test::Mirrored(factory), 120, 100, 100);
    QTest::newRow("right turn, national grid, A1 ≠ A2, station 2+150.25")
        << FromPlan(factory, 120, 75, 100.9f, kGrid, 2150.25);
    QTest::newRow("left turn, national grid")
        << FromPlan(test::Mirrored(factory), 120, 100, 100, kGrid);
    QTest::newRow("plain arc") << FromPlan(factory, 120, 0, 0);
    QTest::newRow("north–south tangent, grid, R 300") << IfcAxisOf(
        Axis({{kGrid.u, kGrid.v - 500}, kGrid, {kGrid.u + 400, kGrid.v + 1}, 300, 200, 180, 0}));
    // The only row with more than one vertex; its stations run on from 1250.
    QTest::newRow("two vertices, reverse curves, national grid") << ReverseCurvesRoute();
}

void IfcTest::passesTheRulesAndReadsBack() {
    QFETCH(IfcAxis, axis);
    const QString path = Write(WriteIfcAlignment(axis, Meta()));
    QString out;
    // The independent checker must accept the file (exit 0), and its output is printed on failure.
    QVERIFY2(Check(path, axis, out) == 0, qPrintable(out));
    const QStringList wrong = CompareWithWebIfc(path, axis);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

void IfcTest::checkersCatchABrokenFile_data() {
    QTest::addColumn<QString>("pattern"); // a regular expression in the factory design's file
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("message"); // part of the checker's complaint
    QTest::addColumn<bool>("webIfcSees"); // web-ifc reads the layout wrong too
    // Every pattern is a regular expression applied to the factory design's file; only the wrong
    // radius sign is expected to also change what web-ifc reads.
    QTest::newRow("arc's layout radius of the wrong sign") << ",-120\\.,-120\\.,"
                                                           << ",120.,120.,"
                                                           << "ends" << true;
    QTest::newRow("entry clothoid turning the wrong way") << "IFCCLOTHOID\\(#(\\d+),-100\\.\\)"
                                                          << "IFCCLOTHOID(#\\1,100.)"
                                                          << "ends" << false;
    QTest::newRow("clothoid constant not matching its length") << "IFCCLOTHOID\\(#(\\d+),-100\\.\\)"
                                                               << "IFCCLOTHOID(#\\1,-101.)"
                                                               << "A²" << false;
    QTest::newRow("right arc run in the circle's sense") << "IFCLENGTHMEASURE\\(-9\\."
                                                         << "IFCLENGTHMEASURE(9."
                                                         << "ends" << false;
    QTest::newRow("last segment continuous") << "\\.DISCONTINUOUS\\."
                                             << ".CONTINUOUS."
                                             << "expected DISCONTINUOUS" << false;
    QTest::newRow("layout without its zero-length end") << ",0\\.,0\\.,0\\.,\\$,\\.LINE\\.\\)"
                                                        << ",0.,0.,1.,$,.LINE.)"
                                                        << "expected 0" << false;
    QTest::newRow("segment start as a parameter value")
        << "IFCLENGTHMEASURE\\(0\\.\\),IFCLENGTHMEASURE"
        << "IFCPARAMETERVALUE(0.),IFCLENGTHMEASURE"
        << "not an IfcLengthMeasure" << false;
    QTest::newRow("arc typed as a clothoid in the layout") << "\\.CIRCULARARC\\."
                                                           << ".CLOTHOID."
                                                           << "parent curve IFCCIRCLE" << false;
    QTest::newRow("alignment nested, not aggregated") << "IFCRELAGGREGATES\\("
                                                      << "IFCRELNESTS("
                                                      << "not aggregated" << false;
    QTest::newRow("start station other than the design's")
        << "'Station',\\$,IFCLENGTHMEASURE\\(0\\.\\)"
        << "'Station',$,IFCLENGTHMEASURE(10.)"
        << "Station 10.0, expected 0" << false;
}

void IfcTest::checkersCatchABrokenFile() {
    // Every rule above must be able to fail, and so must the comparison with web-ifc.
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    QFETCH(bool, webIfcSees);
    const IfcAxis axis = FromPlan(test::kFactoryPolygon, 120, 100, 100);
    const QString good = QString::fromStdString(WriteIfcAlignment(axis, Meta()));
    QString broken = good;
    // Every match is replaced. If the writer's output changes so that a pattern no longer matches,
    // the next check fails, instead of the row passing with an unchanged file.
    broken.replace(QRegularExpression(pattern), replacement);
    QVERIFY2(broken != good, qPrintable(pattern));
    const QString path = Write(broken.toStdString());
    QString out;
    // Exit code 1 is the checker's rule failure; a checker that did not run returns -1 and fails
    // here too.
    QCOMPARE(Check(path, axis, out), 1);
    QVERIFY2(out.contains(message), qPrintable(out));
    if (webIfcSees) QVERIFY(!CompareWithWebIfc(path, axis).isEmpty());
}

void IfcTest::sameBytesEveryTimeAndPlace() {
    const IfcAxis axis = FromPlan(test::kFactoryPolygon, 120, 100, 100, kGrid);
    const std::string before = WriteIfcAlignment(axis, Meta());
    QCOMPARE(WriteIfcAlignment(axis, Meta()), before);
    // A Polish locale writes decimal commas; the bytes must not change under it. Both the C and
    // C++ global locales are set, and both are restored before the comparison, so a failing
    // QCOMPARE leaves no Polish locale behind.
    const std::locale saved = std::locale::global(std::locale::classic());
    QVERIFY(std::setlocale(LC_ALL, "pl_PL.UTF-8") != nullptr);
    std::locale::global(std::locale("pl_PL.UTF-8"));
    const std::string polish = WriteIfcAlignment(axis, Meta());
    std::locale::global(saved);
    std::setlocale(LC_ALL, "");
    QCOMPARE(polish, before);
    QVERIFY(before.find("'2023-11-14T22:13:20Z'") != std::string::npos);
    // Through the export of a design: SOURCE_DATE_EPOCH fixes the file whatever "now" is.
    const DesignInputs in = FactoryDesignInputs(',');
    // With SOURCE_DATE_EPOCH set, two different "now" values give identical bytes; after it is
    // unset, the passed time decides again and the bytes differ.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const ExportBytes a = IfcExportBytes(ComputeDesign(in), "Droga 7", 1800000000);
    const ExportBytes b = IfcExportBytes(ComputeDesign(in), "Droga 7", 1900000000);
    qunsetenv("SOURCE_DATE_EPOCH");
    QVERIFY(a.error.isEmpty() && !a.bytes.isEmpty());
    QCOMPARE(a.bytes, b.bytes);
    QVERIFY(a.bytes.contains("FILE_NAME('Droga 7.ifc','2023-11-14T22:13:20Z'"));
    QVERIFY(IfcExportBytes(ComputeDesign(in), "Droga 7", 1800000000).bytes != a.bytes);
    // Another design gets other GlobalIds.
    const std::string other =
        WriteIfcAlignment(FromPlan(test::kFactoryPolygon, 121, 100, 100, kGrid), Meta());
    // Twelve characters of "IFCPROJECT('" plus the 22-character GlobalId.
    const auto projectId = [](const std::string& s) {
        return s.substr(s.find("IFCPROJECT('"), 34);
    };
    // Only the radius changed, from 120 to 121, and the project's GlobalId changes with it.
    QVERIFY(projectId(other) != projectId(before));
}

void IfcTest::invalidDesignGivesNoFile() {
    DesignInputs in = FactoryDesignInputs('.');
    in.radius = ReadNumberInput("abc", '.');
    const ExportBytes ifc = IfcExportBytes(ComputeDesign(in), "a", 0);
    QVERIFY(ifc.bytes.isEmpty());
    // IFC refuses an invalid design with the same message as LandXML.
    QCOMPARE(ifc.error, LandXmlExportBytes(ComputeDesign(in), "a", 0).error);
    QVERIFY(ifc.error.contains("niepoprawny"));
}

void IfcTest::stepValues() {
    // Reals: a point always, an upper-case exponent, the shortest digits that read back.
    const auto real = [](double v) { return QString::fromStdString(step::Real(v)); };
    // Negative zero is written as "0.", without a sign.
    QCOMPARE(real(0.0), QString("0."));
    QCOMPARE(real(-0.0), QString("0."));
    QCOMPARE(real(3), QString("3."));
    QCOMPARE(real(-181.58), QString("-181.58"));
    QCOMPARE(real(1e-5), QString("1.E-05"));
    QCOMPARE(real(2.5e300), QString("2.5E+300"));
    for (const double v : {6500012.345678901, 0.1 + 0.2, 1.0 / 3.0, -5800000.000000001, 1e-17}) {
        const std::string text = step::Real(v);
        // from_chars ignores the locale, so the round trip tests the digits alone.
        double back = 0; // read back whatever the locale
        // Each value must read back as exactly the same double.
        std::from_chars(text.data(), text.data() + text.size(), back);
        QVERIFY2(back == v, text.c_str());
    }
    // Strings: apostrophes and backslashes doubled, other characters as \X2\ or \X4\.
    const auto text = [](const char* utf8) { return QString::fromStdString(step::String(utf8)); };
    QCOMPARE(text("Łuk 'A' \\ ź"), QString("'\\X2\\0141\\X0\\uk ''A'' \\\\ \\X2\\017A\\X0\\'"));
    QCOMPARE(text("\xF0\x9F\x9B\xA3"), QString("'\\X4\\0001F6E3\\X0\\'"));
    // An invalid UTF-8 byte becomes the replacement character U+FFFD.
    QCOMPARE(text("a\xFF"), QString("'a\\X2\\FFFD\\X0\\'"));
}

void IfcTest::globalIds() {
    // 22 characters of six bits hold 132 bits; a 128-bit value leaves only two bits for the first
    // character, hence 0 to 3.
    const QRegularExpression form("^[0-3][0-9A-Za-z_$]{21}$");
    const std::string a = IfcGlobalId("IfcProject of a design");
    QVERIFY2(form.match(QString::fromStdString(a)).hasMatch(), a.c_str());
    QCOMPARE(IfcGlobalId("IfcProject of a design"), a);
    // A one-letter change in the text gives another identifier, while the same text always gives
    // the same one.
    QVERIFY(IfcGlobalId("IfcProject of a desigm") != a);
    // Decoded, the identifier is a UUID of version 8 and variant 10.
    const QString digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    __extension__ typedef unsigned __int128 u128;
    // The first character carries at most two bits, so 21 × 6 + 2 = 128 bits fit exactly.
    u128 bits = 0;
    for (const char c : a)
        bits = bits * 64 + static_cast<unsigned>(digits.indexOf(QChar(c)));
    // Counted from the top, the UUID version occupies bits 48 to 51, which is 76 places above the
    // lowest bit; the two variant bits 64 and 65 sit 62 places above it.
    QCOMPARE(static_cast<int>((bits >> 76) & 0xF), 8);
    QCOMPARE(static_cast<int>((bits >> 62) & 0x3), 2);
}

QTEST_GUILESS_MAIN(IfcTest)
#include "test_ifc.moc"
