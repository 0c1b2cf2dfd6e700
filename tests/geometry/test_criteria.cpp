// Clothoid parameter criteria W1..W6 and the admissible range of A.
#include <QtTest>

#include <cmath>

#include "geometry/criteria.h"
#include "tests/support/factory_design.h"

using namespace vz;

namespace {

// The factory inputs of the group "Parametry projektowe" with every criterion on, for the
// deflection angle gamma.
CriteriaInput FactoryCriteriaWithGamma(float gamma) {
    CriteriaInput c = test::FactoryCriteria(120);
    // Only gamma changes. It reaches the range through W6, R·√gamma, which is 105.32 at the
    // factory deflection, above W5's 100.91, and 84.85 at 0.5, below it.
    c.gamma = gamma;
    return c;
}

bool Near(float value, double expected, double tol) {
    return std::fabs(value - expected) <= tol;
}

} // namespace

class CriteriaTest : public QObject {
    Q_OBJECT
  private slots:
    void factoryCriteria_data();
    void factoryCriteria();
    void factoryRange_data();
    void factoryRange();
    void switchedCriteria_data();
    void switchedCriteria();
    void designSpeedAndRampGradient();
};

void CriteriaTest::factoryCriteria_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("expected");
    // The two W1 rows agree with √(V³/(47k)): 50³/23.5 = 5319, whose root is 72.93, and 80³ gives
    // 147.60.
    QTest::newRow("W1 dynamics") << CriterionW1(50, 0.5f) << 72.93;
    // 120·3·0.05/0.009 = 2000, and its root is 44.72. The large-R row below uses the same form.
    QTest::newRow("W2 ramp") << CriterionW2(120, 3, 0.05f, 0.009f) << 44.72;
    QTest::newRow("W3 aesthetics I") << CriterionW3(120) << 39.60;
    // W4 and W5 rows agree with the fourth root of 24·H·R³: 24·0.5·120³ gives 67.48^4 and
    // 24·2.5·120³ gives 100.91^4.
    QTest::newRow("W4 aesthetics II") << CriterionW4(120, 0.5f) << 67.48;
    QTest::newRow("W5 aesthetics III") << CriterionW5(120, 2.5f) << 100.91;
    QTest::newRow("W6 geometry") << CriterionW6(120, 0.770318f) << 105.32;
}

void CriteriaTest::factoryCriteria() {
    QFETCH(float, value);
    QFETCH(double, expected);
    QVERIFY2(Near(value, expected, 0.005), qPrintable(QString::number(value, 'f', 4)));
}

void CriteriaTest::factoryRange_data() {
    QTest::addColumn<float>("gamma");
    QTest::addColumn<double>("amax");
    QTest::newRow("factory polygon: W5 bounds") << 0.770318f << 100.9076;
    QTest::newRow("small deflection: W6 bounds") << 0.5f << 120 * std::sqrt(0.5);
    // With gamma 0, W6 gives Amax 0, below Amin 72.93, so no A fits.
    QTest::newRow("no deflection: empty range") << 0.0f << 0.0;
}

void CriteriaTest::factoryRange() {
    QFETCH(float, gamma);
    QFETCH(double, amax);
    const CriteriaRange r = EvaluateCriteria(FactoryCriteriaWithGamma(gamma));
    // Amin stays the W1 bound in every row because W1 depends on speed alone, not on R or gamma.
    QVERIFY2(Near(r.Amin, 72.9325, 5e-5), qPrintable(QString::number(r.Amin, 'f', 5)));
    QVERIFY2(Near(r.Amax, amax, 5e-5), qPrintable(QString::number(r.Amax, 'f', 5)));
}

void CriteriaTest::switchedCriteria_data() {
    QTest::addColumn<CriteriaInput>("input");
    QTest::addColumn<double>("amin");
    QTest::addColumn<double>("amax");

    CriteriaInput c = FactoryCriteriaWithGamma(0.770318f);
    c.useW3 = c.useW4 = false;
    QTest::newRow("W3, W4 off: W1 is the larger lower bound") << c << 72.93 << 100.91;
    // At R = 1000, W2 rises to 129.1 and passes W1's 72.93. With W5 off, W6 gives 877.7 as the
    // upper bound.
    c.R = 1000;
    c.useW5 = false;
    QTest::newRow("W3, W4 off, large R: W2 is the larger lower bound")
        << c << std::sqrt(1000 * 3 * 0.05 / 0.009) << 1000 * std::sqrt(0.770318);

    c = FactoryCriteriaWithGamma(0.770318f);
    c.useW5 = false;
    QTest::newRow("W5 off: W6 is the only upper bound") << c << 72.93 << 120 * std::sqrt(0.770318);
    c.useW6 = false;
    QTest::newRow("W6 applies even with its flag off") << c << 72.93 << 120 * std::sqrt(0.770318);

    c = FactoryCriteriaWithGamma(0.770318f);
    c.useW1 = c.useW2 = c.useW3 = c.useW4 = c.useW5 = false;
    QTest::newRow("no lower criterion: Amin 0") << c << 0.0 << 120 * std::sqrt(0.770318);

    c = FactoryCriteriaWithGamma(0.770318f);
    // A negative k leaves W1 without a value, so the largest remaining lower bound, W4's 67.48,
    // takes over from W2 and W3.
    c.k = -0.5f;
    QTest::newRow("a criterion without a value moves no bound") << c << 67.48 << 100.91;
}

void CriteriaTest::switchedCriteria() {
    QFETCH(CriteriaInput, input);
    QFETCH(double, amin);
    QFETCH(double, amax);
    const CriteriaRange r = EvaluateCriteria(input);
    QVERIFY2(Near(r.Amin, amin, 0.005), qPrintable(QString::number(r.Amin, 'f', 4)));
    QVERIFY2(Near(r.Amax, amax, 0.005), qPrintable(QString::number(r.Amax, 'f', 4)));
}

void CriteriaTest::designSpeedAndRampGradient() {
    QVERIFY(Near(CriterionW1(80, 0.5f), 147.60, 0.005));
    // Halving the ramp gradient's share scales W2 by √(0.009/0.006), so W2 varies as one over the
    // gradient's square root.
    const double ratio = CriterionW2(120, 3, 0.05f, 0.006f) / CriterionW2(120, 3, 0.05f, 0.009f);
    QVERIFY(std::fabs(ratio - std::sqrt(0.009 / 0.006)) < 1e-6);
    // W4 and W5 are fourth roots: sixteen times Hmin doubles the bound.
    QVERIFY(std::fabs(CriterionW4(120, 8.0f) / CriterionW4(120, 0.5f) - 2) < 1e-6);
    // 0.33, not a third.
    QCOMPARE(CriterionW3(100), 33.0f);
}

QTEST_APPLESS_MAIN(CriteriaTest)
#include "test_criteria.moc"
