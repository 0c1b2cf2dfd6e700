// Stationing: main-point stations, points and directions at a station, clamps, extended tangents.
#include <QtTest>

#include <cmath>
#include <numbers>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"

using namespace vz;
using test::Dist;
using test::DistanceFromLine;
using test::kFactoryPolygon;
using test::LayOut;
using test::SolveAsRedraw;
using test::TangentEnds;

namespace {

constexpr double kPi = std::numbers::pi;

constexpr PlanPoint kP1 = test::kFactoryP1;
constexpr PlanPoint kW = test::kFactoryW;
constexpr PlanPoint kP2 = test::kFactoryP2;

// The factory design with clothoids of parameter A, stationed with Punkt 1 and Punkt 2 where
// they were typed: the tangent-end extension has its own test below.
Alignment Factory(float A = 100) {
    return LayOut(kFactoryPolygon, 120, A, A, TangentEnds::Typed);
}

PlanPoint Pk1(const CurveLayout& l) {
    return {l.Clothoid1StartU, l.Clothoid1StartV};
}
PlanPoint Kk2(const CurveLayout& l) {
    return {l.Clothoid2StartU, l.Clothoid2StartV};
}

QString Pt(PlanPoint p) {
    return QString("(%1, %2)").arg(p.u, 0, 'f', 6).arg(p.v, 0, 'f', 6);
}

} // namespace

class StationingTest : public QObject {
    Q_OBJECT
  private slots:
    void stationsOfTheMainPoints();
    void startStationShiftsEveryStation();
    void pointAtStationClamps_data();
    void pointAtStationClamps();
    void boundaryStationsBelongToTheRightPiece();
    void tangentsAreMeasuredByTrueDistance();
    void plainArcSharesItsStations();
    void zeroLengthArcHoldsNoStation();
    void zeroLengthTangentPieceYieldsItsEnd();
    void directionAtStationClamps();
    void directionAtStationPointsBack();
    void shortAxisUsesTheUpperClampLast();
    void arcPoints();
    void tangentEndExtension_data();
    void tangentEndExtension();
};

void StationingTest::stationsOfTheMainPoints() {
    const Alignment a = Factory();
    const CurveLayout& l = a.layout;
    QCOMPARE(a.startStation, 0.0);
    // PK1 lies at distance(Punkt 1, W) − distance(W, PK1) along tangent 1.
    QVERIFY(std::fabs(l.VertexStation - Dist(kP1, kW)) < 1e-4);
    QVERIFY(std::fabs(l.Clothoid1StartStation - (Dist(kP1, kW) - Dist(kW, Pk1(l)))) < 1e-4);
    QVERIFY(std::fabs(l.Clothoid1EndStation - l.Clothoid1StartStation - 83.3333) < 1e-4);
    QCOMPARE(l.ArcStartStation, l.Clothoid1EndStation);
    QVERIFY(std::fabs(l.ArcEndStation - l.ArcStartStation - 9.1047) < 1e-4);
    QVERIFY(std::fabs(l.ArcMidStation - (l.ArcStartStation + l.ArcEndStation) / 2) < 1e-4);
    QCOMPARE(l.Clothoid2EndStation, l.ArcEndStation);
    QVERIFY(std::fabs(l.Clothoid2StartStation - l.Clothoid2EndStation - 83.3333) < 1e-4);
    QVERIFY(std::fabs(a.endStation - l.Clothoid2StartStation - Dist(Kk2(l), kP2)) < 1e-4);
}

void StationingTest::startStationShiftsEveryStation() {
    const Alignment a = Factory();
    const Alignment b = AssignStations(a.layout, kP1, kW, kP2, 1000.0);
    QCOMPARE(b.startStation, 1000.0);
    QVERIFY(std::fabs(b.layout.Clothoid1StartStation - a.layout.Clothoid1StartStation - 1000) <
            1e-3);
    QVERIFY(std::fabs(b.endStation - a.endStation - 1000) < 1e-3);
    QCOMPARE(PointAtStation(b, 1000.0).u, kP1.u);
    QVERIFY(Dist(PointAtStation(b, 1200.0), PointAtStation(a, 200.0)) < 1e-3);
}

void StationingTest::pointAtStationClamps_data() {
    QTest::addColumn<double>("s");
    QTest::addColumn<bool>("atStart");
    QTest::newRow("below 0") << -5.0 << true;
    QTest::newRow("far below 0") << -1e12 << true;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << true;
    QTest::newRow("just beyond the end") << 450.0 << false;
    QTest::newRow("far beyond the end") << 1e12 << false;
}

