// Transition-curve solver: references, limiting of A, every case of the polygon, degenerate input.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"

using namespace vz;
using test::Dist;
using test::DistanceFromLine;
using test::FactoryCriteria;
using test::kFactoryPolygon;
using test::SolveAsRedraw;
using test::TangentPolygon;

namespace {

// Full double-precision π: the checks measure the solver's angles against this, so the solver's
// coarser constants show up only in the tolerances below.
constexpr double kPi = std::numbers::pi;

// Tolerances of the geometric truths. Points are rounded to 32 bits on their way through
// the solver (a few 1e-5 m at a few hundred metres). The clothoid ends come from the point
// series (four and three terms) while the arc centre comes from the element record's
// shorter series; for A up to 101 m on R = 120 m the two disagree by up to a millimetre.
// The counter-clockwise arc points use 6.28318 for 2π, which turns them by 5e-6 rad
// (0.6 mm at R = 120 m). The clothoid frames take the tangent directions from the coarse
// 32-bit direction angle, whose 3.14159 and 6.28318 turn a westward or south-eastward
// tangent by up to 5.3e-6 rad: PK1 and KK2 then sit up to 1 mm off their tangent, and so
// does an extended tangent end a few hundred metres out.
constexpr double kRounding = 2e-4;    // m
// Covers the up to 1 mm that PK1, KK2 and far tangent ends sit off their tangent, plus the 32-bit
// rounding.
constexpr double kOnTangent = 1.2e-3; // m
// Allowed gap between a point from the clothoid series and the same point from the element record,
// such as the arc ends when clothoids are present.
constexpr double kSeries = 1e-3;      // m
// Allowed difference of two directions: the finite-difference headings at the clothoid ends must
// agree with the arc or the tangent to within this.
constexpr double kDirection = 2e-5;   // rad
// Allowed difference between the stored arc length and the one recomputed from R, α and the
// clothoid elements.
constexpr double kArcLength = 2e-3;   // m

// p lies on the ray from w through a.
bool OnRay(PlanPoint p, PlanPoint w, PlanPoint a, double tol) {
    // The distance test puts p on the line through w and a. The positive dot product of p − w and
    // a − w keeps it on a's side of w, so a point behind w, or exactly at w, fails.
    return DistanceFromLine(p, w, a) < tol &&
           (p.u - w.u) * (a.u - w.u) + (p.v - w.v) * (a.v - w.v) > 0;
}

// Brings an angle into (−π, π] one turn at a time; e.g. 3.5 becomes 3.5 − 2π ≈ −2.783.
double Wrap(double a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a <= -kPi)
        a += 2 * kPi;
    return a;
}

// Direction from one point to another in (−π, π], counted from +u towards +v.
double Heading(PlanPoint from, PlanPoint to) {
    return std::atan2(to.v - from.v, to.u - from.u);
}

// The point of the arc at angle a and the direction of travel there (angles growing).
PlanPoint ArcAt(const ArcBlock& arc, double a) {
    // The angle is counted from +v: a = 0 puts the point R along +v from the centre, and a left
    // turn mirrors u, so growing angles run the other way round.
    const double s = arc.RightTurn ? std::sin(a) : -std::sin(a);
    return {arc.CentreU + arc.Radius * s, arc.CentreV + arc.Radius * std::cos(a)};
}
// Differentiating ArcAt in a gives the travel direction: (cos a, −sin a) on a right turn, heading
// −a; (−cos a, −sin a) on a left turn, heading a + π. Compare these through Wrap, since they can
// leave (−π, π].
double ArcHeading(const ArcBlock& arc, double a) {
    return arc.RightTurn ? -a : a + kPi;
}

// Five decimals, 0.01 mm, for failure messages.
QString Pt(PlanPoint p) {
    return QString("(%1, %2)").arg(p.u, 0, 'f', 5).arg(p.v, 0, 'f', 5);
}

// Gathers every double of the layout and its blocks, widening the ArcBlock floats, so a single NaN
// or infinity from degenerate input fails the check.
bool AllFinite(const CurveLayout& l) {
    const ArcBlock& a = l.ArcBlock;
    const ClothoidElements& c1 = l.Clothoid1;
    const ClothoidElements& c2 = l.Clothoid2;
    // clang-format off
    const double values[] = {
        l.VertexU, l.VertexV, l.VertexStation, a.ArcStartU, a.ArcStartV, a.ArcEndU, a.ArcEndV,
        a.ArcMidU, a.ArcMidV, a.CentreU, a.CentreV, a.Radius, a.ArcStartAngle, a.ArcEndAngle,
        a.ExternalB, a.TangentT, a.ArcLength, a.DeflectionAngle, l.ArcStartStation,
        l.ArcEndStation, l.ArcMidStation, c1.L, c1.X, c1.Y, c1.Xs, c1.Ys, c1.T, c1.U, c1.Tk,
        l.Clothoid1EndU, l.Clothoid1EndV, l.Clothoid1StartU, l.Clothoid1StartV, l.AMin, l.AMax,
        l.Clothoid1StartStation, l.Clothoid1EndStation, l.Tangent1Direction, l.Tangent1Length,
        c2.L, c2.X, c2.Y, c2.Xs, c2.Ys, c2.T, c2.U, c2.Tk, l.Clothoid2EndU, l.Clothoid2EndV,
        l.Clothoid2StartU, l.Clothoid2StartV, l.Clothoid2EndStation, l.Clothoid2StartStation,
        l.Tangent2Direction, l.Tangent2Length};
    // clang-format on
    return std::all_of(std::begin(values), std::end(values),
                       [](double x) { return std::isfinite(x); });
}

