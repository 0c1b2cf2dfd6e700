// The main window: factory state, scroll pairs, the redraw pipeline and its layers, the
// criteria display, error handling and the font failure.
#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

#include "app/paint_box.h"
#include "commands/TKomendy.h"
#include "geometry/stationing.h"
#include "render/qimage_canvas.h"
#include "window_fixture.h"

using namespace vz;
using vz::test::WindowFixture;

namespace {

QString Loc(const char* commaText, char sep) {
    QString s = QString::fromUtf8(commaText);
    if (sep == '.') s.replace(',', '.');
    return s;
}

void AddSeparators() {
    QTest::addColumn<char>("sep");
}

int CountPolygons(const RecordingCanvas& rec) {
    int n = 0;
    for (const CanvasOp& op : rec.Ops())
        n += op.kind == CanvasOp::Kind::Polygon;
    return n;
}

int CountSegmentsOfColour(const RecordingCanvas& rec, Colour c) {
    int n = 0;
    for (const Segment& s : rec.Segments())
        n += s.colour == c;
    return n;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void freshStart_data() {
        AddSeparators(), QTest::newRow("comma") << ',', QTest::newRow("point") << '.';
    }
    void freshStart();
    void scrollPairs_data();
    void scrollPairs();
    void factoryRedraw_data() { freshStart_data(); }
    void factoryRedraw();
    void criteriaRange_data() { freshStart_data(); }
    void criteriaRange();
    void narrowingFallsBackThenNarrows();
    void invalidInputShowsEmptyField_data();
    void invalidInputShowsEmptyField();
    void crossFallFallbackIsRoofTwo();
    void rampsOffLeaveOneWayZeroSymbols();
    void everyLayerOff();
    void typedRadiusWaitsForRecompute();
    void badSpLukGivesOneMessage();
    void stalePlanNoticeAppearsAndClears();
    void invalidFieldNamedUntilCorrected();
    void firstComputationDrawsSlopes();
    void pipelineRunsPerEvent();
    void missingFontStart();
    void stationProbeLivesUntilNextCopy();
    void paintBoxShowsTheBitmap();
    void documentButtons_data();
    void documentButtons();
    void documentsBuiltBesideTheProgram();
    void surveyCoordinatesDrawLikeFactory_data();
    void surveyCoordinatesDrawLikeFactory();
    void captionsFitTheirControls_data() { freshStart_data(); }
    void captionsFitTheirControls();
    void panelScrollsOnLowWindows_data();
    void panelScrollsOnLowWindows();
    void windowFitsASmallScreen();
    void wheelWithoutFocusLeavesInputs_data();
    void wheelWithoutFocusLeavesInputs();
    void everyInputChangeRecomputes_data();
    void everyInputChangeRecomputes();
    void committedValueApplies_data();
    void committedValueApplies();
    void openEditSurvivesRedraw_data() { freshStart_data(); }
    void openEditSurvivesRedraw();
    void clickDuringMessageIsOneStep();
    void bitmapGrowsWithPaintBox();
};

void MainWindowTest::freshStart() {
    QFETCH(char, sep);
    WindowFixture fx(sep);
    auto& f = fx.f();
    const QStringList grid = {"",        "   X",  "   Y",  "Punkt 1", "-265,32", "-181,58",
                              "Punkt W", "47,50", "-5,56", "Punkt 2", "75,08",   "87,56"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(fx.w().Cell(c, r), Loc(qPrintable(grid[r * 3 + c]), sep));
    QCOMPARE(f.promien->text(), QStringLiteral("120"));
    QCOMPARE(f.ParametrA1->text(), QStringLiteral("100"));
    QCOMPARE(f.ParametrA2->text(), QStringLiteral("100"));
    QCOMPARE(f.Szerokosc->text(), QStringLiteral("7"));
    QCOMPARE(f.Poszerzenie->text(), Loc("0,0", sep));
    QCOMPARE(f.E_OdlOs->text(), Loc("1,5", sep));
    QCOMPARE(f.E_SzerS->text(), Loc("4,0", sep));
    QCOMPARE(f.E_OdlKres->text(), QStringLiteral("2"));
    QCOMPARE(f.E_SpLuk->text(), Loc("4,0", sep));
    QCOMPARE(f.Param_i->text(), Loc("0,05", sep));
    QCOMPARE(f.delta_p->text(), Loc("0,009", sep));
    QCOMPARE(f.VP_predkosc->currentText(), QStringLiteral("50"));
    QCOMPARE(f.param_k->currentText(), Loc("0,5", sep));
    QCOMPARE(f.param_b->currentText(), Loc("3,00", sep));
    QCOMPARE(f.param_b->count(), 13);
    QCOMPARE(f.Odsun_Hmin->currentText(), Loc("0,5", sep));
    QCOMPARE(f.Odsun_Hmax->currentText(), Loc("2,5", sep));
    QCOMPARE(f.Odsun_Hmax->count(), 21);
    QCOMPARE(f.Odsun_Hmax->itemText(20), Loc("2,5", sep));
    QCOMPARE(f.ScrollR->value(), 120);
    QCOMPARE(f.ScrollR->minimum(), 10);
    QCOMPARE(f.ScrollR->maximum(), 500);
    QCOMPARE(f.ScrollA1->minimum(), 50);
    QCOMPARE(f.ScrollA1->maximum(), 200);
    QCOMPARE(f.SB_SpLuk->value(), 40);
    // Check states: drawing switches on, label sets off, cut off, W1/W2/W6 fixed.
    QVERIFY(f.CB_RysujKrawezniki->isChecked() && f.CB_RysujSkarpe->isChecked() &&
            f.CB_RysujRampe->isChecked() && f.siatka->isChecked());
    QVERIFY(!f.CB_RysujWsp->isChecked() && !f.WspolLuk->isChecked() && !f.PikLuk->isChecked() &&
            !f.Obiekty->isChecked() && !f.CB_WykopNasyp->isChecked() &&
            !f.WlaczKlikanie->isChecked());
    QVERIFY(f.CB_W1->isChecked() && !f.CB_W1->isEnabled() && f.CB_W6->isChecked() &&
            !f.CB_W6->isEnabled());
    QVERIFY(f.RB_WGora_S->isChecked() && f.RB_WGora_K->isChecked() && f.RB_Dasz1->isChecked() &&
            f.RB_Dasz2->isChecked() && f.Punkt1->isChecked() && !f.Punkt1->isEnabled());
    QCOMPARE(fx.w().windowTitle(), QStringLiteral("Vuzazoz v3"));
    QVERIFY(fx.w().FontLoadError().isEmpty());
    QVERIFY(fx.w().windowState() & Qt::WindowMaximized);
    const auto& view = fx.w().State().view;
    QCOMPARE(view.scale, 500.0f);
    QCOMPARE(view.centreU, 0.0f);
    QCOMPARE(fx.w().Rys()->width(), 781);
    QCOMPARE(fx.w().Rys()->height(), 908);
}

void MainWindowTest::scrollPairs_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("commaText");
    const struct {
        const char *bar, *edit;
        int pos;
        const char* text;
    } rows[] = {{"ScrollR", "promien", 150, "150"},     {"ScrollA1", "ParametrA1", 90, "90"},
                {"ScrollA2", "ParametrA2", 80, "80"},   {"ScrollSzer", "Szerokosc", 9, "9"},
                {"ScrollPo", "Poszerzenie", 4, "0,20"}, {"ScrollPo", "Poszerzenie", 50, "2,50"},
                {"ScrollPo", "Poszerzenie", 0, "0,00"}, {"SB_Odl_Os", "E_OdlOs", 7, "3,5"},
                {"SB_Odl_Os", "E_OdlOs", 1, "0,5"},     {"SB_SzerS", "E_SzerS", 6, "6"},
                {"SB_OdlKres", "E_OdlKres", 5, "2,5"},  {"SB_SkosS", "E_SkosS", 3, "1,5"},
                {"SB_SkosK", "E_SkosK", 10, "5,0"},     {"SB_SpLuk", "E_SpLuk", 55, "5,5"}};
    for (char sep : {',', '.'}) {
        for (const auto& r : rows) {
            QTest::addRow("%s=%d %s", r.bar, r.pos, sep == ',' ? "comma" : "point")
                << sep << r.bar << r.edit << r.pos << r.text;
        }
    }
}

void MainWindowTest::scrollPairs() {
    QFETCH(char, sep);
    QFETCH(QString, bar);
    QFETCH(QString, edit);
    QFETCH(int, position);
    QFETCH(QString, commaText);
    WindowFixture fx(sep);
    auto* scroll = fx.w().findChild<QScrollBar*>(bar);
    auto* line = fx.w().findChild<QLineEdit*>(edit);
    QVERIFY(scroll && line);
    const long before = fx.w().RedrawCount();
    if (scroll->value() == position) scroll->setValue(position + 1); // make the change real
    scroll->setValue(position);
    QCOMPARE(line->text(), Loc(qPrintable(commaText), sep));
    QVERIFY(fx.w().RedrawCount() > before); // every change recomputes and redraws
    QVERIFY(fx.w().State().geometryValid);  // and the written text reads back
    QVERIFY(fx.errors.isEmpty());
}

void MainWindowTest::factoryRedraw() {
    QFETCH(char, sep);
    WindowFixture fx(sep);
    fx.w().RecomputeSlopes();
    const DesignState& st = fx.w().State();
    const Design& d = fx.w().Adopted().design;
    QVERIFY(st.geometryValid);
    const CurveLayout& L = d.alignment.layout;
    QVERIFY(L.HasClothoids);
    const ScreenMap map(st.view, 781, 908);
    const QRgb axis = ToQColor(kAxisColour).rgb();
    const QRgb yellow = ToQColor(kYellow).rgb();
    for (const PlanPoint& p : {PlanPoint{L.Clothoid1StartU, L.Clothoid1StartV},
                               PlanPoint{L.ArcBlock.ArcMidU, L.ArcBlock.ArcMidV},
                               PlanPoint{L.Clothoid2StartU, L.Clothoid2StartV}}) {
        const PixelPoint px = map.ToScreen(p);
        QVERIFY2(fx.ColourNear(px.x, px.y, axis), qPrintable(QString("%1,%2").arg(px.x).arg(px.y)));
    }
    // The yellow tangents run through W: on both sides of it, a little way along each.
    const PlanPoint W = d.vertex;
    for (const PlanPoint& towards : {d.alignment.p1, d.alignment.p2}) {
        const PlanPoint q{W.u + (towards.u - W.u) * 0.1, W.v + (towards.v - W.v) * 0.1};
        const PixelPoint px = map.ToScreen(q);
        QVERIFY(fx.ColourNear(px.x, px.y, yellow));
    }
    // Frame black, field grey, the plan copied to the paint box.
    QCOMPARE(fx.Image().pixel(0, 0), ToQColor(kBlack).rgb());
    QCOMPARE(fx.Image().pixel(780, 300),
             ToQColor(kBlack).rgb()); // the bitmap has the screen's size
    QCOMPARE(fx.Image().pixel(700, 500), ToQColor(kBackground).rgb());
    QVERIFY(!fx.w().Adopted().slopes.segments.empty());
}

void MainWindowTest::criteriaRange() {
    QFETCH(char, sep);
    WindowFixture fx(sep);
    fx.w().RedrawPlan();
    auto& f = fx.f();
    QCOMPARE(f.ZakresA->text(), Loc("72,93 < 100,91", sep));
    QCOMPARE(f.ZakresA->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(f.W1_Dynamiki->text(), Loc("72,93", sep));
    QCOMPARE(f.W2_Kszt_Rampy->text(), Loc("44,72", sep));
    QCOMPARE(f.W3_Estetyki_I->text(), Loc("39,60", sep));
    QCOMPARE(f.W4_Estetyki_II->text(), Loc("67,48", sep));
    QCOMPARE(f.W5_Estetyki_III->text(), Loc("100,91", sep));
    QCOMPARE(f.gamma->text(), Loc("0,77032", sep));
    QCOMPARE(f.ScrollA1->minimum(), 71);
    QCOMPARE(f.ScrollA1->maximum(), 101);
    QCOMPARE(f.ScrollA2->minimum(), 71);
    QCOMPARE(f.ParametrA1->text(), QStringLiteral("100"));
    // Unchecking W5 greys its label; W6 becomes the only upper bound at the next redraw.
    f.CB_W5->click();
    QVERIFY(!f.W5_Estetyki_III->isEnabled());
    fx.w().RedrawPlan();
    QCOMPARE(f.ZakresA->text(), Loc("72,93 < 105,32", sep));
    // A design speed typed outside the list leaves p at 0,009; 80 sets 0,006.
    f.VP_predkosc->setEditText(QStringLiteral("80"));
    QCOMPARE(f.delta_p->text(), Loc("0,006", sep));
    f.VP_predkosc->setEditText(QStringLiteral("55"));
    QCOMPARE(f.delta_p->text(), Loc("0,009", sep));
}

void MainWindowTest::narrowingFallsBackThenNarrows() {
    // Admissible range about 20.5 .. 60.6 while the A scroll bars still stand at 150..300.
    WindowFixture fx(',');
    auto& f = fx.f();
    for (QScrollBar* bar : {f.ScrollA1, f.ScrollA2}) {
        QSignalBlocker block(bar);
        bar->setRange(150, 300);
        bar->setValue(200);
    }
    f.promien->setText("69");
    f.param_k->setEditText("6,3");
    f.Param_i->setText("0,01");
    f.CB_W3->setChecked(false);
    f.CB_W4->setChecked(false);
    fx.w().RecomputeSlopes();
    QCOMPARE(f.ZakresA->text(), QStringLiteral("20,55 < 60,56"));
    QCOMPARE(f.ScrollA1->minimum(), 50);
    QCOMPARE(f.ScrollA1->maximum(), 200);
    QCOMPARE(f.ScrollA2->minimum(), 50);
    QCOMPARE(f.ScrollA2->maximum(), 200);
    QCOMPARE(f.ScrollA1->value(), 200);
    fx.w().RecomputeSlopes();
    QCOMPARE(f.ScrollA1->minimum(), 19);
    QCOMPARE(f.ScrollA1->maximum(), 61);
    QCOMPARE(f.ScrollA2->minimum(), 19);
    QCOMPARE(f.ScrollA2->maximum(), 61);
    // The narrowed position wrote its edit and the design followed.
    QCOMPARE(f.ParametrA1->text(), QStringLiteral("61"));
    QCOMPARE(f.ParametrA2->text(), QStringLiteral("61"));
    QCOMPARE(fx.w().Adopted().design.a1, 61.0f);
}

void MainWindowTest::invalidInputShowsEmptyField_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty cell") << 1 << 2 << "";
    QTest::newRow("letters") << 2 << 1 << "abc";
    QTest::newRow("polygon folding back") << 2 << 3 << "-93,57"; // P2 back on the line W-P1
    QTest::newRow("collinear north-south") << -1 << -1 << "";
}

void MainWindowTest::invalidInputShowsEmptyField() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    WindowFixture fx(',');
    if (column >= 0) {
        fx.w().SetCell(column, row, text);
        if (text == "-93,57") fx.w().SetCell(1, 3, "-108,91");
    } else {
        for (int r = 1; r <= 3; ++r)
            fx.w().SetCell(1, r, "10");
    }
    RecordingCanvas rec = fx.Record();
    QVERIFY(!fx.w().State().geometryValid);
    // Only the field with its frame and the arrows: one rectangle, black lines, "X", "Y".
    QCOMPARE(CountSegmentsOfColour(rec, kYellow), 0);
    QCOMPARE(CountSegmentsOfColour(rec, kAxisColour), 0);
    QCOMPARE(CountPolygons(rec), 0);
    QCOMPARE(rec.Texts(), (std::vector<std::string>{"X", "Y"}));
    QCOMPARE(fx.w().Cell(column < 0 ? 1 : column, row < 0 ? 1 : row),
             column < 0 ? QString("10") : text);
}