void StationingTest::pointAtStationClamps() {
    QFETCH(double, s);
    QFETCH(bool, atStart);
    const Alignment a = Factory();
    const PlanPoint p = PointAtStation(a, s);
    const PlanPoint expected = atStart ? kP1 : kP2;
    QVERIFY2(Dist(p, expected) < 1e-9, qPrintable(Pt(p)));
}

void StationingTest::boundaryStationsBelongToTheRightPiece() {
    const Alignment a = Factory();
    const CurveLayout& l = a.layout;
    // PK1 station: the end of tangent 1, f = 1.
    QVERIFY(Dist(PointAtStation(a, l.Clothoid1StartStation), Pk1(l)) < 1e-9);
    // PLK station: the end of clothoid 1, from the point series.
    const PlanPoint plk = PointAtStation(a, l.Clothoid1EndStation);
    QVERIFY2(Dist(plk, {l.Clothoid1EndU, l.Clothoid1EndV}) < 1e-4, qPrintable(Pt(plk)));
    // KLK station: clothoid 2 at its full length L from KK2.
    const PlanPoint klk = PointAtStation(a, l.Clothoid2EndStation);
    QVERIFY2(Dist(klk, {l.Clothoid2EndU, l.Clothoid2EndV}) < 1e-4, qPrintable(Pt(klk)));
    // KK2 station: the start of tangent 2, f = 0.
    QVERIFY(Dist(PointAtStation(a, l.Clothoid2StartStation), Kk2(l)) < 1e-9);
    // The middle of the arc is SLK.
    QVERIFY(Dist(PointAtStation(a, l.ArcMidStation), {l.ArcBlock.ArcMidU, l.ArcBlock.ArcMidV}) <
            1e-4);
}

void StationingTest::tangentsAreMeasuredByTrueDistance() {
    const Alignment a = Factory();
    for (double s : {0.0, 50.0, 100.0, 250.0}) {
        const PlanPoint p = PointAtStation(a, s);
        QVERIFY(std::fabs(Dist(kP1, p) - s) < 1e-4);
        QVERIFY(DistanceFromLine(p, kP1, kW) < 1e-4); // PK1 carries the solver's 32-bit rounding
    }
    const PlanPoint q = PointAtStation(a, a.endStation - 3);
    QVERIFY(std::fabs(Dist(q, kP2) - 3) < 1e-4);
    QVERIFY(DistanceFromLine(q, kW, kP2) < 1e-4);
}

void StationingTest::plainArcSharesItsStations() {
    const Alignment a = Factory(0);
    const CurveLayout& l = a.layout;
    QVERIFY(!l.HasClothoids);
    QCOMPARE(l.Clothoid1StartStation, l.ArcStartStation);
    QCOMPARE(l.Clothoid1EndStation, l.ArcStartStation);
    QCOMPARE(l.Clothoid2EndStation, l.ArcEndStation);
    QCOMPARE(l.Clothoid2StartStation, l.ArcEndStation);
    QVERIFY(std::fabs(l.ArcStartStation - (l.VertexStation - 48.6489)) < 1e-3);
    const PlanPoint start{l.ArcBlock.ArcStartU, l.ArcBlock.ArcStartV};
    const PlanPoint end{l.ArcBlock.ArcEndU, l.ArcBlock.ArcEndV};
    QVERIFY(Dist(PointAtStation(a, l.ArcStartStation), start) < 1e-9);
    QVERIFY(Dist(PointAtStation(a, l.ArcEndStation), end) < 1e-9);
    QVERIFY(std::fabs(a.endStation - l.ArcEndStation - Dist(end, kP2)) < 1e-4);
    // Just inside the arc, the arc's points (right turn: azimuths about the centre).
    const PlanPoint inside = PointAtStation(a, l.ArcStartStation + 10);
    QVERIFY(std::fabs(Dist(inside, {l.ArcBlock.CentreU, l.ArcBlock.CentreV}) - 120) < 1e-4);
}

