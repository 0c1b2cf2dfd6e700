// Navigation and point picking: zoom steps, status text, pan, window zoom, "Wszystko",
// picking into the grid, and a view that never breaks.
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>
#include <cfloat>

#include "commands/TKomendy.h"
#include "window_fixture.h"

using namespace vz;
using vz::test::WindowFixture;

class NavigationTest : public QObject {
    Q_OBJECT
  private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomRoundTrip();
    void statusText_data();
    void statusText();
    void panFollowsMouse();
    void middleButtonPansInOneGesture();
    void windowZoomClickWithoutDrag();
    void windowZoomRectangle();
    void panAndWindowZoomArmedTogether();
    void pickingWritesGridAndRedraws();
    void wszystkoFramesDesign();
    void wszystkoKeepsUsableScale();
    void wszystkoBadCellShowsOneError();
    void zoomNeverReachesUnusableScale();
    void zoomMenuItems();
    void surveyStatusAndPicking_data();
    void surveyStatusAndPicking();
    void movedFrameKeepsTheView();
    void panEndsWithoutRelease_data();
    void panEndsWithoutRelease();
    void queuedBurstsMergeIntoOneRedraw_data();
    void queuedBurstsMergeIntoOneRedraw();
};

void NavigationTest::zoomSteps_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<float>("expected");
    QTest::newRow("Powiększ") << "Powiksz1" << float(500 * 0.7L);
    QTest::newRow("Pomniejsz") << "Pomniejsz1" << float(500 / 0.7L);
    QTest::newRow("wheel up") << "wheelUp" << float(500 * 0.9L);
    QTest::newRow("wheel down") << "wheelDown" << float(500 / 0.9L);
}

void NavigationTest::zoomSteps() {
    QFETCH(QString, step);
    QFETCH(float, expected);
    WindowFixture fx(',');
    const long runs = fx.w().RedrawCount();
    if (step == "wheelUp")
        fx.w().FormMouseWheelUp();
    else if (step == "wheelDown")
        fx.w().FormMouseWheelDown();
    else
        fx.w().ZoomMenu()->findChild<QAction*>(step)->trigger();
    QCOMPARE(fx.w().State().view.scale, expected);
    QCOMPARE(fx.w().State().view.centreU, 0.0f); // the centre stays
    QCOMPARE(fx.w().RedrawCount(), runs + 1);
}

void NavigationTest::zoomRoundTrip() {
    WindowFixture fx(',');
    fx.w().Powiksz1Click();
    fx.w().Pomniejsz1Click();
    QVERIFY(qAbs(fx.w().State().view.scale - 500.0f) <= 500.0f * FLT_EPSILON * 2);
    fx.w().FormMouseWheelUp();
    fx.w().FormMouseWheelDown();
    QVERIFY(qAbs(fx.w().State().view.scale - 500.0f) <= 500.0f * FLT_EPSILON * 4);
}

void NavigationTest::statusText_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<QString>("expected");
    QTest::newRow("factory middle comma") << ',' << 390 << 454 << 0.0f << "Y=-0,25 X=0,00";
    QTest::newRow("factory middle point") << '.' << 390 << 454 << 0.0f << "Y=-0.25 X=0.00";
    QTest::newRow("corner") << ',' << 0 << 0 << 0.0f << "Y=-195,25 X=227,00";
    QTest::newRow("survey coordinates") << ',' << 390 << 454 << 7500000.0f << "Y=7500000,00 X=0,00";
}

void NavigationTest::statusText() {
    QFETCH(char, sep);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(float, centreU);
    QFETCH(QString, expected);
    WindowFixture fx(sep);
    fx.w().State().view.centreU = centreU;
    fx.w().rysMouseMove(x, y);
    auto labels = fx.f().StatusBar1->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    QVERIFY2(texts.contains(expected), qPrintable(texts.join(" | ")));
}

