// The route laid out: one vertex as the single design, every curve as the design of its legs,
// joints and stations against the exact axis, the problems named, edits as a whole new layout.
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "design/design.h"
#include "design/factory_design.h"
#include "design/route_layout.h"
#include "tests/support/plan_measures.h"
#include "tests/support/random_designs.h"
#include "tests/support/route_designs.h"

using namespace vz;
using test::Dist;
using test::kNationalGrid;
using test::Legs;
using test::RouteThrough;

Q_DECLARE_METATYPE(vz::RouteInput)

namespace {

constexpr double kPi = std::numbers::pi;

PlanPoint Plus(const PlanPoint& a, const PlanPoint& b) {
    return {a.u + b.u, a.v + b.v};
}

NumberInput Number(double value) {
    return {"", value};
}

// The factory form with the polygon P1, W, P2 (survey points), R, A1, A2 and the criteria
// inputs of `c` typed in.
DesignInputs SingleDesign(const PlanPoint& p1, const PlanPoint& w, const PlanPoint& p2, float R,
                          float A1, float A2, const CriteriaInput& c) {
    DesignInputs in = FactoryDesignInputs('.');
    in.point1 = {Number(p1.v), Number(p1.u)};
    in.vertex = {Number(w.v), Number(w.u)};
    in.point2 = {Number(p2.v), Number(p2.u)};
    in.radius = Number(R);
    in.a1 = Number(A1);
    in.a2 = Number(A2);
    in.speed = Number(c.V);
    in.k = Number(c.k);
    in.rampGradient = Number(c.p);
    in.b = Number(c.b);
    in.crossFall = Number(c.i);
    in.hmin = Number(c.Hmin);
    in.hmax = Number(c.Hmax);
    in.useW2 = c.useW2;
    in.useW3 = c.useW3;
    in.useW4 = c.useW4;
    in.useW5 = c.useW5;
    return in;
}

// Every number of an alignment with its layout, floats widened exactly, flags as 0 or 1.
std::vector<double> Numbers(const Alignment& a) {
    const CurveLayout& l = a.layout;
    const ArcBlock& b = l.ArcBlock;
    std::vector<double> x{l.VertexU,
                          l.VertexV,
                          l.VertexStation,
                          double(l.HasArc),
                          b.ArcStartU,
                          b.ArcStartV,
                          b.ArcEndU,
                          b.ArcEndV,
                          b.ArcMidU,
                          b.ArcMidV,
                          double(b.CentreQuadrant),
                          b.CentreU,
                          b.CentreV,
                          b.Radius,
                          b.ArcStartAngle,
                          b.ArcEndAngle,
                          double(b.RightTurn),
                          b.ExternalB,
                          b.TangentT,
                          b.ArcLength,
                          b.DeflectionAngle,
                          l.ArcStartStation,
                          l.ArcEndStation,
                          l.ArcMidStation,
                          double(l.HasClothoids)};
    for (const ClothoidElements* e : {&l.Clothoid1, &l.Clothoid2}) {
        x.insert(x.end(), {e->R, e->A, e->L, e->t, e->X, e->Y, e->H, e->Xs, e->Ys, e->T, e->Td,
                           e->Tk, e->N, e->U, e->V});
    }
    x.insert(x.end(), {l.Clothoid1EndU,
                       l.Clothoid1EndV,
                       l.Clothoid1StartU,
                       l.Clothoid1StartV,
                       l.AMin,
                       l.AMax,
                       l.Clothoid1StartStation,
                       l.Clothoid1EndStation,
                       double(l.Clothoid1Mirrored),
                       l.Tangent1Direction,
                       l.Tangent1Length,
                       l.Clothoid2EndU,
                       l.Clothoid2EndV,
                       l.Clothoid2StartU,
                       l.Clothoid2StartV,
                       l.Clothoid2EndStation,
                       l.Clothoid2StartStation,
                       double(l.Clothoid2Mirrored),
                       l.Tangent2Direction,
                       l.Tangent2Length,
                       a.p1.u,
                       a.p1.v,
                       a.w.u,
                       a.w.v,
                       a.p2.u,
                       a.p2.v,
                       a.startStation,
                       a.endStation});
    return x;
}

// The index of the first number whose bits differ, or −1 when every bit agrees.
int FirstDifference(const Alignment& a, const Alignment& b) {
    const std::vector<double> x = Numbers(a), y = Numbers(b);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(x[i]) != std::bit_cast<std::uint64_t>(y[i])) {
            return static_cast<int>(i);
        }
    }
    return a.layout.ArcBlock.CaseLabel == b.layout.ArcBlock.CaseLabel ? -1 : 999;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The points of the layout that the solver placed, in survey coordinates.
