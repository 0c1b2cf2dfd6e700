// The A values a design uses in place of those typed are named: the factory criteria's range
// 72,93 < 100,91 against typed A inside and outside it, a plain arc, and a route's vertex.
#include <QtTest>

#include "design/design.h"
#include "design/factory_design.h"
#include "design/limited_a.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;

class LimitedATest : public QObject {
    Q_OBJECT
  private slots:
    void factoryRange_data();
    void factoryRange();
    void routeVertex();
};

void LimitedATest::factoryRange_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("a2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked1");
    QTest::addColumn<bool>("marked2");
    QTest::newRow("both inside") << ',' << "80"
                                 << "100"
                                 << "" << false << false;
    QTest::newRow("A1 above") << ',' << "110"
                              << "80"
                              << "A1 = 110 poza zakresem, użyto 100,91" << true << false;
    QTest::newRow("A1 below, A2 above, point")
        << '.' << "50.5"
        << "270"
        << "A1 = 50.5 poza zakresem, użyto 72.93; A2 = 270 poza "
           "zakresem, użyto 100.91"
        << true << true;
    QTest::newRow("A2 just below the upper bound") << ',' << "90"
                                                   << "100,9"
                                                   << "" << false << false;
    QTest::newRow("a plain arc asked for") << ',' << "0"
                                           << "0"
                                           << "" << false << false;
}

void LimitedATest::factoryRange() {
    QFETCH(char, sep);
    QFETCH(QString, a1);
    QFETCH(QString, a2);
    QFETCH(QString, text);
    QFETCH(bool, marked1);
    QFETCH(bool, marked2);
    DesignInputs in = FactoryDesignInputs(sep);
    in.a1 = ReadNumberInput(a1.toStdString(), sep);
    in.a2 = ReadNumberInput(a2.toStdString(), sep);
    const LimitedA limited = FindLimitedA(ComputeAxis(in, false), in, sep);
    QCOMPARE(QString::fromStdString(limited.text), text);
    QCOMPARE(limited.a1, marked1);
    QCOMPARE(limited.a2, marked2);
}

// A limited A at W2 is named by its vertex and marks none of W1's fields.
void LimitedATest::routeVertex() {
    const RouteInput route = test::RouteThrough(
        test::Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    DesignInputs in = test::RouteInputs(route, ',', "0");
    QVERIFY(in.moreVertices.size() == 2);
    const Design inside = ComputeAxis(in, false);
    QVERIFY(inside.computed);
    QCOMPARE(FindLimitedA(inside, in, ',').text, std::string());
    in.moreVertices[0].a1 = ReadNumberInput("250", ',');
    const LimitedA limited = FindLimitedA(ComputeAxis(in, false), in, ',');
    const QString text = QString::fromStdString(limited.text);
    const QRegularExpression form("^A1 w wierzchołku W2 = 250 poza zakresem, użyto "
                                  "([0-9]+,[0-9]{2})$");
    const QRegularExpressionMatch m = form.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    QVERIFY(m.captured(1).replace(',', '.').toDouble() < 250);
    QVERIFY(!limited.a1 && !limited.a2);
}

QTEST_GUILESS_MAIN(LimitedATest)
#include "test_limited_a.moc"
