// The plan on paper and as an image, measured by independent readers (pdfminer, PNG chunks).
#include <QtTest>

#include <QImageReader>
#include <QPrinter>

#include <cmath>

#include "app/plan_print.h"
#include "tests/support/factory_inputs.h"
#include "tests/support/full_disk.h"

using namespace vz;

namespace {

// Runs a Python checker of this folder with Debian's interpreter; its output, or the reason
// it failed, is returned with the exit status.
struct CheckerRun {
    bool ok = false;
    QString output;
};
CheckerRun RunChecker(const char* script, const QStringList& arguments) {
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start("/usr/bin/python3",
                  QStringList{QString(VZ_TEST_SOURCE_DIR "/") + script} + arguments);
    if (!checker.waitForFinished(120000)) return {false, "the checker did not finish"};
    const QString output = QString::fromUtf8(checker.readAll());
    return {checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0, output};
}

const GlyphTable& Glyphs() {
    static GlyphTable table{};
    static const bool loaded = [] {
        LoadGlyphTable(VZ_FONT_FILE, table);
        return true;
    }();
    Q_UNUSED(loaded);
    return table;
}

// A short right turn that fits an A3 sheet at 1:500: Punkt 1 (X 0, Y 0), W 100 m east of it,
// Punkt 2 60 m north and east of W; A1 = A2 = 60 m; a 100 m command line running east at
// X = 30.
DesignInputs CompactDesign(char sep) {
    DesignInputs in = test::FactoryInputs(sep);
    auto n = [sep](const char* s) { return ReadNumberInput(s, sep); };
    in.point1 = {n("0"), n("0")};
    in.vertex = {n("0"), n("100")};
    in.point2 = {n("60"), n("160")};
    in.a1 = in.a2 = n("60");
    in.switches.commands = true;
    in.commands = "L(30,20)-(30,120)\n";
    return in;
}

PlanPoint Middle(const PlanBox& b) {
    return {(b.minU + b.maxU) / 2, (b.minV + b.maxV) / 2};
}

} // namespace

class PlanPrintTest : public QObject {
    Q_OBJECT
  private slots:
    void pdfAtTrueScale_data();
    void pdfAtTrueScale();
    void planTooLargeIsRefused();
    void largestFittingScale_data();
    void largestFittingScale();
    void pngSizeAndResolution_data();
    void pngSizeAndResolution();
    void oversizedImageRefused();
    void pdfOnAFullDiskLeavesTheFile();
};

void PlanPrintTest::pdfAtTrueScale_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<bool>("printer"); // through the printer's PDF output instead of the writer
    QTest::newRow("1:500 A3 landscape") << '.' << 500 << int(QPageSize::A3)
                                        << int(QPageLayout::Landscape) << 420.0 << 297.0 << false;
    QTest::newRow("1:1000 A4 portrait, comma")
        << ',' << 1000 << int(QPageSize::A4) << int(QPageLayout::Portrait) << 210.0 << 297.0
        << false;
    QTest::newRow("1:2000 A4 landscape") << '.' << 2000 << int(QPageSize::A4)
                                         << int(QPageLayout::Landscape) << 297.0 << 210.0 << false;
    QTest::newRow("printer, 1:500 A3 landscape")
        << '.' << 500 << int(QPageSize::A3) << int(QPageLayout::Landscape) << 420.0 << 297.0
        << true;
}

// The command line of 100 m and the first tangent, measured on the page, have their field
// lengths and directions at 1:scale (north up) to 0.1 mm; the title block extracts in Polish.
void PlanPrintTest::pdfAtTrueScale() {
    QFETCH(char, sep);
    QFETCH(int, scale);
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    QFETCH(bool, printer);
    const DesignInputs in = CompactDesign(sep);
    const ComputedDesign d = ComputeDesign(in);
    QVERIFY(d.design.computed);
    const PlanSheet sheet{d,
                          Middle(DesignBox(d.design, d.slopes, true)),
                          QStringLiteral("/projekty/łuk_północny.vzz"),
                          QDate(2026, 12, 17),
                          Glyphs(),
                          sep};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("plan.pdf");
    const PrintOptions options{scale, QPageSize::PageSizeId(paper),
                               QPageLayout::Orientation(orientation)};
    if (printer) {
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        device.setPageLayout(PageLayoutOf(options));
        QCOMPARE(PrintPlan(device, sheet, scale), QString());
    } else {
        QCOMPARE(WritePlanPdf(pdf, sheet, options), QString());
    }

    const Alignment& a = d.design.alignment;
    const double mmPerMetre = 1000.0 / scale;
    QJsonObject expect;
    expect["page_mm"] = QJsonArray{pageWidth, pageHeight};
    expect["segments"] =
        QJsonArray{QJsonArray{100 * mmPerMetre, 0.0},
                   QJsonArray{(a.w.u - a.p1.u) * mmPerMetre, (a.w.v - a.p1.v) * mmPerMetre}};
    expect["texts"] = QJsonArray{QString("Skala 1:%1").arg(scale), "Plik: łuk_północny.vzz",
                                 "Data: 17.12.2026", "Plan łuku: klotoida – łuk kołowy – klotoida"};
    QFile json(dir.filePath("expect.json"));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(expect).toJson());
    json.close();
    const CheckerRun run = RunChecker("check_pdf.py", {pdf, json.fileName()});
    QVERIFY2(run.ok, qPrintable(run.output));
}

// A plan larger than the sheet at the chosen scale is not written at all (never shrunk).
void PlanPrintTest::planTooLargeIsRefused() {
    const ComputedDesign d = ComputeDesign(test::FactoryInputs());
    const PlanSheet sheet{
        d, Middle(DesignBox(d.design, d.slopes, true)), {}, QDate(2026, 1, 1), Glyphs(), '.'};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("plan.pdf");
    const QString error = WritePlanPdf(pdf, sheet, {500, QPageSize::A4, QPageLayout::Landscape});
    QVERIFY(error.contains("1:500"));
    QVERIFY(!QFile::exists(pdf));
}

