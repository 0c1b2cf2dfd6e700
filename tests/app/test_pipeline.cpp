// The redraw pipeline: what one event reads, solves, evaluates and draws; the exports, the print
// and the batch mode taking the design an event computed; the form read and written through its
// one table as the design computes it.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <set>

#include "app/batch_mode.h"
#include "app/form_bindings.h"
#include "app/plan_print.h"
#include "commands/TKomendy.h"
#include "design/draw_plan.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "exports/dxf_design.h"
#include "exports/export_files.h"
#include "render/plan_drawing.h"
#include "window_fixture.h"

using namespace vz;
using namespace vz::test;

namespace {

struct Counts {
    long reads, solves, evaluations, redraws;
};

Counts Now(TWspPlan& w) {
    const TWspPlan::PipelineCounts& c = w.Counts();
    return {c.formReads, c.solves, c.criteriaEvaluations, w.RedrawCount()};
}

// The texts of one design as typed into the form.
struct TypedDesign {
    QString x1 = "-265,32", y1 = "-181,58", xw = "47,50", yw = "-5,56", x2 = "75,08", y2 = "87,56";
    QString R = "120", A1 = "100", A2 = "100", width = "7", widening = "0,0";
    QString slopeDistance = "1,5", slopeWidth = "4,0", spacing = "2";
    bool cut = false, roofBefore = true;
    QString roofFall = "2", oneWayFall = "2", arcFall = "3,0";
};

TypedDesign NationalGrid() {
    TypedDesign t;
    t.x1 = "5799700";
    t.y1 = "6499800";
    t.xw = "5800000";
    t.yw = "6500000";
    t.x2 = "5800100";
    t.y2 = "6500300";
    return t;
}

void Type(WindowFixture& fx, const TypedDesign& t) {
    auto& f = fx.f();
    const QString cells[6] = {t.x1, t.y1, t.xw, t.yw, t.x2, t.y2};
    for (int k = 0; k < 6; ++k)
        fx.w().SetCell(1 + k % 2, 1 + k / 2, cells[k]);
    f.promien->setText(t.R);
    f.ParametrA1->setText(t.A1);
    f.ParametrA2->setText(t.A2);
    // The A scroll bars stand where the typed A lie, as after committing them.
    for (auto [bar, a] : {std::pair{f.ScrollA1, t.A1}, std::pair{f.ScrollA2, t.A2}}) {
        const QSignalBlocker quiet(bar);
        bar->setValue(a.toInt());
    }
    f.Szerokosc->setText(t.width);
    f.Poszerzenie->setText(t.widening);
    f.E_OdlOs->setText(t.slopeDistance);
    f.E_SzerS->setText(t.slopeWidth);
    f.E_OdlKres->setText(t.spacing);
    f.CB_WykopNasyp->setChecked(t.cut);
    (t.roofBefore ? f.RB_Dasz1 : f.RB_jedn1)->setChecked(true);
    f.E_Dasz1->setText(t.roofFall);
    f.E_Jedn1->setText(t.oneWayFall);
    f.E_SpLuk->setText(t.arcFall);
}

// The same design as DesignInputs built without the window: every other input as the factory
// form holds it.
DesignInputs Inputs(const TypedDesign& t, char sep) {
    auto v = [sep](const QString& s) { return ReadValidatedInput(s.toStdString(), sep); };
    auto n = [sep](const char* s) { return ReadNumberInput(s, sep); };
    auto local = [sep](QString s) { return s.replace(',', QLatin1Char(sep)); };
    DesignInputs in;
    in.point1 = {v(t.x1), v(t.y1)};
    in.vertex = {v(t.xw), v(t.yw)};
    in.point2 = {v(t.x2), v(t.y2)};
    in.radius = v(t.R);
    in.a1 = v(t.A1);
    in.a2 = v(t.A2);
    in.speed = v("50");
    in.k = v(local("0,5"));
    in.rampGradient = n(sep == ',' ? "0,009" : "0.009");
    in.b = v(local("3,00"));
    in.crossFall = v(local("0,05"));
    in.hmin = v(local("0,5"));
    in.hmax = v(local("2,5"));
    in.useW2 = in.useW3 = in.useW4 = in.useW5 = true;
    in.width = v(t.width);
    in.widening = v(t.widening);
    in.slopeDistance = n(t.slopeDistance.toUtf8().constData());
    in.slopeWidth = n(t.slopeWidth.toUtf8().constData());
    in.hatchSpacing = n(t.spacing.toUtf8().constData());
    in.startSlope = in.endSlope = n("2");
    in.cut = t.cut;
    in.arcCrossFall = n(t.arcFall.toUtf8().constData());
    in.before = {t.roofBefore, n(t.roofFall.toUtf8().constData()),
                 n(t.oneWayFall.toUtf8().constData())};
    in.after = {true, n("2"), n("2")};
    in.switches = {true, false, false, false, false, true, true, true};
    return in;
}

// Every deliverable of a computed design, as the file menu and the batch mode make them: the
// PDF and the printed page without the moment they were made.
struct Deliverables {
    QByteArray landXml, table, dxf, pdf, printed;
    QImage view, fine; // the view as PNG at the screen's size and at 150 dpi
    std::string report;
};

// A page description without its creation time, which differs from one run to the next.
QByteArray Timeless(QByteArray pdf) {
    static const QRegularExpression stamp(R"(/(CreationDate|ModDate) \(D:[^)]*\))");
    return QString::fromLatin1(pdf).remove(stamp).toLatin1();
}

Deliverables DeliverablesOf(const ComputedDesign& d, const GlyphTable& glyphs, char sep,
                            const ViewTransform& view) {
    Deliverables out;
    out.landXml = LandXmlExportBytes(d, "Oś", 1700000000).bytes;
    out.table = SettingOutExportBytes(d, 20, CsvDialect::Polish).bytes;
    out.dxf = QByteArray::fromStdString(dxf::PlanDxfDocument(d, sep).bytes);
    const PlanBox box = DesignBox(d.design, d.slopes, d.inputs.switches.slopes);
    const PlanSheet sheet{d,       {(box.minU + box.maxU) / 2, (box.minV + box.maxV) / 2},
                          "p.vzp", QDate(2026, 5, 4),
                          glyphs,  sep};
    const PrintOptions options{2000, QPageSize::A3, QPageLayout::Portrait};
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (WritePlanPdf(pdf, sheet, options).isEmpty()) out.pdf = Timeless(pdf.data());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("druk.pdf"));
    printer.setPageLayout(PageLayoutOf(options));
    if (PrintPlan(printer, sheet, options.scale).isEmpty()) {
        QFile printed(dir.filePath("druk.pdf"));
        if (printed.open(QIODevice::ReadOnly)) out.printed = Timeless(printed.readAll());
    }
    out.view = RenderPlanImage(sheet, view, 640, 480);
    out.fine = RenderPlanImage(sheet, view, 640, 480, 150, 200);
    out.report = BatchReportText(d.design.report, sep);
    return out;
}