std::vector<PlanPoint> SurveyPoints(const CurveLayout& l, const PlanPoint& origin) {
    const ArcBlock& b = l.ArcBlock;
    std::vector<PlanPoint> p{{l.VertexU, l.VertexV},
                             {b.ArcStartU, b.ArcStartV},
                             {b.ArcEndU, b.ArcEndV},
                             {b.ArcMidU, b.ArcMidV},
                             {b.CentreU, b.CentreV}};
    if (l.HasClothoids) {
        p.insert(p.end(), {{l.Clothoid1StartU, l.Clothoid1StartV},
                           {l.Clothoid1EndU, l.Clothoid1EndV},
                           {l.Clothoid2StartU, l.Clothoid2StartV},
                           {l.Clothoid2EndU, l.Clothoid2EndV}});
    }
    for (PlanPoint& q : p) {
        q = Plus(q, origin);
    }
    return p;
}

// A named main point of the plan's layout: its point in survey coordinates and its route
// station.
struct PlanMainPoint {
    std::string name;
    PlanPoint point;
    double station = 0;
};

std::vector<PlanMainPoint> PlanMainPoints(const RouteLayout& route) {
    std::vector<PlanMainPoint> out;
    const std::size_t n = route.Curves().size();
    for (std::size_t i = 0; i < n; ++i) {
        const RouteCurve& c = route.Curves()[i];
        const CurveLayout& l = c.alignment.layout;
        const ArcBlock& b = l.ArcBlock;
        if (!l.HasArc) continue;
        const auto add = [&](MainPointKind kind, double u, double v, float station) {
            out.push_back(
                {MainPointName(kind, i, n), Plus({u, v}, route.Origin()), c.stationBase + station});
        };
        if (l.HasClothoids)
            add(MainPointKind::PK, l.Clothoid1StartU, l.Clothoid1StartV, l.Clothoid1StartStation);
        add(MainPointKind::PLK, b.ArcStartU, b.ArcStartV, l.ArcStartStation);
        add(MainPointKind::SLK, b.ArcMidU, b.ArcMidV, l.ArcMidStation);
        add(MainPointKind::KLK, b.ArcEndU, b.ArcEndV, l.ArcEndStation);
        if (l.HasClothoids)
            add(MainPointKind::KK, l.Clothoid2StartU, l.Clothoid2StartV, l.Clothoid2StartStation);
    }
    return out;
}

// The routes every property below is checked on: 2 to 6 vertices turning left and right, as
// reverse curves (the next turns the other way) and same-sense ones, unequal A, a plain arc,
// near the origin and on the national grid, a start station far along, and Punkt 1 and 2
// inside the curves at the route's ends.
void AddRouteRows() {
    QTest::addColumn<RouteInput>("route");
    const PlanPoint o{-300, -200};
    QTest::newRow("2 vertices, right then left (reverse)")
        << RouteThrough(Legs(o, 0.9, {500, 600, 450}, {-0.6, 0.7}), 300, 150, 150);
    QTest::newRow("2 vertices, left and left (same sense)")
        << RouteThrough(Legs(o, 0.2, {450, 550, 500}, {0.5, 0.8}), 250, 140, 130);
    RouteInput three =
        RouteThrough(Legs(o, 4.0, {400, 500, 520, 380}, {0.9, 0.4, -1.1}), 200, 120, 110);
    three.vertices[1] = {three.vertices[1].point, 400, 0, 0}; // a plain arc
    QTest::newRow("3 vertices, left, left plain arc, right") << three;
    QTest::newRow("4 vertices on the national grid") << RouteThrough(
        Legs(kNationalGrid, 2.5, {600, 700, 650, 700, 500}, {-0.5, 0.6, 0.45, -0.7}), 300, 160,
        150);
    RouteInput five = RouteThrough(
        Legs(o, 1.3, {500, 400, 420, 450, 460, 500}, {0.5, -0.5, -0.6, 0.6, 0.55}), 280, 135, 150);
    five.startStation = 125300.5;
    QTest::newRow("5 vertices from km 125.3") << five;
    QTest::newRow("6 vertices, tangents north and south") << RouteThrough(
        Legs(o, kPi / 2, {400, 450, 480, 400, 460, 420, 400}, {-0.7, 0.7, 0.5, -0.5, -0.6, 0.6}),
        220, 125, 120);
    // Punkt 1 and Punkt 2 20 m and 30 m from their vertices, inside the curves: moved out.
    QTest::newRow("3 vertices, Punkt 1 and 2 inside the end curves")
        << RouteThrough(Legs(o, 2.0, {20, 500, 550, 30}, {0.6, -0.5, 0.7}), 300, 150, 150);
}

