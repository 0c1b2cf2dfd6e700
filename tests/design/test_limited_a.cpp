// The A values a design uses in place of those typed are named: the factory criteria's range
// 72,93 < 100,91 against typed A inside and outside it, a plain arc, and a route's vertex; with
// "Kryteria: tylko sprawdzaj A" the typed A is laid (W6 still limits it) and the criteria it
// breaks are marked and named.
#include <QtTest>

#include "design/criteria_display.h"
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
    void onlyCheckA_data();
    void onlyCheckA();
    void onlyCheckAEveryVertex();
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
    QCOMPARE(limited.Marked(0, 0), marked1);
    QCOMPARE(limited.Marked(0, 1), marked2);
}

// A limited A at W2 is named by its vertex and marks W2's A1 alone.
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
    QVERIFY(limited.Marked(1, 0));
    QVERIFY(!limited.Marked(0, 0) && !limited.Marked(0, 1) && !limited.Marked(1, 1));
    QVERIFY(!limited.Marked(2, 0) && !limited.Marked(2, 1));
}

// The factory design (R 120, deflection 0,770318 rad): W1 72,93, W2 44,72, W3 39,60, W4 67,48,
// W5 100,91 and W6 = 120·√0,770318 = 105,32. Each row: the switch, A1 and A2 typed, the A1
// and A2 laid, the criteria marked red, and the notice.
void LimitedATest::onlyCheckA_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<bool>("onlyCheck");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("a2");
    QTest::addColumn<double>("used1");
    QTest::addColumn<double>("used2");
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("notice");
    QTest::newRow("inside, off") << ',' << false << "80"
                                 << "90" << 80.0 << 90.0 << ""
                                 << "";
    QTest::newRow("inside, on") << ',' << true << "80"
                                << "90" << 80.0 << 90.0 << ""
                                << "";
    QTest::newRow("below W1 and W4, off") << ',' << false << "60"
                                          << "100" << 72.9325 << 100.0 << ""
                                          << "A1 = 60 poza zakresem, użyto 72,93";
    QTest::newRow("below W1 and W4, on")
        << ',' << true << "60"
        << "100" << 60.0 << 100.0 << "W1 W4"
        << "A1 = 60 narusza W1 (dynamiki, min. 72,93), W4 (estetyki II, min. 67,48)";
    QTest::newRow("below W1 only, on, point") << '.' << true << "100"
                                              << "70.5" << 100.0 << 70.5 << "W1"
                                              << "A2 = 70.5 narusza W1 (dynamiki, min. 72.93)";
    QTest::newRow("above W5, on") << ',' << true << "103"
                                  << "80" << 103.0 << 80.0 << "W5"
                                  << "A1 = 103 narusza W5 (estetyki III, maks. 100,91)";
    QTest::newRow("above W6, off") << ',' << false << "270"
                                   << "80" << 100.9076 << 80.0 << ""
                                   << "A1 = 270 poza zakresem, użyto 100,91";
    // Above W6 but within the deflection together with A2: laid as typed, W6 is broken.
    QTest::newRow("above W6, fitting, on")
        << ',' << true << "110"
        << "80" << 110.0 << 80.0 << "W5 W6"
        << "A1 = 110 narusza W5 (estetyki III, maks. 100,91), W6 (geometrii, maks. 105,32)";
    // Clothoids that would turn further than the tangents: W6 limits A, a hard limit.
    QTest::newRow("above W6, on")
        << ',' << true << "270"
        << "80" << 105.3214 << 80.0 << "W5"
        << "A1 = 270 narusza W5 (estetyki III, maks. 100,91), W6 (geometrii, maks. 105,32), "
           "użyto 105,32";
    QTest::newRow("both outside, on")
        << ',' << true << "50"
        << "102" << 50.0 << 102.0 << "W1 W4 W5"
        << "A1 = 50 narusza W1 (dynamiki, min. 72,93), W4 (estetyki II, min. 67,48); A2 = 102 "
           "narusza W5 (estetyki III, maks. 100,91)";
}