// Cancels every dialog a command opens, as soon as it shows, while it lives.
struct DialogCanceller {
    DialogCanceller() {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        timer.start(1);
    }
    QTimer timer;
};

} // namespace

Q_DECLARE_METATYPE(std::function<void(WindowFixture&)>)
Q_DECLARE_METATYPE(Counts)
Q_DECLARE_METATYPE(TypedDesign)

class PipelineTest : public QObject {
    Q_OBJECT
  private slots:
    void countsPerEvent_data();
    void countsPerEvent();
    void writeBackIsIdempotent();
    void factoryDesignIsTheForm_data();
    void factoryDesignIsTheForm();
    void computeDesignEqualsWindow_data();
    void computeDesignEqualsWindow();
    void exportsComputeNothing_data();
    void exportsComputeNothing();
    void exportsEqualAFreshComputation_data();
    void exportsEqualAFreshComputation();
    void batchComputesOnce_data();
    void batchComputesOnce();
    void bindingTableRoundTripsEveryControl();
    void longReportLinesKeepTheirColumns();
};

void PipelineTest::countsPerEvent_data() {
    using Event = std::function<void(WindowFixture&)>;
    QTest::addColumn<Event>("event");
    QTest::addColumn<Counts>("expected"); // form readings, solves, criteria evaluations, redraws
    QTest::newRow("R scroll bar step")
        << Event([](WindowFixture& fx) { fx.f().ScrollR->setValue(121); }) << Counts{1, 1, 1, 1};
    QTest::newRow("slope switch") << Event([](WindowFixture& fx) {
        fx.f().CB_RysujSkarpe->click();
    }) << Counts{1, 1, 1, 1};
    QTest::newRow("grid switch") << Event([](WindowFixture& fx) { fx.f().siatka->click(); })
                                 << Counts{1, 1, 1, 1};
    QTest::newRow("zoom") << Event([](WindowFixture& fx) { fx.w().Powiksz1Click(); })
                          << Counts{1, 1, 1, 1};
    QTest::newRow("pan mouse move")
        << Event([](WindowFixture& fx) { fx.w().rysMouseMove(210, 205); }) << Counts{1, 1, 1, 1};
    // The left press recomputes the slopes and redraws once.
    QTest::newRow("left press") << Event([](WindowFixture& fx) {
        fx.w().rysMouseDown(Qt::LeftButton, 300, 300);
    }) << Counts{1, 1, 1, 1};
    QTest::newRow("invalid radius committed") << Event([](WindowFixture& fx) {
        fx.f().promien->setText("abc");
        fx.w().Button3Click();
    }) << Counts{1, 0, 0, 1};
    QTest::newRow("arc cross-fall holding the plan back") << Event([](WindowFixture& fx) {
        fx.f().E_SpLuk->setText("x");
        fx.w().Button3Click();
    }) << Counts{1, 0, 0, 0};
    // These tangents narrow the A range below A = 100: the A scroll bars move, and the
    // recompute they ask for runs once after the redraw.
    QTest::newRow("narrowing moves the A scroll bars") << Event([](WindowFixture& fx) {
        Type(fx, NationalGrid());
        fx.w().Button3Click();
    }) << Counts{2, 2, 2, 2};
}