void NavigationTest::panFollowsMouse() {
    WindowFixture fx(',');
    auto& nav = fx.w().State().navigation;
    fx.w().Rczka1Click();
    QCOMPARE(nav.pan, PanMode::Armed);
    QCOMPARE(fx.w().Rys()->cursor().shape(), Qt::OpenHandCursor);
    fx.w().rysMouseDown(Qt::LeftButton, 100, 100);
    const long runs = fx.w().RedrawCount();
    fx.w().rysMouseMove(150, 120);
    QCOMPARE(fx.w().RedrawCount(), runs + 1);      // one pipeline per mouse move
    QCOMPARE(fx.w().State().view.centreU, -25.0f); // (100 - 150) px at 0.5 m
    QCOMPARE(fx.w().State().view.centreV, 10.0f);  // 20 px down moves the plan down
    fx.w().rysMouseUp(Qt::LeftButton, 160, 130);
    QCOMPARE(fx.w().State().view.centreU, -30.0f);
    QCOMPARE(fx.w().State().view.centreV, 15.0f);
    QCOMPARE(nav.pan, PanMode::Idle);
    QCOMPARE(fx.w().Rys()->cursor().shape(), Qt::CrossCursor);
    // One arming serves one drag: the next move pans no more.
    fx.w().rysMouseMove(300, 300);
    QCOMPARE(fx.w().State().view.centreU, -30.0f);
}

void NavigationTest::middleButtonPansInOneGesture() {
    WindowFixture fx(',');
    fx.w().rysMouseDown(Qt::MiddleButton, 200, 200);
    fx.w().rysMouseMove(190, 210);
    fx.w().rysMouseUp(Qt::MiddleButton, 180, 220);
    QCOMPARE(fx.w().State().view.centreU, 10.0f); // dragged 20 px left: the view moves right
    QCOMPARE(fx.w().State().view.centreV, 10.0f); // dragged 20 px down: the view moves up
    QCOMPARE(fx.w().State().navigation.pan, PanMode::Idle);
}

void NavigationTest::windowZoomClickWithoutDrag() {
    WindowFixture fx(',');
    fx.w().Okno1Click();
    const int x = 500, y = 300; // press at u = (500 - 390.5) * 0.5 = 54.75, v = 77
    fx.w().rysMouseDown(Qt::LeftButton, x, y);
    fx.w().rysMouseUp(Qt::LeftButton, x, y);
    const ViewTransform& v = fx.w().State().view;
    QCOMPARE(v.scale, float(12.5f * 781 / 908.0f));
    QVERIFY(qAbs(v.scale - 10.75f) < 0.01f);
    QCOMPARE(v.centreU, 54.75f - 6.25f); // 12.5 px left of the press at 0.5 m per pixel
    QCOMPARE(v.centreV, 77.0f - 6.25f);  // and 12.5 px below it
    QCOMPARE(fx.w().State().navigation.windowZoom, WindowZoomMode::Idle);
}

void NavigationTest::windowZoomRectangle() {
    WindowFixture fx(',');
    fx.w().Okno1Click();
    fx.w().rysMouseDown(Qt::RightButton, 100, 600);
    QCOMPARE(fx.w().State().navigation.windowZoom, WindowZoomMode::Band);
    fx.w().rysMouseMove(300, 500);
    QVERIFY(fx.w().Rys()->Overlay().band);
    fx.w().rysMouseUp(Qt::RightButton, 500, 400); // 400 px wide, 200 px high
    const ViewTransform& v = fx.w().State().view;
    QCOMPARE(v.scale, 200.0f); // wider than high: 400 px at 0.5 m shown 1000 px wide
    QCOMPARE(v.centreU, (300 - 390.5f) * 0.5f);
    QCOMPARE(v.centreV, (408 - 454) * 0.5f); // heights 308 and 508 above the bottom
}