// What every correct layout satisfies, whatever the case.
void VerifyGeometricTruths(const TangentPolygon& g, const SolverResult& r, float R,
                           bool transition) {
    // Checks only relations between the polygon and the layout, so one helper serves every case
    // label.
    const CurveLayout& l = r.layout;
    const ArcBlock& arc = l.ArcBlock;
    QVERIFY(r.matchedCase);
    QVERIFY(l.HasArc);
    QCOMPARE(l.HasClothoids, transition);
    QVERIFY(AllFinite(l));

    // z of (W − P1) × (P2 − W): a negative value is a clockwise turn in the u–v frame, which the
    // solver must report as RightTurn.
    const double cross = (g.w.u - g.p1.u) * (g.p2.v - g.w.v) - (g.w.v - g.p1.v) * (g.p2.u - g.w.u);
    QCOMPARE(arc.RightTurn, cross < 0);
    // α is the angle between the incoming and outgoing headings. It is wrapped before fabs so that
    // a turn across ±π is not counted as nearly 2π.
    const double alpha = std::fabs(Wrap(Heading(g.w, g.p2) - Heading(g.p1, g.w)));
    QVERIFY2(std::fabs(arc.DeflectionAngle - alpha) < 1e-6,
             qPrintable(QString::number(arc.DeflectionAngle)));

    // The plain arc's tangent points: T = R·tan(α/2), B = R·(1/cos(α/2) − 1).
    QVERIFY2(std::fabs(arc.TangentT - R * std::tan(alpha / 2)) < 1e-3,
             qPrintable(QString::number(arc.TangentT)));
    // These plain-arc values are checked in both passes, with and without clothoids.
    QVERIFY(std::fabs(arc.ExternalB - R * (1 / std::cos(alpha / 2) - 1)) < 1e-3);

    const PlanPoint centre{arc.CentreU, arc.CentreV};
    const PlanPoint start{arc.ArcStartU, arc.ArcStartV};
    const PlanPoint end{arc.ArcEndU, arc.ArcEndV};
    const PlanPoint mid{arc.ArcMidU, arc.ArcMidV};
    // With clothoids the arc ends come from the series and get kSeries; the midpoint is the arc's
    // own point and keeps kRounding.
    const double onArc = transition ? kSeries : kRounding;
    QVERIFY2(std::fabs(Dist(start, centre) - R) < onArc,
             qPrintable(QString::number(Dist(start, centre) - R)));
    QVERIFY2(std::fabs(Dist(end, centre) - R) < onArc,
             qPrintable(QString::number(Dist(end, centre) - R)));
    QVERIFY(std::fabs(Dist(mid, centre) - R) < kRounding);
    QVERIFY2(Dist(ArcAt(arc, arc.ArcStartAngle), start) < onArc,
             qPrintable(Pt(ArcAt(arc, arc.ArcStartAngle))));
    QVERIFY(Dist(ArcAt(arc, arc.ArcEndAngle), end) < onArc);
    // SLK lies at the mean of the start and end angles.
    QVERIFY(Dist(ArcAt(arc, (arc.ArcStartAngle + arc.ArcEndAngle) / 2), mid) < kRounding);

    // Angles grow from start to end, and the circular curve turns by less than half a turn.
    const double central = arc.ArcEndAngle - arc.ArcStartAngle;
    QVERIFY(central >= 0 && central < kPi);
    if (!transition) {
        // Without clothoids the arc touches the tangents directly: its ends lie on the rays from W
        // and it is R·α long.
        QVERIFY2(OnRay(start, g.w, g.p1, kRounding), qPrintable(Pt(start)));
        QVERIFY2(OnRay(end, g.w, g.p2, kRounding), qPrintable(Pt(end)));
        QVERIFY2(std::fabs(arc.ArcLength - R * alpha) < 1e-3,
                 qPrintable(QString::number(arc.ArcLength)));
        return;
    }

    const PlanPoint pk1{l.Clothoid1StartU, l.Clothoid1StartV};
    const PlanPoint kk2{l.Clothoid2StartU, l.Clothoid2StartV};
    // With clothoids the touching points move out to PK1 and KK2, which must still lie on the rays
    // from W.
    QVERIFY2(OnRay(pk1, g.w, g.p1, kOnTangent), qPrintable(Pt(pk1)));
    QVERIFY2(OnRay(kk2, g.w, g.p2, kOnTangent), qPrintable(Pt(kk2)));
    // Clothoid 1 is mirrored on a right turn and clothoid 2 on a left one, because clothoid 2 is
    // laid out from KK2 towards the arc, against the direction of travel.
    QCOMPARE(l.Clothoid1Mirrored, arc.RightTurn);
    QCOMPARE(l.Clothoid2Mirrored, !arc.RightTurn);
    // Both tangent directions point at W: tangent 1's from P1, tangent 2's from P2, so tangent 2's
    // direction is the reverse of travel.
    QVERIFY(std::fabs(Wrap(l.Tangent1Direction - Heading(g.p1, g.w))) < 1e-5);
    QVERIFY(std::fabs(Wrap(l.Tangent2Direction - Heading(g.p2, g.w))) < 1e-5);
    // The arc start must be the same point as clothoid 1's end, and the arc end the same point as
    // clothoid 2's end.
    QCOMPARE(start.u, l.Clothoid1EndU);
    QCOMPARE(end.u, l.Clothoid2EndU);

    // Tangent lengths: the centre lies Ys1 off tangent 1 and Ys2 off tangent 2, its foot on
    // tangent 1 is Xs1 beyond PK1: T1 = Xs1 + (Ys2 − Ys1·cos α)/sin α, and T2 likewise.
    const ClothoidElements& c1 = l.Clothoid1;
    const ClothoidElements& c2 = l.Clothoid2;
    // For the factory polygon with A1 = A2 = 100 the reference gives 91.1219 m for both.
    const double tan1 = c1.Xs + (c2.Ys - c1.Ys * std::cos(alpha)) / std::sin(alpha);
    const double tan2 = c2.Xs + (c1.Ys - c2.Ys * std::cos(alpha)) / std::sin(alpha);
    QVERIFY2(std::fabs(l.Tangent1Length - tan1) < 1e-3,
             qPrintable(QString::number(l.Tangent1Length - tan1)));
    QVERIFY2(std::fabs(l.Tangent2Length - tan2) < 1e-3,
             qPrintable(QString::number(l.Tangent2Length - tan2)));

    // The clothoids leave the tangents and meet the arc in its direction.
    const float h = 0.5f;
    const float l1 = static_cast<float>(c1.L);
    const float l2 = static_cast<float>(c2.L);
    // ClothoidPoint takes 32-bit values, so the frame is narrowed to float before the call; the
    // mirrored flag picks the variant.
    const auto clothoid = [&](double u0, double v0, double theta, double a, bool mirrored,
                              float s) {
        const float fu = static_cast<float>(u0), fv = static_cast<float>(v0);
        const float ft = static_cast<float>(theta), fa = static_cast<float>(a);
        return mirrored ? ClothoidPointMirrored(fu, fv, ft, fa, s)
                        : ClothoidPoint(fu, fv, ft, fa, s);
    };
    const auto c1At = [&](float s) {
        return clothoid(pk1.u, pk1.v, l.Tangent1Direction, c1.A, l.Clothoid1Mirrored, s);
    };
    const auto c2At = [&](float s) {
        return clothoid(kk2.u, kk2.v, l.Tangent2Direction, c2.A, l.Clothoid2Mirrored, s);
    };
    // Stepping past L continues the clothoid by h, so the chord straddles PLK. Clothoid 2 is
    // walked from L + h back to L − h to get the direction of travel into KLK.
    const double inPLK = Heading(c1At(l1 - h), c1At(l1 + h));
    const double inKLK = Heading(c2At(l2 + h), c2At(l2 - h));
    QVERIFY2(std::fabs(Wrap(inPLK - ArcHeading(arc, arc.ArcStartAngle))) < kDirection,
             qPrintable(QString::number(Wrap(inPLK - ArcHeading(arc, arc.ArcStartAngle)))));
    QVERIFY2(std::fabs(Wrap(inKLK - ArcHeading(arc, arc.ArcEndAngle))) < kDirection,
             qPrintable(QString::number(Wrap(inKLK - ArcHeading(arc, arc.ArcEndAngle)))));
    // At s = 0 the clothoids leave along their tangents: clothoid 1 in the travel direction P1→W,
    // and clothoid 2, walked backwards, pointing W→P2.
    QVERIFY(std::fabs(Wrap(Heading(c1At(0), c1At(h)) - Heading(g.p1, g.w))) < kDirection);
    QVERIFY(std::fabs(Wrap(Heading(c2At(h), c2At(0)) - Heading(g.w, g.p2))) < kDirection);

    const double arcLength = R * (alpha - c1.t - c2.t);
    QVERIFY2(std::fabs(arc.ArcLength - arcLength) < kArcLength,
             qPrintable(QString("%1 vs %2").arg(arc.ArcLength).arg(arcLength)));
}