void MainWindowTest::crossFallFallbackIsRoofTwo() {
    WindowFixture fx(',');
    fx.f().E_Dasz1->setText("2");
    const auto explicitTwo = fx.Record().Log();
    fx.f().E_Dasz1->setText("abc");
    const auto fallback = fx.Record().Log();
    QCOMPARE(fallback, explicitTwo);
    fx.f().E_Dasz1->setText("0");
    QVERIFY(fx.Record().Log() != explicitTwo);
}

void MainWindowTest::rampsOffLeaveOneWayZeroSymbols() {
    WindowFixture fx(',');
    fx.f().CB_RysujRampe->setChecked(false);
    RecordingCanvas rec = fx.Record();
    // Two one-way wedges, one at each end of the axis, and no ramp labels.
    QCOMPARE(CountPolygons(rec), 2);
    fx.f().CB_RysujRampe->setChecked(true);
    QVERIFY(CountPolygons(fx.Record()) > 2);
}

void MainWindowTest::everyLayerOff() {
    WindowFixture fx(',');
    auto& f = fx.f();
    fx.w().RecomputeSlopes();
    for (QCheckBox* cb :
         {f.siatka, f.Obiekty, f.CB_RysujKrawezniki, f.CB_RysujSkarpe, f.CB_RysujRampe})
        cb->setChecked(false);
    RecordingCanvas rec = fx.Record();
    QCOMPARE(CountSegmentsOfColour(rec, kGridColour), 0);
    QCOMPARE(CountSegmentsOfColour(rec, kSlopeColour), 0);
    QVERIFY(CountSegmentsOfColour(rec, kYellow) > 0);
    QVERIFY(CountSegmentsOfColour(rec, kAxisColour) > 0);
    QCOMPARE(CountPolygons(rec), 2); // the end symbols
    const auto texts = rec.Texts();
    QVERIFY(std::find(texts.begin(), texts.end(), "KLOTOIDA 1") != texts.end());
    QCOMPARE(texts.back(), std::string("Y")); // the arrows last
}

