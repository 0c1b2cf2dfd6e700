// Clothoid elements and clothoid points: reference values, the series, placement and mirroring.
#include <QtTest>

#include <cmath>
#include <numbers>

#include "geometry/clothoid.h"

using namespace vz;

// Qt Test runs each private slot as one test, and a slot with a matching _data slot runs once for
// every row that slot adds, with QFETCH reading that row's columns by name and type.
class ClothoidTest : public QObject {
    Q_OBJECT
  private slots:
    void elementsOfTheFactoryClothoid_data();
    void elementsOfTheFactoryClothoid();
    void elementsAreConsistent_data();
    void elementsAreConsistent();
    void elementsWithoutClothoidStayFinite_data();
    void elementsWithoutClothoidStayFinite();
    void pointSeriesHasFourAndThreeTerms();
    void pointAtTheFactoryClothoidEnd();
    void pointAtZeroLengthIsTheOrigin_data();
    void pointAtZeroLengthIsTheOrigin();
    void pointIsPlacedAlongTheta();
};

// Each row pairs one element with its reference value and half a unit of the last digit printed.
// For example, L = 100²/120 = 83.3333… is printed to four places, so 0.5e-4 is allowed. R and A
// are the inputs given back, so they must match exactly.
void ClothoidTest::elementsOfTheFactoryClothoid_data() {
    // R = 120, A = 100, each to the digits of the element report.
    const ClothoidElements e = ComputeClothoidElements(120, 100);
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("halfDigit");
    QTest::newRow("R") << e.R << 120.0 << 0.0;
    QTest::newRow("A") << e.A << 100.0 << 0.0;
    QTest::newRow("L") << e.L << 83.3333 << 0.5e-4;
    QTest::newRow("t") << e.t << 0.347222 << 0.5e-6;
    QTest::newRow("X") << e.X << 82.33425 << 0.5e-5;
    QTest::newRow("Y") << e.Y << 9.56200 << 0.5e-5;
    QTest::newRow("H") << e.H << 2.40059 << 0.5e-5;
    QTest::newRow("Xs") << e.Xs << 41.49979 << 0.5e-5;
    QTest::newRow("Ys") << e.Ys << 122.40059 << 0.5e-5;
    QTest::newRow("T") << e.T << 85.79458 << 0.5e-5;
    QTest::newRow("Td") << e.Td << 55.91139 << 0.5e-5;
    QTest::newRow("Tk") << e.Tk << 28.09981 << 0.5e-5;
    QTest::newRow("N") << e.N << 10.16886 << 0.5e-5;
    QTest::newRow("U") << e.U << 26.42285 << 0.5e-5;
    QTest::newRow("V") << e.V << 3.46033 << 0.5e-5;
}

void ClothoidTest::elementsOfTheFactoryClothoid() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(double, halfDigit);
    // The extra 1e-12 keeps a value lying exactly at the half-digit edge from failing on the last
    // bit of double rounding. The message prints the value to seven places.
    QVERIFY2(std::fabs(value - expected) <= halfDigit + 1e-12,
             qPrintable(QString::number(value, 'f', 7)));
}

void ClothoidTest::elementsAreConsistent_data() {
    // The columns are float, so every row reaches ComputeClothoidElements as single-precision
    // numbers. The tiny parameter 0.005 gives L = 0.000025/120, a length close to zero.
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("A");
    QTest::newRow("factory") << 120.0f << 100.0f;
    QTest::newRow("short clothoid") << 500.0f << 80.0f;
    QTest::newRow("tight curve") << 30.0f << 26.0f;
    QTest::newRow("tiny parameter") << 120.0f << 0.005f;
}

void ClothoidTest::elementsAreConsistent() {
    QFETCH(float, R);
    QFETCH(float, A);
    const ClothoidElements e = ComputeClothoidElements(R, A);
    // The tolerance grows with R because the elements grow with it; for R = 500 it is 5.01e-7.
    const double tol = 1e-9 * (1 + R);
    // A² = R·L and τ = L/(2R).
    QVERIFY(std::fabs(e.L * e.R - static_cast<double>(A) * A) < tol * A * A + 1e-15);
    QVERIFY(std::fabs(e.t - e.L / (2 * e.R)) < 1e-12);
    // The circle centre is R off the end point along its normal, and R + H off the tangent.
    QVERIFY(std::fabs(std::hypot(e.X - e.Xs, e.Y - e.Ys) - e.R) < tol);
    QVERIFY(std::fabs(e.Ys - (e.R + e.H)) < tol);
    // Tangent and normal at the end point meet the main tangent at Td and T.
    QVERIFY(std::fabs(e.X - e.Td - e.U) < tol);
    QVERIFY(std::fabs(e.T - e.X - e.V) < tol);
    // Tk and N are hypotenuses over U or V and the offset Y, checked relative to their own
    // squares.
    QVERIFY(std::fabs(e.Tk * e.Tk - e.U * e.U - e.Y * e.Y) < tol * (1 + e.Tk * e.Tk));
    QVERIFY(std::fabs(e.N * e.N - e.V * e.V - e.Y * e.Y) < tol * (1 + e.N * e.N));
}