// Stations grow along the axis, and the axis is continuous and measured by its length.
void VerifyStationing(const TangentPolygon& g, const CurveLayout& layout) {
    // Stations start at 0.0 at P1 before the tangent ends are extended.
    const Alignment a = ExtendTangentEnds(AssignStations(layout, g.p1, g.w, g.p2, 0.0));
    const CurveLayout& l = a.layout;
    // A tangent end nearer to W than the curve's end moves outward along its tangent (the
    // backward direction of tangent 1 adds 3.14159: within kOnTangent of the line).
    QVERIFY(OnRay(a.p1, g.w, g.p1, kOnTangent));
    QVERIFY(OnRay(a.p2, g.w, g.p2, kOnTangent));
    // Main points in travel order. Clothoid 2 is recorded from KK2, so its end station (KLK) comes
    // before its start station. is_sorted accepts equal neighbours, which a zero-length arc
    // produces.
    const std::vector<double> stations{
        a.startStation,        l.Clothoid1StartStation, l.Clothoid1EndStation,
        l.ArcStartStation,     l.ArcMidStation,         l.ArcEndStation,
        l.Clothoid2EndStation, l.Clothoid2StartStation, a.endStation};
    QVERIFY(std::is_sorted(stations.begin(), stations.end()));
    // A first straight of positive length must come before the curve.
    QVERIFY(l.Clothoid1StartStation > 0);

    const ArcBlock& arc = l.ArcBlock;
    // Without clothoids, PK1 and KK2 are taken at the arc ends, so their stations are checked
    // against those points.
    const PlanPoint pk1 = l.HasClothoids ? PlanPoint{l.Clothoid1StartU, l.Clothoid1StartV}
                                         : PlanPoint{arc.ArcStartU, arc.ArcStartV};
    const PlanPoint kk2 = l.HasClothoids ? PlanPoint{l.Clothoid2StartU, l.Clothoid2StartV}
                                         : PlanPoint{arc.ArcEndU, arc.ArcEndV};
    const struct {
        double s;
        PlanPoint p;
        const char* name;
    } mains[] = {{a.startStation, a.p1, "Punkt 1"},
                 {l.Clothoid1StartStation, pk1, "PK1"},
                 {l.Clothoid1EndStation, {arc.ArcStartU, arc.ArcStartV}, "PLK"},
                 {l.ArcMidStation, {arc.ArcMidU, arc.ArcMidV}, "SLK"},
                 {l.Clothoid2EndStation, {arc.ArcEndU, arc.ArcEndV}, "KLK"},
                 {l.Clothoid2StartStation, kk2, "KK2"},
                 {a.endStation, a.p2, "Punkt 2"}};
    // Looking 1 mm either side: on a continuous axis the point moves at most d plus the series
    // tolerance, while a jump between elements would exceed it.
    const double d = 1e-3;
    for (const auto& m : mains) {
        const PlanPoint at = PointAtStation(a, m.s);
        QVERIFY2(Dist(at, m.p) < kSeries, qPrintable(QString("%1 at %2").arg(m.name, Pt(at))));
        const PlanPoint before = PointAtStation(a, m.s - d);
        const PlanPoint after = PointAtStation(a, m.s + d);
        QVERIFY2(Dist(before, at) < d + kSeries && Dist(at, after) < d + kSeries,
                 qPrintable(QString("jump at %1").arg(m.name)));
    }
    // Half a metre of station is half a metre along the axis.
    const double step = 0.5;
    // Walks the whole axis in 0.5 m steps. On R = 120 m a 0.5 m arc and its chord differ by
    // 0.5³/(24·120²) ≈ 3.6e-7 m, far inside 2·kSeries.
    PlanPoint previous = PointAtStation(a, 0);
    for (double s = step; s <= a.endStation; s += step) {
        const PlanPoint p = PointAtStation(a, s);
        QVERIFY2(std::fabs(Dist(previous, p) - step) < 2 * kSeries,
                 qPrintable(QString("at %1: %2").arg(s).arg(Dist(previous, p))));
        previous = p;
    }
}

} // namespace