// "Rączka" and "Okno" both armed: one press starts the drag and the band, the band is drawn
// over the panned picture, and the release pans first and then zooms the panned view.
void NavigationTest::panAndWindowZoomArmedTogether() {
    WindowFixture fx(',');
    const NavigationState& n = fx.w().State().navigation;
    fx.w().Rczka1Click();
    fx.w().Okno1Click();
    QCOMPARE(n.pan, PanMode::Armed);
    QCOMPARE(n.windowZoom, WindowZoomMode::Armed);
    fx.w().rysMouseDown(Qt::LeftButton, 100, 600);
    QCOMPARE(n.pan, PanMode::Dragging);
    QCOMPARE(n.windowZoom, WindowZoomMode::Band);
    fx.w().rysMouseMove(300, 500);
    QCOMPARE(fx.w().State().view.centreU, -100.0f); // (100 - 300) px at 0.5 m
    QVERIFY(fx.w().Rys()->Overlay().band);
    fx.w().rysMouseUp(Qt::LeftButton, 500, 400);
    // Panned by (-400, +200) px to the centre (-200, -100); then the 400 x 200 px window
    // from column 100, height 308 to column 500, height 508 of that view.
    const ViewTransform& v = fx.w().State().view;
    QCOMPARE(v.centreU, -200.0f + (300 - 390.5f) * 0.5f);
    QCOMPARE(v.centreV, -100.0f + (408 - 454) * 0.5f);
    QCOMPARE(v.scale, 200.0f);
    QCOMPARE(n.pan, PanMode::Idle);
    QCOMPARE(n.windowZoom, WindowZoomMode::Idle);
}

void NavigationTest::pickingWritesGridAndRedraws() {
    WindowFixture fx(',');
    auto& f = fx.f();
    f.WlaczKlikanie->click();
    QVERIFY(f.Punkt1->isEnabled() && f.PunktW->isEnabled() && f.Punkt4->isEnabled());
    f.PunktW->setChecked(true);
    const long runs = fx.w().RedrawCount();
    fx.w().rysMouseDown(Qt::LeftButton, 400, 300);
    QCOMPARE(fx.w().Cell(2, 2), QStringLiteral("4,75"));  // Y = (400 - 390.5) * 0.5
    QCOMPARE(fx.w().Cell(1, 2), QStringLiteral("77,00")); // X = (608 - 454) * 0.5
    QCOMPARE(fx.w().RedrawCount(), runs + 1);             // the recompute's redraw
    QCOMPARE(fx.w().Adopted().design.vertex.u, 4.75);
    // Without picking a left press still recomputes and redraws, and writes nothing.
    f.WlaczKlikanie->click();
    QVERIFY(!f.Punkt1->isEnabled());
    fx.w().rysMouseDown(Qt::LeftButton, 10, 10);
    QCOMPARE(fx.w().Cell(2, 2), QStringLiteral("4,75"));
    QCOMPARE(fx.w().RedrawCount(), runs + 2);
}

void NavigationTest::wszystkoFramesDesign() {
    WindowFixture fx(',');
    fx.w().RedrawPlan(); // stores the arc centre the extents take in
    fx.w().Wszystko1Click();
    const DesignState& st = fx.w().State();
    const PlanExtents& e = st.extents;
    QCOMPARE(e.minU, -181.58f);
    QVERIFY(e.maxU > 87.5f);
    QCOMPARE(st.view.centreU, float(e.minU + (double(e.maxU) - e.minU) * 0.5));
    const float a = float((double(e.maxU) - e.minU) * 1000 / (781 - 50));
    const float b = float((double(e.maxV) - e.minV) * 1000 / (908 - 50));
    QCOMPARE(st.view.scale, std::max(a, b));
    // The grid of the next redraw uses the same extents.
    fx.w().RedrawPlan();
    QCOMPARE(fx.w().State().extents.minV, e.minV);
}

void NavigationTest::wszystkoKeepsUsableScale() {
    // All three points and the centre at one spot: the extents have no size.
    WindowFixture fx(',');
    for (int r = 1; r <= 3; ++r) {
        fx.w().SetCell(1, r, "0");
        fx.w().SetCell(2, r, "0");
    }
    fx.w().Wszystko1Click();
    QCOMPARE(fx.w().State().view.scale, 500.0f);
    // A paint box no wider than 50 px still gives a positive, finite scale.
    WindowFixture small(',');
    small.w().Rys()->resize(40, 30);
    small.w().Wszystko1Click();
    QVERIFY(std::isfinite(small.w().State().view.scale) && small.w().State().view.scale > 0);
}