void MainWindowTest::typedRadiusWaitsForRecompute() {
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    const QImage before = fx.Image().copy();
    const long runs = fx.w().RedrawCount();
    fx.f().promien->setText("150");
    fx.Settle();
    QCOMPARE(fx.w().RedrawCount(), runs);
    QCOMPARE(fx.w().Adopted().design.radius, 120.0f);
    QCOMPARE(fx.Image(), before);
    fx.f().Button3->click();
    QCOMPARE(fx.w().Adopted().design.radius, 150.0f);
    QVERIFY(fx.Image() != before);
}

void MainWindowTest::badSpLukGivesOneMessage() {
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    const long runs = fx.w().RedrawCount();
    fx.f().E_SpLuk->setText("abc");
    fx.w().RecomputeSlopes();
    for (int k = 0; k < 5; ++k)
        fx.w().RedrawPlan(); // repaints while the text stays wrong
    fx.Settle();
    QCOMPARE(fx.errors.size(), 1);
    QVERIFY(fx.errors[0].contains("abc"));
    QCOMPARE(fx.w().Adopted().design.alignment.layout.HasClothoids, true); // design kept
    // Corrected, then wrong again: a new message.
    fx.f().E_SpLuk->setText("4,0");
    fx.w().RedrawPlan();
    fx.f().E_SpLuk->setText("x");
    fx.w().RedrawPlan();
    fx.Settle();
    QCOMPARE(fx.errors.size(), 2);
    QVERIFY(fx.w().RedrawCount() > runs);
}

void MainWindowTest::stalePlanNoticeAppearsAndClears() {
    WindowFixture fx('.');
    auto& f = fx.f();
    fx.w().RecomputeSlopes();
    const QColor plain = f.E_SpLuk->palette().color(QPalette::Text);
    const QString notice = QStringLiteral("Rysunek nieaktualny: popraw pole «Spadek na łuku»");
    QCOMPARE(fx.w().StatusNotice(), QString());
    f.E_SpLuk->setText("abc");
    f.ScrollR->setValue(130); // the radius moves on while the plan is held back
    QCOMPARE(f.promien->text(), QStringLiteral("130"));
    QCOMPARE(fx.w().Adopted().design.alignment.layout.ArcBlock.Radius,
             120.0f); // the design as it was
    QCOMPARE(fx.w().StatusNotice(), notice);
    QCOMPARE(f.E_SpLuk->palette().color(QPalette::Text), QColor(200, 0, 0));
    // The cursor position still follows the mouse; the notice stays beside it.
    fx.w().rysMouseMove(390, 454);
    QCOMPARE(fx.w().StatusNotice(), notice);
    QStringList status;
    for (QLabel* l : f.StatusBar1->findChildren<QLabel*>())
        status << l->text();
    QVERIFY(status.contains(QStringLiteral("Y=-0.25 X=0.00")));
    fx.w().RedrawPlan(); // a paint keeps both
    QCOMPARE(fx.w().StatusNotice(), notice);
    // Corrected with the other separator: the plan follows at once, notice and mark go.
    f.E_SpLuk->setText("4,5");
    fx.w().RedrawPlan();
    QCOMPARE(fx.w().Adopted().design.alignment.layout.ArcBlock.Radius, 130.0f);
    QCOMPARE(fx.w().StatusNotice(), QString());
    QCOMPARE(f.E_SpLuk->palette().color(QPalette::Text), plain);
    fx.Settle();
    QCOMPARE(fx.errors.size(), 1);
}