RouteInput Reversed(const RouteInput& in) {
    RouteInput r = in;
    r.start = in.end;
    r.end = in.start;
    r.vertices.assign(in.vertices.rbegin(), in.vertices.rend());
    for (RouteVertex& v : r.vertices) {
        std::swap(v.a1, v.a2);
    }
    return r;
}

} // namespace

class RouteLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void oneVertexIsTheSingleDesign();
    void eachCurveIsTheDesignOfItsLegs_data() { AddRouteRows(); }
    void eachCurveIsTheDesignOfItsLegs();
    void jointsAndStationsAgreeWithTheExactAxis_data() { AddRouteRows(); }
    void jointsAndStationsAgreeWithTheExactAxis();
    void reversedRouteRunsBackwards_data() { AddRouteRows(); }
    void reversedRouteRunsBackwards();
    void nationalGridKeepsMillimetres();
    void problemsAreNamed_data();
    void problemsAreNamed();
    void editsEqualTheWholeLayout();
    void editsSolveOnlyWhatChanged();
    void largeStartStationsStayExact();
    void thousandVerticesAreLaid();
};

// Random one-vertex designs (near the origin and on the national grid, tangents of any
// direction, R from 10 m to 3 km, A inside and beyond the criteria's range, plain arcs, no
// arc, points inside the curve, now and then a straight or folded-back polygon, every switch
// of the criteria): the route's curve is the single design's alignment bit for bit, with its
// frame, range and validity.
void RouteLayoutTest::oneVertexIsTheSingleDesign() {
    test::Random r(7);
    int compared = 0;
    for (int k = 0; k < 600; ++k) {
        const bool grid = r.Chance(0.4);
        const PlanPoint w =
            grid ? Plus(kNationalGrid, {r.Uniform(-3000, 3000), r.Uniform(-3000, 3000)})
                 : PlanPoint{r.Uniform(-8000, 8000), r.Uniform(-8000, 8000)};
        const double heading = r.Uniform(0, 2 * kPi);
        double turn = (r.Chance(0.5) ? 1 : -1) * r.Uniform(0.02, 3.0);
        if (r.Chance(0.04)) turn = r.Chance(0.5) ? 0 : kPi;
        const double e1 = r.Chance(0.1) ? r.Uniform(2, 30) : r.Uniform(20, 3000);
        const double e2 = r.Chance(0.1) ? r.Uniform(2, 30) : r.Uniform(20, 3000);
        const PlanPoint p1{w.u - e1 * std::cos(heading), w.v - e1 * std::sin(heading)};
        const PlanPoint p2{w.u + e2 * std::cos(heading + turn),
                           w.v + e2 * std::sin(heading + turn)};
        const float R = r.Chance(0.04) ? 0.05f : static_cast<float>(r.Uniform(10, 3000));
        const double largest = R * std::sqrt(std::fabs(turn));
        const float A1 = r.Chance(0.1) ? 0.f : static_cast<float>(r.Uniform(0, 1.5) * largest);
        const float A2 = static_cast<float>(r.Uniform(0, 1.5) * largest);
        CriteriaInput c = test::FactoryCriteria(R);
        c.V = static_cast<float>(50 + 10 * r.Below(4));
        c.k = r.Chance(0.5) ? 0.5f : 0.6f;
        c.Hmin = static_cast<float>(r.Uniform(0.3, 1.0));
        c.Hmax = static_cast<float>(r.Uniform(1.5, 3.0));
        c.useW2 = r.Chance(0.8);
        c.useW3 = r.Chance(0.5);
        c.useW4 = r.Chance(0.5);
        c.useW5 = r.Chance(0.5);
        const DesignInputs in = SingleDesign(p1, w, p2, R, A1, A2, c);
        const Design d = ComputeAxis(in, false);

        RouteInput route;
        route.start = p1;
        route.vertices = {{w, R, A1, A2}};
        route.end = p2;
        route.criteria = c;
        const RouteLayout laid(route);
        const QString where = QString("design %1").arg(k);
        QVERIFY2(laid.Valid() == d.geometryValid, qPrintable(where));
        if (!d.geometryValid) continue;
        QVERIFY2(SameBits(laid.Origin().u, d.origin.u) && SameBits(laid.Origin().v, d.origin.v),
                 qPrintable(where));
        const RouteCurve& curve = laid.Curves().front();
        const int difference = FirstDifference(curve.alignment, d.alignment);
        QVERIFY2(difference < 0, qPrintable(where + QString(", number %1").arg(difference)));
        QVERIFY(SameBits(curve.range.Amin, d.range.Amin) &&
                SameBits(curve.range.Amax, d.range.Amax));
        QVERIFY(SameBits(curve.criteria.gamma, d.criteria.gamma));
        QCOMPARE(curve.messages, d.messages);
        QCOMPARE(curve.stationBase, 0.0);
        QVERIFY(SameBits(laid.EndStation(), d.alignment.endStation));
        ++compared;
    }
    QVERIFY(compared > 500);
}