void ClothoidTest::elementsWithoutClothoidStayFinite_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("A");
    QTest::newRow("A = 0") << 120.0f << 0.0f;
    QTest::newRow("R = 0") << 0.0f << 100.0f;
    QTest::newRow("both 0") << 0.0f << 0.0f;
    QTest::newRow("negative R") << -120.0f << 100.0f;
}

// With no usable clothoid every element must still be finite. L and X collapse to zero and the
// centre sits R off the tangent, so Ys equals R.
void ClothoidTest::elementsWithoutClothoidStayFinite() {
    QFETCH(float, R);
    QFETCH(float, A);
    const ClothoidElements e = ComputeClothoidElements(R, A);
    for (double x :
         {e.R, e.A, e.L, e.t, e.X, e.Y, e.H, e.Xs, e.Ys, e.T, e.Td, e.Tk, e.N, e.U, e.V}) {
        QVERIFY(std::isfinite(x));
    }
    QCOMPARE(e.L, 0.0);
    QCOMPARE(e.X, 0.0);
    QCOMPARE(e.Ys, static_cast<double>(R));
    QCOMPARE(e.A, static_cast<double>(A));
}

void ClothoidTest::pointSeriesHasFourAndThreeTerms() {
    // At l = A: x = A(1 − 1/40 + 1/3456 − 1/599040), y = A(1/6 − 1/336 + 1/42240).
    const ClothoidLocal p = ClothoidLocalPoint(100, 100);
    QVERIFY2(std::fabs(p.x - 97.5287683) < 1e-6, qPrintable(QString::number(p.x, 'f', 8)));
    QVERIFY2(std::fabs(p.y - 16.3714151) < 1e-6, qPrintable(QString::number(p.y, 'f', 8)));
    // At l = 0 every series term vanishes, so an exact comparison holds.
    QCOMPARE(ClothoidLocalPoint(100, 0).x, 0.0);
    QCOMPARE(ClothoidLocalPoint(100, 0).y, 0.0);
}

void ClothoidTest::pointAtTheFactoryClothoidEnd() {
    // The clothoid starts at the origin heading along +u, so its local x and y land on u and v
    // directly.
    const PlanPoint p = ClothoidPoint(0, 0, 0, 100, 83.33333f);
    // Four-term x series; the three-term value would be 82.33424.
    QVERIFY2(std::fabs(p.u - 82.33423) < 1e-4, qPrintable(QString::number(p.u, 'f', 6)));
    QVERIFY2(std::fabs(p.v - 9.56232) < 1e-5, qPrintable(QString::number(p.v, 'f', 6)));
    // The mirrored point reflects across the start tangent, with the same u and v negated.
    const PlanPoint m = ClothoidPointMirrored(0, 0, 0, 100, 83.33333f);
    QVERIFY(std::fabs(m.u - 82.33423) < 1e-4);
    QVERIFY(std::fabs(m.v + 9.56232) < 1e-5);
    // The element record's end comes from the shorter series: Y = 9.56200, not 9.56232.
    QVERIFY(std::fabs(ComputeClothoidElements(120, 100).Y - 9.56200) < 5e-6);
}

void ClothoidTest::pointAtZeroLengthIsTheOrigin_data() {
    QTest::addColumn<float>("theta");
    QTest::newRow("east") << 0.0f;
    // Theta is in radians; 4.712389 is three quarters of a turn.
    QTest::newRow("north-west") << 2.3f;
    QTest::newRow("south") << 4.712389f;
}

void ClothoidTest::pointAtZeroLengthIsTheOrigin() {
    QFETCH(float, theta);
    // 12.5 and -7.25 are exact in float, so the widened start can be compared exactly at l = 0
    // whatever theta is.
    const PlanPoint p = ClothoidPoint(12.5f, -7.25f, theta, 100, 0);
    QCOMPARE(p.u, 12.5);
    QCOMPARE(p.v, -7.25);
    const PlanPoint m = ClothoidPointMirrored(12.5f, -7.25f, theta, 100, 0);
    QCOMPARE(m.u, 12.5);
    QCOMPARE(m.v, -7.25);
}

void ClothoidTest::pointIsPlacedAlongTheta() {
    // Leaving northwards, the clothoid bends to the west; mirrored, to the east.
    const float north = static_cast<float>(std::numbers::pi / 2);
    for (float l : {10.0f, 50.0f, 83.0f}) {
        const ClothoidLocal local = ClothoidLocalPoint(100, l);
        const PlanPoint p = ClothoidPoint(10, 20, north, 100, l);
        // Heading north, local x runs along +v and local y along −u. The 1e-4 tolerance absorbs
        // the float rounding of π/2, whose cosine is not exactly zero.
        QVERIFY(std::fabs(p.u - (10 - local.y)) < 1e-4 && std::fabs(p.v - (20 + local.x)) < 1e-4);
        const PlanPoint m = ClothoidPointMirrored(10, 20, north, 100, l);
        QVERIFY(std::fabs(m.u - (10 + local.y)) < 1e-4 && std::fabs(m.v - (20 + local.x)) < 1e-4);
    }
}

QTEST_APPLESS_MAIN(ClothoidTest)
#include "test_clothoid.moc"