void MainWindowTest::invalidFieldNamedUntilCorrected() {
    // The grey plan names its first failed field; a second failure behind it shows once the
    // first is mended; a usable design clears notice and marks.
    WindowFixture fx(',');
    auto& f = fx.f();
    const QColor plain = f.Szerokosc->palette().color(QPalette::Text);
    f.Szerokosc->setText("7m");
    f.param_b->setEditText("-3");
    fx.w().RecomputeSlopes();
    QVERIFY(!fx.w().State().geometryValid);
    QCOMPARE(fx.w().StatusNotice(), QStringLiteral("Błędna wartość: Szerokość"));
    QCOMPARE(f.Szerokosc->palette().color(QPalette::Text), QColor(200, 0, 0));
    QCOMPARE(f.param_b->lineEdit()->palette().color(QPalette::Text), plain);
    f.Szerokosc->setText("7");
    fx.w().RedrawPlan();
    QCOMPARE(fx.w().StatusNotice(), QStringLiteral("Błędna wartość: b"));
    QCOMPARE(f.Szerokosc->palette().color(QPalette::Text), plain);
    QCOMPARE(f.param_b->lineEdit()->palette().color(QPalette::Text), QColor(200, 0, 0));
    f.param_b->setEditText("3,00");
    fx.w().SetCell(1, 3, fx.w().Cell(1, 2)); // Punkt 2 onto the north-south line of W
    fx.w().SetCell(1, 1, fx.w().Cell(1, 2));
    fx.w().RedrawPlan();
    QCOMPARE(fx.w().StatusNotice(),
             QStringLiteral("Błędna wartość: Punkt 1, Punkt W, Punkt 2 (styczne)"));
    QCOMPARE(f.Wsp->item(3, 2)->foreground().color(), QColor(200, 0, 0));
    fx.w().SetCell(1, 1, QStringLiteral("-265,32"));
    fx.w().SetCell(1, 3, QStringLiteral("75,08"));
    fx.w().RedrawPlan();
    QVERIFY(fx.w().State().geometryValid);
    QCOMPARE(fx.w().StatusNotice(), QString());
    QCOMPARE(f.Wsp->item(3, 2)->foreground().style(), Qt::NoBrush);
    QCOMPARE(f.param_b->lineEdit()->palette().color(QPalette::Text), plain);
    fx.Settle();
    QVERIFY(fx.errors.isEmpty());
}

void MainWindowTest::firstComputationDrawsSlopes() {
    // "Rysuj SKARPĘ" is ticked at start: the very first redraw draws both slopes, the same
    // ones a recompute builds.
    WindowFixture fx(',');
    QVERIFY(fx.f().CB_RysujSkarpe->isChecked());
    const RecordingCanvas first = fx.Record();
    const int slopeSegments = CountSegmentsOfColour(first, kSlopeColour);
    QVERIFY(slopeSegments > 0);
    fx.w().RecomputeSlopes();
    QCOMPARE(CountSegmentsOfColour(fx.Record(), kSlopeColour), slopeSegments);
}

void MainWindowTest::pipelineRunsPerEvent() {
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    long runs = fx.w().RedrawCount();
    fx.f().ScrollR->setValue(121);
    QCOMPARE(fx.w().RedrawCount(), runs + 1);
    runs = fx.w().RedrawCount();
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.Settle();
    QVERIFY(fx.w().RedrawCount() > runs); // the first showing drew the plan
    runs = fx.w().RedrawCount();
    QExposeEvent expose(QRegion(0, 0, fx.w().width(), fx.w().height()));
    QCoreApplication::sendEvent(fx.w().windowHandle(), &expose);
    QCOMPARE(fx.w().RedrawCount(), runs + 1);
    // A changed caption or status text repaints only itself, not the whole window.
    runs = fx.w().RedrawCount();
    fx.f().gammagrad->setText("zmiana");
    fx.f().gammagrad->repaint();
    fx.w().rysMouseMove(100, 100); // writes the cursor position into the status bar
    fx.f().StatusBar1->repaint();
    QCOMPARE(fx.w().RedrawCount(), runs);
    // A mouse move over the plan during a hand drag: one pipeline, none from the status bar.
    fx.w().Rczka1Click();
    fx.w().rysMouseDown(Qt::LeftButton, 200, 200);
    runs = fx.w().RedrawCount();
    fx.w().rysMouseMove(210, 205);
    QTest::qWait(50);
    QCOMPARE(fx.w().RedrawCount(), runs + 1);
    fx.w().rysMouseUp(Qt::LeftButton, 210, 205);
}

void MainWindowTest::missingFontStart() {
    WindowFixture fx(',', QStringLiteral("/nonexistent/Dane/Romans.Lzs"));
    QVERIFY(!fx.w().FontLoadError().isEmpty());
    QVERIFY(!(fx.w().windowState() & Qt::WindowMaximized));
    for (const GlyphRecord& g : fx.w().State().glyphs)
        QCOMPARE(g.strokeCount, 0);
    // The program still runs and draws its plan.
    fx.w().RecomputeSlopes();
    QVERIFY(fx.w().State().geometryValid);
    QVERIFY(fx.errors.isEmpty());
}

void MainWindowTest::stationProbeLivesUntilNextCopy() {
    // A straight axis running east: Punkt 1 at the origin, W and Punkt 2 further east with
    // a slight turn far away, so station 100 lies on the first tangent.
    WindowFixture fx(',');
    fx.w().SetCell(1, 1, "0");
    fx.w().SetCell(2, 1, "0");
    fx.w().SetCell(1, 2, "0");
    fx.w().SetCell(2, 2, "400");
    fx.w().SetCell(1, 3, "100");
    fx.w().SetCell(2, 3, "600");
    fx.w().RecomputeSlopes();
    fx.f().ScrollBar1->setValue(100);
    const PaintBoxOverlay& o = fx.w().Rys()->Overlay();
    QVERIFY(o.probe);
    QCOMPARE(int(o.texts.size()), 3);
    QCOMPARE(o.texts[0].text, QStringLiteral("  pik = 100,00"));
    QCOMPARE(o.texts[1].text, QStringLiteral("  kat = 180,00"));
    QCOMPARE(o.texts[2].text, QStringLiteral(" X = 0,00; Y = 100,00"));
    QCOMPARE(o.texts[2].at, QPoint(200, 70));
    // The tick runs 10 m each side across the axis: vertical on the screen at u = 100.
    QCOMPARE(o.probeFrom.x(), o.probeTo.x());
    QCOMPARE(qAbs(o.probeFrom.y() - o.probeTo.y()), 40);
    fx.w().RedrawPlan();
    QVERIFY(!fx.w().Rys()->Overlay().probe);
    QVERIFY(fx.w().Rys()->Overlay().texts.empty());
}