// Curve i is the single design whose Punkt 1, W and Punkt 2 are the point before Wi, Wi and
// the point after it: every point the solver placed (in survey coordinates), every element,
// the range of A and the solver's messages.
void RouteLayoutTest::eachCurveIsTheDesignOfItsLegs() {
    QFETCH(RouteInput, route);
    const RouteLayout laid(route);
    QVERIFY(laid.Valid());
    const std::size_t n = route.vertices.size();
    QCOMPARE(laid.Curves().size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const RouteVertex& v = route.vertices[i];
        const PlanPoint before = i == 0 ? route.start : route.vertices[i - 1].point;
        const PlanPoint after = i + 1 == n ? route.end : route.vertices[i + 1].point;
        const Design d = ComputeAxis(
            SingleDesign(before, v.point, after, v.radius, v.a1, v.a2, route.criteria), false);
        QVERIFY(d.computed);
        const CurveLayout& want = d.alignment.layout;
        const RouteCurve& curve = laid.Curves()[i];
        const CurveLayout& got = curve.alignment.layout;
        QVERIFY(got.HasArc && got.HasClothoids == want.HasClothoids);
        const std::vector<PlanPoint> gotPoints = SurveyPoints(got, laid.Origin());
        const std::vector<PlanPoint> wantPoints = SurveyPoints(want, d.origin);
        QCOMPARE(gotPoints.size(), wantPoints.size());
        for (std::size_t k = 0; k < gotPoints.size(); ++k) {
            QVERIFY2(Dist(gotPoints[k], wantPoints[k]) < 1e-6,
                     qPrintable(QString("W%1, point %2").arg(i + 1).arg(k)));
        }
        for (const auto& [a, b] : {std::pair{&got.Clothoid1, &want.Clothoid1},
                                   std::pair{&got.Clothoid2, &want.Clothoid2}}) {
            QCOMPARE(a->A, b->A);
            QCOMPARE(a->L, b->L);
            QCOMPARE(a->T, b->T);
        }
        QCOMPARE(got.ArcBlock.ArcLength, want.ArcBlock.ArcLength);
        QCOMPARE(got.ArcBlock.DeflectionAngle, want.ArcBlock.DeflectionAngle);
        QCOMPARE(got.ArcBlock.RightTurn, want.ArcBlock.RightTurn);
        QCOMPARE(got.ArcBlock.CaseLabel, want.ArcBlock.CaseLabel);
        QCOMPARE(got.Tangent1Length, want.Tangent1Length);
        QCOMPARE(got.Tangent2Length, want.Tangent2Length);
        QCOMPARE(curve.range.Amin, d.range.Amin);
        QCOMPARE(curve.range.Amax, d.range.Amax);
        QCOMPARE(curve.messages, d.messages);
    }
}

// How far the plan's 32-bit layout may lie from the exact axis: its tangent directions add
// 3.14159 or 6.28318 for π and 2π, which turns a clothoid's frame by up to 5.3e-6 rad and
// moves its start along the tangent by up to 2 mm over the reach of these curves, and each
// station is rounded to 32 bits on the way (see test_solver_properties). A wrong curve, joint
// or station base is off by metres.
constexpr double kPlanTolerance = 2.5e-3;