class SolverTest : public QObject {
    Q_OBJECT
  private slots:
    void factoryReference_data();
    void factoryReference();
    void limitedParameters_data();
    void limitedParameters();
    void limitsWithTheDeflectionAngleNotTheCallersGamma();
    void zeroLengthArcIsNotAFullCircle_data();
    void zeroLengthArcIsNotAFullCircle();
    void everyCase_data();
    void everyCase();
    void overlappingCasesTakeTheLater_data();
    void overlappingCasesTakeTheLater();
    void northSouthFirstTangentOfTheFactoryPolygon();
    void noCaseIsRecognisable_data();
    void noCaseIsRecognisable();
    void robustness_data();
    void robustness();
};

void SolverTest::factoryReference_data() {
    // The reference solve uses the factory polygon with R = 120 and A1 = A2 = 100. halfDigit is
    // half a unit in the last digit of the expected value, so each check asks that the value
    // rounds to it.
    const SolverResult r = SolveAsRedraw(kFactoryPolygon, 120, 100, 100);
    const CurveLayout& l = r.layout;
    const ArcBlock& a = l.ArcBlock;
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("halfDigit");
    QTest::newRow("alpha") << static_cast<double>(a.DeflectionAngle) << 0.770318 << 0.5e-6;
    // Both requested A = 100 lie within [72.9325, 100.9076], so A1 and A2 come back unchanged with
    // no tolerance.
    QTest::newRow("Amin") << l.AMin << 72.9325 << 0.5e-4;
    QTest::newRow("Amax") << l.AMax << 100.9076 << 0.5e-4;
    QTest::newRow("A1") << l.Clothoid1.A << 100.0 << 0.0;
    QTest::newRow("A2") << l.Clothoid2.A << 100.0 << 0.0;
    QTest::newRow("PK1 u") << l.Clothoid1StartU << -50.2449 << 0.5e-4;
    QTest::newRow("PK1 v") << l.Clothoid1StartV << -31.9132 << 0.5e-4;
    QTest::newRow("PLK u") << l.Clothoid1EndU << -1.5357 << 0.5e-4;
    QTest::newRow("PLK v") << l.Clothoid1EndV << 35.1523 << 0.5e-4;
    QTest::newRow("SLK u") << a.ArcMidU << 1.9688 << 0.5e-4;
    QTest::newRow("SLK v") << a.ArcMidV << 38.0573 << 0.5e-4;
    QTest::newRow("KLK u") << l.Clothoid2EndU << 5.5814 << 0.5e-4;
    QTest::newRow("KLK v") << l.Clothoid2EndV << 40.8269 << 0.5e-4;
    QTest::newRow("KK2 u") << l.Clothoid2StartU << 81.8103 << 0.5e-4;
    QTest::newRow("KK2 v") << l.Clothoid2StartV << 73.3771 << 0.5e-4;
    QTest::newRow("centre u") << a.CentreU << 76.7788 << 0.5e-4;
    QTest::newRow("centre v") << a.CentreV << -55.7694 << 0.5e-4;
    QTest::newRow("ArcLength") << static_cast<double>(a.ArcLength) << 9.1047 << 0.5e-4;
    QTest::newRow("Tangent1Length") << l.Tangent1Length << 91.1219 << 0.5e-4;
    QTest::newRow("Tangent2Length") << l.Tangent2Length << 91.1219 << 0.5e-4;
    QTest::newRow("TangentT") << static_cast<double>(a.TangentT) << 48.6489 << 0.5e-4;
    QTest::newRow("ExternalB") << static_cast<double>(a.ExternalB) << 9.4863 << 0.5e-4;
    QTest::newRow("Tangent1Direction") << l.Tangent1Direction << 1.058264 << 0.5e-6;
    QTest::newRow("Tangent2Direction") << l.Tangent2Direction << 3.429538 << 0.5e-6;
}