void NavigationTest::wszystkoBadCellShowsOneError() {
    WindowFixture fx(',');
    fx.w().SetCell(1, 2, "abc");
    fx.w().State().view.centreU = 12;
    fx.w().Wszystko1Click();
    fx.Settle();
    QCOMPARE(fx.errors.size(), 1);
    QCOMPARE(fx.w().State().view.centreU, 12.0f);
    QCOMPARE(fx.w().State().view.scale, 500.0f);
}

void NavigationTest::zoomNeverReachesUnusableScale() {
    WindowFixture fx(',');
    for (int k = 0; k < 400; ++k)
        fx.w().Powiksz1Click();
    float s = fx.w().State().view.scale;
    QVERIFY(std::isnormal(s) && s > 0);
    for (int k = 0; k < 800; ++k)
        fx.w().Pomniejsz1Click();
    s = fx.w().State().view.scale;
    QVERIFY(std::isfinite(s) && s > 0);
    fx.w().RedrawPlan(); // still draws
    QVERIFY(fx.w().State().geometryValid);
}

void NavigationTest::zoomMenuItems() {
    WindowFixture fx(',');
    QStringList items;
    for (QAction* a : fx.w().ZoomMenu()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(items, (QStringList{"Rączka", "Okno", "Wszystko", "-", "Powiększ", "Pomniejsz", "-",
                                 "Przerysuj"}));
}

namespace {

// The factory points moved by 5 800 000 m north and 6 500 000 m east, comma separator.
void TypeSurveyPoints(WindowFixture& fx) {
    const char* cells[3][2] = {
        {"5799734,68", "6499818,42"}, {"5800047,50", "6499994,44"}, {"5800075,08", "6500087,56"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            fx.w().SetCell(c + 1, r + 1, QString::fromLatin1(cells[r][c]));
    }
}

} // namespace

void NavigationTest::surveyStatusAndPicking_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("Y");
    QTest::addColumn<QString>("X");
    // The view centred on the survey point (6 500 000, 5 800 000); the paint box is 781 x 908
    // pixels, its middle at column 390.5 and 454 pixels above the bottom.
    QTest::newRow("4 mm per pixel") << 4.0f << 400 << 451 << "6500000,04"
                                    << "5800000,01";
    QTest::newRow("half a metre per pixel") << 500.0f << 0 << 908 << "6499804,75"
                                            << "5799773,00";
    QTest::newRow("a tenth of a millimetre per pixel") << 0.1f << 700 << 0 << "6500000,03"
                                                       << "5800000,05";
}

// The cursor at national-grid coordinates: the status bar and a picked point show the survey
// coordinates to the centimetre (a 32-bit float there resolves only half a metre).
void NavigationTest::surveyStatusAndPicking() {
    QFETCH(float, scale);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, Y);
    QFETCH(QString, X);
    WindowFixture fx(',');
    TypeSurveyPoints(fx);
    fx.w().RedrawPlan();
    QCOMPARE(fx.w().State().origin.u, 6500000.0);
    fx.w().State().view = ViewTransform{scale, 0, 0};
    fx.w().rysMouseMove(x, y);
    QStringList texts;
    for (QLabel* l : fx.f().StatusBar1->findChildren<QLabel*>())
        texts << l->text();
    QVERIFY2(texts.contains("Y=" + Y + " X=" + X), qPrintable(texts.join(" | ")));

    fx.f().WlaczKlikanie->click();
    fx.f().Punkt1->setChecked(true);
    fx.w().rysMouseDown(Qt::LeftButton, x, y);
    QCOMPARE(fx.w().Cell(2, 1), Y);
    QCOMPARE(fx.w().Cell(1, 1), X);
    // The picked point reaches the design in the local frame.
    const PlanPoint& p1 = fx.w().Adopted().design.point1;
    QVERIFY(qAbs(p1.u + 6500000.0 - QString(Y).replace(',', '.').toDouble()) < 1e-6);
    QVERIFY(qAbs(p1.v + 5800000.0 - QString(X).replace(',', '.').toDouble()) < 1e-6);
}