// The plan's route against the exact axis of the same vertices, R and A (an evaluator of its
// own, in double): every main point where the exact one lies, the stations of each curve and
// of each tangent between curves as long as the exact ones, the first station the start
// station and the whole route as long as the exact axis; at every joint the curve before and
// the curve after give the same point (1 mm).
void RouteLayoutTest::jointsAndStationsAgreeWithTheExactAxis() {
    QFETCH(RouteInput, route);
    const RouteLayout laid(route);
    QVERIFY(laid.Valid());
    const auto exact = ExactAlignment::Build(laid.Exact());
    QVERIFY(exact.has_value());
    const std::vector<PlanMainPoint> plan = PlanMainPoints(laid);
    const std::vector<MainPoint>& want = exact->MainPoints();
    QCOMPARE(plan.size(), want.size());
    for (std::size_t k = 0; k < plan.size(); ++k) {
        QCOMPARE(plan[k].name, want[k].name);
        QVERIFY2(Dist(plan[k].point, want[k].point) < kPlanTolerance,
                 qPrintable(QString("%1: %2 m")
                                .arg(want[k].name.c_str())
                                .arg(Dist(plan[k].point, want[k].point))));
        if (k == 0) continue;
        const double planStep = plan[k].station - plan[k - 1].station;
        const double exactStep = want[k].station - want[k - 1].station;
        QVERIFY2(
            std::fabs(planStep - exactStep) < kPlanTolerance,
            qPrintable(QString("%1: %2 m").arg(want[k].name.c_str()).arg(planStep - exactStep)));
    }
    QCOMPARE(laid.Curves().front().stationBase, route.startStation);
    const double first = plan.front().station - route.startStation;
    QVERIFY(std::fabs(first - (want.front().station - exact->StartStation())) < kPlanTolerance);
    const double length = laid.EndStation() - laid.StartStation();
    QVERIFY2(std::fabs(length - exact->Length()) < kPlanTolerance * route.vertices.size(),
             qPrintable(QString::number(length - exact->Length())));
    for (std::size_t i = 1; i < laid.Curves().size(); ++i) {
        const RouteCurve& before = laid.Curves()[i - 1];
        const RouteCurve& after = laid.Curves()[i];
        const PlanPoint end =
            PointAtStation(before.alignment, after.stationBase - before.stationBase);
        const PlanPoint start = PointAtStation(after.alignment, 0);
        QVERIFY(Dist(end, start) < 1e-3);
        QVERIFY(Dist(laid.PointAt(after.stationBase), start) == 0);
        QCOMPARE(laid.CurveIndexAt(after.stationBase), i);
        QCOMPARE(laid.CurveIndexAt(after.stationBase - 1e-6), i - 1);
    }
}

// The route from its end to its start with A1 and A2 swapped: the same main points in the
// opposite order (2.5 mm: the 32-bit solver meets the mirrored polygon in other quadrants of
// its angles, see test_solver_properties), the same length.
void RouteLayoutTest::reversedRouteRunsBackwards() {
    QFETCH(RouteInput, route);
    const RouteLayout forward(route);
    const RouteLayout backward(Reversed(route));
    QVERIFY(forward.Valid() && backward.Valid());
    const std::vector<PlanMainPoint> a = PlanMainPoints(forward);
    const std::vector<PlanMainPoint> b = PlanMainPoints(backward);
    QCOMPARE(a.size(), b.size());
    const double length = forward.EndStation() - forward.StartStation();
    for (std::size_t k = 0; k < a.size(); ++k) {
        const PlanMainPoint& back = b[b.size() - 1 - k];
        QVERIFY2(Dist(a[k].point, back.point) < 2.5e-3,
                 qPrintable(
                     QString("%1: %2 m").arg(a[k].name.c_str()).arg(Dist(a[k].point, back.point))));
        const double along = a[k].station - forward.StartStation();
        const double alongBack = length - (back.station - backward.StartStation());
        QVERIFY(std::fabs(along - alongBack) < 2.5e-3 * route.vertices.size());
    }
    QVERIFY(std::fabs(length - (backward.EndStation() - backward.StartStation())) <
            2.5e-3 * route.vertices.size());
}

// A route on the national grid is the same route near the origin moved there: every main
// point and station to the millimetre (each curve is solved in the frame of its own three
// points and moved in double).
void RouteLayoutTest::nationalGridKeepsMillimetres() {
    const std::vector<PlanPoint> near =
        Legs({-800, 300}, 5.5, {700, 900, 650, 800, 700, 600}, {0.6, -0.4, 0.7, -0.8, 0.5});
    std::vector<PlanPoint> far;
    for (const PlanPoint& p : near) {
        far.push_back(Plus(p, kNationalGrid));
    }
    const RouteLayout a(RouteThrough(near, 300, 150, 150));
    const RouteLayout b(RouteThrough(far, 300, 150, 150));
    QVERIFY(a.Valid() && b.Valid());
    // W1 (6 499 696, 5 799 806) rounded to whole kilometres.
    QCOMPARE(b.Origin().u, 6500000.0);
    QCOMPARE(b.Origin().v, 5800000.0);
    const std::vector<PlanMainPoint> pa = PlanMainPoints(a);
    const std::vector<PlanMainPoint> pb = PlanMainPoints(b);
    QCOMPARE(pa.size(), pb.size());
    for (std::size_t k = 0; k < pa.size(); ++k) {
        QVERIFY2(Dist(Plus(pa[k].point, kNationalGrid), pb[k].point) < 1e-3, pa[k].name.c_str());
        QVERIFY(std::fabs(pa[k].station - pb[k].station) < 1e-3);
    }
    QVERIFY(std::fabs(a.EndStation() - b.EndStation()) < 1e-3);
}

