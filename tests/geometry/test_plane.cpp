// Plane geometry: direction angles and azimuths with their tolerances, lines, centres,
// intersections.
#include <QtTest>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/plane.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"

using namespace vz;
using test::DistanceFromLine;

namespace {

// Expected angles are built from the double π, so rows such as kPi / 2 can be compared to within
// 1e-15.
constexpr double kPi = std::numbers::pi;

} // namespace

// Each *_data slot feeds its namesake. Rows give coordinate offsets or function arguments together
// with the expected plan coordinates or angles.
class PlaneTest : public QObject {
    Q_OBJECT
  private slots:
    void pointDistance();
    void directionAngle_data();
    void directionAngle();
    void directionAngleSingleUsesShortConstants_data();
    void directionAngleSingleUsesShortConstants();
    void segmentAzimuth_data();
    void segmentAzimuth();
    void polarPoints();
    void lineThroughPointsGuard();
    void perpendicularFoot_data();
    void perpendicularFoot();
    void tangentCircleCentresOrder_data();
    void tangentCircleCentresOrder();
    void tangentCircleCentresAreAtDistanceFromBothLines();
    void tangentCircleCentresOutsideDomainStayFinite_data();
    void tangentCircleCentresOutsideDomainStayFinite();
    void intersectLinesReportsParallels();
    void intersectSegmentLines_data();
    void intersectSegmentLines();
    void placeLocalPoint_data();
    void placeLocalPoint();
};

void PlaneTest::pointDistance() {
    // Both overloads are checked on a 3-4-5 triangle: offsets (3,4) from the origin and from (1,1)
    // must give a distance of 5.
    QCOMPARE(PointDistance(0, 0, 3, 4), 5.0f);
    QCOMPARE(PointDistanceSingle(1, 1, 4, 5), 5.0f);
    // Survey coordinates in the millions: the 64-bit difference keeps the centimetres.
    QCOMPARE(PointDistance(7500000.10, 5800000.00, 7500000.40, 5800000.40), 0.5f);
}

// The rows expect an angle counter-clockwise from +u, in [0, 2π). A segment nearly parallel to the
// v axis is snapped: an east offset of 1e-6 with negative dv must give exactly 3π/2, where plain
// atan2 would miss by about 3e-7. Coincident points give 0.
void PlaneTest::directionAngle_data() {
    QTest::addColumn<double>("du");
    QTest::addColumn<double>("dv");
    QTest::addColumn<double>("expected");
    QTest::newRow("north is exactly pi/2") << 0.0 << 1.0 << kPi / 2;
    QTest::newRow("west") << -1.0 << 0.0 << kPi;
    QTest::newRow("south-east") << 1.0 << -1.0 << 7 * kPi / 4;
    QTest::newRow("tiny east offset counts as south") << 0.000001 << -3.0 << 3 * kPi / 2;
    QTest::newRow("north-west") << -2.0 << 2.0 << 3 * kPi / 4;
    QTest::newRow("tiny west offset, no northing") << -0.000001 << 0.0 << kPi;
    QTest::newRow("coincident points") << 0.0 << 0.0 << 0.0;
}

void PlaneTest::directionAngle() {
    QFETCH(double, du);
    QFETCH(double, dv);
    QFETCH(double, expected);
    // A fixed base point (10,20) makes the angle depend only on the offsets. The 1e-15 bound
    // demands the snapped constants exactly.
    const double a = DirectionAngle(10, 20, 10 + du, 20 + dv);
    QVERIFY2(std::fabs(a - expected) < 1e-15, qPrintable(QString::number(a, 'g', 17)));
}

// The single-precision variant is expected to use short literal constants: 1.570795 for north,
// 4.712385 for south, and 3.14159 or 6.28318 added to the slope's arctangent. For example,
// south-west at slope 1 gives 0.7853982 + 3.14159.
void PlaneTest::directionAngleSingleUsesShortConstants_data() {
    QTest::addColumn<float>("du");
    QTest::addColumn<float>("dv");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("exact");
    QTest::newRow("within 0.01 of north") << 0.005f << 2.0f << 1.570795 << kPi / 2;
    QTest::newRow("within 0.01 of south") << -0.009f << -2.0f << 4.712385 << 3 * kPi / 2;
    QTest::newRow("south-west adds 3.14159")
        << -2.0f << -2.0f << 0.7853982 + 3.14159 << 5 * kPi / 4;
    QTest::newRow("south-east adds 6.28318") << 1.0f << -1.0f << 6.28318 - 0.7853982 << 7 * kPi / 4;
}