void PipelineTest::countsPerEvent() {
    QFETCH(std::function<void(WindowFixture&)>, event);
    QFETCH(Counts, expected);
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    if (QString(QTest::currentDataTag()) == "pan mouse move") {
        fx.w().Rczka1Click();
        fx.w().rysMouseDown(Qt::LeftButton, 200, 200);
    }
    const Counts before = Now(fx.w());
    event(fx);
    const Counts after = Now(fx.w());
    QCOMPARE(after.reads - before.reads, expected.reads);
    QCOMPARE(after.solves - before.solves, expected.solves);
    QCOMPARE(after.evaluations - before.evaluations, expected.evaluations);
    QCOMPARE(after.redraws - before.redraws, expected.redraws);
}

void PipelineTest::writeBackIsIdempotent() {
    // Texts typed with the other separator are shown normalised once; reading the form again
    // changes no text and gives the same inputs.
    WindowFixture fx(',');
    auto& f = fx.f();
    fx.w().SetCell(1, 1, "-265.32");
    fx.w().SetCell(2, 3, "87.56");
    f.promien->setText("120.5");
    f.Poszerzenie->setText("0.25");
    f.param_k->setEditText("0.5");
    f.Odsun_Hmax->setEditText("2.5");
    f.E_OdlOs->setText("1.5"); // read with either separator, shown as typed
    const DesignInputs first = fx.w().ReadForm();
    QCOMPARE(fx.w().Cell(1, 1), QString("-265,32"));
    QCOMPARE(fx.w().Cell(2, 3), QString("87,56"));
    QCOMPARE(f.promien->text(), QString("120,5"));
    QCOMPARE(f.param_k->currentText(), QString("0,5"));
    QCOMPARE(f.E_OdlOs->text(), QString("1.5"));
    QCOMPARE(first.slopeDistance.value, std::optional<double>(1.5));
    const QString shownR = f.promien->text(), shownCell = fx.w().Cell(1, 1);
    const DesignInputs second = fx.w().ReadForm();
    QVERIFY(second == first);
    QCOMPARE(f.promien->text(), shownR);
    QCOMPARE(fx.w().Cell(1, 1), shownCell);
    QCOMPARE(first.radius.text, std::string("120,5"));
    QCOMPARE(first.radius.value, std::optional<double>(120.5));
}

