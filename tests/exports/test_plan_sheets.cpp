// Plans of whole routes on paper, measured by pdfminer: a series of sheets with its overview
// and match lines, one large sheet, labels inside the frame and clear of each other.
#include <QtTest>

#include <QPrinter>

#include <cmath>

#include "app/plan_print.h"
#include "app/plan_series.h"
#include "tests/support/factory_inputs.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;

namespace {

// The plan's label colours and the match lines' colour (RGB 0..1), as the checker reads them.
const QJsonArray kLabelRgb{QJsonArray{1.0, 0.0, 0.0}, QJsonArray{0.0, 0.0, 128 / 255.0}};
const QJsonArray kMatchRgb{190 / 255.0, 0.0, 190 / 255.0};

const GlyphTable& Glyphs() {
    static GlyphTable table{};
    static const bool loaded = [] {
        LoadGlyphTable(VZ_FONT_FILE, table);
        return true;
    }();
    Q_UNUSED(loaded);
    return table;
}

// A by-pass of about 780 × 460 m: Punkt 1 (X 0, Y 0), W1 (X 252, Y 252), W2 (X 223, Y 543),
// Punkt 2 (X 456, Y 776), R 200 and A 80 at both vertices; with its slopes along the whole
// route it just fits A1 at 1:1000.
RouteInput Bypass() {
    return test::RouteThrough({{0, 0}, {252, 252}, {543, 223}, {776, 456}}, 200, 80, 80);
}

enum class Road { Bypass, Winding5km, Factory };

// The road with every drawing switch on, and command lines of 100 m running east on a
// lattice of `step` m over the road's extent, so that every sheet holds whole ones to
// measure.
DesignInputs Inputs(Road road, char sep, double step) {
    DesignInputs in = road == Road::Factory  ? test::FactoryInputs(sep)
                      : road == Road::Bypass ? test::RouteInputs(Bypass(), sep)
                                             : test::RouteInputs(test::WindingRoute(12), sep);
    in.switches = {true, true, true, true, true, true, true, true};
    const ComputedDesign d = ComputeDesign(in);
    const PlanBox box = PrintedBox(d);
    std::string commands;
    const PlanPoint o = d.design.origin;
    for (double v = std::floor(box.minV / step) * step; v <= box.maxV; v += step)
        for (double u = std::floor(box.minU / step) * step - 100; u <= box.maxU; u += step)
            commands += "L(" + std::to_string(std::lround(v + o.v)) + "," +
                        std::to_string(std::lround(u + o.u)) + ")-(" +
                        std::to_string(std::lround(v + o.v)) + "," +
                        std::to_string(std::lround(u + o.u + 100)) + ")\n";
    in.commands = commands;
    return in;
}

// Runs the checker on the PDF with the expectations; its output on failure.
QString Check(const QString& pdf, int scale, bool series) {
    QTemporaryDir dir;
    QJsonObject expect;
    expect["scale"] = scale;
    expect["probe_m"] = 100;
    expect["label_rgb"] = kLabelRgb;
    expect["match_rgb"] = kMatchRgb;
    expect["series"] = series;
    QFile json(dir.filePath("expect.json"));
    if (!json.open(QIODevice::WriteOnly)) return "no expectations file";
    json.write(QJsonDocument(expect).toJson());
    json.close();
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start("/usr/bin/python3",
                  {VZ_TEST_SOURCE_DIR "/check_sheets.py", pdf, json.fileName()});
    if (!checker.waitForFinished(240000)) return "the checker did not finish";
    const QString output = QString::fromUtf8(checker.readAll());
    const bool ok = checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0;
    return ok ? QString() : output.isEmpty() ? QString("the checker failed") : output;
}

PlanPoint Middle(const PlanBox& b) {
    return {(b.minU + b.maxU) / 2, (b.minV + b.maxV) / 2};
}

} // namespace

class PlanSheetsTest : public QObject {
    Q_OBJECT
  private slots:
    void seriesAlongTheRoute_data();
    void seriesAlongTheRoute();
    void oneSheetWithReadableLabels_data();
    void oneSheetWithReadableLabels();
    void suggestedPdfPath_data();
    void suggestedPdfPath();
};