void PlaneTest::directionAngleSingleUsesShortConstants() {
    QFETCH(float, du);
    QFETCH(float, dv);
    QFETCH(double, expected);
    QFETCH(double, exact);
    const float a = DirectionAngleSingle(0, 0, du, dv);
    // 4e-7 allows for float rounding of the result but is smaller than the gap to the exact angle
    // that the next check requires.
    QVERIFY2(std::fabs(a - expected) < 4e-7, qPrintable(QString::number(a, 'g', 9)));
    // The short constants leave a visible gap to the exact angle.
    QVERIFY(std::fabs(a - exact) > 1e-6);
}

// Azimuth here runs clockwise from north (+v): east π/2, south π, west 3π/2. A westward segment
// with a northing of only 0.009 is expected to snap to exactly 3π/2. Coincident points give 0.
void PlaneTest::segmentAzimuth_data() {
    QTest::addColumn<double>("du");
    QTest::addColumn<double>("dv");
    QTest::addColumn<double>("expected");
    QTest::newRow("east") << 5.0 << 0.0 << kPi / 2;
    QTest::newRow("west within 0.01 of the v axis") << -5.0 << 0.009 << 3 * kPi / 2;
    QTest::newRow("south") << 0.0 << -5.0 << kPi;
    QTest::newRow("north-east") << 3.0 << 3.0 << kPi / 4;
    QTest::newRow("north-west") << -3.0 << 3.0 << 7 * kPi / 4;
    QTest::newRow("south-west") << -3.0 << -3.0 << 5 * kPi / 4;
    QTest::newRow("coincident points") << 0.0 << 0.0 << 0.0;
}

void PlaneTest::segmentAzimuth() {
    QFETCH(double, du);
    QFETCH(double, dv);
    QFETCH(double, expected);
    QVERIFY(std::fabs(SegmentAzimuth(1, 2, 1 + du, 2 + dv) - expected) < 1e-15);
}

// At a quarter turn, clockwise from north lands on +u and counter-clockwise lands on -u. v gets
// the looser 1e-5 because the cosine of the float-rounded π/2 is not quite zero.
void PlaneTest::polarPoints() {
    const PlanPoint cw = PolarPointClockwise(0, 0, 10, static_cast<float>(kPi / 2));
    QVERIFY(std::fabs(cw.u - 10) < 1e-6 && std::fabs(cw.v) < 1e-5);
    const PlanPoint ccw = PolarPointCounterClockwise(0, 0, 10, static_cast<float>(kPi / 2));
    QVERIFY(std::fabs(ccw.u + 10) < 1e-6 && std::fabs(ccw.v) < 1e-5);
    // Clockwise from north by the azimuth, counter-clockwise by the angle from +v.
    const PlanPoint ne = PolarPointClockwise(100, 200, 2, static_cast<float>(kPi / 4));
    // At π/4 with radius 2, each offset is 2·sin(π/4) = √2.
    QVERIFY(std::fabs(ne.u - (100 + std::sqrt(2.0))) < 1e-6 &&
            std::fabs(ne.v - (200 + std::sqrt(2.0))) < 1e-6);
    const PlanPoint nw = PolarPointCounterClockwise(100, 200, 2, static_cast<float>(kPi / 4));
    QVERIFY(std::fabs(nw.u - (100 - std::sqrt(2.0))) < 1e-6 &&
            std::fabs(nw.v - (200 + std::sqrt(2.0))) < 1e-6);
}