void RouteLayoutTest::problemsAreNamed_data() {
    QTest::addColumn<RouteInput>("route");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("comma"); // the message with a decimal comma

    // W2 and W3 of the route below turn 0.6 rad right and 0.7 rad left with R 300, A 150. Their
    // tangent lengths on the leg between them come from the two single designs of their legs
    // (the redraw's own computation): the leg as long as both leaves no tangent.
    const auto route = [](double w2w3) {
        return RouteThrough(Legs({0, 0}, 0.3, {600, 700, w2w3, 600}, {-0.6, -0.6, 0.7}), 300, 150,
                            150);
    };
    const auto tangentLength = [](const RouteInput& in, std::size_t i, bool second) {
        const PlanPoint before = i == 0 ? in.start : in.vertices[i - 1].point;
        const PlanPoint after = i + 1 == in.vertices.size() ? in.end : in.vertices[i + 1].point;
        const RouteVertex& v = in.vertices[i];
        const Design d = ComputeAxis(
            SingleDesign(before, v.point, after, v.radius, v.a1, v.a2, in.criteria), false);
        return second ? d.alignment.layout.Tangent2Length : d.alignment.layout.Tangent1Length;
    };
    const RouteInput sample = route(700);
    const double touching = tangentLength(sample, 1, true) + tangentLength(sample, 2, false);
    const int none = int(RouteProblemKind::None);
    QTest::newRow("curves touching at W2 and W3") << route(touching) << none << 0 << "";
    QTest::newRow("overlap of W2 and W3")
        << route(touching - 12.335) << int(RouteProblemKind::Overlap) << 1
        << "Łuki W2 i W3 zachodzą na siebie o 12,34 m";
    RouteInput within =
        RouteThrough(Legs({0, 0}, 0.3, {600, 700, 700, 600}, {-0.6, -0.6, 0.7}), 300, 150, 150);
    within.start = {within.vertices[0].point.u - 20 * std::cos(0.3),
                    within.vertices[0].point.v - 20 * std::sin(0.3)};
    QTest::newRow("Punkt 1 inside the first curve") << within << none << 0 << "";

    const std::vector<PlanPoint> p = Legs({0, 0}, 0.3, {600, 700, 700, 600}, {-0.6, -0.6, 0.7});
    const PlanPoint w1 = p[1], w3 = p[3];
    const PlanPoint mid{(w1.u + w3.u) / 2, (w1.v + w3.v) / 2};
    std::vector<PlanPoint> q = p;
    q[2] = mid;
    QTest::newRow("W2 on the line W1 W3")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::NoDeflection) << 1
        << "Brak kąta zwrotu w wierzchołku W2";
    q = p;
    q[3] = {q[2].u + 0.5 * (w1.u - q[2].u), q[2].v + 0.5 * (w1.v - q[2].v)};
    QTest::newRow("W3 folds back between W1 and W2")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::NoDeflection) << 1
        << "Brak kąta zwrotu w wierzchołku W2";
    q = p;
    // W2 off the line W1–W3 by 0.05 m over 1300 m: the slopes differ by less than 0.001.
    q[2] = {mid.u - 0.05 * std::sin(0.3), mid.v + 0.05 * std::cos(0.3)};
    QTest::newRow("W2 nearly on the line W1 W3")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::NoDeflection) << 1
        << "Brak kąta zwrotu w wierzchołku W2";
    q = p;
    q[3] = q[2];
    QTest::newRow("W2 and W3 on one spot")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::SamePlace) << 2
        << "W2 i W3 leżą w jednym miejscu";
    q = p;
    q[0] = q[1];
    QTest::newRow("Punkt 1 on W1")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::SamePlace) << 0
        << "Punkt 1 i W1 leżą w jednym miejscu";
    q = p;
    q[4] = q[3];
    QTest::newRow("W3 on Punkt 2")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::SamePlace) << 3
        << "W3 i Punkt 2 leżą w jednym miejscu";
    q = p;
    q[2] = mid;
    q[4] = q[3];
    QTest::newRow("the first of two problems along the route")
        << RouteThrough(q, 300, 150, 150) << int(RouteProblemKind::NoDeflection) << 1
        << "Brak kąta zwrotu w wierzchołku W2";
    QTest::newRow("one vertex, collinear")
        << RouteThrough({{0, 0}, {100, 100}, {250, 250}}, 300, 150, 150)
        << int(RouteProblemKind::NoDeflection) << 0 << "Brak kąta zwrotu w wierzchołku W";

    const int count = int(RouteProblemKind::VertexCount);
    const QString countText = "Trasa musi mieć od 1 do 1000 wierzchołków";
    QTest::newRow("no vertex") << RouteThrough({{0, 0}, {100, 0}}, 300, 150, 150) << count << 0
                               << countText;
    for (const std::size_t n : {1001, 10000}) {
        std::vector<double> lengths(n + 1, 300.0), turns;
        for (std::size_t i = 0; i < n; ++i) {
            turns.push_back(i % 2 ? 0.4 : -0.4);
        }
        QTest::addRow("%zu vertices", n)
            << RouteThrough(Legs({0, 0}, 0, lengths, turns), 200, 100, 100) << count << 0
            << countText;
    }
    const int station = int(RouteProblemKind::StartStation);
    const QString stationText = "Pikieta początkowa poza zakresem od 0 do 10000000 m";
    for (const double s : {-0.01, 1e12, std::numeric_limits<double>::quiet_NaN()}) {
        RouteInput far = route(700);
        far.startStation = s;
        QTest::addRow("start station %g", s) << far << station << 0 << stationText;
    }
}

