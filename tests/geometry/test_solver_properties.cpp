// Symmetries of the transition-curve solver: a mirrored, reversed, rotated or shifted polygon.
#include <QtTest>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"

using namespace vz;
using test::Dist;
using test::kFactoryPolygon;
using test::LayOut;
using test::TangentPolygon;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kR = 120;

// Tolerances. The solver reads every coordinate as a 32-bit float and carries its directions,
// arc angles and stations in 32 bits; the same curve laid into a mirrored, reversed or turned
// polygon goes through other quadrants of those 32-bit angles:
// - a direction angle is held to 1 ulp of 2π (2.4e-7 rad), and the backward directions add
//   3.14159 or 6.28318 instead of π and 2π, turning a clothoid frame by up to 5.3e-6 rad. A
//   point placed from that frame moves by the turn times its reach: with a sharp turn a clothoid
//   starts up to 400 m from the vertex, so 5.3e-6 · 400 m = 2.1 mm, for the main points and for
//   the lengths between them (tangent lengths, stations, the arc);
// - the counter-clockwise arc points (6.28318 for 2π) move SLK by 0.6 mm at R = 120 m, and the
//   coordinates of a turned polygon are rounded anew (3e-5 m at 500 m);
// - a station is rounded to 32 bits at every step along the axis (3e-5 m at 500 m, six steps).
// A real fault is far coarser: a clothoid parameter swapped or left unlimited changes a clothoid
// length by metres, a sign error on one side of the turn throws a point off by the shift H
// (0.5 to 2.5 m) or more. The clothoid elements come from R and A alone and agree to rounding.
// Over the designs below the largest difference seen is 1.0 mm and 5e-6 rad, half of these.
constexpr double kPoint = 2.5e-3;  // m, main points and the arc centre
constexpr double kLength = 2.5e-3; // m, lengths of the layout and stations
constexpr double kAngle = 2e-5;    // rad, deflection angle and tangent directions
constexpr double kElement = 1e-6;  // relative, clothoid elements from (R, A) alone

// A tangent polygon and the clothoid parameters asked for, with what the curve must show: the
// parameter each clothoid gets after the limiting to [Amin, Amax] (0: a plain arc).
struct Design {
    const char* name;
    TangentPolygon polygon;
    float A1, A2; // asked for at Punkt 1 and at Punkt 2
    double a1, a2;
};

// Left and right turns with tangents in every quadrant, both north-south variants, a tangent due
// west, unequal and limited parameters, and plain arcs.
std::vector<Design> Designs() {
    const TangentPolygon f = kFactoryPolygon;
    const PlanPoint w{100, 200};
    return {
        {"factory, right, A 100/100", f, 100, 100, 100, 100},
        {"factory, A1 90 != A2 75", f, 90, 75, 90, 75},
        {"factory, A1 150 and A2 50 both limited", f, 150, 50, 100.9076, 72.9325},
        {"factory, plain arc", f, 0, 0, 0, 0},
        {"ESE, left to ENE, A 80/95", {{-76.78, 376.78}, w, {276.78, 376.78}}, 80, 95, 80, 95},
        {"NW, left to SW, A 98/76", {{276.78, 23.22}, w, {-76.78, 23.22}}, 98, 76, 98, 76},
        {"WSW, sharp right to NE, A 75/99",
         {{326.58, 305.65}, w, {205.65, 426.58}},
         75,
         99,
         75,
         99},
        {"tangent 1 north, right, A 85/95", {{100, -50}, w, {334.92, 285.51}}, 85, 95, 85, 95},
        {"tangent 1 south, left to SE, A 95/80", {{100, 450}, w, {291.51, 39.30}}, 95, 80, 95, 80},
        {"tangent 2 south, left, A 77/88", {{334.92, 285.51}, w, {100, -50}}, 77, 88, 77, 88},
        {"tangent 2 north, right, plain arc", {{316.51, 75.00}, w, {100, 450}}, 0, 0, 0, 0},
        {"tangent 1 due west, right to NE, A 90/80", {{350, 200}, w, {250, 400}}, 90, 80, 90, 80},
    };
}