void MainWindowTest::paintBoxShowsTheBitmap() {
    // The paint box copies the bitmap into what it paints on, 1:1, only where it is painted,
    // at whatever offset it is painted.
    WindowFixture fx(',');
    auto& f = fx.f();
    for (QCheckBox* cb : {f.siatka, f.Obiekty, f.CB_RysujKrawezniki, f.CB_RysujSkarpe,
                          f.CB_RysujRampe, f.CB_RysujWsp, f.WspolLuk, f.PikLuk}) {
        cb->setChecked(true);
    }
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    fx.w().RecomputeSlopes();
    PaintBox& box = *fx.w().Rys();
    const QImage bitmap = fx.Image().copy(box.rect()).convertToFormat(QImage::Format_RGB32);
    QImage whole(box.size(), QImage::Format_RGB32);
    box.render(&whole);
    QCOMPARE(whole, bitmap);

    // A part rendered into an image: its top left lands at the offset.
    const QRect part(30, 40, 200, 120);
    const QPoint offset(7, 5);
    QImage target(box.size() + QSize(20, 20), QImage::Format_RGB32);
    target.fill(Qt::magenta);
    box.render(&target, offset, QRegion(part));
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QPoint source = QPoint(x, y) - offset + part.topLeft();
            const QRgb expected =
                part.contains(source) ? bitmap.pixel(source) : QColor(Qt::magenta).rgb();
            if (target.pixel(x, y) != expected)
                QFAIL(qPrintable(QString("pixel %1, %2 is wrong").arg(x).arg(y)));
        }
    }
}

void MainWindowTest::documentButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("present");
    for (bool present : {true, false}) {
        const char* state = present ? "present" : "absent";
        QTest::addRow("O programie. %s", state) << "Button1"
                                                << "OCzytaj.txt" << present;
        QTest::addRow("doc %s", state) << "Button2"
                                       << "Vuzazoz.doc" << present;
        QTest::addRow("pdf %s", state) << "Button4"
                                       << "Vuzazoz.pdf" << present;
    }
}

void MainWindowTest::documentButtons() {
    // A present document goes to the viewer, nothing else; a missing one gives one message
    // naming it. Neither redraws.
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(bool, present);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (present) {
        QFile doc(folder.filePath(file));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("x");
    }
    WindowFixture fx(',');
    QList<QUrl> opened;
    fx.w().SetDocumentFolder(folder.path());
    fx.w().SetDocumentOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const long runs = fx.w().RedrawCount();
    fx.w().findChild<QPushButton*>(button)->click();
    fx.Settle();
    QCOMPARE(fx.w().RedrawCount(), runs);
    if (present) {
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(file))});
        QVERIFY(fx.errors.isEmpty());
    } else {
        QVERIFY(opened.isEmpty());
        QCOMPARE(fx.errors.size(), 1);
        QVERIFY2(fx.errors[0].contains(QDir::toNativeSeparators(folder.filePath(file))),
                 qPrintable(fx.errors[0]));
    }
}

void MainWindowTest::documentsBuiltBesideTheProgram() {
    // The guide in the two forms the buttons open, generated beside the executables: a PDF
    // and an RTF text (what word processors open under a .doc name), each with its pictures.
    const QString dir = QCoreApplication::applicationDirPath();
    QFile pdf(dir + "/Vuzazoz.pdf");
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName()));
    const QByteArray p = pdf.readAll();
    QVERIFY(p.startsWith("%PDF-"));
    QVERIFY(p.count("/Subtype /Image") >= 2);
    QFile doc(dir + "/Vuzazoz.doc");
    QVERIFY2(doc.open(QIODevice::ReadOnly), qPrintable(doc.fileName()));
    const QByteArray d = doc.readAll();
    QVERIFY(d.startsWith("{\\rtf1"));
    QCOMPARE(d.count("\\pngblip"), 2);
    QVERIFY(d.contains(
        "Grupy p\\u243?l okna g\\u322?\\u243?wnego")); // the guide's headings, Polish letters kept
    QVERIFY(d.trimmed().endsWith('}'));
}

void MainWindowTest::surveyCoordinatesDrawLikeFactory_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("A1");
    QTest::addColumn<QString>("reportLine"); // one line of the report, comma separator
    for (char sep : {',', '.'}) {
        const char* name = sep == ',' ? "comma" : "point";
        QTest::addRow("plain arc, %s", name) << sep << "0"
                                             << "Styczna T=48,65";
        QTest::addRow("transition curve, %s", name) << sep << "100"
                                                    << " T  = 85,79";
    }
}