void PipelineTest::factoryDesignIsTheForm_data() {
    QTest::addColumn<char>("sep");
    QTest::newRow("comma") << ',';
    QTest::newRow("point") << '.';
}

void PipelineTest::factoryDesignIsTheForm() {
    // What "Nowy", the batch mode and the LandXML import take as the factory design is what the
    // window shows at start.
    QFETCH(char, sep);
    WindowFixture fx(sep);
    QVERIFY(fx.w().ReadForm() == FactoryDesignInputs(sep));
}

void PipelineTest::computeDesignEqualsWindow_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<TypedDesign>("typed");
    QTest::newRow("factory") << ',' << TypedDesign{};
    QTest::newRow("factory, point locale") << '.' << TypedDesign{};
    TypedDesign left;
    left.x2 = "-200";
    left.y2 = "100";
    left.cut = true;
    left.roofBefore = false;
    left.oneWayFall = "-3,5";
    QTest::newRow("left turn, cutting, one-way section") << ',' << left;
    TypedDesign survey = NationalGrid();
    survey.A1 = survey.A2 = "90"; // within the range, so the form stays as typed
    survey.widening = "0,5";
    QTest::newRow("national-grid coordinates") << ',' << survey;
    TypedDesign badSlope = TypedDesign{};
    badSlope.slopeWidth = "abc"; // falls back to 4
    badSlope.spacing = "0.5";
    QTest::newRow("slope texts with a fallback and the other separator") << ',' << badSlope;
}

void PipelineTest::computeDesignEqualsWindow() {
    QFETCH(char, sep);
    QFETCH(TypedDesign, typed);
    if (sep == '.') {
        for (QString* s :
             {&typed.x1, &typed.y1, &typed.xw, &typed.yw, &typed.x2, &typed.y2, &typed.widening,
              &typed.slopeDistance, &typed.slopeWidth, &typed.arcFall, &typed.oneWayFall})
            s->replace(',', '.');
    }
    WindowFixture fx(sep);
    Type(fx, typed);
    fx.w().RecomputeSlopes();
    const RecordingCanvas window = fx.Record();

    const DesignInputs in = Inputs(typed, sep);
    QVERIFY(fx.w().ReadForm() == in);
    const ComputedDesign computed = ComputeDesign(in);
    QVERIFY(computed.design.computed);
    const DesignState& s = fx.w().State();
    QCOMPARE(computed.design.origin.u, s.origin.u);
    QCOMPARE(computed.design.origin.v, s.origin.v);
    QCOMPARE(computed.slopes.segments.size(), fx.w().Adopted().slopes.segments.size());

    // The plan drawn from the computed design is the window's picture, operation for operation.
    RecordingCanvas drawn(window.Width(), window.Height());
    drawn.SetPenColour(kBlack);
    drawn.SetBrushColour(kBackground);
    drawn.Rectangle(0, 0, window.Width(), window.Height());
    const DrawContext ctx{drawn, ScreenMap(s.view, window.Width(), window.Height()), s.glyphs, sep,
                          computed.design.origin};
    DrawPlan(ctx, PlanScene{computed.design, computed.slopes, nullptr, s.extents}, in.switches);
    DrawAxisArrows(drawn, window.Height());
    QCOMPARE(drawn.Log(), window.Log());
}

