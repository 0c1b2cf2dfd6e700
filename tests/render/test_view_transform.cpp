// View transform: plan coordinates to pixels and back, truncation, 32-bit rounding, extents.
#include <QtTest>

#include <cmath>

#include "render/view_transform.h"
#include "tests/support/factory_design.h"

Q_DECLARE_METATYPE(vz::PlanPoint)

using namespace vz;

class ViewTransformTest : public QObject {
    Q_OBJECT
  private slots:
    void toScreen_data();
    void toScreen();
    void toPlan_data();
    void toPlan();
    void extents_data();
    void extents();
};

void ViewTransformTest::toScreen_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<qint64>("row");

    QTest::newRow("factory view, point 100, 100")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 100.0 << 100.0 << qint64(590) << qint64(254);
    QTest::newRow("view centre lands on the half pixel, truncated")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 0.0 << 0.0 << qint64(390) << qint64(454);
    QTest::newRow("north is up, east is right")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -100.0 << -100.0 << qint64(190) << qint64(654);
    // 390.5 - 391 = -0.5 and 454 - 454.5 = -0.5 both go to 0, not to -1.
    QTest::newRow("negative fraction truncates to zero")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -195.5 << 227.25 << qint64(0) << qint64(0);
    QTest::newRow("beyond minus one stays negative")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -196.0 << 227.75 << qint64(-1) << qint64(-1);
    QTest::newRow("positive fraction truncates down")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 0.2 << -0.2 << qint64(390) << qint64(454);
    QTest::newRow("moved centre and zoom")
        << 10.0f << -5.56f << 47.5f << 781 << 908 << -5.56 << 47.6 << qint64(390) << qint64(444);
    QTest::newRow("odd and even paint box sizes")
        << 1000.0f << 0.0f << 0.0f << 100 << 51 << 10.0 << 10.0 << qint64(60) << qint64(15);
    // 5 000 000.2 is 5 000 000 as a 32-bit float (spacing 0.5 m there); at 10 pixels per
    // metre the unrounded value would land two pixels further.
    QTest::newRow("survey coordinates are rounded to 32 bits first")
        << 100.0f << 5000000.0f << 5000000.0f << 781 << 908 << 5000000.2 << 5000000.2 << qint64(390)
        << qint64(454);
    QTest::newRow("far outside the paint box") << 500.0f << 0.0f << 0.0f << 781 << 908 << 1.0e7
                                               << -1.0e7 << qint64(20000390) << qint64(20000454);
}

void ViewTransformTest::toScreen() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(qint64, column);
    QFETCH(qint64, row);
    const ScreenMap map(ViewTransform{scale, centreU, centreV}, width, height);
    const PixelPoint p = map.ToScreen(PlanPoint{u, v});
    QCOMPARE(qint64(p.x), column);
    QCOMPARE(qint64(p.y), row);
    QCOMPARE(qint64(map.PlanUToScreenX(static_cast<float>(u))), column);
    QCOMPARE(qint64(map.PlanVToScreenY(static_cast<float>(v))), row);
}

void ViewTransformTest::toPlan_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("heightAboveBottom");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");

    QTest::newRow("factory view, middle pixel")
        << 500.0f << 0.0f << 0.0f << 390 << 454 << -0.25f << 0.0f;
    QTest::newRow("factory view, top left corner")
        << 500.0f << 0.0f << 0.0f << 0 << 908 << -195.25f << 227.0f;
    QTest::newRow("factory view, bottom right corner")
        << 500.0f << 0.0f << 0.0f << 781 << 0 << 195.25f << -227.0f;
    QTest::newRow("moved centre and zoom")
        << 10.0f << 100.0f << -40.0f << 400 << 500 << 100.095f << -39.54f;
}

void ViewTransformTest::toPlan() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(int, column);
    QFETCH(int, heightAboveBottom);
    QFETCH(float, u);
    QFETCH(float, v);
    const ScreenMap map(ViewTransform{scale, centreU, centreV}, 781, 908);
    QCOMPARE(map.ScreenXToPlanU(column), u);
    QCOMPARE(map.ScreenYToPlanV(heightAboveBottom), v);
}

void ViewTransformTest::extents_data() {
    QTest::addColumn<PlanPoint>("p1");
    QTest::addColumn<PlanPoint>("w");
    QTest::addColumn<PlanPoint>("p2");
    QTest::addColumn<PlanPoint>("centre");
    QTest::addColumn<float>("maxU");
    QTest::addColumn<float>("maxV");
    QTest::addColumn<float>("minU");
    QTest::addColumn<float>("minV");

    const auto& [p1, w, p2] = test::kFactoryPolygon;
    QTest::newRow("factory points, before the first redraw (centre at the origin)")
        << p1 << w << p2 << PlanPoint{0, 0} << 87.56f << 75.08f << -181.58f << -265.32f;
    QTest::newRow("factory points and the factory arc centre")
        << p1 << w << p2 << PlanPoint{76.7788, -55.7694} << 87.56f << 75.08f << -181.58f
        << -265.32f;
    QTest::newRow("arc centre beyond every point")
        << p1 << w << p2 << PlanPoint{300.5, -400.25} << 300.5f << 75.08f << -181.58f << -400.25f;
    QTest::newRow("survey coordinates with the centre still at the origin")
        << PlanPoint{6500100.25, 5600200.5} << PlanPoint{6500300.75, 5600500.25}
        << PlanPoint{6500500.5, 5600350.0} << PlanPoint{0, 0} << 6500500.5f << 5600500.25f << 0.0f
        << 0.0f;
    QTest::newRow("all at one point") << w << w << w << w << -5.56f << 47.5f << -5.56f << 47.5f;
}

void ViewTransformTest::extents() {
    QFETCH(PlanPoint, p1);
    QFETCH(PlanPoint, w);
    QFETCH(PlanPoint, p2);
    QFETCH(PlanPoint, centre);
    const PlanPoint grid[3] = {p1, w, p2};
    const PlanExtents e = ComputeExtents(grid, centre);
    QTEST(e.maxU, "maxU");
    QTEST(e.maxV, "maxV");
    QTEST(e.minU, "minU");
    QTEST(e.minV, "minV");
}

QTEST_APPLESS_MAIN(ViewTransformTest)
#include "test_view_transform.moc"