// The first pair has a run of only 0.005, so it is refused and line keeps its prior values 7 and
// 8. The second pair gives m = (3-1)/(6-5) = 2 and b = 1 - 2·5 = -9, and the unguarded form agrees
// for this non-vertical input.
void PlaneTest::lineThroughPointsGuard() {
    Line line{7, 8};
    QVERIFY(!LineThroughPoints(5, 1, 5.005f, 3, line));
    QCOMPARE(line.m, 7.0);
    QCOMPARE(line.b, 8.0);
    QVERIFY(LineThroughPoints(5, 1, 6, 3, line));
    QCOMPARE(line.m, 2.0);
    QCOMPARE(line.b, -9.0);
    const Line unguarded = LineThroughPointsUnguarded(5, 1, 6, 3);
    QCOMPARE(unguarded.m, 2.0);
    QCOMPARE(unguarded.b, -9.0);
}

// Lines are v = m·u + b. In the steep row, v = -2u + 4 with point (4,1), the foot is (2,0): the
// vector (2,1) from the foot to the point is orthogonal to the direction (1,-2).
void PlaneTest::perpendicularFoot_data() {
    QTest::addColumn<float>("m");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("pu");
    QTest::addColumn<float>("pv");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::newRow("horizontal line") << 0.0f << 5.0f << 3.0f << 9.0f << 3.0 << 5.0;
    QTest::newRow("diagonal") << 1.0f << 0.0f << 0.0f << 2.0f << 1.0 << 1.0;
    QTest::newRow("steep line") << -2.0f << 4.0f << 4.0f << 1.0f << 2.0 << 0.0;
}

void PlaneTest::perpendicularFoot() {
    QFETCH(float, m);
    QFETCH(float, b);
    QFETCH(float, pu);
    QFETCH(float, pv);
    QFETCH(double, u);
    QFETCH(double, v);
    const PlanPoint f = PerpendicularFoot(m, b, pu, pv);
    QVERIFY2(std::fabs(f.u - u) < 1e-6 && std::fabs(f.v - v) < 1e-6,
             qPrintable(QString("(%1, %2)").arg(f.u).arg(f.v)));
}

// args are two points on line A, two on line B, then d. The four centres lie at distance d from
// both lines in a fixed order. The first two rows swap which line is vertical and expect the same
// P0..P3.
void PlaneTest::tangentCircleCentresOrder_data() {
    QTest::addColumn<std::vector<float>>("args");      // u1 v1 u2 v2 u3 v3 u4 v4 d
    QTest::addColumn<std::vector<double>>("expected"); // P0..P3 as u, v pairs
    QTest::newRow("B vertical: A the u axis, B the v axis")
        << std::vector<float>{-1, 0, 1, 0, 0, -1, 0, 1, 2}
        << std::vector<double>{-2, 2, 2, -2, -2, -2, 2, 2};
    QTest::newRow("A vertical: A the v axis, B the u axis")
        << std::vector<float>{0, -1, 0, 1, -1, 0, 1, 0, 2}
        << std::vector<double>{-2, 2, 2, -2, -2, -2, 2, 2};
    // A: v = u, B: v = −u at distance √2: A± are v = u ± 2 and B± are v = −u ± 2.
    QTest::newRow("two diagonals")
        << std::vector<float>{0, 0, 1, 1, 0, 0, 1, -1, static_cast<float>(std::sqrt(2.0))}
        << std::vector<double>{0, 2, 0, -2, 2, 0, -2, 0};
}

void PlaneTest::tangentCircleCentresOrder() {
    QFETCH(std::vector<float>, args);
    QFETCH(std::vector<double>, expected);
    const CircleCentres p = TangentCircleCentres(args[0], args[1], args[2], args[3], args[4],
                                                 args[5], args[6], args[7], args[8]);
    for (std::size_t i = 0; i < 4; ++i) {
        // Inputs are float, so 1e-5 bounds the rounding in each centre coordinate.
        QVERIFY2(std::fabs(p[i].u - expected[2 * i]) < 1e-5 &&
                     std::fabs(p[i].v - expected[2 * i + 1]) < 1e-5,
                 qPrintable(QString("P%1 = (%2, %3)").arg(i).arg(p[i].u).arg(p[i].v)));
    }
}