// Typing survey points moves the local frame; the view keeps showing the same survey place,
// and "Wszystko" then frames the design with the precision of the local frame.
void NavigationTest::movedFrameKeepsTheView() {
    WindowFixture fx(',');
    fx.w().RecomputeSlopes();
    fx.w().State().view.centreU = 12.5f;
    fx.w().State().view.centreV = -7.0f;
    const DesignState& st = fx.w().State();
    const SlopeState& slopes = fx.w().Adopted().slopes;
    QVERIFY(!slopes.segments.empty());
    const SlopeSegment slopeBefore = slopes.segments.front();
    TypeSurveyPoints(fx);
    fx.w().RedrawPlan(); // a paint: the slopes of the last recompute stay where they were
    QCOMPARE(st.origin.u, 6500000.0);
    QCOMPARE(st.origin.v, 5800000.0);
    QCOMPARE(double(st.view.centreU) + st.origin.u, 12.5);
    QCOMPARE(double(st.view.centreV) + st.origin.v, -7.0);
    const SlopeSegment& slopeAfter = fx.w().Adopted().slopes.segments.front();
    QVERIFY(qAbs(slopeAfter.a.u + st.origin.u - slopeBefore.a.u) < 1e-6);
    QVERIFY(qAbs(slopeAfter.b.v + st.origin.v - slopeBefore.b.v) < 1e-6);
    // Back to small coordinates: the frame returns to the survey origin, the view with it.
    fx.w().SetCell(1, 2, "5800040,00");
    fx.w().RedrawPlan();
    QCOMPARE(st.origin.v, 5800000.0);
    for (int r = 1; r <= 3; ++r)
        fx.w().SetCell(1, r, "0");
    fx.w().SetCell(2, 2, "100");
    fx.w().SetCell(2, 1, "-100");
    fx.w().SetCell(2, 3, "200");
    fx.w().SetCell(1, 3, "100");
    fx.w().RedrawPlan();
    QCOMPARE(st.origin.u, 0.0);
    QCOMPARE(st.origin.v, 0.0);
    QCOMPARE(st.view.centreU, 12.5f);
    QCOMPARE(st.view.centreV, -7.0f);
    // A vertex beyond any survey system (±10⁹ m) is no design a road needs: it moves no frame.
    fx.w().SetCell(1, 1, "1000000000000");
    fx.w().SetCell(1, 2, "1000000000100");
    fx.w().SetCell(1, 3, "1000000000150");
    fx.w().RedrawPlan();
    QVERIFY(!st.geometryValid);
    QCOMPARE(st.origin.v, 0.0);
    QCOMPARE(st.view.centreV, -7.0f);
}

void NavigationTest::panEndsWithoutRelease_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu opened") << "menu";
    QTest::newRow("focus lost") << "focus";
    QTest::newRow("button released") << "release";
}

void NavigationTest::panEndsWithoutRelease() {
    // A middle-button drag whose release never reaches the paint box (the right button
    // opened the menu, or another window took the focus): moving the mouse afterwards with
    // no button held leaves the view where the drag left it.
    QFETCH(QString, how);
    WindowFixture fx(',');
    auto& n = fx.w().State().navigation;
    fx.w().rysMouseDown(Qt::MiddleButton, 200, 200);
    fx.w().rysMouseMove(230, 180);
    QCOMPARE(n.pan, PanMode::Dragging);
    const float u = fx.w().State().view.centreU, v = fx.w().State().view.centreV;
    if (how == "menu") {
        QMenu* menu = fx.w().ZoomMenu();
        QTimer::singleShot(0, menu, &QMenu::close);
        menu->exec(QPoint(100, 100));
    } else if (how == "focus") {
        QEvent deactivated(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&fx.w(), &deactivated);
    } else {
        fx.w().rysMouseUp(Qt::MiddleButton, 230, 180);
    }
    QCOMPARE(n.pan, PanMode::Idle);
    fx.w().rysMouseMove(400, 400);
    QCOMPARE(fx.w().State().view.centreU, u);
    QCOMPARE(fx.w().State().view.centreV, v);
    // The next left press picks or redraws as usual instead of starting a drag.
    fx.w().rysMouseDown(Qt::LeftButton, 300, 300);
    QVERIFY(n.pan != PanMode::Dragging);
}