void StationingTest::zeroLengthArcHoldsNoStation() {
    // R = 90 with A1 = A2 = 100: both A limited to R·√α, the arc has no length.
    const Alignment a = LayOut(kFactoryPolygon, 90, 100, 100, TangentEnds::Typed);
    const CurveLayout& l = a.layout;
    QCOMPARE(l.ArcBlock.ArcLength, 0.0f);
    QCOMPARE(l.Clothoid1EndStation, l.Clothoid2EndStation);
    const double s = l.Clothoid1EndStation;
    // The shared station is the end of clothoid 1; just after it lies on clothoid 2.
    QVERIFY(Dist(PointAtStation(a, s), {l.Clothoid1EndU, l.Clothoid1EndV}) < 1e-4);
    QVERIFY(Dist(PointAtStation(a, s + 1e-3), {l.Clothoid2EndU, l.Clothoid2EndV}) < 2e-3);
    QVERIFY(std::fabs(a.endStation - 450.96) < 0.005);
}

void StationingTest::zeroLengthTangentPieceYieldsItsEnd() {
    // Punkt 1 at PK1 and Punkt 2 at KK2: both tangent pieces have no length.
    CurveLayout layout = SolveAsRedraw(kFactoryPolygon, 120, 100, 100).layout;
    const PlanPoint pk1 = Pk1(layout);
    const PlanPoint kk2 = Kk2(layout);
    layout.Tangent1Length = PointDistance(pk1.u, pk1.v, kW.u, kW.v);
    const Alignment a = AssignStations(layout, pk1, kW, kk2, 0.0);
    QCOMPARE(a.layout.Clothoid1StartStation, 0.0f);
    QCOMPARE(a.endStation, static_cast<double>(a.layout.Clothoid2StartStation));
    QVERIFY(Dist(PointAtStation(a, 0.0), pk1) < 1e-9);
    QVERIFY(Dist(PointAtStation(a, a.endStation), kk2) < 1e-9);
    QVERIFY(std::isfinite(DirectionAtStation(a, 0.0)));
    QVERIFY(std::isfinite(DirectionAtStation(a, a.endStation)));
}

void StationingTest::directionAtStationClamps() {
    const Alignment a = Factory();
    QCOMPARE(DirectionAtStation(a, -10.0), DirectionAtStation(a, 0.02));
    QCOMPARE(DirectionAtStation(a, 0.0), DirectionAtStation(a, 0.02));
    QCOMPARE(DirectionAtStation(a, a.endStation + 5), DirectionAtStation(a, a.endStation - 0.02));
    QVERIFY(DirectionAtStation(a, 10.0) != DirectionAtStation(a, a.endStation - 10));
}

void StationingTest::directionAtStationPointsBack() {
    const Alignment a = Factory();
    const CurveLayout& l = a.layout;
    // On tangent 1 it points from W back to Punkt 1.
    const double back1 = std::atan2(kP1.v - kW.v, kP1.u - kW.u) + 2 * kPi;
    QVERIFY(std::fabs(DirectionAtStation(a, 100.0) - back1) < 1e-5);
    const double back2 = std::atan2(kW.v - kP2.v, kW.u - kP2.u) + 2 * kPi;
    QVERIFY(std::fabs(DirectionAtStation(a, a.endStation - 1) - back2) < 1e-5);
    // At SLK, against the clockwise arc: the tangent turned back, −(azimuth) + π.
    const double mid = (l.ArcBlock.ArcStartAngle + l.ArcBlock.ArcEndAngle) / 2;
    const double expected = std::fmod(-mid + kPi + 2 * kPi, 2 * kPi);
    QVERIFY2(std::fabs(DirectionAtStation(a, l.ArcMidStation) - expected) < 1e-3,
             qPrintable(QString::number(DirectionAtStation(a, l.ArcMidStation))));

    // A straight axis running east (collinear points: no curve) points west, π.
    const PlanPoint e1{0, 0}, ew{50, 0}, e2{100, 0};
    const Alignment east = LayOut({e1, ew, e2}, 120, 100, 100, TangentEnds::Typed);
    QCOMPARE(east.endStation, 100.0);
    QCOMPARE(DirectionAtStation(east, 30.0), static_cast<float>(kPi));
}

void StationingTest::shortAxisUsesTheUpperClampLast() {
    // 0.02 m east, then 0.015 m north; R = 0 turns at the vertex. End station 0.035.
    const PlanPoint p1{0, 0}, w{0.02, 0}, p2{0.02, 0.015};
    const Alignment a = LayOut({p1, w, p2}, 0, 0, 0, TangentEnds::Typed);
    QVERIFY(std::fabs(a.endStation - 0.035) < 1e-6);
    // s becomes 0.02, then 0.015: the chord from (0.02, 0.005) back to (0.005, 0).
    const double expected = kPi + std::atan(1.0 / 3.0);
    QVERIFY2(std::fabs(DirectionAtStation(a, 0.0) - expected) < 1e-4,
             qPrintable(QString::number(DirectionAtStation(a, 0.0))));
}