void PlaneTest::tangentCircleCentresAreAtDistanceFromBothLines() {
    // The two tangents of the factory design, as the solver passes them.
    const auto& [p1, w, p2] = test::kFactoryPolygon;
    const float d = 120;
    const CircleCentres c = TangentCircleCentres(
        static_cast<float>(p1.u), static_cast<float>(p1.v), static_cast<float>(w.u),
        static_cast<float>(w.v), static_cast<float>(w.u), static_cast<float>(w.v),
        static_cast<float>(p2.u), static_cast<float>(p2.v), d);
    for (std::size_t i = 0; i < 4; ++i) {
        // The coordinates are cast to float before solving, hence the looser 1e-3 on distances.
        QVERIFY(std::fabs(DistanceFromLine(c[i], p1, w) - d) < 1e-3);
        QVERIFY(std::fabs(DistanceFromLine(c[i], w, p2) - d) < 1e-3);
    }
}

// Collinear or both-vertical lines have no single crossing. The rows expect finite centres offset
// by d perpendicular to the shared line at the joining point: (10,±5) on the u axis, and (±5,10)
// on the v axis.
void PlaneTest::tangentCircleCentresOutsideDomainStayFinite_data() {
    QTest::addColumn<std::vector<float>>("args");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("one line continued") << std::vector<float>{0, 0, 10, 0, 10, 0, 20, 0, 5}
                                        << std::vector<double>{10, 5, 10, -5, 10, -5, 10, 5};
    QTest::newRow("both vertical") << std::vector<float>{0, 0, 0, 10, 0, 10, 0, 20, 5}
                                   << std::vector<double>{-5, 10, 5, 10, -5, 10, 5, 10};
}

void PlaneTest::tangentCircleCentresOutsideDomainStayFinite() {
    QFETCH(std::vector<float>, args);
    QFETCH(std::vector<double>, expected);
    const CircleCentres p = TangentCircleCentres(args[0], args[1], args[2], args[3], args[4],
                                                 args[5], args[6], args[7], args[8]);
    for (std::size_t i = 0; i < 4; ++i) {
        // These degenerate cases must give the listed values to within 1e-9, not merely finite
        // numbers.
        QVERIFY(std::fabs(p[i].u - expected[2 * i]) < 1e-9 &&
                std::fabs(p[i].v - expected[2 * i + 1]) < 1e-9);
    }
}

void PlaneTest::intersectLinesReportsParallels() {
    std::vector<std::string> messages;
    // Each message is copied into a std::string, because the string_view passed to the sink need
    // not outlive the call.
    const MessageSink sink = [&messages](std::string_view m) { messages.emplace_back(m); };

    // Lines v = u and v = -u + 4 meet at (2,2), and a successful crossing must not send any
    // message.
    const LineIntersection x = IntersectLines(1, 0, -1, 4, sink);
    QVERIFY(x.found);
    QCOMPARE(x.u, 2.0);
    QCOMPARE(x.v, 2.0);
    QVERIFY(messages.empty());

    // Equal slopes of 0.5 must report not found, return finite coordinates, and send exactly one
    // message.
    const LineIntersection parallel = IntersectLines(0.5f, 1, 0.5f, 3, sink);
    QVERIFY(!parallel.found);
    QVERIFY(std::isfinite(parallel.u) && std::isfinite(parallel.v));
    QCOMPARE(messages.size(), std::size_t{1});
    // The expected text holds non-ASCII letters, so it is built from UTF-8 to match the library's
    // bytes.
    QCOMPARE(QString::fromStdString(messages[0]), QString::fromUtf8("Proste równoległe"));

    // Without a sink the library shows nothing and still returns.
    QVERIFY(!IntersectLines(2, 1, 2, 1).found);
}