void NavigationTest::queuedBurstsMergeIntoOneRedraw_data() {
    QTest::addColumn<bool>("pan");
    QTest::addColumn<QList<int>>("steps"); // wheel: angle deltas; pan: mouse offsets
    QTest::newRow("ten wheel steps in")
        << false << QList<int>{120, 120, 120, 120, 120, 120, 120, 120, 120, 120};
    QTest::newRow("wheel both ways") << false << QList<int>{120, -120, -120, 120, 120, 120, -120};
    QTest::newRow("pan moves") << true << QList<int>{5, 12, 30, 31, 47, 60, 58, 90};
}

void NavigationTest::queuedBurstsMergeIntoOneRedraw() {
    QFETCH(bool, pan);
    QFETCH(QList<int>, steps);
    // The same design with every layer and command objects in two windows: one gets the
    // burst through the event queue at once, the other step by step through the handlers.
    WindowFixture merged(','), stepped(',');
    for (WindowFixture* fx : {&merged, &stepped}) {
        for (QCheckBox* cb :
             {fx->f().Obiekty, fx->f().CB_RysujWsp, fx->f().WspolLuk, fx->f().PikLuk})
            cb->setChecked(true);
        fx->w().Komendy()->Polecenia()->setPlainText(
            "K(ZIELONY)\nO(0,0),30\nO(40,-60),3\nL(-300,-200)-(100,100)\n");
        fx->w().setWindowState(Qt::WindowNoState);
        fx->w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx->w()));
        fx->w().RecomputeSlopes();
    }
    QCOMPARE(merged.w().Rys()->size(), stepped.w().Rys()->size());
    const QPoint at(300, 300);
    if (pan) {
        QTest::mousePress(merged.w().Rys(), Qt::MiddleButton, {}, at);
        stepped.w().rysMouseDown(Qt::MiddleButton, at.x(), at.y());
    }
    QCoreApplication::processEvents();
    const long before = merged.w().RedrawCount(), steppedBefore = stepped.w().RedrawCount();
    for (int step : steps) {
        if (pan) {
            const QPoint to = at + QPoint(step, step / 2);
            QMouseEvent move(QEvent::MouseMove, to, merged.w().Rys()->mapToGlobal(to), Qt::NoButton,
                             Qt::MiddleButton, Qt::NoModifier);
            QCoreApplication::sendEvent(merged.w().Rys(), &move);
            stepped.w().rysMouseMove(to.x(), to.y());
        } else {
            QWheelEvent wheel(QPointF(at), merged.w().mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, step), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(&merged.w(), &wheel);
            if (step > 0)
                stepped.w().FormMouseWheelUp();
            else
                stepped.w().FormMouseWheelDown();
        }
    }
    // Nothing drawn while the burst is delivered; one redraw once the queue is empty.
    QCOMPARE(merged.w().RedrawCount(), before);
    QCoreApplication::processEvents();
    QCOMPARE(merged.w().RedrawCount(), before + 1);
    QCOMPARE(stepped.w().RedrawCount(), steppedBefore + steps.size());
    // The picture of the end state, as drawn step by step.
    QCOMPARE(merged.w().State().view.scale, stepped.w().State().view.scale);
    QCOMPARE(merged.w().State().view.centreU, stepped.w().State().view.centreU);
    QCOMPARE(merged.w().State().view.centreV, stepped.w().State().view.centreV);
    // What the paint box shows (the bitmap beyond it keeps what earlier redraws left there).
    const QRect box(QPoint(0, 0), merged.w().Rys()->size());
    QVERIFY(merged.Image().copy(box) == stepped.Image().copy(box));
    QVERIFY(merged.ColourNear(merged.w().Rys()->width() / 2, merged.w().Rys()->height() / 2,
                              qRgb(0, 128, 0), 400));
}

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