void PipelineTest::exportsComputeNothing_data() {
    using Event = std::function<void(WindowFixture&)>;
    QTest::addColumn<QString>("command"); // the menu command's object name
    QTest::addColumn<Event>("before");    // what the form holds when the command is given
    QTest::addColumn<Counts>("expected"); // form readings, solves, criteria evaluations, redraws
    const Event nothing = [](WindowFixture&) {};
    for (const char* command :
         {"EksportLandXml", "EksportTabela", "EksportDxf", "EksportPdf", "EksportPng", "Drukuj"})
        QTest::newRow(command) << QString(command) << nothing << Counts{1, 0, 0, 0};
    // Switches that only redraw and view changes keep the design's slopes current.
    QTest::newRow("label set and grid switched, a zoom, then the print")
        << QString("Drukuj") << Event([](WindowFixture& fx) {
               fx.f().PikLuk->click();
               fx.f().siatka->click();
               fx.w().Powiksz1Click();
           })
        << Counts{1, 0, 0, 0};
    // A value typed and not committed (a shortcut leaves the field as it is) is committed
    // first, as leaving the field would: that is the event that computes the design. So is a
    // slope value a redraw of the view read but drew no slopes for.
    QTest::newRow("R typed, then the PDF")
        << QString("EksportPdf") << Event([](WindowFixture& fx) { fx.f().promien->setText("130"); })
        << Counts{2, 1, 1, 1};
    QTest::newRow("slope width typed, a zoom, then the PNG")
        << QString("EksportPng") << Event([](WindowFixture& fx) {
               fx.f().E_SzerS->setText("9");
               fx.w().Powiksz1Click();
           })
        << Counts{2, 1, 1, 1};
    // An invalid design computes nothing and is said once.
    QTest::newRow("invalid R, then the DXF")
        << QString("EksportDxf") << Event([](WindowFixture& fx) {
               fx.f().promien->setText("abc");
               fx.w().Button3Click();
           })
        << Counts{1, 0, 0, 0};
}

void PipelineTest::exportsComputeNothing() {
    QFETCH(QString, command);
    QFETCH(std::function<void(WindowFixture&)>, before);
    QFETCH(Counts, expected);
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    before(fx);
    fx.Settle();
    fx.errors.clear();
    auto* action = fx.w().findChild<QAction*>(command);
    QVERIFY(action);
    const Counts counts = Now(fx.w());
    {
        const DialogCanceller cancel;
        action->trigger();
    }
    const Counts after = Now(fx.w());
    QCOMPARE(after.reads - counts.reads, expected.reads);
    QCOMPARE(after.solves - counts.solves, expected.solves);
    QCOMPARE(after.evaluations - counts.evaluations, expected.evaluations);
    QCOMPARE(after.redraws - counts.redraws, expected.redraws);
    fx.Settle();
    const bool invalid = fx.f().promien->text() == "abc";
    QCOMPARE(fx.errors,
             invalid ? QStringList{QString::fromUtf8(kInvalidDesignMessage)} : QStringList{});
    if (!invalid) QVERIFY(fx.w().Adopted().inputs == fx.w().ReadForm());
}

void PipelineTest::exportsEqualAFreshComputation_data() {
    using Event = std::function<void(WindowFixture&)>;
    QTest::addColumn<char>("sep");
    QTest::addColumn<Event>("events"); // what made the adopted design
    QTest::newRow("factory: an R step, a hand pan, a paint") << ',' << Event([](WindowFixture& fx) {
        fx.f().ScrollR->setValue(121);
        fx.w().Rczka1Click();
        fx.w().rysMouseDown(Qt::LeftButton, 200, 200);
        fx.w().rysMouseMove(230, 190);
        fx.w().rysMouseUp(Qt::LeftButton, 230, 190);
        fx.w().FormPaint();
    });
    QTest::newRow("national grid, left turn, commands, every label set, point locale")
        << '.' << Event([](WindowFixture& fx) {
               TypedDesign t = NationalGrid();
               t.x2 = "5800300";
               t.y2 = "6499900";
               t.widening = "0.5";
               t.cut = true;
               Type(fx, t);
               fx.w().Button3Click();
               for (QCheckBox* c : {fx.f().CB_RysujWsp, fx.f().WspolLuk, fx.f().PikLuk})
                   c->click();
               fx.w().Komendy()->Polecenia()->setPlainText(
                   "L(5800000,6499950)-(5800100,6500050)\n");
               fx.f().Obiekty->click();
               fx.w().Powiksz1Click();
           });
}