void StationingTest::arcPoints() {
    const PlanPoint cw = ArcPointClockwise({0, 0}, 10, static_cast<float>(kPi / 2));
    QVERIFY(std::fabs(cw.u - 10) < 1e-6 && std::fabs(cw.v) < 1e-5);
    const PlanPoint ccw = ArcPointCounterClockwise({0, 0}, 10, static_cast<float>(kPi / 2));
    QVERIFY(std::fabs(ccw.u + 10) < 1e-6 && std::fabs(ccw.v) < 1e-4);
    // 6.28318 stands for 2π: at t = 0 the point is turned by 5.07e-6 rad to the west.
    const PlanPoint north = ArcPointCounterClockwise({0, 0}, 10, 0);
    QVERIFY2(std::fabs(north.u + 5.07e-5) < 1e-6, qPrintable(QString::number(north.u)));
    // The centre is taken with 32 bits: 7 500 000.3 becomes 7 500 000.5.
    QCOMPARE(ArcPointClockwise({7500000.3, 0}, 1, 0).u, 7500000.5);
}

void StationingTest::tangentEndExtension_data() {
    QTest::addColumn<PlanPoint>("p1");
    QTest::addColumn<PlanPoint>("p2");
    QTest::addColumn<float>("A");
    QTest::addColumn<double>("reach1"); // expected |W Punkt 1| afterwards
    QTest::addColumn<double>("reach2"); // expected |W Punkt 2| afterwards
    const auto towards = [](PlanPoint from, double f) {
        return PlanPoint{kW.u + f * (from.u - kW.u), kW.v + f * (from.v - kW.v)};
    };
    const double typed1 = Dist(kP1, kW);
    const double typed2 = Dist(kP2, kW);
    QTest::newRow("nothing to extend") << kP1 << kP2 << 100.0f << typed1 << typed2;
    QTest::newRow("Punkt 1 inside clothoid 1")
        << towards(kP1, 0.1) << kP2 << 100.0f << 101.1219 << typed2;
    QTest::newRow("Punkt 2 inside clothoid 2")
        << kP1 << towards(kP2, 0.2) << 100.0f << typed1 << 101.1219;
    QTest::newRow("both, plain arc")
        << towards(kP1, 0.1) << towards(kP2, 0.2) << 0.0f << 58.6489 << 58.6489;
}

void StationingTest::tangentEndExtension() {
    QFETCH(PlanPoint, p1);
    QFETCH(PlanPoint, p2);
    QFETCH(float, A);
    QFETCH(double, reach1);
    QFETCH(double, reach2);
    const Alignment a = ExtendTangentEnds(LayOut({p1, kW, p2}, 120, A, A, TangentEnds::Typed));
    QVERIFY2(std::fabs(Dist(a.p1, kW) - reach1) < 1e-3, qPrintable(Pt(a.p1)));
    QVERIFY2(std::fabs(Dist(a.p2, kW) - reach2) < 1e-3, qPrintable(Pt(a.p2)));
    // Along their tangents, outward from W (3.14159 for π: within a millimetre of the line).
    QVERIFY(DistanceFromLine(a.p1, kP1, kW) < 1e-3);
    QVERIFY(DistanceFromLine(a.p2, kW, kP2) < 1e-3);
    QVERIFY((a.p1.u - kW.u) * (kP1.u - kW.u) + (a.p1.v - kW.v) * (kP1.v - kW.v) > 0);
    QVERIFY((a.p2.u - kW.u) * (kP2.u - kW.u) + (a.p2.v - kW.v) * (kP2.v - kW.v) > 0);
    QCOMPARE(a.w.u, kW.u);
    // Restationed from 0 at the new Punkt 1: the curve starts 10 m in when moved.
    QCOMPARE(a.startStation, 0.0);
    QVERIFY(Dist(PointAtStation(a, 0), a.p1) < 1e-9);
    if (reach1 != Dist(p1, kW)) QVERIFY(std::fabs(a.layout.Clothoid1StartStation - 10) < 1e-3);
    if (reach2 != Dist(p2, kW))
        QVERIFY(std::fabs(a.endStation - a.layout.Clothoid2StartStation - 10) < 1e-3);
}

QTEST_APPLESS_MAIN(StationingTest)
#include "test_stationing.moc"
