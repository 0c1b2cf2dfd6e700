// The redraw pipeline: what one event reads, solves, evaluates and draws; the form read as the
// design computes it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtTest>
#include <functional>

#include "commands/TKomendy.h"
#include "design/draw_plan.h"
#include "design/factory_design.h"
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

QTEST_MAIN(PipelineTest)
#include "test_pipeline.moc"