// The main points along the axis: PK1, PLK, SLK, KLK, KK2 (a plain arc: its start twice, SLK,
// its end twice), and the arc centre last.
std::array<PlanPoint, 6> MainPoints(const CurveLayout& l) {
    const ArcBlock& a = l.ArcBlock;
    const PlanPoint start{a.ArcStartU, a.ArcStartV};
    const PlanPoint end{a.ArcEndU, a.ArcEndV};
    const PlanPoint pk1 = l.HasClothoids ? PlanPoint{l.Clothoid1StartU, l.Clothoid1StartV} : start;
    const PlanPoint kk2 = l.HasClothoids ? PlanPoint{l.Clothoid2StartU, l.Clothoid2StartV} : end;
    return {pk1, start, PlanPoint{a.ArcMidU, a.ArcMidV}, end, kk2, PlanPoint{a.CentreU, a.CentreV}};
}
constexpr const char* kMainPointNames[] = {"PK1", "PLK", "SLK", "KLK", "KK2", "centre"};

// Stations of PK1, PLK, SLK, KLK, KK2.
std::array<double, 5> MainStations(const CurveLayout& l) {
    return {l.Clothoid1StartStation, l.Clothoid1EndStation, l.ArcMidStation, l.Clothoid2EndStation,
            l.Clothoid2StartStation};
}

// A length of the layout; an element of a clothoid is compared relative to its size.
struct Named {
    QString name;
    double value;
    bool element = false;
};

// The fifteen elements of a clothoid, named after the clothoid.
void AppendElements(std::vector<Named>& out, const char* which, const ClothoidElements& c) {
    const double values[] = {c.R,  c.A, c.L,  c.t,  c.X, c.Y, c.H, c.Xs,
                             c.Ys, c.T, c.Td, c.Tk, c.N, c.U, c.V};
    const char* names[] = {"R",  "A", "L",  "t",  "X", "Y", "H", "Xs",
                           "Ys", "T", "Td", "Tk", "N", "U", "V"};
    for (std::size_t k = 0; k < std::size(values); ++k)
        out.push_back({QString("%1 %2").arg(which, names[k]), values[k], true});
}

// Every length of the layout, clothoid 1 (the one leaving tangent 1) first; `reversed` lists
// clothoid 2 and tangent 2 first, as the same curve run from Punkt 2 has them.
std::vector<Named> Lengths(const Alignment& a, bool reversed) {
    const CurveLayout& l = a.layout;
    const ArcBlock& arc = l.ArcBlock;
    std::vector<Named> out{
        {"TangentT", arc.TangentT},
        {"ExternalB", arc.ExternalB},
        {"ArcLength", arc.ArcLength},
        {"Tangent1Length", reversed ? l.Tangent2Length : l.Tangent1Length},
        {"Tangent2Length", reversed ? l.Tangent1Length : l.Tangent2Length},
        {"AMin", l.AMin},
        {"AMax", l.AMax},
        {"total axis length", a.endStation},
    };
    AppendElements(out, "clothoid 1", reversed ? l.Clothoid2 : l.Clothoid1);
    AppendElements(out, "clothoid 2", reversed ? l.Clothoid1 : l.Clothoid2);
    return out;
}

void VerifySameLengths(const std::vector<Named>& expected, const std::vector<Named>& actual) {
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const double e = expected[k].value;
        const double tol = expected[k].element ? kElement * std::max(1.0, std::fabs(e)) : kLength;
        QVERIFY2(std::fabs(actual[k].value - e) <= tol,
                 qPrintable(QString("%1: %2, expected %3")
                                .arg(expected[k].name)
                                .arg(actual[k].value, 0, 'f', 7)
                                .arg(e, 0, 'f', 7)));
    }
}

double WrapAngle(double a) {
    return std::remainder(a, 2 * kPi);
}

// A map of the plan: a mirror in a line through the origin or a rotation about a point
// followed by a shift.
struct PlanMap {
    double a = 1, b = 0, c = 0, d = 1; // linear part: (u, v) → (a·u + b·v, c·u + d·v)
    PlanPoint shift{0, 0};
    PlanPoint operator()(PlanPoint p) const {
        return {a * p.u + b * p.v + shift.u, c * p.u + d * p.v + shift.v};
    }
    TangentPolygon operator()(const TangentPolygon& g) const {
        return {(*this)(g.p1), (*this)(g.w), (*this)(g.p2)};
    }
    // The direction angle θ carried over by the map.
    double Direction(double theta) const {
        const double cu = std::cos(theta), sv = std::sin(theta);
        return std::atan2(c * cu + d * sv, a * cu + b * sv);
    }
};

