// DXF drawings read back by an independent reader (ezdxf): entities, layers, Polish texts, numbers.
#include <QtTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>

#include "exports/dxf_design.h"
#include "exports/dxf_plan.h"
#include "exports/dxf_writer.h"
#include "geometry/exact_alignment.h"
#include "render/recording_canvas.h"
#include "render/report.h"
#include "tests/support/factory_design.h"
#include "tests/support/factory_inputs.h"

Q_DECLARE_METATYPE(vz::DesignInputs)

namespace {

QJsonArray Xy(double x, double y) {
    return QJsonArray{x, y};
}
QJsonArray Xy(vz::PlanPoint p) {
    return QJsonArray{p.u, p.v};
}

// Writes the drawing and the expectations beside each other and runs the checker on them;
// returns its report (empty when the drawing passes).
QString CheckDxf(const std::string& document, const QJsonObject& expectations) {
    QTemporaryDir dir;
    QFile dxf(dir.filePath("drawing.dxf"));
    QFile json(dir.filePath("expect.json"));
    if (!dxf.open(QIODevice::WriteOnly) || !json.open(QIODevice::WriteOnly))
        return "cannot write the files";
    dxf.write(document.data(), qint64(document.size()));
    json.write(QJsonDocument(expectations).toJson());
    dxf.close();
    json.close();
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start("/usr/bin/python3",
                  {VZ_TEST_SOURCE_DIR "/check_dxf.py", dxf.fileName(), json.fileName()});
    if (!checker.waitForFinished(120000)) return "the checker did not finish";
    const QString output = QString::fromUtf8(checker.readAll());
    if (checker.exitStatus() != QProcess::NormalExit || checker.exitCode() != 0)
        return output.isEmpty() ? "the checker failed" : output;
    return {};
}

// The value lines of the groups that hold floating-point numbers (codes 10..59).
QStringList NumberLines(const std::string& document) {
    const QStringList lines =
        QString::fromLatin1(document.data(), qsizetype(document.size())).split("\r\n");
    QStringList numbers;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        if (code >= 10 && code <= 59) numbers << lines[i + 1];
    }
    return numbers;
}

// Sets the Polish locale (a decimal comma) for C and C++ formatting while it lives.
class PolishLocale {
  public:
    PolishLocale() : cpp_(std::locale::global(std::locale("pl_PL.UTF-8"))) {
        std::setlocale(LC_ALL, "pl_PL.UTF-8");
    }
    ~PolishLocale() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

  private:
    std::string c_ = std::setlocale(LC_ALL, nullptr);
    std::locale cpp_;
};

} // namespace

class DxfTest : public QObject {
    Q_OBJECT
  private slots:
    void numbers_data();
    void numbers();
    void numbersInDocumentUnderCommaLocale();
    void readerAcceptsEveryEntity();
    void entitiesWithoutFiniteValuesAreLeftOut();
    void layerNames_data();
    void layerNames();
    void planOfTheAxis_data();
    void planOfTheAxis();
    void commandObjectsInSurveyCoordinates();
    void designLayers_data();
    void designLayers();
    void reportIsThePlans_data();
    void reportIsThePlans();
    void gridAlongTheAxis_data();
    void gridAlongTheAxis();
    void oversizedDrawingRefused();
};

void DxfTest::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("national grid easting") << 6500000.123456789;
    QTest::newRow("national grid northing") << 5800000.0;
    QTest::newRow("negative") << -1234.5;
    QTest::newRow("tiny") << 1e-9;
    QTest::newRow("huge") << 1e21;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("third") << 1.0 / 3.0;
}

// Fixed notation with a point and no exponent under a comma locale, reading back to the same
// double.
void DxfTest::numbers() {
    QFETCH(double, value);
    std::string text;
    {
        PolishLocale polish;
        QCOMPARE(*std::localeconv()->decimal_point, ',');
        text = vz::dxf::FormatNumber(value);
    }
    QVERIFY2(text.find_first_not_of("-0123456789.") == std::string::npos, text.c_str());
    QVERIFY2(text.find('.') != std::string::npos, text.c_str());
    QVERIFY2(text != "-0.0", text.c_str());
    double back = std::numeric_limits<double>::quiet_NaN();
    const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    QVERIFY(res.ec == std::errc{} && res.ptr == text.data() + text.size());
    QCOMPARE(back, value);
}