void RouteLayoutTest::problemsAreNamed() {
    QFETCH(RouteInput, route);
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, comma);
    const RouteLayout laid(route);
    const RouteProblem problem = laid.Problem();
    QCOMPARE(int(problem.kind), kind);
    QCOMPARE(int(problem.index), index);
    QCOMPARE(laid.Valid(), kind == int(RouteProblemKind::None));
    const std::size_t n = route.vertices.size();
    QCOMPARE(QString::fromStdString(RouteProblemText(problem, n, ',')), comma);
    QString point = comma;
    if (problem.kind == RouteProblemKind::Overlap) point.replace("12,34", "12.34");
    QCOMPARE(QString::fromStdString(RouteProblemText(problem, n, '.')), point);
    // The leg was made from tangent lengths of W3 at 700 m from W2; W3 nearer along the same
    // line rounds to other 32-bit coordinates, which moves them by micrometres.
    if (problem.kind == RouteProblemKind::Overlap) {
        QVERIFY2(std::fabs(problem.overlap - 12.335) < 1e-4,
                 qPrintable(QString::number(problem.overlap)));
    }
    if (QTest::currentDataTag() == QString("curves touching at W2 and W3")) {
        QVERIFY(std::fabs(laid.TangentLeft(2)) < 1e-4);
    }
}

// Random edits of a route of eight vertices (R and A steps, moved vertices and ends, a new
// start station, edits that make curves overlap and take them apart again, a move onto the
// national grid, which changes the route's frame): after each, the layout kept up to date is
// bit for bit a layout made from scratch of the same inputs.
void RouteLayoutTest::editsEqualTheWholeLayout() {
    test::Random r(11);
    RouteInput in =
        RouteThrough(Legs({100, 200}, 0.4, {500, 520, 480, 510, 530, 490, 500, 520, 500},
                          {0.5, -0.5, 0.6, -0.4, 0.5, -0.6, 0.45, -0.5}),
                     300, 150, 150);
    RouteLayout kept(in);
    for (int step = 0; step < 300; ++step) {
        const std::size_t i = static_cast<std::size_t>(r.Below(8));
        RouteVertex v = in.vertices[i];
        switch (r.Below(6)) {
        case 0:
            v.radius = static_cast<float>(r.Uniform(150, 900));
            break;
        case 1:
            v.a1 = static_cast<float>(r.Uniform(0, 250));
            v.a2 = static_cast<float>(r.Uniform(100, 250));
            break;
        case 2:
            v.point = Plus(v.point, {r.Uniform(-150, 150), r.Uniform(-150, 150)});
            break;
        case 3:
            in.start = Plus(in.start, {r.Uniform(-200, 200), r.Uniform(-200, 200)});
            break;
        case 4:
            in.startStation = r.Chance(0.2) ? -5 : r.Uniform(0, 2e6);
            break;
        case 5:
            in.end = r.Chance(0.1) ? kNationalGrid : Plus(in.end, {r.Uniform(-200, 200), 0});
            break;
        }
        const bool single = !(v == in.vertices[i]);
        in.vertices[i] = v;
        if (single && r.Chance(0.5)) {
            kept.SetVertex(i, v);
        } else {
            kept.Update(in);
        }
        const RouteLayout whole(in);
        const QString where = QString("step %1").arg(step);
        QVERIFY2(kept.Problem() == whole.Problem(), qPrintable(where));
        QVERIFY2(SameBits(kept.EndStation(), whole.EndStation()), qPrintable(where));
        QVERIFY(SameBits(kept.Origin().u, whole.Origin().u) &&
                SameBits(kept.Origin().v, whole.Origin().v));
        for (std::size_t k = 0; k < 8; ++k) {
            const RouteCurve& a = kept.Curves()[k];
            const RouteCurve& b = whole.Curves()[k];
            QVERIFY2(FirstDifference(a.alignment, b.alignment) < 0,
                     qPrintable(where + QString(", W%1").arg(k + 1)));
            QVERIFY(SameBits(a.stationBase, b.stationBase));
            QVERIFY(a.laid == b.laid && SameBits(a.T1, b.T1) && SameBits(a.T2, b.T2));
            QVERIFY(SameBits(a.range.Amin, b.range.Amin) && SameBits(a.range.Amax, b.range.Amax));
            // The points the plan draws the curve with follow every re-lay.
            if (a.laid) {
                QVERIFY(a.chords && b.chords);
                QVERIFY(std::memcmp(a.chords->clothoids.data(), b.chords->clothoids.data(),
                                    sizeof a.chords->clothoids) == 0);
                QVERIFY(a.chords->arc.size() == b.chords->arc.size() &&
                        std::equal(a.chords->arc.begin(), a.chords->arc.end(),
                                   b.chords->arc.begin(),
                                   [](const PlanPoint& p, const PlanPoint& q) {
                                       return SameBits(p.u, q.u) && SameBits(p.v, q.v);
                                   }));
            }
        }
        for (std::size_t leg = 0; leg <= 8; ++leg) {
            QVERIFY(SameBits(kept.TangentLeft(leg), whole.TangentLeft(leg)));
        }
    }
}