void SolverTest::factoryReference() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(double, halfDigit);
    // The 1e-12 keeps a value sitting exactly half a digit off from failing on representation
    // error.
    QVERIFY2(std::fabs(value - expected) <= halfDigit + 1e-12,
             qPrintable(QString::number(value, 'f', 7)));

    const SolverResult r = SolveAsRedraw(kFactoryPolygon, 120, 100, 100);
    QVERIFY(r.matchedCase);
    // The factory polygon turns right into case 5 with its centre in quadrant S, so clothoid 1 is
    // the mirrored one.
    QCOMPARE(QString::fromStdString(r.layout.ArcBlock.CaseLabel), QString("5"));
    QCOMPARE(r.layout.ArcBlock.CentreQuadrant, 'S');
    QVERIFY(r.layout.ArcBlock.RightTurn);
    QVERIFY(r.layout.HasArc && r.layout.HasClothoids);
    QVERIFY(r.layout.Clothoid1Mirrored && !r.layout.Clothoid2Mirrored);
}

void SolverTest::limitedParameters_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("A1");
    QTest::addColumn<float>("A2");
    QTest::addColumn<bool>("clothoids");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::addColumn<double>("arcLength");
    QTest::addColumn<double>("halfDigit");
    QTest::addColumn<double>("amin");
    QTest::addColumn<double>("amax");
    // A1 above the range is cut to AMax 100.9076 and A2 below it is raised to AMin 72.9325; the
    // unequal clothoids leave 27.849 m of arc.
    QTest::newRow("A1 150, A2 50 held within the range")
        << 120.0f << 150.0f << 50.0f << true << 100.9076 << 72.9325 << 27.849 << 0.5e-3 << 72.9325
        << 100.9076;
    // At R = 30, AMax 26.3303 falls below AMin 72.9325, so no A fits and a plain arc is drawn: 30
    // · 0.770318 ≈ 23.110 m.
    QTest::newRow("R 30: empty range, plain arc") << 30.0f << 100.0f << 100.0f << false << 0.0
                                                  << 0.0 << 23.110 << 0.5e-3 << 72.9325 << 26.3303;
    // With A1 = 0.005 there are no clothoids: the criteria are not evaluated, the range stays 0, 0
    // and the arc is 120 · 0.770318 ≈ 92.438 m.
    QTest::newRow("A1 0.005: plain arc, no limiting")
        << 120.0f << 0.005f << 100.0f << false << 0.0 << 0.0 << 120 * 0.770318 << 1e-3 << 0.0
        << 0.0;
}

void SolverTest::limitedParameters() {
    QFETCH(float, R);
    QFETCH(float, A1);
    QFETCH(float, A2);
    QFETCH(bool, clothoids);
    QFETCH(double, a1);
    QFETCH(double, a2);
    QFETCH(double, arcLength);
    QFETCH(double, halfDigit);
    QFETCH(double, amin);
    QFETCH(double, amax);
    const SolverResult r = SolveAsRedraw(kFactoryPolygon, R, A1, A2);
    const CurveLayout& l = r.layout;
    QCOMPARE(l.HasClothoids, clothoids);
    QVERIFY(std::fabs(l.Clothoid1.A - a1) < 0.5e-4);
    QVERIFY(std::fabs(l.Clothoid2.A - a2) < 0.5e-4);
    QVERIFY2(std::fabs(l.ArcBlock.ArcLength - arcLength) <= halfDigit,
             qPrintable(QString::number(l.ArcBlock.ArcLength, 'f', 5)));
    QVERIFY(std::fabs(l.AMin - amin) < 0.5e-4);
    QVERIFY(std::fabs(l.AMax - amax) < 0.5e-4);
    // Rows with amax 0 are exactly those where the criteria were not evaluated, and the range in
    // SolverResult must match the layout's.
    QCOMPARE(r.criteriaEvaluated, amax > 0);
    QCOMPARE(static_cast<double>(r.criteriaRange.Amin), l.AMin);
    QCOMPARE(static_cast<double>(r.criteriaRange.Amax), l.AMax);
    // A plain arc leaves the clothoid fields at zero.
    if (!clothoids) {
        QCOMPARE(l.Tangent1Length, 0.0);
        QCOMPARE(l.Clothoid1StartU, 0.0);
    }
}

void SolverTest::limitsWithTheDeflectionAngleNotTheCallersGamma() {
    // A polygon turning by 0.5 rad: W6 gives 120·√0.5 = 84.85 below W5's 100.91.
    const double d1 = 0.3;
    const double d2 = d1 - 0.5;
    const TangentPolygon g{{-250 * std::cos(d1), -250 * std::sin(d1)},
                           {0, 0},
                           {250 * std::cos(d2), 250 * std::sin(d2)}};
    CriteriaInput criteria = FactoryCriteria(120);
    // A gamma of 3 set by the caller must not drive the limit: the expected Amax uses α = 0.5, and
    // the caller's criteria still hold 3 afterwards.
    criteria.gamma = 3.0f;
    const SolverResult r = SolveAsRedraw(g, 120, 100, 100, criteria);
    QVERIFY(r.layout.HasClothoids);
    QVERIFY(std::fabs(r.criteriaRange.Amax - 120 * std::sqrt(0.5)) < 1e-3);
    QVERIFY(std::fabs(r.layout.Clothoid1.A - 120 * std::sqrt(0.5)) < 1e-3);
    QCOMPARE(criteria.gamma, 3.0f);
    // Both clothoids at R·√α use the whole deflection: no arc is left between them.
    QVERIFY(r.layout.ArcBlock.ArcLength < 0.01f);
}