void DxfTest::numbersInDocumentUnderCommaLocale() {
    std::string document;
    {
        PolishLocale polish;
        vz::dxf::Writer w;
        w.Line("OS", {6500000.5, 5800000.25}, {6500010.75, 5800020.125});
        w.Arc("OS", {6500005.5, 5800005.5}, 12.5, 10.5, 200.25);
        w.Text("OS", {6500000.5, 5800000.5}, 2.5, 33.3, "PŁK");
        document = w.Document();
    }
    const QStringList numbers = NumberLines(document);
    QVERIFY(numbers.size() > 20);
    for (const QString& n : numbers) {
        QVERIFY2(!n.contains(',') && !n.contains('e', Qt::CaseInsensitive), qPrintable(n));
        bool ok = false;
        n.toDouble(&ok);
        QVERIFY2(ok, qPrintable(n));
    }
}

// One drawing with every entity type the writer knows, in national-grid coordinates.
void DxfTest::readerAcceptsEveryEntity() {
    const double x0 = 6500000, y0 = 5800000;
    vz::dxf::Writer w;
    w.AddLayer("OS", 1);
    w.AddLayer("Krawężniki", 3);
    w.AddLayer("RAPORT", 5);
    w.Line("OS", {x0 + 0.125, y0 + 0.25}, {x0 + 100.5, y0 + 50.75});
    // From 80° to 100°: the top of the circle lies inside the arc and bounds the drawing.
    w.Arc("OS", {x0 + 50, y0 + 40}, 25.5, 80, 100);
    w.Circle("KOMENDY", {x0, y0 - 10}, 2);
    w.Polyline("Krawężniki", {{x0 + 10, y0 + 10}, {x0 + 20, y0 + 12}, {x0 + 30, y0 + 20}});
    w.Text("RAPORT", {x0 + 5, y0 + 5}, 2.5, 0, "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ 45°30′");
    w.Text("RAPORT", {x0 + 5, y0 + 8}, 2.5, 30, "Kąt → α", vz::dxf::HAlign::Centre,
           vz::dxf::VAlign::Middle);
    w.Text("RAPORT", {x0 + 5, y0 + 11}, 2.5, 0, "A\nB");
    QCOMPARE(w.skipped(), 0);
    const QJsonObject expect{
        {"layers", QJsonObject{{"OS", 1}, {"KRAW__NIKI", 3}, {"RAPORT", 5}, {"KOMENDY", 7}}},
        {"texts", QJsonArray{"Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ 45°30?", "Kąt ? ?", "A B"}},
        {"counts",
         QJsonObject{{"LINE", 1}, {"ARC", 1}, {"CIRCLE", 1}, {"POLYLINE", 1}, {"TEXT", 3}}},
        {"arcs",
         QJsonArray{QJsonObject{
             {"centre", Xy(x0 + 50, y0 + 40)}, {"radius", 25.5}, {"start", 80}, {"end", 100}}}},
        {"circles", QJsonArray{QJsonObject{{"centre", Xy(x0, y0 - 10)}, {"radius", 2}}}},
        {"lines", QJsonArray{QJsonObject{{"layer", "OS"},
                                         {"a", Xy(x0 + 0.125, y0 + 0.25)},
                                         {"b", Xy(x0 + 100.5, y0 + 50.75)}}}},
        {"extents", QJsonArray{Xy(x0 - 2, y0 - 12), Xy(x0 + 100.5, y0 + 65.5)}},
    };
    const QString report = CheckDxf(w.Document(), expect);
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void DxfTest::entitiesWithoutFiniteValuesAreLeftOut() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    vz::dxf::Writer w;
    w.Line("OS", {0, 0}, {nan, 1});
    w.Arc("OS", {0, 0}, inf, 0, 90);
    w.Arc("OS", {0, 0}, 5, 0, nan);
    w.Circle("OS", {inf, 0}, 1);
    w.Circle("OS", {0, 0}, -1);
    w.Polyline("OS", {{0, 0}, {1, 1}, {2, -inf}});
    w.Polyline("OS", {{0, 0}});
    w.Text("OS", {0, 0}, nan, 0, "x");
    w.Text("OS", {0, 0}, 0, 0, "x");
    w.Line("OS", {1, 2}, {3, 4});
    QCOMPARE(w.skipped(), 9);
    const std::string document = w.Document();
    QVERIFY(document.find("nan") == std::string::npos);
    QVERIFY(document.find("inf") == std::string::npos);
    const QString report = CheckDxf(
        document,
        {{"counts",
          QJsonObject{{"LINE", 1}, {"ARC", 0}, {"CIRCLE", 0}, {"POLYLINE", 0}, {"TEXT", 0}}},
         {"extents", QJsonArray{Xy(1, 2), Xy(3, 4)}}});
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void DxfTest::layerNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid") << "OS_TRASY"
                           << "OS_TRASY";
    QTest::newRow("lower case") << "siatka"
                                << "SIATKA";
    QTest::newRow("polish letters") << "oś łuku"
                                    << "O___UKU";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("long") << QString(40, 'a') << QString(31, 'A');
}