// The factory design moved by 5 800 000 m north and 6 500 000 m east (national-grid
// coordinates), with commands moved alike, against the factory design: the same report and,
// after "Wszystko", the same picture but for the grid, which keeps its survey nodes.
void MainWindowTest::surveyCoordinatesDrawLikeFactory() {
    QFETCH(char, sep);
    QFETCH(QString, A1);
    QFETCH(QString, reportLine);
    WindowFixture factory(sep), survey(sep);
    const char* surveyCells[3][2] = {
        {"5799734,68", "6499818,42"}, {"5800047,50", "6499994,44"}, {"5800075,08", "6500087,56"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            survey.w().SetCell(c + 1, r + 1, Loc(surveyCells[r][c], sep));
    }
    const struct {
        WindowFixture* fx;
        const char* commands;
    } designs[] = {{&factory, "K(zielony)\nL(10.25,20,5)-(30.5,40,25)\nO(0,0),25\n"},
                   {&survey, "K(zielony)\nL(5800010.25,6500020,5)-(5800030.5,6500040,25)\n"
                             "O(5800000,6500000),25\n"}};
    for (const auto& d : designs) {
        auto& f = d.fx->f();
        f.ParametrA1->setText(A1);
        f.Obiekty->setChecked(true);
        d.fx->w().Komendy()->Polecenia()->setPlainText(QString::fromUtf8(d.commands));
        d.fx->w().Button3Click();
        d.fx->w().Wszystko1Click();
    }
    QCOMPARE(factory.w().State().origin.u, 0.0);
    QCOMPARE(factory.w().State().origin.v, 0.0);
    QCOMPARE(survey.w().State().origin.u, 6500000.0);
    QCOMPARE(survey.w().State().origin.v, 5800000.0);
    const ViewTransform& fv = factory.w().State().view;
    const ViewTransform& sv = survey.w().State().view;
    QCOMPARE(sv.scale, fv.scale);
    QCOMPARE(sv.centreU, fv.centreU);
    QCOMPARE(sv.centreV, fv.centreV);

    const RecordingCanvas fr = factory.Record(), sr = survey.Record();
    QCOMPARE(sr.Texts(), fr.Texts());
    QVERIFY(fr.Texts() != std::vector<std::string>{}); // the report is there
    const auto& texts = fr.Texts();
    QVERIFY(std::find(texts.begin(), texts.end(), Loc(qPrintable(reportLine), sep).toStdString()) !=
            texts.end());
    // Everything but the grid and the centre's note (which prints survey coordinates) to the
    // pixel: tangents, axis, curbs, slopes, ramps, cross-falls and the commands.
    const auto picture = [](const RecordingCanvas& rec, bool grid) {
        std::vector<std::tuple<Colour, Pixel, Pixel, Pixel, Pixel>> out;
        for (const Segment& s : rec.Segments()) {
            if ((s.colour == kGridColour) != grid || s.colour == kNavy) continue;
            out.emplace_back(s.colour, s.a.x, s.a.y, s.b.x, s.b.y);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto fp = picture(fr, false), sp = picture(sr, false);
    QVERIFY(fp == sp);
    QVERIFY(CountSegmentsOfColour(fr, kAxisColour) > 0);
    QVERIFY(CountSegmentsOfColour(fr, 32768) > 0); // the green commands
    // The grid's nodes lie on whole multiples of 50 m in both frames: every factory cross is
    // a survey cross (the survey grid may begin one column and one row further out).
    const auto fg = picture(fr, true), sg = picture(sr, true);
    QVERIFY(!fg.empty());
    QVERIFY(std::includes(sg.begin(), sg.end(), fg.begin(), fg.end()));

    // The station probe: the same tick, station and angle; its X and Y are survey values.
    factory.f().ScrollBar1->setValue(100);
    survey.f().ScrollBar1->setValue(100);
    const PaintBoxOverlay &fo = factory.w().Rys()->Overlay(), &so = survey.w().Rys()->Overlay();
    QVERIFY(fo.probe && so.probe);
    QCOMPARE(so.probeFrom, fo.probeFrom);
    QCOMPARE(so.probeTo, fo.probeTo);
    QCOMPARE(so.texts[0].text, fo.texts[0].text);
    QCOMPARE(so.texts[1].text, fo.texts[1].text);
    const QLocale locale = vz::test::LocaleFor(sep);
    const auto probeXY = [&](const QString& text) {
        // " X = <v>; Y = <u>"
        const QStringList parts = text.split(';');
        return std::pair{locale.toDouble(parts[0].section('=', 1).trimmed()),
                         locale.toDouble(parts[1].section('=', 1).trimmed())};
    };
    const auto [fX, fY] = probeXY(fo.texts[2].text);
    const auto [sX, sY] = probeXY(so.texts[2].text);
    QVERIFY2(qAbs(sX - 5800000 - fX) < 0.006 && qAbs(sY - 6500000 - fY) < 0.006,
             qPrintable(so.texts[2].text + " vs " + fo.texts[2].text));
}

namespace {

// The width a control needs to show its whole caption in its own font and style.
int CaptionWidth(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    const QStyle* st = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        return fm.horizontalAdvance(l->text()) + (w->width() - l->contentsRect().width());
    }
    if (auto* c = qobject_cast<const QCheckBox*>(w)) {
        if (c->text().isEmpty()) return 0;
        return st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
               fm.horizontalAdvance(c->text());
    }
    if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        return st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) +
               fm.horizontalAdvance(r->text());
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        // Inside the frame, with the style's own margin around the text.
        return fm.horizontalAdvance(b->text()) +
               2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return fm.horizontalAdvance(g->title()) + 16;
    return 0;
}

// Where a control shows something: a caption's line of text (with the check box or radio
// indicator before it), the whole box of any other control.
QRect InkRect(const QWidget* w) {
    const bool caption = qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
                         qobject_cast<const QRadioButton*>(w);
    if (!caption) return w->geometry();
    const int line = w->fontMetrics().height();
    return QRect(w->x(), w->y() + (w->height() - line) / 2, CaptionWidth(w), line);
}

} // namespace

void MainWindowTest::captionsFitTheirControls() {
    // Every caption and button text whole at the window's own face, and every control of
    // the panel inside its parent: nothing cut at the right.
    QFETCH(char, sep);
    WindowFixture fx(sep);
    fx.w().RecomputeSlopes(); // the computed captions as well
    QStringList cut;
    for (QWidget* w : fx.w().findChildren<QWidget*>()) {
        if (w->isHidden() || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QGroupBox*>(w))
            continue;
        const int need = CaptionWidth(w);
        if (need > w->width())
            cut << QString("%1 needs %2 px, has %3").arg(w->objectName()).arg(need).arg(w->width());
        // No other control of the same parent covers the caption's text.
        if (!qobject_cast<QGroupBox*>(w) && need > 0) {
            const QRect text = InkRect(w);
            for (QWidget* sibling :
                 w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling == w || sibling->isHidden() || sibling == fx.f().Rys ||
                    qobject_cast<QGroupBox*>(sibling))
                    continue;
                const QRect other = InkRect(sibling); // empty for an empty label
                if (!other.isEmpty() && text.intersects(other))
                    cut << QString("%1 lies under %2").arg(w->objectName(), sibling->objectName());
            }
        }
        const QWidget* parent = w->parentWidget();
        if (parent != fx.f().central && w->geometry().right() >= parent->width())
            cut << QString("%1 ends at %2 beyond its parent's %3")
                       .arg(w->objectName())
                       .arg(w->geometry().right() + 1)
                       .arg(parent->width());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

namespace {

// Shows the window unmaximised with the given outer size and waits until it is active.
void ShowAt(TWspPlan& w, int width, int height) {
    w.setWindowState(Qt::WindowNoState);
    w.resize(width, height);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::qWait(20); // the paints of the first showing
}

void Wheel(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the platform: a wheel nobody takes travels up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

// What a control shows as its value: a list's text or a scroll bar's position.
QString ValueOf(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<QScrollBar*>(w)) return QString::number(b->value());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? "on" : "off";
    return qobject_cast<QLineEdit*>(w)->text();
}

// Everything the last redraw shows of the design: the plan and the criteria captions.
QStringList Shown(WindowFixture& fx) {
    auto& f = fx.f();
    QStringList out;
    for (QLabel* l : {f.ZakresA, f.W1_Dynamiki, f.W2_Kszt_Rampy, f.W3_Estetyki_I, f.W4_Estetyki_II,
                      f.W5_Estetyki_III, f.W6_Geometrii, f.gamma})
        out << l->text();
    const QImage& img = fx.Image();
    out << QString::number(qHashBits(img.constBits(), size_t(img.sizeInBytes())));
    return out;
}

} // namespace

void MainWindowTest::panelScrollsOnLowWindows_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    // Window sizes of a maximised window on common screens, less a title bar.
    QTest::newRow("1920x1080") << 1920 << 1050 << false;
    QTest::newRow("1366x768") << 1366 << 738 << true;
    QTest::newRow("800x600") << 800 << 570 << true;
}

void MainWindowTest::windowFitsASmallScreen() {
    // Where nothing maximises the window, it opens no larger than its screen, so the panel
    // scrolls instead of reaching below the screen's edge.
    WindowFixture fx(',');
    const QSize room = fx.w().screen()->availableGeometry().size();
    if (room.height() >= 916 && room.width() >= 1062)
        QSKIP("the test screen is larger than the window's design size");
    fx.w().setWindowState(Qt::WindowNoState);
    fx.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.w()));
    QVERIFY2(fx.w().height() <= std::max(room.height(), fx.w().minimumHeight()),
             qPrintable(QString::number(fx.w().height())));
    QVERIFY(fx.w().width() <= std::max(room.width(), fx.w().minimumWidth()));
    QVERIFY(fx.w().ControlPanelScroll()->verticalScrollBar()->maximum() > 0);
}