void SolverTest::zeroLengthArcIsNotAFullCircle_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<double>("endStation");
    // An endStation of −1 skips the length check; for R 90 the axis must also measure 450.96 m.
    QTest::newRow("R 84") << 84.0f << -1.0;
    QTest::newRow("R 90") << 90.0f << 450.96;
    QTest::newRow("R 95") << 95.0f << -1.0;
    QTest::newRow("R 101") << 101.0f << -1.0;
}

void SolverTest::zeroLengthArcIsNotAFullCircle() {
    // Dragging ScrollR with A1 = A2 = 100 limits both A to R·√α: the arc shrinks to nothing.
    QFETCH(float, R);
    QFETCH(double, endStation);
    const TangentPolygon g = kFactoryPolygon;
    const SolverResult r = SolveAsRedraw(g, R, 100, 100);
    const ArcBlock& arc = r.layout.ArcBlock;
    QVERIFY(r.layout.HasClothoids);
    // With α = 0.770318, √α ≈ 0.8777, so even R = 101 limits A to about 88.6, below the requested
    // 100.
    QVERIFY(std::fabs(r.layout.Clothoid1.A - R * std::sqrt(arc.DeflectionAngle)) < 1e-3);
    // A zero length and equal start and end angles; a sweep of 2π here would add a full circle to
    // the stations.
    QCOMPARE(arc.ArcLength, 0.0f);
    QCOMPARE(arc.ArcEndAngle, arc.ArcStartAngle);
    const Alignment a = AssignStations(r.layout, g.p1, g.w, g.p2, 0.0);
    // PLK and KLK share a station: there is no arc between the clothoids.
    QCOMPARE(a.layout.Clothoid1EndStation, a.layout.Clothoid2EndStation);
    // The axis is the two tangents and the two clothoids: well under 460 m, not 1000.
    QVERIFY2(a.endStation < 455, qPrintable(QString::number(a.endStation)));
    if (endStation > 0) QVERIFY(std::fabs(a.endStation - endStation) < 0.005);
    VerifyStationing(g, r.layout);
}

void SolverTest::everyCase_data() {
    // Each row gives a polygon, the case label the solver must pick, and the quadrant letter of
    // the arc centre.
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<QString>("label");
    QTest::addColumn<char>("letter");
    // General cases: tangent 1 and tangent 2 in every quadrant, turning left and right.
    const auto row = [](const char* name, TangentPolygon g, const char* label, char letter) {
        QTest::newRow(name) << g << QString(label) << letter;
    };
    // W is shared by all rows, and each P lies 250 m from it; e.g. (−76.78, 376.78) is 176.78 m
    // off in both u and v, and 176.78·√2 ≈ 250.
    const PlanPoint w{100, 200};
    row("1: ESE, left to ENE", {{-76.78, 376.78}, w, {276.78, 376.78}}, "1", 'N');
    row("2: ESE, right to WSW", {{-60.70, 391.51}, w, {-60.70, 8.49}}, "2", 'W');
    row("3: ESE, right to SE", {{-134.92, 285.51}, w, {185.51, -34.92}}, "3", 'S');
    row("4: ESE, left to NW", {{-126.58, 305.65}, w, {-5.65, 426.58}}, "4", 'E');
    row("5: ENE, right to ESE", {{-76.78, 23.22}, w, {276.78, 23.22}}, "5", 'S');
    row("6: ENE, left to NE", {{-134.92, 114.49}, w, {185.51, 434.92}}, "6", 'N');
    row("7: NE, left to NW", {{-60.70, 8.49}, w, {-60.70, 391.51}}, "7", 'E');
    row("8: ENE, right to SW", {{-126.58, 94.35}, w, {-5.65, -26.58}}, "8", 'W');
    row("9: WNW, right to ENE", {{260.70, 8.49}, w, {260.70, 391.51}}, "9", 'E');
    row("10: WNW, right to NW", {{334.92, 114.49}, w, {14.49, 434.92}}, "10", 'N');
    row("11: NW, left to SW", {{276.78, 23.22}, w, {-76.78, 23.22}}, "11", 'S');
    row("12: WNW, left to SE", {{326.58, 94.35}, w, {205.65, -26.58}}, "12", 'W');
    row("13: WSW, right to NE", {{326.58, 305.65}, w, {205.65, 426.58}}, "13", 'E');
    row("14: SW, right to NW", {{276.78, 376.78}, w, {-76.78, 376.78}}, "14", 'N');
    row("15: WSW, left to SW", {{334.92, 285.51}, w, {14.49, -34.92}}, "15", 'S');
    row("16: SW, left to SE", {{260.70, 391.51}, w, {260.70, 8.49}}, "16", 'W');
    // Tangent 1 north-south (P1 straight south or north of W).
    row("1 1Pion: north, right to ENE", {{100, -50}, w, {334.92, 285.51}}, "1 1Pion", 'S');
    row("2 1Pion: north, left to NW", {{100, -50}, w, {-104.79, 343.39}}, "2 1Pion", 'W');
    row("3 1Pion: south, right to WSW", {{100, 450}, w, {-134.92, 114.49}}, "3 1Pion", 'N');
    row("4 1Pion: south, left to SE", {{100, 450}, w, {291.51, 39.30}}, "4 1Pion", 'E');
    // Tangent 2 north-south (P2 straight north or south of W).
    row("1 2Pion: ENE, left to north", {{-116.51, 75.00}, w, {100, 450}}, "1 2Pion", 'N');
    row("2 2Pion: WNW, right to north", {{316.51, 75.00}, w, {100, 450}}, "2 2Pion", 'E');
    row("3 2Pion: WSW, left to south", {{334.92, 285.51}, w, {100, -50}}, "3 2Pion", 'S');
    row("4 2Pion: ESE, right to south", {{-134.92, 285.51}, w, {100, -50}}, "4 2Pion", 'W');
}