void PlanPrintTest::largestFittingScale_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("expected"); // 0: no listed scale fits
    // The factory plan spans 269.14 m east-west and 340.40 m north-south. The plot area is
    // the sheet less 10 mm margins and the 24 mm title strip: A4 landscape 277 × 166 mm,
    // A4 portrait 190 × 253, A3 landscape 400 × 253, A3 portrait 277 × 376.
    QTest::newRow("A4 landscape: 332 m high at 1:2000")
        << int(QPageSize::A4) << int(QPageLayout::Landscape) << 5000;
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait) << 2000;
    QTest::newRow("A3 landscape") << int(QPageSize::A3) << int(QPageLayout::Landscape) << 2000;
    QTest::newRow("A3 portrait") << int(QPageSize::A3) << int(QPageLayout::Portrait) << 1000;
}

void PlanPrintTest::largestFittingScale() {
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, expected);
    const ComputedDesign d = ComputeDesign(test::FactoryInputs());
    const PlanBox box = DesignBox(d.design, d.slopes, false);
    QCOMPARE(box.maxU - box.minU, 269.14);
    const QSizeF area = PlotAreaMm(
        PageLayoutOf({500, QPageSize::PageSizeId(paper), QPageLayout::Orientation(orientation)}));
    const std::optional<int> fitting = LargestFittingScale(box, Middle(box), area);
    QCOMPARE(fitting.value_or(0), expected);
}

void PlanPrintTest::pngSizeAndResolution_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dotsPerMetre");
    QTest::newRow("the view's bitmap") << 0 << 0.0 << 800 << 600 << 3780;
    // 100 mm at 300 dpi: 1181.1 px; the view's 4:3 gives 885.8 px.
    QTest::newRow("300 dpi, 100 mm") << 300 << 100.0 << 1181 << 886 << 11811;
    QTest::newRow("150 dpi, 277 mm") << 150 << 277.0 << 1636 << 1227 << 5906;
}

// The image file read back by Qt's reader and by a chunk parser of its own: size and dpi as
// chosen, and the axis drawn in it.
void PlanPrintTest::pngSizeAndResolution() {
    QFETCH(int, dpi);
    QFETCH(double, paperWidth);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dotsPerMetre);
    const ComputedDesign d = ComputeDesign(test::FactoryInputs());
    const PlanSheet sheet{d, {}, {}, QDate(2026, 1, 1), Glyphs(), '.'};
    const ViewTransform view{500, -50, -100};
    QTemporaryDir dir;
    const QString png = dir.filePath("plan.png");
    QCOMPARE(PlanImageSize(800, 600, dpi, paperWidth), QSize(width, height));
    QCOMPARE(PlanImageFault(QSize(width, height)), QString());
    QVERIFY(RenderPlanImage(sheet, view, 800, 600, dpi, paperWidth).save(png, "png"));

    QImageReader reader(png);
    QCOMPARE(reader.size(), QSize(width, height));
    const QImage image = reader.read();
    QCOMPARE(image.dotsPerMeterX(), dotsPerMetre);
    QCOMPARE(image.dotsPerMeterY(), dotsPerMetre);
    int axisPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(250, 100, 100)) ++axisPixels;
    QVERIFY2(axisPixels > 50, qPrintable(QString::number(axisPixels)));

    const CheckerRun run = RunChecker("check_png.py", {png});
    QVERIFY2(run.ok, qPrintable(run.output));
    QCOMPARE(run.output.trimmed(),
             QString("%1 %2 %3 %3 1").arg(width).arg(height).arg(dotsPerMetre));
}

// An image whose bitmap would pass 200 MB is refused before it is drawn, with its size.
void PlanPrintTest::oversizedImageRefused() {
    // 1189 mm across at 300 dpi, the window's paint box proportion: 14 043 × 16 327 pixels.
    const QSize size = PlanImageSize(781, 908, 300, 1189);
    QCOMPARE(size, QSize(14043, 16327));
    QCOMPARE(PlanImageFault(size),
             QString("Obraz miałby 14043 × 16327 pikseli (917 MB w pamięci), więcej niż "
                     "dopuszczalne 200 MB. Wybierz mniejszą rozdzielczość albo szerokość."));
    // A0's width passes the bound at 150 dpi too (7 022 × 8 164 pixels, 229 MB); 500 mm at
    // 300 dpi keeps within it.
    QVERIFY(!PlanImageFault(PlanImageSize(781, 908, 150, 1189)).isEmpty());
    QCOMPARE(PlanImageFault(PlanImageSize(781, 908, 300, 500)), QString());
}

// The PDF is drawn in memory and written whole: a full disk leaves the old file as it was.
void PlanPrintTest::pdfOnAFullDiskLeavesTheFile() {
    const ComputedDesign d = ComputeDesign(test::FactoryInputs());
    const PlanSheet sheet{
        d, Middle(DesignBox(d.design, d.slopes, true)), {}, QDate(2026, 1, 1), Glyphs(), '.'};
    test::FullDisk disk;
    const QString pdf = disk.Path("plan.pdf");
    {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("poprzedni plan");
    }
    disk.Fill();
    const QString error = WritePlanPdf(pdf, sheet, {2000, QPageSize::A3, QPageLayout::Landscape});
    QVERIFY2(error.startsWith("Nie można zapisać pliku „" + pdf + "”") &&
                 error.contains(disk.Reason()),
             qPrintable(error));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("poprzedni plan"));
}

QTEST_MAIN(PlanPrintTest)
#include "test_plan_print.moc"