void MainWindowTest::panelScrollsOnLowWindows() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, scrolls);
    WindowFixture fx(',');
    auto& f = fx.f();
    ShowAt(fx.w(), width, height);
    QCOMPARE(fx.w().size(), QSize(width, height));
    QWidget* panel = fx.w().ControlPanel();
    QScrollArea* area = fx.w().ControlPanelScroll();
    QScrollBar* bar = area->verticalScrollBar();
    const int client = f.central->height();
    // The whole panel is reachable: its hidden part is exactly the scroll range.
    QCOMPARE(area->geometry().bottom() + 1, client);
    QCOMPARE(area->viewport()->width(), panel->width());
    QCOMPARE(bar->isVisible(), scrolls);
    QCOMPARE(bar->maximum(), std::max(0, panel->height() - area->viewport()->height()));
    QVERIFY(panel->height() >= f.Button4->geometry().bottom() + 1);
    // The controls keep their design places within the panel, right-anchored.
    QCOMPARE(f.promien->pos(), QPoint(833 - 786, 7));
    QCOMPARE(f.GroupBox4->pos(), QPoint(787 - 786, 728));
    QCOMPARE(area->geometry().right() + 1, f.central->width());
    // The paint box keeps the rest: up to the panel (5 px apart) and the client's bottom.
    QCOMPARE(f.Rys->geometry().right() + 1 + 5, area->geometry().left());
    QCOMPARE(f.Rys->height(), client - 8);
    QCOMPARE(f.GroupBox5->geometry().right() + 10, f.Rys->geometry().right());
    // The buttons at the bottom come into view at the end of the range.
    bar->setValue(bar->maximum());
    const QRect button = QRect(f.Button4->mapTo(area->viewport(), QPoint(0, 0)), f.Button4->size());
    QVERIFY(area->viewport()->rect().contains(button));
    // The smallest window still shows the panel whole across and a paint box beside it.
    fx.w().resize(fx.w().minimumSize());
    QTest::qWait(20);
    QCOMPARE(area->viewport()->width(), panel->width());
    QVERIFY(f.Rys->width() >= 300);
    QVERIFY(f.GroupBox5->x() >= 0);
}

void MainWindowTest::wheelWithoutFocusLeavesInputs_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"VP_predkosc", "param_k", "param_b", "Odsun_Hmin", "Odsun_Hmax", "ScrollR", "ScrollA1",
          "ScrollA2", "ScrollSzer", "ScrollPo", "SB_Odl_Os", "SB_SzerS", "SB_OdlKres", "SB_SkosS",
          "SB_SkosK", "SB_SpLuk"})
        QTest::newRow(name) << QString(name);
}

void MainWindowTest::wheelWithoutFocusLeavesInputs() {
    // The pointer rests on a list or scroll bar of the panel while the wheel turns: the
    // value stays, the plan keeps its scale, the low panel scrolls instead.
    QFETCH(QString, control);
    WindowFixture fx(',');
    ShowAt(fx.w(), 800, 570);
    auto* w = fx.w().findChild<QWidget*>(control);
    QVERIFY(w);
    QScrollBar* panelBar = fx.w().ControlPanelScroll()->verticalScrollBar();
    panelBar->setValue(panelBar->maximum() / 2);
    const int scrolled = panelBar->value();
    QVERIFY(!w->hasFocus());
    const QString before = ValueOf(w);
    const long runs = fx.w().RedrawCount();
    Wheel(w, -2);
    Wheel(w, 1);
    QCOMPARE(ValueOf(w), before);
    QCOMPARE(fx.w().State().view.scale, 500.0f);
    QCOMPARE(fx.w().RedrawCount(), runs);
    QVERIFY(panelBar->value() != scrolled);
}

void MainWindowTest::everyInputChangeRecomputes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("means");
    QTest::newRow("b = by the wheel") << "param_b"
                                      << "wheel";
    QTest::newRow("k by the arrow key") << "param_k"
                                        << "key";
    QTest::newRow("Hmin by the wheel") << "Odsun_Hmin"
                                       << "wheel";
    QTest::newRow("Hmax by the arrow key") << "Odsun_Hmax"
                                           << "keyUp";
    QTest::newRow("speed by the wheel") << "VP_predkosc"
                                        << "wheel";
    QTest::newRow("R by the wheel") << "ScrollR"
                                    << "wheel";
    QTest::newRow("W2 switch") << "CB_W2"
                               << "click";
    QTest::newRow("W3 switch") << "CB_W3"
                               << "click";
    QTest::newRow("W4 switch") << "CB_W4"
                               << "click";
    QTest::newRow("W5 switch") << "CB_W5"
                               << "click";
    QTest::newRow("slopes switch") << "CB_RysujSkarpe"
                                   << "click";
    QTest::newRow("grid switch") << "siatka"
                                 << "click";
}

void MainWindowTest::everyInputChangeRecomputes() {
    // A changed input always shows in the plan and the criteria at once: what is drawn
    // equals what "Przerys" draws from the same controls.
    QFETCH(QString, control);
    QFETCH(QString, means);
    WindowFixture fx(',');
    ShowAt(fx.w(), 1366, 1000);
    fx.w().RecomputeSlopes();
    auto* w = fx.w().findChild<QWidget*>(control);
    QVERIFY(w);
    w->setEnabled(true); // W2 is fixed on in the factory state; the switch still counts
    const QString before = ValueOf(w);
    const long runs = fx.w().RedrawCount();
    if (means == "wheel") {
        w->setFocus();
        QVERIFY(w->hasFocus());
        Wheel(w, -1);
    } else if (means.startsWith("key")) {
        w->setFocus();
        QTest::keyClick(w, means == "keyUp" ? Qt::Key_Up : Qt::Key_Down);
    } else {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    QVERIFY(ValueOf(w) != before);
    QVERIFY(fx.w().RedrawCount() > runs);
    const QStringList shown = Shown(fx);
    fx.f().Button3->click();
    QCOMPARE(shown, Shown(fx));
}

void MainWindowTest::committedValueApplies_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position"); // of the scroll bar afterwards
    QTest::newRow("R, Return") << "promien"
                               << "150"
                               << "Return"
                               << "ScrollR" << 150;
    QTest::newRow("R beyond the bar") << "promien"
                                      << "700"
                                      << "Return"
                                      << "ScrollR" << 120;
    QTest::newRow("R leaving") << "promien"
                               << "12.5"
                               << "leave"
                               << "ScrollR" << 13;
    QTest::newRow("A1, Return") << "ParametrA1"
                                << "90"
                                << "Return"
                                << "ScrollA1" << 90;
    QTest::newRow("A2 leaving") << "ParametrA2"
                                << "95"
                                << "leave"
                                << "ScrollA2" << 95;
    QTest::newRow("width") << "Szerokosc"
                           << "9"
                           << "Return"
                           << "ScrollSzer" << 9;
    QTest::newRow("widening") << "Poszerzenie"
                              << "0,5"
                              << "Return"
                              << "ScrollPo" << 10;
    QTest::newRow("slope distance") << "E_OdlOs"
                                    << "2,5"
                                    << "leave"
                                    << "SB_Odl_Os" << 5;
    QTest::newRow("slope width") << "E_SzerS"
                                 << "6"
                                 << "Return"
                                 << "SB_SzerS" << 6;
    QTest::newRow("hatch spacing") << "E_OdlKres"
                                   << "3"
                                   << "Return"
                                   << "SB_OdlKres" << 6;
    QTest::newRow("start slope") << "E_SkosS"
                                 << "1,5"
                                 << "Return"
                                 << "SB_SkosS" << 3;
    QTest::newRow("end slope") << "E_SkosK"
                               << "3"
                               << "leave"
                               << "SB_SkosK" << 6;
    QTest::newRow("arc cross-fall") << "E_SpLuk"
                                    << "5,5"
                                    << "Return"
                                    << "SB_SpLuk" << 55;
    QTest::newRow("i") << "Param_i"
                       << "0,07"
                       << "Return"
                       << "" << 0;
    QTest::newRow("b =") << "param_b"
                         << "3,1"
                         << "Return"
                         << "" << 0;
    QTest::newRow("Hmax leaving") << "Odsun_Hmax"
                                  << "2,2"
                                  << "leave"
                                  << "" << 0;
}