void SolverTest::everyCase() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(QString, label);
    QFETCH(char, letter);
    // Each polygon is solved twice, as a plain arc (A = 0) and with clothoids (A = 100), and both
    // passes must land on the same case.
    for (const bool transition : {false, true}) {
        const float A = transition ? 100.0f : 0.0f;
        const SolverResult r = SolveAsRedraw(polygon, 120, A, A);
        QCOMPARE(QString::fromStdString(r.layout.ArcBlock.CaseLabel), label);
        QCOMPARE(r.layout.ArcBlock.CentreQuadrant, letter);
        VerifyGeometricTruths(polygon, r, 120, transition);
        // QVERIFY in a helper returns only from the helper, so the slot checks for a failure
        // itself and stops, naming the pass that failed.
        if (QTest::currentTestFailed()) {
            qWarning("%s", transition ? "with clothoids" : "plain arc");
            return;
        }
        VerifyStationing(polygon, r.layout);
        if (QTest::currentTestFailed()) {
            qWarning("%s", transition ? "stations with clothoids" : "stations of the plain arc");
            return;
        }
    }
}

void SolverTest::overlappingCasesTakeTheLater_data() {
    // Tangent 1 due west (m1 exactly 0, u1 > uW) matches case k and case k + 4.
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<QString>("label");
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("right");
    const PlanPoint w{100, 200};
    // P1 at (350, 200) and W at (100, 200) make tangent 1 due west exactly.
    QTest::newRow("9 and 13: right to NE")
        << TangentPolygon{{350, 200}, w, {250, 400}} << "13" << 'E' << true;
    QTest::newRow("10 and 14: right to NW")
        << TangentPolygon{{350, 200}, w, {-50, 400}} << "14" << 'N' << true;
    QTest::newRow("11 and 15: left to SW")
        << TangentPolygon{{350, 200}, w, {-50, 0}} << "15" << 'S' << false;
    QTest::newRow("12 and 16: left to SE")
        << TangentPolygon{{350, 200}, w, {250, 0}} << "16" << 'W' << false;
}

void SolverTest::overlappingCasesTakeTheLater() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(QString, label);
    QFETCH(char, letter);
    QFETCH(bool, right);
    const SolverResult r = SolveAsRedraw(polygon, 120, 100, 100);
    QCOMPARE(QString::fromStdString(r.layout.ArcBlock.CaseLabel), label);
    QCOMPARE(r.layout.ArcBlock.CentreQuadrant, letter);
    QCOMPARE(r.layout.ArcBlock.RightTurn, right);
    VerifyGeometricTruths(polygon, r, 120, true);
}

void SolverTest::northSouthFirstTangentOfTheFactoryPolygon() {
    // Punkt 1 moved to the easting of W: tangent 1 heads exactly north.
    const TangentPolygon g{{-5.56, -265.32}, {-5.56, 47.50}, {87.56, 75.08}};
    const SolverResult r = SolveAsRedraw(g, 120, 100, 100);
    QVERIFY(r.layout.ArcBlock.CaseLabel.ends_with(" 1Pion"));
    // North is π/2 and south below is 3π/2, so directions run in [0, 2π) rather than atan2's
    // range.
    QCOMPARE(r.layout.Tangent1Direction, kPi / 2);
    VerifyGeometricTruths(g, r, 120, true);

    const TangentPolygon south{{-5.56, 365.32}, {-5.56, 47.50}, {87.56, 75.08}};
    const SolverResult s = SolveAsRedraw(south, 120, 100, 100);
    QCOMPARE(s.layout.Tangent1Direction, 3 * kPi / 2);
}

void SolverTest::noCaseIsRecognisable_data() {
    // Polygons with no turn the solver can classify: straight lines, a P2 folding back onto
    // tangent 1, and both tangents within 0.01 of north-south.
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::newRow("collinear east") << TangentPolygon{{0, 0}, {100, 0}, {250, 0}};
    QTest::newRow("collinear diagonal") << TangentPolygon{{0, 0}, {100, 100}, {250, 250}};
    QTest::newRow("collinear north") << TangentPolygon{{7, 0}, {7, 100}, {7, 250}};
    QTest::newRow("folding back") << TangentPolygon{{0, 0}, {100, 50}, {40, 20}};
    QTest::newRow("both tangents within 0.01 of north-south")
        << TangentPolygon{{0, 0}, {0.005, 100}, {0.001, 250}};
}