void DxfTest::layerNames() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(vz::dxf::LayerName(name.toStdString())), expected);
}

void DxfTest::planOfTheAxis_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<double>("du"); // survey offset added to the factory polygon, m
    QTest::addColumn<double>("dv");
    QTest::addColumn<float>("A");
    QTest::newRow("factory, right turn") << false << 0.0 << 0.0 << 100.0f;
    QTest::newRow("factory mirrored, left turn") << true << 0.0 << 0.0 << 100.0f;
    QTest::newRow("national grid, right turn") << false << 6500000.0 << 5800000.0 << 100.0f;
    QTest::newRow("national grid, left turn") << true << 6500000.0 << 5800000.0 << 100.0f;
    QTest::newRow("national grid, plain arc") << false << 6500000.0 << 5800000.0 << 0.0f;
}

// The axis of the solved design read back: the arc ends on PŁK and KŁK of the exact axis, the
// clothoid polylines on the clothoids the checker integrates itself, tangents, layers, names.
void DxfTest::planOfTheAxis() {
    QFETCH(bool, left);
    QFETCH(double, du);
    QFETCH(double, dv);
    QFETCH(float, A);
    const auto g = left ? vz::test::Mirrored(vz::test::kFactoryPolygon) : vz::test::kFactoryPolygon;
    const vz::CurveLayout layout = vz::test::SolveAsRedraw(g, 120, A, A).layout;
    const auto survey = [&](vz::PlanPoint p) { return vz::PlanPoint{p.u + du, p.v + dv}; };
    const auto axis = vz::ExactAlignment::Build(
        vz::ExactDesignFromLayout(layout, survey(g.p1), survey(g.w), survey(g.p2), 0));
    QVERIFY(axis);
    QCOMPARE(axis->CurveTurn(), left ? vz::Turn::Left : vz::Turn::Right);

    vz::dxf::PlanDrawing plan;
    plan.AddAlignment(*axis);
    QCOMPARE(plan.skipped(), 0);

    QJsonObject points;
    for (const vz::MainPoint& m : axis->MainPoints())
        points[QString::fromStdString(m.name)] = Xy(m.point);
    const bool clothoids = A > 0;
    QCOMPARE(points.size(), clothoids ? 5 : 3);
    QJsonArray texts{"PŁK", "ŚŁK", "KŁK", "P1", "W", "P2"};
    if (clothoids)
        texts << "PK1"
              << "KK2";
    const QJsonObject expect{
        {"layers", QJsonObject{{"OS", 1},
                               {"STYCZNE", 8},
                               {"PUNKTY_GLOWNE", 5},
                               {"RAPORT", 7},
                               {"SIATKA", 9},
                               {"KRAWEZNIKI", 3},
                               {"SKARPY", 30},
                               {"RAMPY", 6},
                               {"KOMENDY", 7}}},
        {"texts", texts},
        {"counts",
         QJsonObject{{"ARC", 1}, {"POLYLINE", clothoids ? 2 : 0}, {"TEXT", texts.size()}}},
        {"plan", QJsonObject{{"layer", "OS"},
                             {"tangent_layer", "STYCZNE"},
                             {"P1", Xy(axis->StartPoint())},
                             {"W", Xy(axis->Vertex())},
                             {"P2", Xy(axis->EndPoint())},
                             {"R", double(layout.ArcBlock.Radius)},
                             {"A1", layout.Clothoid1.A},
                             {"A2", layout.Clothoid2.A},
                             {"points", points}}},
    };
    const QString report = CheckDxf(plan.Document(), expect);
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

// Lines and circles given in survey coordinates (u easting, v northing) land at DXF X = u,
// Y = v on their layer.
void DxfTest::commandObjectsInSurveyCoordinates() {
    vz::dxf::PlanDrawing plan;
    plan.AddLine(vz::dxf::PlanLayer::Commands, {6500010.25, 5800020.5}, {6500030.75, 5800000.125});
    plan.AddCircle(vz::dxf::PlanLayer::Commands, {6500015.5, 5800025.25}, 7.5);
    const QJsonObject expect{
        {"counts", QJsonObject{{"LINE", 1}, {"CIRCLE", 1}}},
        {"lines", QJsonArray{QJsonObject{{"layer", "KOMENDY"},
                                         {"a", Xy(6500010.25, 5800020.5)},
                                         {"b", Xy(6500030.75, 5800000.125)}}}},
        {"circles",
         QJsonArray{QJsonObject{{"centre", Xy(6500015.5, 5800025.25)}, {"radius", 7.5}}}},
        {"extents", QJsonArray{Xy(6500008, 5800000.125), Xy(6500030.75, 5800032.75)}},
    };
    const QString report = CheckDxf(plan.Document(), expect);
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void DxfTest::designLayers_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<double>("dx"); // northing added to the factory points
    QTest::addColumn<double>("dy"); // easting
    QTest::newRow("factory") << '.' << 0.0 << 0.0;
    QTest::newRow("national grid, decimal comma") << ',' << 5800000.0 << 6500000.0;
}

// Every layer of the factory design with all switches on, read back: the curbs lie between
// the half width and the half width with widening from the axis, pass ŚŁK at the widened
// offset and start and end across Punkt 1 and 2; the grid's crosses stand on survey multiples
// of 50 m; slopes with their hatching, ramps, cross-fall symbols, report and command objects
// are there in survey coordinates.
void DxfTest::designLayers() {
    QFETCH(char, sep);
    QFETCH(double, dx);
    QFETCH(double, dy);
    vz::DesignInputs in = vz::test::FactoryInputs(sep, dx, dy);
    in.switches.commands = true;
    // A line and a circle near W in whole metres (X before Y): no decimal separator to read.
    const long long x0 = std::llround(dx), y0 = std::llround(dy);
    in.commands = QString("L(%1,%2)-(%3,%4)\nO(%5,%6),7\n")
                      .arg(x0 + 60)
                      .arg(y0 + 10)
                      .arg(x0 + 70)
                      .arg(y0 + 30)
                      .arg(x0 + 30)
                      .arg(y0 + 20)
                      .toStdString();
    const vz::ComputedDesign computed = vz::ComputeDesign(in);
    QVERIFY(computed.design.computed);
    const vz::dxf::DxfDocument dxf = vz::dxf::PlanDxfDocument(computed, sep);
    QVERIFY2(dxf.error.empty(), dxf.error.c_str());
    const std::string& document = dxf.bytes;

    const vz::Design& d = computed.design;
    const auto survey = [&](double u, double v) { return Xy(u + d.origin.u, v + d.origin.v); };
    const vz::ArcBlock& arc = d.alignment.layout.ArcBlock;
    const QJsonObject expect{
        {"min_counts", QJsonObject{{"SIATKA:LINE", 40},
                                   {"KRAWEZNIKI:POLYLINE", 2},
                                   {"SKARPY:LINE", 200},
                                   {"RAMPY:POLYLINE", 6},
                                   {"RAMPY:TEXT", 8},
                                   {"RAPORT:TEXT", 32},
                                   {"KOMENDY:LINE", 1},
                                   {"KOMENDY:CIRCLE", 1}}},
        {"texts", QJsonArray{"KLOTOIDA 1", "KLOTOIDA 2", "R = 120,00"}},
        {"grid", QJsonObject{{"layer", "SIATKA"}, {"spacing", 50}, {"arm", 2}}},
        {"curbs", QJsonObject{{"layer", "KRAWEZNIKI"},
                              {"axis_layer", "OS"},
                              {"half_width", 3.5},
                              {"widening", 0.5},
                              {"P1", survey(d.alignment.p1.u, d.alignment.p1.v)},
                              {"P2", survey(d.alignment.p2.u, d.alignment.p2.v)},
                              {"SLK", survey(arc.ArcMidU, arc.ArcMidV)}}},
        {"lines", QJsonArray{QJsonObject{{"layer", "KOMENDY"},
                                         {"a", Xy(double(y0 + 10), double(x0 + 60))},
                                         {"b", Xy(double(y0 + 30), double(x0 + 70))}}}},
        {"circles", QJsonArray{QJsonObject{{"centre", Xy(double(y0 + 20), double(x0 + 30))},
                                           {"radius", 7.0}}}},
    };
    const QString report = CheckDxf(document, expect);
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void DxfTest::reportIsThePlans_data() {
    QTest::addColumn<vz::DesignInputs>("inputs");
    QTest::addColumn<bool>("clothoids");
    QTest::addColumn<QString>("centreNote");
    QTest::newRow("transition curves") << vz::test::FactoryInputs(',') << true << "0(-55,77;76,78)";
    // At 80 km/h the criteria admit no A at R = 120: a plain arc.
    vz::DesignInputs arc = vz::test::FactoryInputs('.');
    arc.speed = vz::ReadNumberInput("80", '.');
    arc.rampGradient = vz::ReadNumberInput("0.006", '.');
    QTest::newRow("plain arc") << arc << false << "0(-53,74;75,16)";
    QTest::newRow("national grid")
        << vz::test::FactoryInputs(',', 5800000, 6500000) << true << "0(5799944,23;6500076,78)";
}

// The report layer holds the lines the plan writes, with the plan's masks: each as the plan
// has it, its blanks tidied for a CAD text; and the arc centre's note.
void DxfTest::reportIsThePlans() {
    QFETCH(vz::DesignInputs, inputs);
    QFETCH(bool, clothoids);
    QFETCH(QString, centreNote);
    const vz::ComputedDesign d = vz::ComputeDesign(inputs);
    QVERIFY(d.Computed());
    QCOMPARE(d.design.alignment.layout.HasClothoids, clothoids);
    vz::RecordingCanvas plan;
    static const vz::GlyphTable noGlyphs{};
    const vz::DrawContext ctx{plan, vz::ScreenMap(vz::ViewTransform{}, plan.Width(), plan.Height()),
                              noGlyphs, ',', d.design.origin};
    vz::DrawElementReport(ctx, d.design.alignment, d.design.report, vz::ReportOptions{});
    QJsonArray texts{centreNote};
    for (const vz::CanvasOp& op : plan.Ops())
        if (op.kind == vz::CanvasOp::Kind::Text)
            texts.append(QString::fromStdString(op.text).simplified());
    QCOMPARE(texts.size(), clothoids ? 33 : 6);
    const QString report =
        CheckDxf(vz::dxf::PlanDxfDocument(d, ',').bytes,
                 QJsonObject{{"texts", texts},
                             {"min_counts", QJsonObject{{"RAPORT:TEXT", int(texts.size())}}}});
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

// The centres of the grid's crosses, read from the document's LINE entities on SIATKA.
std::vector<vz::PlanPoint> GridCrosses(const std::string& document) {
    std::vector<vz::PlanPoint> out;
    const QStringList lines = QString::fromLatin1(document.c_str()).split("\r\n");
    for (qsizetype k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k].trimmed() != "0" || lines[k + 1] != "LINE") continue;
        QMap<int, QString> groups;
        for (qsizetype j = k + 2; j + 1 < lines.size() && lines[j].trimmed() != "0"; j += 2)
            groups[lines[j].trimmed().toInt()] = lines[j + 1];
        // The vertical arm of each cross: its two ends share the easting.
        if (groups[8] != "SIATKA" || groups[10] != groups[11]) continue;
        out.push_back({groups[10].toDouble(), (groups[20].toDouble() + groups[21].toDouble()) / 2});
    }
    return out;
}

void DxfTest::gridAlongTheAxis_data() {
    QTest::addColumn<vz::DesignInputs>("inputs");
    QTest::addColumn<double>("reach"); // the roadside shown and two grid steps, m
    QTest::newRow("factory") << vz::test::FactoryInputs('.') << 3.5 + 0.5 + 1.5 + 4 + 100;
    // Tangents of 200 km and a deflection of 20°: the box of the tangents and the arc centre,
    // which the grid once covered, holds 16 million crosses (4 GB of DXF).
    vz::DesignInputs far = vz::test::FactoryInputs('.');
    const auto n = [](double v) { return vz::ReadNumberInput(std::to_string(v), '.'); };
    far.point1 = {n(-200000), n(0)};
    far.vertex = {n(0), n(0)};
    far.point2 = {n(200000 * std::cos(0.349066)), n(200000 * std::sin(0.349066))};
    far.radius = n(100000);
    far.switches.slopes = false;
    QTest::newRow("R 100 000, 200 km tangents") << far << 3.5 + 0.5 + 100;
}

// The grid covers the axis and its roadside with a margin, not the empty box around them.
void DxfTest::gridAlongTheAxis() {
    QFETCH(vz::DesignInputs, inputs);
    QFETCH(double, reach);
    const vz::ComputedDesign computed = vz::ComputeDesign(inputs);
    const vz::dxf::DxfDocument dxf = vz::dxf::PlanDxfDocument(computed, '.');
    QVERIFY2(dxf.error.empty(), dxf.error.c_str());
    const vz::ExactAlignment* axis = computed.ExactAxis();
    QVERIFY(axis);
    // Points of the axis every 5 m, in squares of 500 m for the search.
    constexpr double kSquare = 500;
    const auto square = [&](const vz::PlanPoint& p) {
        return std::pair{std::llround(std::floor(p.u / kSquare)),
                         std::llround(std::floor(p.v / kSquare))};
    };
    std::map<std::pair<long long, long long>, std::vector<vz::PlanPoint>> along;
    for (double s = axis->StartStation(); s < axis->EndStation() + 5; s += 5) {
        const vz::PlanPoint p = axis->PointAt(std::min(s, axis->EndStation()));
        along[square(p)].push_back(p);
    }
    const std::vector<vz::PlanPoint> crosses = GridCrosses(dxf.bytes);
    QVERIFY(crosses.size() > 10);
    // A cross lies within the reach of the axis across a diagonal, and a half grid step more
    // for the axis points the band is laid along.
    QVERIFY(reach * std::sqrt(2.0) + 25 < kSquare);
    for (const vz::PlanPoint& c : crosses) {
        double nearest = std::numeric_limits<double>::infinity();
        const auto [i, j] = square(c);
        for (long long di = -1; di <= 1; ++di)
            for (long long dj = -1; dj <= 1; ++dj)
                for (const vz::PlanPoint& p : along[{i + di, j + dj}])
                    nearest = std::min(nearest, std::hypot(p.u - c.u, p.v - c.v));
        QVERIFY2(nearest <= reach * std::sqrt(2.0) + 25, qPrintable(QString::number(nearest)));
    }
    // About as many crosses as the band holds: its length by twice the reach, per 50 × 50 m.
    const double band = (axis->EndStation() - axis->StartStation()) * 2 * reach / 2500;
    QVERIFY2(crosses.size() > 0.5 * band && crosses.size() < 2.5 * band + 20,
             qPrintable(QString("%1 crosses, band %2").arg(crosses.size()).arg(band)));
    QVERIFY(dxf.bytes.size() < 50'000'000);
}

// A drawing larger than 200 MB is refused before it is made, with its estimated size.
void DxfTest::oversizedDrawingRefused() {
    vz::DesignInputs in = vz::test::FactoryInputs('.');
    in.slopeWidth = vz::ReadNumberInput("1000000", '.');
    const vz::dxf::DxfDocument dxf = vz::dxf::PlanDxfDocument(vz::ComputeDesign(in), '.');
    QVERIFY(dxf.bytes.empty());
    QVERIFY2(QString::fromStdString(dxf.error).contains(QRegularExpression(
                 "^Rysunek DXF miałby [0-9,]+ [GT]B, więcej niż dopuszczalne 200 MB; wyłącz "
                 "siatkę albo zmniejsz skarpy\\.$")),
             dxf.error.c_str());
}

QTEST_GUILESS_MAIN(DxfTest)
#include "test_dxf.moc"