void LimitedATest::onlyCheckA() {
    QFETCH(char, sep);
    QFETCH(bool, onlyCheck);
    QFETCH(QString, a1);
    QFETCH(QString, a2);
    QFETCH(double, used1);
    QFETCH(double, used2);
    QFETCH(QString, red);
    QFETCH(QString, notice);
    DesignInputs in = FactoryDesignInputs(sep);
    in.onlyCheckA = onlyCheck;
    in.a1 = ReadNumberInput(a1.toStdString(), sep);
    in.a2 = ReadNumberInput(a2.toStdString(), sep);
    const Design d = ComputeAxis(in, false);
    QVERIFY(d.computed && d.alignment.layout.HasClothoids);
    QVERIFY2(std::fabs(d.alignment.layout.Clothoid1.A - used1) < 5e-4,
             qPrintable(QString::number(d.alignment.layout.Clothoid1.A, 'f', 6)));
    QVERIFY2(std::fabs(d.alignment.layout.Clothoid2.A - used2) < 5e-4,
             qPrintable(QString::number(d.alignment.layout.Clothoid2.A, 'f', 6)));
    const CriteriaDisplay shown = DisplayCriteria(d, sep);
    QStringList marked;
    for (int k = 0; k < 6; ++k) {
        if (shown.broken[k]) marked << QString("W%1").arg(k + 1);
    }
    QCOMPARE(marked.join(' '), red);
    // The range the panel shows is the criteria's, whichever way they are used.
    QCOMPARE(QString::fromStdString(shown.range),
             sep == ',' ? QString("72,93 < 100,91") : QString("72.93 < 100.91"));
    QCOMPARE(QString::fromStdString(FindLimitedA(d, in, sep).text), notice);
}

// The switch holds for every vertex of a route: each curve lays its own A below W1, and the
// notice names each vertex's A with what it breaks.
void LimitedATest::onlyCheckAEveryVertex() {
    const RouteInput route = test::RouteThrough(
        test::Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 60, 60);
    DesignInputs in = test::RouteInputs(route, ',', "0");
    in.onlyCheckA = true;
    const Design d = ComputeAxis(in, false);
    QVERIFY(d.computed && d.route);
    QCOMPARE(d.route->Curves().size(), std::size_t(3));
    for (const RouteCurve& c : d.route->Curves()) {
        QVERIFY(c.alignment.layout.HasClothoids);
        QCOMPARE(c.alignment.layout.Clothoid1.A, 60.0);
        QCOMPARE(c.alignment.layout.Clothoid2.A, 60.0);
        // R 300: W1 72,93, W2 70,71, W3 99,00 and W4 134,16 all lie above 60.
        const CriteriaDisplay shown = DisplayCriteria(c.criteria, c.range, c.alignment.layout, ',');
        QVERIFY(shown.broken[0] && shown.broken[1] && shown.broken[2] && shown.broken[3]);
        QVERIFY(!shown.broken[4] && !shown.broken[5]);
    }
    const QString text = QString::fromStdString(FindLimitedA(d, in, ',').text);
    for (const char* vertex : {"W1", "W2", "W3"}) {
        for (const char* a : {"A1", "A2"}) {
            const QString named = QString("%1 w wierzchołku %2 = 60 narusza W1 (dynamiki, min. "
                                          "72,93), W2 (kształ. rampy, min. 70,71), W3 (estetyki "
                                          "I, min. 99,00), W4 (estetyki II, min. 134,16)")
                                      .arg(a, vertex);
            QVERIFY2(text.contains(named), qPrintable(text));
        }
    }
    // Switched off, the same route lays every A at the range's lower bound, W4.
    in.onlyCheckA = false;
    const Design limited = ComputeAxis(in, false);
    for (const RouteCurve& c : limited.route->Curves())
        QVERIFY(std::fabs(c.alignment.layout.Clothoid1.A - 134.164) < 0.001);
}

QTEST_GUILESS_MAIN(LimitedATest)
#include "test_limited_a.moc"