// Each line is given by two points (u1 v1 u2 v2, then u3 v3 u4 v4). When no crossing is found, the
// rows expect the fixed coordinates 1000000000 and 100000000. A run of 0.0005 already counts as
// vertical, and a vertical line takes its u from its first point, hence 3.0004.
void PlaneTest::intersectSegmentLines_data() {
    QTest::addColumn<std::vector<double>>("args");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::newRow("two vertical lines")
        << std::vector<double>{1, 0, 1, 5, 3, 0, 3.0005, 5} << false << 1000000000.0 << 100000000.0;
    QTest::newRow("horizontal then vertical")
        << std::vector<double>{0, 0, 1, 0, 2, 5, 2, 7} << true << 2.0 << 0.0;
    QTest::newRow("sloped then vertical")
        << std::vector<double>{0, 1, 1, 2, 2, 5, 2, 7} << true << 2.0 << 3.0;
    QTest::newRow("vertical then sloped")
        << std::vector<double>{2, 5, 2, 7, 0, 1, 1, 2} << true << 2.0 << 3.0;
    QTest::newRow("vertical line sits at its first point")
        << std::vector<double>{3.0004, 0, 3, 9, 0, 0, 1, 1} << true << 3.0004 << 3.0004;
    QTest::newRow("crossing diagonals")
        << std::vector<double>{0, 0, 2, 2, 0, 2, 2, 0} << true << 1.0 << 1.0;
    QTest::newRow("parallel") << std::vector<double>{0, 0, 1, 1, 0, 1, 1, 2} << false
                              << 1000000000.0 << 100000000.0;
    // The slopes are 1/1000 and 1.005/1000, a difference of 0.000005, which must count as
    // parallel. With 2.02 the difference is 0.00002, and the lines meet at their shared point
    // (1000,1).
    QTest::newRow("slopes 0.000005 apart count as parallel")
        << std::vector<double>{0, 0, 1000, 1, 1000, 1, 2000, 2.005} << false << 1000000000.0
        << 100000000.0;
    QTest::newRow("slopes 0.00002 apart meet")
        << std::vector<double>{0, 0, 1000, 1, 1000, 1, 2000, 2.02} << true << 1000.0 << 1.0;
}

void PlaneTest::intersectSegmentLines() {
    QFETCH(std::vector<double>, args);
    QFETCH(bool, found);
    QFETCH(double, u);
    QFETCH(double, v);
    const LineIntersection x = IntersectSegmentLines(args[0], args[1], args[2], args[3], args[4],
                                                     args[5], args[6], args[7]);
    QCOMPARE(x.found, found);
    // On failure, both coordinates are printed to 12 significant digits so that small offsets
    // show.
    QVERIFY2(std::fabs(x.u - u) < 1e-6 && std::fabs(x.v - v) < 1e-6,
             qPrintable(QString("(%1, %2)").arg(x.u, 0, 'g', 12).arg(x.v, 0, 'g', 12)));
}

// The rows fit placing the point at distance √(x²+y²) and angle atan(y/x) + theta from (u0,v0). A
// negative x gives the same angle as its negation, so (-3,-4) lands at (3,4), and x = 0 takes
// angle 0, so (0,5) lands 5 along +u. A quarter turn about (10,0) sends (3,4) to (6,3).
void PlaneTest::placeLocalPoint_data() {
    QTest::addColumn<float>("u0");
    QTest::addColumn<float>("v0");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("theta");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::newRow("unrotated") << 0.0f << 0.0f << 3.0f << 4.0f << 0.0f << 3.0 << 4.0;
    QTest::newRow("negative x places (-x, -y)")
        << 0.0f << 0.0f << -3.0f << -4.0f << 0.0f << 3.0 << 4.0;
    QTest::newRow("quarter turn, moved origin")
        << 10.0f << 0.0f << 3.0f << 4.0f << static_cast<float>(kPi / 2) << 6.0 << 3.0;
    QTest::newRow("zero x takes angle 0") << 1.0f << 1.0f << 0.0f << 5.0f << 0.0f << 6.0 << 1.0;
}

void PlaneTest::placeLocalPoint() {
    QFETCH(float, u0);
    QFETCH(float, v0);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, theta);
    QFETCH(double, u);
    QFETCH(double, v);
    const PlanPoint p = PlaceLocalPoint(u0, v0, x, y, theta);
    // Float inputs and a float-rounded π/2 allow up to 1e-5 per coordinate.
    QVERIFY2(std::fabs(p.u - u) < 1e-5 && std::fabs(p.v - v) < 1e-5,
             qPrintable(QString("(%1, %2)").arg(p.u).arg(p.v)));
}

// This builds a main without a QApplication. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_APPLESS_MAIN(PlaneTest)
#include "test_plane.moc"