void MainWindowTest::committedValueApplies() {
    // A typed value followed by Return (or by leaving the edit) is applied as "Przerys"
    // applies it; the edit's scroll bar follows within its range and keeps the text.
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, bar);
    QFETCH(int, position);
    WindowFixture fx(',');
    ShowAt(fx.w(), 1366, 1000);
    fx.w().RecomputeSlopes();
    QWidget* control = fx.w().findChild<QWidget*>(edit);
    auto* combo = qobject_cast<QComboBox*>(control);
    QLineEdit* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
    QVERIFY(e);
    const QStringList factory = Shown(fx);
    const long runs = fx.w().RedrawCount();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, typed);
    if (how == "Return")
        QTest::keyClick(e, Qt::Key_Return);
    else
        fx.f().central->setFocus();
    QVERIFY(fx.w().RedrawCount() > runs);
    const QStringList applied = Shown(fx);
    QVERIFY(applied != factory);
    QCOMPARE(e->text(), QString(typed).replace('.', ','));
    if (!bar.isEmpty()) QCOMPARE(fx.w().findChild<QScrollBar*>(bar)->value(), position);
    fx.f().Button3->click();
    QCOMPARE(Shown(fx), applied);
    // Leaving an unchanged edit applies nothing more.
    const long settled = fx.w().RedrawCount();
    e->setFocus();
    fx.f().central->setFocus();
    QCOMPARE(fx.w().RedrawCount(), settled);
}

void MainWindowTest::openEditSurvivesRedraw() {
    // Redraws that the user did not ask for by committing (the wheel over the plan) leave
    // the text, caret and open editor of what is being typed alone.
    QFETCH(char, sep);
    WindowFixture fx(sep);
    auto& f = fx.f();
    ShowAt(fx.w(), 1366, 1000);
    fx.w().RecomputeSlopes();
    const QString other = sep == ',' ? "." : ",";
    // The grid: X of Punkt 1 typed with the other separator, committed, typed again.
    auto typeCell = [&](const QString& text) {
        f.Wsp->setCurrentCell(1, 1);
        f.Wsp->editItem(f.Wsp->item(1, 1));
        auto* editor = qobject_cast<QLineEdit*>(f.Wsp->indexWidget(f.Wsp->model()->index(1, 1)));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        fx.w().FormMouseWheelUp();
        QVERIFY(f.Wsp->indexWidget(f.Wsp->model()->index(1, 1)) == editor);
        QCOMPARE(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
        fx.Settle(); // the grid commits its editor once the key has been handled
    };
    // A cell still holding the other separator (written before any redraw normalised it)
    // is typed over: the redraw's normalisation of the old text must not reach the editor.
    fx.w().SetCell(1, 1, "12" + other + "5");
    typeCell("13" + other + "5");
    QCOMPARE(fx.w().Cell(1, 1), "13" + QString(QLatin1Char(sep)) + "5");
    QCOMPARE(fx.w().Adopted().design.point1.v, 13.5);
    // R: "12.5", Home, a redraw, "1": the caret stayed at the start.
    f.promien->setFocus();
    f.promien->selectAll();
    QTest::keyClicks(f.promien, "12" + other + "5");
    QTest::keyClick(f.promien, Qt::Key_Home);
    fx.w().FormMouseWheelDown();
    QCOMPARE(f.promien->cursorPosition(), 0);
    QTest::keyClicks(f.promien, "1");
    QCOMPARE(f.promien->text(), "112" + other + "5");
    QCOMPARE(fx.w().Adopted().design.radius, 12.5f); // the redraw read the value being typed
    QTest::keyClick(f.promien, Qt::Key_Return);
    QCOMPARE(f.promien->text(), "112" + QString(QLatin1Char(sep)) + "5");
    QCOMPARE(fx.w().Adopted().design.radius, 112.5f);
}

void MainWindowTest::clickDuringMessageIsOneStep() {
    // "Spadek na łuku" reads no number: a 100 ms click on the left arrow of R brings the
    // conversion message while the button is still down. The message box (modal, closed
    // after 300 ms) must not leave the scroll bar repeating: one click is one step.
    WindowFixture fx(',');
    ShowAt(fx.w(), 1366, 1000);
    QScrollBar* r = fx.f().ScrollR;
    fx.f().E_SpLuk->setText("abc");
    int boxes = 0;
    fx.w().SetErrorSink([&](const QString&) {
        ++boxes;
        QDialog box(&fx.w());
        box.setModal(true);
        QTimer::singleShot(300, &box, &QDialog::reject);
        box.exec();
    });
    // Through the window system, as the X server delivers them: a modal box blocks them.
    QWindow* window = fx.w().windowHandle();
    const QPoint leftArrow = r->mapTo(&fx.w(), QPoint(6, r->height() / 2));
    QTimer::singleShot(100, r, [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, leftArrow); });
    QTest::mousePress(window, Qt::LeftButton, {}, leftArrow);
    QTRY_COMPARE(boxes, 1);
    QTest::qWait(1500); // several repeat periods after the box has closed
    QCOMPARE(r->value(), 119);
    QCOMPARE(fx.f().promien->text(), QStringLiteral("119"));
    QCOMPARE(boxes, 1);
}

void MainWindowTest::bitmapGrowsWithPaintBox() {
    // A paint box larger than PlanBitmap (a larger second screen): the bitmap grows to
    // cover it and the plan is drawn whole; a larger bitmap is kept.
    WindowFixture small(','), large(',');
    small.w().UsePlanBitmap(400, 300);
    large.w().UsePlanBitmap(2000, 1500);
    for (WindowFixture* fx : {&small, &large}) {
        fx->w().resize(1500, 1200);
        fx->w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx->w()));
        fx->w().RecomputeSlopes();
    }
    const QSize rys = small.w().Rys()->size();
    QVERIFY(rys.width() > 400 && rys.height() > 300);
    QCOMPARE(small.Image().width(), rys.width());
    QCOMPARE(small.Image().height(), rys.height());
    QCOMPARE(large.Image().size(), QSize(2000, 1500));
    const QRect plan(QPoint(0, 0), rys);
    QCOMPARE(small.Image().copy(plan), large.Image().copy(plan));
    // The bottom right corner holds the field and its frame, not black.
    QCOMPARE(small.Image().pixel(rys.width() - 10, rys.height() - 10), qRgb(230, 230, 230));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
