// The main window: factory state, scroll pairs, the redraw pipeline and its layers, the
// criteria display, error handling and the font failure.
#include <QtTest>

#include "app/paint_box.h"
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
    for (const CanvasOp& op : rec.Ops()) n += op.kind == CanvasOp::Kind::Polygon;
    return n;
}

int CountSegmentsOfColour(const RecordingCanvas& rec, Colour c) {
    int n = 0;
    for (const Segment& s : rec.Segments()) n += s.colour == c;
    return n;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void freshStart_data() { AddSeparators(), QTest::newRow("comma") << ',', QTest::newRow("point") << '.'; }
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
    void pipelineRunsPerEvent();
    void missingFontStart();
    void stationProbeLivesUntilNextCopy();
    void documentButtonsWithoutFilesDoNothing();
    void captionsFitTheirControls_data() { freshStart_data(); }
    void captionsFitTheirControls();
};

void MainWindowTest::freshStart() {
    QFETCH(char, sep);
    WindowFixture fx(sep);
    auto& f = fx.f();
    const QStringList grid = {"",        "   X",   "   Y",   "Punkt 1", "-265,32", "-181,58",
                              "Punkt W", "47,50",  "-5,56",  "Punkt 2", "75,08",   "87,56"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) QCOMPARE(fx.w().Cell(c, r), Loc(qPrintable(grid[r * 3 + c]), sep));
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
            !f.Obiekty->isChecked() && !f.CB_WykopNasyp->isChecked() && !f.WlaczKlikanie->isChecked());
    QVERIFY(f.CB_W1->isChecked() && !f.CB_W1->isEnabled() && f.CB_W6->isChecked() && !f.CB_W6->isEnabled());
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
    } rows[] = {{"ScrollR", "promien", 150, "150"},        {"ScrollA1", "ParametrA1", 90, "90"},
                {"ScrollA2", "ParametrA2", 80, "80"},      {"ScrollSzer", "Szerokosc", 9, "9"},
                {"ScrollPo", "Poszerzenie", 4, "0,20"},    {"ScrollPo", "Poszerzenie", 50, "2,50"},
                {"ScrollPo", "Poszerzenie", 0, "0,00"},    {"SB_Odl_Os", "E_OdlOs", 7, "3,5"},
                {"SB_Odl_Os", "E_OdlOs", 1, "0,5"},        {"SB_SzerS", "E_SzerS", 6, "6"},
                {"SB_OdlKres", "E_OdlKres", 5, "2,5"},     {"SB_SkosS", "E_SkosS", 3, "1,5"},
                {"SB_SkosK", "E_SkosK", 10, "5,0"},        {"SB_SpLuk", "E_SpLuk", 55, "5,5"}};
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
    QVERIFY(st.geometryValid);
    const CurveLayout& L = st.current.layout;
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
    const PlanPoint W = st.punktW;
    for (const PlanPoint& towards : {st.current.p1, st.current.p2}) {
        const PlanPoint q{W.u + (towards.u - W.u) * 0.1, W.v + (towards.v - W.v) * 0.1};
        const PixelPoint px = map.ToScreen(q);
        QVERIFY(fx.ColourNear(px.x, px.y, yellow));
    }
    // Frame black, field grey, the plan copied to the paint box.
    QCOMPARE(fx.Image().pixel(0, 0), ToQColor(kBlack).rgb());
    QCOMPARE(fx.Image().pixel(780, 300), ToQColor(kBlack).rgb()); // the bitmap has the screen's size
    QCOMPARE(fx.Image().pixel(700, 500), ToQColor(kBackground).rgb());
    QVERIFY(!fx.w().State().slopes.segments.empty());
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
    QCOMPARE(fx.w().State().paramA1, 61.0f);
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
        for (int r = 1; r <= 3; ++r) fx.w().SetCell(1, r, "10");
    }
    RecordingCanvas rec = fx.Record();
    QVERIFY(!fx.w().State().geometryValid);
    // Only the field with its frame and the arrows: one rectangle, black lines, "X", "Y".
    QCOMPARE(CountSegmentsOfColour(rec, kYellow), 0);
    QCOMPARE(CountSegmentsOfColour(rec, kAxisColour), 0);
    QCOMPARE(CountPolygons(rec), 0);
    QCOMPARE(rec.Texts(), (std::vector<std::string>{"X", "Y"}));
    QCOMPARE(fx.w().Cell(column < 0 ? 1 : column, row < 0 ? 1 : row), column < 0 ? QString("10") : text);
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
    for (QCheckBox* cb : {f.siatka, f.Obiekty, f.CB_RysujKrawezniki, f.CB_RysujSkarpe, f.CB_RysujRampe})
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
    QCOMPARE(fx.w().State().radiusR, 120.0f);
    QCOMPARE(fx.Image(), before);
    fx.f().Button3->click();
    QCOMPARE(fx.w().State().radiusR, 150.0f);
    QVERIFY(fx.Image() != before);
}

void MainWindowTest::badSpLukGivesOneMessage() {
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    const long runs = fx.w().RedrawCount();
    fx.f().E_SpLuk->setText("abc");
    fx.w().RecomputeSlopes();
    for (int k = 0; k < 5; ++k) fx.w().RedrawPlan(); // repaints while the text stays wrong
    fx.Settle();
    QCOMPARE(fx.errors.size(), 1);
    QVERIFY(fx.errors[0].contains("abc"));
    QCOMPARE(fx.w().State().current.layout.HasClothoids, true); // design kept
    // Corrected, then wrong again: a new message.
    fx.f().E_SpLuk->setText("4,0");
    fx.w().RedrawPlan();
    fx.f().E_SpLuk->setText("x");
    fx.w().RedrawPlan();
    fx.Settle();
    QCOMPARE(fx.errors.size(), 2);
    QVERIFY(fx.w().RedrawCount() > runs);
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
    for (const GlyphRecord& g : fx.w().State().glyphs) QCOMPARE(g.strokeCount, 0);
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

void MainWindowTest::documentButtonsWithoutFilesDoNothing() {
    WindowFixture fx(',');
    const long runs = fx.w().RedrawCount();
    fx.f().Button2->click(); // no "Vuzazoz.doc" beside the test program
    fx.f().Button4->click();
    fx.Settle();
    QVERIFY(fx.errors.isEmpty());
    QCOMPARE(fx.w().RedrawCount(), runs);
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
               st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + fm.horizontalAdvance(c->text());
    }
    if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        return st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) + fm.horizontalAdvance(r->text());
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        return fm.horizontalAdvance(b->text()) + 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) +
               2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QFont bold = g->font();
        return QFontMetrics(bold).horizontalAdvance(g->title()) + 16;
    }
    return 0;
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
        if (w->isHidden() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        const int need = CaptionWidth(w);
        if (need > w->width()) cut << QString("%1 needs %2 px, has %3").arg(w->objectName()).arg(need).arg(w->width());
        const QWidget* parent = w->parentWidget();
        if (parent != fx.f().central && w->geometry().right() >= parent->width())
            cut << QString("%1 ends at %2 beyond its parent's %3")
                       .arg(w->objectName()).arg(w->geometry().right() + 1).arg(parent->width());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