void SolverTest::noCaseIsRecognisable() {
    QFETCH(TangentPolygon, polygon);
    const SolverResult r = SolveAsRedraw(polygon, 120, 100, 100);
    const CurveLayout& l = r.layout;
    QVERIFY(!r.matchedCase);
    QVERIFY(!l.HasArc);
    QVERIFY(!l.HasClothoids);
    QVERIFY(AllFinite(l));
    // The vertex as the solver saw it, in 32 bits.
    QCOMPARE(l.ArcBlock.ArcStartU, static_cast<double>(static_cast<float>(polygon.w.u)));
    QCOMPARE(l.ArcBlock.ArcEndV, static_cast<double>(static_cast<float>(polygon.w.v)));
    QCOMPARE(l.ArcBlock.ArcLength, 0.0f);
    // The axis runs along the tangents through the vertex.
    const Alignment a =
        ExtendTangentEnds(AssignStations(l, polygon.p1, polygon.w, polygon.p2, 0.0));
    // The axis is then just the two legs, and station leg1 falls on W.
    const double leg1 = Dist(polygon.p1, polygon.w);
    QVERIFY(std::fabs(a.endStation - leg1 - Dist(polygon.w, polygon.p2)) < 1e-4);
    QVERIFY(Dist(PointAtStation(a, leg1), polygon.w) < 1e-4);
    // P1 stays as given and is not moved outward.
    QCOMPARE(a.p1.u, polygon.p1.u);
}

void SolverTest::robustness_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("A");
    QTest::addColumn<bool>("hasArc");
    const TangentPolygon f = kFactoryPolygon;
    // R of 0 or 0.05 and a negative R give no arc, while R = 1e9 still does.
    QTest::newRow("R 0") << f << 0.0f << 100.0f << false;
    QTest::newRow("R 0.05") << f << 0.05f << 100.0f << false;
    QTest::newRow("R -120") << f << -120.0f << 100.0f << false;
    QTest::newRow("R 1e9") << f << 1e9f << 100.0f << true;
    QTest::newRow("A 0.005") << f << 120.0f << 0.005f << true;
    QTest::newRow("A 1e6") << f << 120.0f << 1e6f << true;
    const auto shift = [](TangentPolygon g, double du, double dv) {
        for (PlanPoint* p : {&g.p1, &g.w, &g.p2}) {
            p->u += du;
            p->v += dv;
        }
        return g;
    };
    // Shifting by millions of metres leaves few float digits for the geometry; the output must
    // stay finite anyway.
    QTest::newRow("survey coordinates in the millions")
        << shift(f, 7500000, 5800000) << 120.0f << 100.0f << true;
    QTest::newRow("millions, plain arc") << shift(f, 7500000, 5800000) << 120.0f << 0.0f << true;
    // Slopes of 0.001 and 0.001005: a turn of only 5e-6 must still give finite geometry.
    QTest::newRow("nearly parallel, slopes 5e-6 apart")
        << TangentPolygon{{0, 0}, {1000, 1}, {2000, 2.005}} << 120.0f << 100.0f << true;
    QTest::newRow("nearly parallel, steep")
        << TangentPolygon{{0, 0}, {1, 1000}, {2.001, 2000}} << 120.0f << 100.0f << true;
    // A zero-length leg gives no arc.
    QTest::newRow("P1 on W") << TangentPolygon{f.w, f.w, f.p2} << 120.0f << 100.0f << false;
    QTest::newRow("W on P2") << TangentPolygon{f.p1, f.w, f.w} << 120.0f << 100.0f << false;
    QTest::newRow("all three on one point")
        << TangentPolygon{f.w, f.w, f.w} << 120.0f << 100.0f << false;
    // A polygon 0.2 m long with both tangents nearly north-south gives no arc, while a single near
    // north-south tangent below still does.
    QTest::newRow("both tangents nearly north-south")
        << TangentPolygon{{0, 0}, {0.0005, 0.1}, {0, 0.2}} << 120.0f << 100.0f << false;
    QTest::newRow("tangent 2 within 0.01 of north-south")
        << TangentPolygon{{-300, -100}, {0, 0}, {0.005, 300}} << 120.0f << 100.0f << true;
    // P2 lies 0.05 rad (about 2.9°) off the way back along tangent 1.
    QTest::newRow("sharp fold, 3 degrees short of back")
        << TangentPolygon{{0, 0}, {100, 0}, {100 - 100 * std::cos(0.05), 100 * std::sin(0.05)}}
        << 120.0f << 100.0f << true;
}

void SolverTest::robustness() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, R);
    QFETCH(float, A);
    QFETCH(bool, hasArc);
    const SolverResult r = SolveAsRedraw(polygon, R, A, A);
    QVERIFY(AllFinite(r.layout));
    QCOMPARE(r.layout.HasArc, hasArc);
    const ArcBlock& arc = r.layout.ArcBlock;
    // Even degenerate layouts keep the central angle within [0, π].
    QVERIFY(arc.ArcEndAngle - arc.ArcStartAngle >= 0 && arc.ArcEndAngle - arc.ArcStartAngle <= kPi);
    const Alignment a =
        ExtendTangentEnds(AssignStations(r.layout, polygon.p1, polygon.w, polygon.p2, 0.0));
    QVERIFY(AllFinite(a.layout));
    QVERIFY(std::isfinite(a.endStation) && a.endStation >= 0);
    // Samples 1% before the start and 1% after the end as well: stations off the axis must still
    // give finite points and a direction in [0, 2π].
    for (int k = -1; k <= 101; ++k) {
        const double s = a.endStation * k / 100;
        const PlanPoint p = PointAtStation(a, s);
        QVERIFY(std::isfinite(p.u) && std::isfinite(p.v));
        const float direction = DirectionAtStation(a, s);
        QVERIFY(std::isfinite(direction) && direction >= 0 && direction <= 2 * kPi);
    }
}

QTEST_APPLESS_MAIN(SolverTest)
#include "test_solver.moc"