// Rotation by `degrees` counter-clockwise about `centre`, then the shift (du, dv).
PlanMap Rotation(double degrees, PlanPoint centre, double du, double dv) {
    const double phi = degrees * kPi / 180;
    PlanMap m{std::cos(phi), -std::sin(phi), std::sin(phi), std::cos(phi), {0, 0}};
    const PlanPoint turned = m(centre);
    m.shift = {centre.u - turned.u + du, centre.v - turned.v + dv};
    return m;
}

// The layout of `g` carried over by `map` equals the layout of map(g): same lengths and
// stations, main points and tangent directions carried over, the turn flipped by a mirror.
void VerifyCarriedOver(const TangentPolygon& g, float A1, float A2, const PlanMap& map,
                       bool mirror) {
    const Alignment a = LayOut(g, kR, A1, A2);
    const Alignment m = LayOut(map(g), kR, A1, A2);
    const CurveLayout& l = a.layout;
    const CurveLayout& k = m.layout;
    QVERIFY(l.HasArc && k.HasArc);
    QCOMPARE(k.HasClothoids, l.HasClothoids);
    QCOMPARE(k.ArcBlock.RightTurn, mirror != l.ArcBlock.RightTurn);
    QVERIFY2(std::fabs(k.ArcBlock.DeflectionAngle - l.ArcBlock.DeflectionAngle) <= kAngle,
             qPrintable(QString::number(k.ArcBlock.DeflectionAngle - l.ArcBlock.DeflectionAngle)));
    VerifySameLengths(Lengths(a, false), Lengths(m, false));
    const auto s = MainStations(l);
    const auto t = MainStations(k);
    for (std::size_t i = 0; i < s.size(); ++i)
        QVERIFY2(std::fabs(t[i] - s[i]) <= kLength,
                 qPrintable(QString("station of %1: %2, expected %3")
                                .arg(kMainPointNames[i])
                                .arg(t[i], 0, 'f', 5)
                                .arg(s[i], 0, 'f', 5)));
    const auto p = MainPoints(l);
    const auto q = MainPoints(k);
    for (std::size_t i = 0; i < p.size(); ++i)
        QVERIFY2(Dist(q[i], map(p[i])) <= kPoint,
                 qPrintable(
                     QString("%1 off by %2 m").arg(kMainPointNames[i]).arg(Dist(q[i], map(p[i])))));
    if (l.HasClothoids) {
        QVERIFY(std::fabs(WrapAngle(k.Tangent1Direction - map.Direction(l.Tangent1Direction))) <=
                kAngle);
        QVERIFY(std::fabs(WrapAngle(k.Tangent2Direction - map.Direction(l.Tangent2Direction))) <=
                kAngle);
    }
}

} // namespace

class SolverPropertiesTest : public QObject {
    Q_OBJECT
  private slots:
    void mirrorGivesTheMirroredLayout_data();
    void mirrorGivesTheMirroredLayout();
    void reversalRunsTheSameCurveBackwards_data();
    void reversalRunsTheSameCurveBackwards();
    void rotationAndShiftKeepEveryElement_data();
    void rotationAndShiftKeepEveryElement();
};

void SolverPropertiesTest::mirrorGivesTheMirroredLayout_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("A1");
    QTest::addColumn<float>("A2");
    QTest::addColumn<PlanMap>("mirror");
    // Mirrors in lines through the origin map 32-bit coordinates exactly onto 32-bit ones; the
    // diagonal turns a north-south tangent into one due east or west.
    const struct {
        const char* name;
        PlanMap map;
    } mirrors[] = {{"u -> -u", {-1, 0, 0, 1, {0, 0}}},
                   {"v -> -v", {1, 0, 0, -1, {0, 0}}},
                   {"u <-> v", {0, 1, 1, 0, {0, 0}}}};
    for (const Design& d : Designs())
        for (const auto& m : mirrors)
            QTest::addRow("%s, %s", d.name, m.name) << d.polygon << d.A1 << d.A2 << m.map;
}

void SolverPropertiesTest::mirrorGivesTheMirroredLayout() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, A1);
    QFETCH(float, A2);
    QFETCH(PlanMap, mirror);
    VerifyCarriedOver(polygon, A1, A2, mirror, true);
}