// Every deliverable made from the adopted design is what a fresh computation of the form's
// inputs gives: the window's design is exactly the one its inputs compute, slopes included.
void PipelineTest::exportsEqualAFreshComputation() {
    QFETCH(char, sep);
    QFETCH(std::function<void(WindowFixture&)>, events);
    WindowFixture fx(sep);
    fx.w().RecomputeSlopes();
    events(fx);
    const ComputedDesign* adopted = fx.w().DesignForExport();
    QVERIFY(adopted && adopted->Computed());
    const ComputedDesign fresh = ComputeDesign(fx.w().ReadForm());
    const DesignState& s = fx.w().State();
    const Deliverables a = DeliverablesOf(*adopted, s.glyphs, sep, s.view);
    const Deliverables b = DeliverablesOf(fresh, s.glyphs, sep, s.view);
    for (const QByteArray* bytes : {&a.landXml, &a.table, &a.dxf, &a.pdf, &a.printed})
        QVERIFY(!bytes->isEmpty());
    QCOMPARE(a.landXml, b.landXml);
    QCOMPARE(a.table, b.table);
    QCOMPARE(a.dxf, b.dxf);
    QCOMPARE(a.pdf, b.pdf);
    QCOMPARE(a.printed, b.printed);
    QCOMPARE(a.view, b.view);
    QCOMPARE(a.fine, b.fine);
    QVERIFY(!a.report.empty() && a.report == b.report);
}

void PipelineTest::batchComputesOnce_data() {
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<bool>("plan"); // an output draws the plan: the design with its slopes
    QTest::newRow("every output") << QStringList{"--landxml", "os.xml", "--csv",   "t.csv",
                                                 "--dxf",     "p.dxf",  "--pdf",   "p.pdf",
                                                 "--scale",   "2000",   "--paper", "A3",
                                                 "--report"}
                                  << true;
    QTest::newRow("axis, table and report")
        << QStringList{"--landxml", "os.xml", "--csv", "t.csv", "--report"} << false;
}

void PipelineTest::batchComputesOnce() {
    QFETCH(QStringList, outputs);
    QFETCH(bool, plan);
    QTemporaryDir dir;
    const QString design = dir.filePath("fabryczny.vzp");
    QCOMPARE(SaveDesignFile(design, FactoryDesignInputs('.')), QString());
    std::vector<std::string> args = {"--batch", design.toStdString()};
    for (const QString& a : outputs)
        args.push_back(a.startsWith("--") || a[0].isDigit() || a == "A3"
                           ? a.toStdString()
                           : dir.filePath(a).toStdString());
    int runs = 0;
    bool drawn = false;
    const BatchComputation counted = [&](const DesignInputs& in, bool withPlan) {
        ++runs;
        drawn = withPlan;
        return ComputeBatchDesign(in, withPlan);
    };
    QCOMPARE(RunBatchIfAsked(args, counted), std::optional<int>(kBatchOk));
    QCOMPARE(runs, 1);
    QCOMPARE(drawn, plan);
    for (const QString& a : outputs)
        if (a.contains('.') && !a[0].isDigit())
            QVERIFY2(QFile::exists(dir.filePath(a)), qPrintable(a));
}