// An R step solves one curve; a moved vertex three (its own and its neighbours', whose legs
// end at it); a new start station none. Counted by the solver runs of the layout.
void RouteLayoutTest::editsSolveOnlyWhatChanged() {
    RouteLayout route(test::WindingRoute(50));
    QCOMPARE(route.Solves(), std::size_t{50});
    RouteVertex v = route.Input().vertices[25];
    v.radius += 1;
    route.SetVertex(25, v);
    QCOMPARE(route.Solves(), std::size_t{51});
    v.point.u += 3;
    route.SetVertex(25, v);
    QCOMPARE(route.Solves(), std::size_t{54});
    RouteInput in = route.Input();
    in.startStation = 1000;
    in.vertices[49].a2 = 160;
    route.Update(in);
    QCOMPARE(route.Solves(), std::size_t{55});
    QCOMPARE(route.Curves().front().stationBase, 1000.0);
}

// Stations far along stay exact: the bases are doubles, only the short distances within each
// curve are 32-bit. A start station of 9 999 000,25 m moves every base by exactly that
// (where 32-bit stations would be 0.5 m apart).
void RouteLayoutTest::largeStartStationsStayExact() {
    RouteInput in = test::WindingRoute(12);
    const RouteLayout zero(in);
    in.startStation = 9999000.25;
    const RouteLayout far(in);
    QVERIFY(far.Valid());
    for (std::size_t i = 0; i < 12; ++i) {
        const double moved = far.Curves()[i].stationBase - zero.Curves()[i].stationBase;
        QVERIFY2(std::fabs(moved - in.startStation) < 1e-8,
                 qPrintable(QString::number(moved, 'g', 17)));
    }
    QVERIFY(std::fabs(far.EndStation() - zero.EndStation() - in.startStation) < 1e-8);
    const double s = far.Curves()[5].stationBase + 10;
    QVERIFY(Dist(far.PointAt(s), zero.PointAt(s - in.startStation)) < 1e-6);
}

// The largest route: a thousand vertices are laid, valid and as long as their exact axis (10 000
// are refused at once, see problemsAreNamed).
void RouteLayoutTest::thousandVerticesAreLaid() {
    const RouteLayout route(test::WindingRoute(kMaxRouteVertices));
    QVERIFY(route.Valid());
    QCOMPARE(route.Curves().size(), kMaxRouteVertices);
    const auto exact = ExactAlignment::Build(route.Exact());
    QVERIFY(exact.has_value());
    QCOMPARE(exact->Curves().size(), kMaxRouteVertices);
    // Each curve's 32-bit stations differ from the exact ones by tenths of a millimetre either
    // way; over 1000 curves and 420 km they add up to 4.8 mm. A station base lost or counted
    // twice is off by hundreds of metres.
    const double gap = route.EndStation() - route.StartStation() - exact->Length();
    QVERIFY2(std::fabs(gap) < 0.02, qPrintable(QString::number(gap)));
}

QTEST_APPLESS_MAIN(RouteLayoutTest)
#include "test_route_layout.moc"