void PlanSheetsTest::seriesAlongTheRoute_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<double>("lattice");
    QTest::addColumn<bool>("printer"); // through the printer's PDF output instead of the writer
    QTest::newRow("by-pass, A3 at 1:500")
        << '.' << int(Road::Bypass) << int(QPageSize::A3) << int(QPageLayout::Landscape) << 500
        << 20.0 << 50.0 << false;
    QTest::newRow("by-pass, A4 portrait at 1:1000 without overlap, comma")
        << ',' << int(Road::Bypass) << int(QPageSize::A4) << int(QPageLayout::Portrait) << 1000
        << 0.0 << 50.0 << false;
    QTest::newRow("5 km route, A3 at 1:1000, printer")
        << '.' << int(Road::Winding5km) << int(QPageSize::A3) << int(QPageLayout::Landscape) << 1000
        << 20.0 << 100.0 << true;
}

// Every page of the series: the overview naming every sheet; each sheet with its number, at
// the true scale, its labels inside the frame and clear of every other text, its match lines
// on the same plan line as its neighbours' and naming them.
void PlanSheetsTest::seriesAlongTheRoute() {
    QFETCH(char, sep);
    QFETCH(int, road);
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, scale);
    QFETCH(double, overlap);
    QFETCH(double, lattice);
    QFETCH(bool, printer);
    const ComputedDesign d = ComputeDesign(Inputs(Road(road), sep, lattice));
    QVERIFY(d.design.computed);
    const PlanSheet sheet{
        d, {}, QStringLiteral("/projekty/obwodnica.vzp"), QDate(2026, 12, 17), Glyphs(), sep};
    PrintOptions options{scale, QPageSize::PageSizeId(paper), QPageLayout::Orientation(orientation),
                         true, overlap};
    std::size_t count = 0;
    QVERIFY(SeriesOf(d, options, count));
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("arkusze.pdf");
    if (printer) {
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        device.setPageLayout(PageLayoutOf(options));
        QCOMPARE(PrintSeries(device, sheet, options), QString());
    } else {
        QCOMPARE(WritePlanPdf(pdf, sheet, options), QString());
    }
    const QString failures = Check(pdf, scale, true);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void PlanSheetsTest::oneSheetWithReadableLabels_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("scale");
    // The labels of W and of the arc's middle stand on one line and would overprint; at the
    // top of a sheet that just holds the plan they would run past the frame.
    QTest::newRow("by-pass on A1 at 1:1000")
        << '.' << int(Road::Bypass) << int(QPageSize::A1) << 1000;
    QTest::newRow("factory design on A3 at 1:2000, comma")
        << ',' << int(Road::Factory) << int(QPageSize::A3) << 2000;
    QTest::newRow("factory design on A4 at 1:5000")
        << '.' << int(Road::Factory) << int(QPageSize::A4) << 5000;
}

// One landscape sheet centred on the design: the true scale, and labels inside the frame and
// clear of every other text of the plan.
void PlanSheetsTest::oneSheetWithReadableLabels() {
    QFETCH(char, sep);
    QFETCH(int, road);
    QFETCH(int, paper);
    QFETCH(int, scale);
    const ComputedDesign d = ComputeDesign(Inputs(Road(road), sep, 50));
    QVERIFY(d.design.computed);
    const PlanSheet sheet{d,
                          Middle(PrintedBox(d)),
                          QStringLiteral("/projekty/obwodnica.vzp"),
                          QDate(2026, 12, 17),
                          Glyphs(),
                          sep};
    const PrintOptions options{scale, QPageSize::PageSizeId(paper), QPageLayout::Landscape};
    QCOMPARE(SheetFitError(sheet, options), QString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("plan.pdf");
    QCOMPARE(WritePlanPdf(pdf, sheet, options), QString());
    const QString failures = Check(pdf, scale, false);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void PlanSheetsTest::suggestedPdfPath_data() {
    QTest::addColumn<QString>("designFile");
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<bool>("series");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the design") << "/projekty/droga.vzp"
                                       << "/inne" << false << "/projekty/droga.pdf";
    QTest::newRow("a series") << "/projekty/droga.vzp"
                              << "" << true << "/projekty/droga_arkusze.pdf";
    QTest::newRow("no file: the last folder") << ""
                                              << "/inne" << false << "/inne/projekt.pdf";
    QTest::newRow("no file, no folder: home")
        << ""
        << "" << true << QDir::home().filePath("projekt_arkusze.pdf");
}

void PlanSheetsTest::suggestedPdfPath() {
    QFETCH(QString, designFile);
    QFETCH(QString, lastFolder);
    QFETCH(bool, series);
    QFETCH(QString, expected);
    QCOMPARE(SuggestedPdfPath(designFile, lastFolder, series), expected);
}

QTEST_MAIN(PlanSheetsTest)
#include "test_plan_sheets.moc"