// The form and DesignInputs meet in one table: a design unlike the factory one in every input
// comes back from the form as written, so does the factory design, and every input control of
// the window is in the table.
void PipelineTest::bindingTableRoundTripsEveryControl() {
    WindowFixture fx(',');
    auto n = [](const char* s) { return ReadNumberInput(s, ','); };
    DesignInputs other;
    other.point1 = {n("-100,5"), n("-200,25")};
    other.vertex = {n("10,75"), n("20")};
    other.point2 = {n("300"), n("-40,5")};
    other.radius = n("250");
    other.a1 = n("110");
    other.a2 = n("95");
    other.speed = n("70");
    other.k = n("0,6");
    other.rampGradient = n("0,007");
    other.b = n("2,75");
    other.crossFall = n("0,04");
    other.hmin = n("0,7");
    other.hmax = n("2,2");
    other.width = n("8");
    other.widening = n("0,5");
    other.slopeDistance = n("2,5");
    other.slopeWidth = n("6");
    other.hatchSpacing = n("1,5");
    other.startSlope = n("1,5");
    other.endSlope = n("3");
    other.cut = true;
    other.startShape = SlopeEnd::SlantTop;
    other.endShape = SlopeEnd::SlantBottom;
    other.arcCrossFall = n("5,5");
    other.before = {false, n("3"), n("2,5")};
    other.after = {false, n("1,5"), n("4")};
    other.switches = {false, true, true, true, true, false, false, false};
    other.commands = "L(0,0)-(10,10)\n";
    other.startStation = ReadStationInput("1+250,50", ',');
    const DesignInputs factory = FactoryDesignInputs(',');
    // Unlike the factory design in every field (the W switches are off, the factory's on).
    QVERIFY(!other.useW2 && factory.useW2 && other.speed != factory.speed);
    fx.w().WriteForm(other);
    QVERIFY(fx.w().ReadForm() == other);
    QCOMPARE(fx.f().ScrollR->value(), 250); // the scroll bars follow their edits
    QCOMPARE(fx.f().SB_SpLuk->value(), 55);
    QVERIFY(!fx.f().W3_Estetyki_I->isEnabled()); // a criterion's value goes with its switch
    fx.w().WriteForm(factory);
    QVERIFY(fx.w().ReadForm() == factory);

    struct Bound {
        std::set<const QObject*> controls;
        void Cell(int, int, const NumberInput&) {}
        void Edit(QLineEdit* e, const NumberInput&, FollowingBar) { controls.insert(e); }
        void List(QComboBox* c, const NumberInput&) { controls.insert(c); }
        void Text(QLineEdit* e, const NumberInput&, FollowingBar) { controls.insert(e); }
        void Caption(QLabel* l, const NumberInput&) { controls.insert(l); }
        void Station(QLineEdit* e, const NumberInput&) { controls.insert(e); }
        void Switch(QAbstractButton* b, bool, QWidget*) { controls.insert(b); }
        void Roof(QRadioButton* a, QRadioButton* b, bool) { controls.insert({a, b}); }
        void Shape(const std::array<QRadioButton*, 4>& b, SlopeEnd) {
            controls.insert(b.begin(), b.end());
        }
        void Commands(const std::string&) {}
    } bound;
    BindForm(fx.f(), factory, bound);
    // Controls that hold no input of the design: picking's switch and its three points, the
    // two criteria that always apply, the focus holder.
    const QStringList notInputs = {"WlaczKlikanie", "Punkt1", "PunktW", "Punkt4",
                                   "CB_W1",         "CB_W6",  "xxx"};
    for (QWidget* w : fx.w().findChildren<QWidget*>()) {
        const bool input = qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                           qobject_cast<QRadioButton*>(w) ||
                           (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent()));
        if (!input || w->window() != &fx.w() || notInputs.contains(w->objectName())) continue;
        QVERIFY2(bound.controls.count(w), qPrintable(w->objectName()));
    }
}

// A first column wider than the second one's place (R = 10^25 m) still leaves two blanks
// before the second column.
void PipelineTest::longReportLinesKeepTheirColumns() {
    CurveLayout layout;
    layout.HasClothoids = true;
    layout.Clothoid1.R = layout.Clothoid2.R = 1e25;
    const std::string text = BatchReportText(BuildElementReport(layout), '.');
    const QStringList lines = QString::fromStdString(text).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 16);
    const QString r = " R  = 10000000000000000905969664.00";
    QCOMPARE(lines[2], r + "  " + r);
    QCOMPARE(lines[0], QString("KLOTOIDA 1") + QString(18, ' ') + "KLOTOIDA 2");
}

QTEST_MAIN(PipelineTest)
#include "test_pipeline.moc"