void SolverPropertiesTest::reversalRunsTheSameCurveBackwards_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("A1");
    QTest::addColumn<float>("A2");
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    for (const Design& d : Designs())
        QTest::newRow(d.name) << d.polygon << d.A1 << d.A2 << d.a1 << d.a2;
}

void SolverPropertiesTest::reversalRunsTheSameCurveBackwards() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, A1);
    QFETCH(float, A2);
    QFETCH(double, a1);
    QFETCH(double, a2);
    const TangentPolygon back{polygon.p2, polygon.w, polygon.p1};
    const Alignment a = LayOut(polygon, kR, A1, A2);
    const Alignment b = LayOut(back, kR, A2, A1);
    const CurveLayout& l = a.layout;
    const CurveLayout& k = b.layout;
    QVERIFY(l.HasArc && k.HasArc);
    QCOMPARE(l.HasClothoids, a1 > 0);
    QCOMPARE(k.HasClothoids, l.HasClothoids);
    QCOMPARE(k.ArcBlock.RightTurn, !l.ArcBlock.RightTurn);
    QVERIFY(std::fabs(k.ArcBlock.DeflectionAngle - l.ArcBlock.DeflectionAngle) <= kAngle);
    VerifySameLengths(Lengths(a, true), Lengths(b, false));

    // The clothoid leaving Punkt 1 is A1's, in either direction: its length along the axis is
    // A1²/R, the one at Punkt 2 is A2²/R.
    const auto s = MainStations(l);
    const auto t = MainStations(k);
    QVERIFY2(std::fabs(s[1] - s[0] - a1 * a1 / kR) <= kLength,
             qPrintable(QString::number(s[1] - s[0])));
    QVERIFY2(std::fabs(s[4] - s[3] - a2 * a2 / kR) <= kLength,
             qPrintable(QString::number(s[4] - s[3])));

    // PK1 ↔ KK2, PLK ↔ KLK, SLK stays, the same centre; a station s becomes L − s.
    const double L = a.endStation;
    const auto p = MainPoints(l);
    const auto q = MainPoints(k);
    const std::size_t mirrored[] = {4, 3, 2, 1, 0, 5};
    for (std::size_t i = 0; i < p.size(); ++i)
        QVERIFY2(Dist(q[i], p[mirrored[i]]) <= kPoint,
                 qPrintable(QString("%1 of the reversed polygon off by %2 m")
                                .arg(kMainPointNames[i])
                                .arg(Dist(q[i], p[mirrored[i]]))));
    for (std::size_t i = 0; i < s.size(); ++i)
        QVERIFY2(std::fabs(t[i] - (L - s[mirrored[i]])) <= kLength,
                 qPrintable(QString("station of %1: %2, expected %3")
                                .arg(kMainPointNames[i])
                                .arg(t[i], 0, 'f', 5)
                                .arg(L - s[mirrored[i]], 0, 'f', 5)));
}

void SolverPropertiesTest::rotationAndShiftKeepEveryElement_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("A1");
    QTest::addColumn<float>("A2");
    QTest::addColumn<PlanMap>("map");
    // Whole turns, quarter turns (a north-south tangent becomes east-west) and odd angles about
    // the vertex, some followed by a shift of a few hundred metres.
    const struct {
        double degrees, du, dv;
    } moves[] = {{0, 250, -375},  {30, 0, 0},  {90, 0, 0},  {137.5, 0, 0},
                 {180, -120, 80}, {222, 0, 0}, {270, 0, 0}, {301, 40, 60}};
    for (const Design& d : Designs())
        for (const auto& m : moves)
            QTest::addRow("%s, %g deg, shift (%g, %g)", d.name, m.degrees, m.du, m.dv)
                << d.polygon << d.A1 << d.A2 << Rotation(m.degrees, d.polygon.w, m.du, m.dv);
}

void SolverPropertiesTest::rotationAndShiftKeepEveryElement() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, A1);
    QFETCH(float, A2);
    QFETCH(PlanMap, map);
    VerifyCarriedOver(polygon, A1, A2, map, false);
}

QTEST_APPLESS_MAIN(SolverPropertiesTest)
#include "test_solver_properties.moc"
