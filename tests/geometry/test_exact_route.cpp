// The exact axis of a route: against an integration of its own, joints, each curve as its own
// single design, the route run backwards, the names of the main points, the limits.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/exact_alignment.h"
#include "tests/support/plan_measures.h"
#include "tests/support/route_designs.h"

using namespace vz;
using test::Dist;
using test::DistanceFromLine;
using test::kNationalGrid;
using test::Legs;

Q_DECLARE_METATYPE(vz::ExactRoute)

namespace {

using LD = long double;
constexpr LD kPiL = std::numbers::pi_v<long double>;
constexpr double kPi = std::numbers::pi;

constexpr double kPointTolerance = 1e-4; // 0.1 mm
constexpr double kAngleTolerance = 1e-6; // 1 µrad

double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// Simpson's rule on 64 panels between a and b, in long double: the heading below is smooth
// between its breakpoints, where the panels end.
LD Integrate(const std::function<LD(LD)>& f, LD a, LD b) {
    if (b <= a) return 0;
    constexpr int n = 64;
    const LD h = (b - a) / n;
    LD sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) {
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    }
    return sum * h / 3;
}

// The route's vertices with R and A1, A2; the points from Punkt 1 along legs of the given
// lengths and turns.
ExactRoute Route(PlanPoint from, double heading, const std::vector<double>& lengths,
                 const std::vector<double>& turns, const std::vector<ExactVertex>& curves,
                 double start = 0) {
    const std::vector<PlanPoint> p = Legs(from, heading, lengths, turns);
    ExactRoute r{p.front(), {}, p.back(), start};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        r.vertices.push_back({p[i + 1], curves[i].R, curves[i].A1, curves[i].A2});
    }
    return r;
}

// T1 or T2 of a curve turning `turn` rad with R, A1, A2, from a single design of its own.
double TangentLength(double turn, const ExactVertex& c, bool second) {
    const ExactDesign d{
        {-5000, 0}, {0, 0}, {5000 * std::cos(turn), 5000 * std::sin(turn)}, c.R, c.A1, c.A2, 0};
    const auto ex = ExactAlignment::Build(d);
    const std::vector<MainPoint>& m = ex->MainPoints();
    return Dist({0, 0}, second ? m.back().point : m.front().point);
}

// The axis worked out apart from the library: at every vertex the heading turns from the leg
// before (θin) to the leg after (θout) through θin + σs²/(2A1²) on clothoid 1, by s/R on the
// arc and θout − σ(L2 − s)²/(2A2²) on clothoid 2; the station where each curve starts is the
// axis's own, and everything else follows from R, A and the vertices. Points are
// ∫(cos θ, sin θ) ds from Punkt 1.
struct ReferenceRoute {
    struct Curve {
        LD thetaIn = 0, thetaOut = 0, A1 = 0, A2 = 0, R = 0;
        int sigma = 1;
        LD sPK = 0, sPLK = 0, sKLK = 0, sKK = 0;
    };
    std::vector<Curve> curves;
    LD s0 = 0;
    PlanPoint start;

    ReferenceRoute(const ExactRoute& r, const ExactAlignment& ex) {
        s0 = ex.StartStation();
        start = ex.StartPoint();
        const std::size_t n = r.vertices.size();
        std::size_t main = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const PlanPoint& b = i == 0 ? r.start : r.vertices[i - 1].point;
            const PlanPoint& w = r.vertices[i].point;
            const PlanPoint& a = i + 1 == n ? r.end : r.vertices[i + 1].point;
            Curve c;
            c.thetaIn = std::atan2(static_cast<LD>(w.v) - b.v, static_cast<LD>(w.u) - b.u);
            const LD out = std::atan2(static_cast<LD>(a.v) - w.v, static_cast<LD>(a.u) - w.u);
            const LD turn = std::remainder(out - c.thetaIn, 2 * kPiL);
            c.sigma = turn > 0 ? 1 : -1;
            c.thetaOut = c.thetaIn + turn;
            const ExactVertex& v = r.vertices[i];
            const bool clothoids = v.A1 > 0.01 && v.A2 > 0.01;
            c.R = v.R;
            c.A1 = clothoids ? v.A1 : 0;
            c.A2 = clothoids ? v.A2 : 0;
            const LD L1 = clothoids ? c.A1 * c.A1 / c.R : 0;
            const LD L2 = clothoids ? c.A2 * c.A2 / c.R : 0;
            c.sPK = ex.MainPoints()[main].station;
            c.sPLK = c.sPK + L1;
            c.sKLK = c.sPLK + c.R * (std::fabs(turn) - L1 / (2 * c.R) - L2 / (2 * c.R));
            c.sKK = c.sKLK + L2;
            main += clothoids ? 5 : 3;
            curves.push_back(c);
        }
    }
    LD Heading(LD s) const {
        for (const Curve& c : curves) {
            if (s <= c.sPK) return c.thetaIn;
            if (s <= c.sPLK)
                return c.thetaIn + c.sigma * (s - c.sPK) * (s - c.sPK) / (2 * c.A1 * c.A1);
            if (s <= c.sKLK)
                return c.thetaIn + c.sigma * ((c.sPLK - c.sPK) / (2 * c.R) + (s - c.sPLK) / c.R);
            if (s <= c.sKK)
                return c.thetaOut - c.sigma * (c.sKK - s) * (c.sKK - s) / (2 * c.A2 * c.A2);
        }
        return curves.back().thetaOut;
    }
    // Points at each of the increasing stations `at`.
    std::vector<PlanPoint> Points(const std::vector<LD>& at) const {
        std::vector<LD> breaks;
        for (const Curve& c : curves) {
            breaks.insert(breaks.end(), {c.sPK, c.sPLK, c.sKLK, c.sKK});
        }
        std::vector<PlanPoint> out;
        LD u = start.u, v = start.v, s = s0;
        const auto cosH = [this](LD x) { return std::cos(Heading(x)); };
        const auto sinH = [this](LD x) { return std::sin(Heading(x)); };
        std::size_t next = 0;
        for (const LD target : at) {
            while (true) {
                while (next < breaks.size() && breaks[next] <= s) {
                    ++next;
                }
                const LD to = next < breaks.size() && breaks[next] < target ? breaks[next] : target;
                if (to <= s) break;
                u += Integrate(cosH, s, to);
                v += Integrate(sinH, s, to);
                s = to;
            }
            out.push_back({static_cast<double>(u), static_cast<double>(v)});
        }
        return out;
    }
};

// Routes of 2 to 6 vertices: left and right, reverse curves and same-sense neighbours,
// unequal A, a plain arc, curves meeting with no tangent between them, the national grid and
// a start station far along, Punkt 1 and 2 inside the curves at the route's ends.
void AddRouteRows() {
    QTest::addColumn<ExactRoute>("route");
    const PlanPoint o{-300, -200};
    QTest::newRow("2 vertices, right then left (reverse)")
        << Route(o, 0.9, {500, 600, 450}, {-0.6, 0.7}, {{{}, 300, 150, 150}, {{}, 300, 170, 140}});
    QTest::newRow("2 vertices, left and left (same sense)")
        << Route(o, 0.2, {450, 550, 500}, {0.5, 0.8}, {{{}, 250, 140, 130}, {{}, 260, 150, 150}});
    QTest::newRow("3 vertices, a plain arc between")
        << Route(o, 4.0, {400, 500, 520, 380}, {0.9, 0.4, -1.1},
                 {{{}, 200, 120, 110}, {{}, 400, 0, 0}, {{}, 200, 130, 125}});
    QTest::newRow("4 vertices on the national grid, km 12") << Route(
        kNationalGrid, 2.5, {600, 700, 650, 700, 500}, {-0.5, 0.6, 0.45, -0.7},
        {{{}, 300, 160, 150}, {{}, 300, 150, 150}, {{}, 350, 170, 160}, {{}, 300, 150, 150}},
        12000.37);
    // Reverse curves whose clothoids meet at the inflection point: each leg between them as
    // long as T2 of the one and T1 of the other.
    const std::vector<double> turns{0.5, -0.6, 0.7, -0.5};
    const std::vector<ExactVertex> curves{
        {{}, 300, 150, 140}, {{}, 280, 150, 150}, {{}, 320, 160, 150}, {{}, 300, 150, 150}};
    std::vector<double> lengths{400};
    for (std::size_t i = 0; i + 1 < curves.size(); ++i) {
        lengths.push_back(TangentLength(turns[i], curves[i], true) +
                          TangentLength(turns[i + 1], curves[i + 1], false));
    }
    lengths.push_back(400);
    QTest::newRow("4 reverse curves meeting") << Route(o, 1.0, lengths, turns, curves);
    QTest::newRow("6 vertices, north and south, from km 125")
        << Route(o, kPi / 2, {400, 450, 480, 400, 460, 420, 400}, {-0.7, 0.7, 0.5, -0.5, -0.6, 0.6},
                 {{{}, 220, 125, 120},
                  {{}, 220, 120, 125},
                  {{}, 250, 130, 130},
                  {{}, 240, 140, 120},
                  {{}, 220, 125, 125},
                  {{}, 230, 125, 130}},
                 125300.5);
    QTest::newRow("3 vertices, Punkt 1 and 2 inside the end curves")
        << Route(o, 2.0, {20, 500, 550, 30}, {0.6, -0.5, 0.7},
                 {{{}, 300, 150, 150}, {{}, 300, 150, 150}, {{}, 300, 150, 150}});
}

ExactRoute Reversed(const ExactRoute& r) {
    ExactRoute out = r;
    out.start = r.end;
    out.end = r.start;
    out.vertices.assign(r.vertices.rbegin(), r.vertices.rend());
    for (ExactVertex& v : out.vertices) {
        std::swap(v.A1, v.A2);
    }
    return out;
}

} // namespace

class ExactRouteTest : public QObject {
    Q_OBJECT
  private slots:
    void pointsAndDirectionsMatchIntegration_data() { AddRouteRows(); }
    void pointsAndDirectionsMatchIntegration();
    void elementsJoinAlongTheRoute_data() { AddRouteRows(); }
    void elementsJoinAlongTheRoute();
    void eachCurveIsItsSingleDesign_data() { AddRouteRows(); }
    void eachCurveIsItsSingleDesign();
    void reversedRouteIsTheAxisBackwards_data() { AddRouteRows(); }
    void reversedRouteIsTheAxisBackwards();
    void mainPointsCarryTheVertexNumber();
    void nationalGridIsTheRouteMoved();
    void limits_data();
    void limits();
};

// Points and directions at stations spread over the route and on both sides of every joint
// against the integration (0.1 mm, 1 µrad): a gap or a kink where two elements meet, or a
// curve started at the wrong station, shows there. The integration closes onto the legs:
// every curve's end lies on the leg after it and the axis ends at Punkt 2.
void ExactRouteTest::pointsAndDirectionsMatchIntegration() {
    QFETCH(ExactRoute, route);
    const auto ex = ExactAlignment::Build(route);
    QVERIFY(ex.has_value());
    const ReferenceRoute ref(route, *ex);
    std::vector<LD> at;
    for (int i = 0; i <= 120; ++i) {
        at.push_back(ex->StartStation() + ex->Length() * i / 120);
    }
    for (const AlignmentElement& e : ex->Elements()) {
        for (const LD d : {-1e-7L, 0.0L, 1e-7L}) {
            at.push_back(e.startStation + d);
        }
    }
    std::sort(at.begin(), at.end());
    const std::vector<PlanPoint> points = ref.Points(at);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double s = static_cast<double>(at[i]);
        const double gap = Dist(ex->PointAt(s), points[i]);
        QVERIFY2(gap < kPointTolerance,
                 qPrintable(QString("station %1: %2 m").arg(s, 0, 'f', 7).arg(gap)));
        const double turn = AngleGap(ex->DirectionAt(s), static_cast<double>(ref.Heading(at[i])));
        QVERIFY2(turn < kAngleTolerance,
                 qPrintable(QString("station %1: %2 rad").arg(s).arg(turn)));
    }
    const std::size_t n = route.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint& w = route.vertices[i].point;
        const PlanPoint& after = i + 1 == n ? route.end : route.vertices[i + 1].point;
        const PlanPoint kk = ref.Points({ref.curves[i].sKK}).front();
        QVERIFY2(DistanceFromLine(kk, w, after) < kPointTolerance, qPrintable(QString::number(i)));
    }
    QVERIFY(Dist(ref.Points({static_cast<LD>(ex->EndStation())}).front(), ex->EndPoint()) <
            kPointTolerance);
}

// Element after element without a gap (0.1 mm), a kink (1 µrad) or a jump of the stations,
// from the start station to the end station; no element shorter than 1 µm; a line between two
// curves exactly where a tangent is left on their leg.
void ExactRouteTest::elementsJoinAlongTheRoute() {
    QFETCH(ExactRoute, route);
    const auto ex = ExactAlignment::Build(route);
    QVERIFY(ex.has_value());
    const std::vector<AlignmentElement>& el = ex->Elements();
    QCOMPARE(el.front().startStation, route.startStation);
    QVERIFY(Dist(el.front().start, ex->StartPoint()) < 1e-9);
    int lines = 0;
    for (std::size_t i = 0; i < el.size(); ++i) {
        QVERIFY(el[i].length >= 1e-6);
        lines += el[i].kind == ElementKind::Line;
        if (i + 1 == el.size()) break;
        QVERIFY2(Dist(el[i].end, el[i + 1].start) < kPointTolerance,
                 qPrintable(QString::number(i)));
        QVERIFY(AngleGap(el[i].endDirection, el[i + 1].startDirection) < kAngleTolerance);
        QVERIFY(std::fabs(el[i].EndStation() - el[i + 1].startStation) < 2e-6);
    }
    QVERIFY(std::fabs(el.back().EndStation() - ex->EndStation()) < 2e-6);
    QVERIFY(Dist(el.back().end, ex->EndPoint()) < kPointTolerance);
    int tangents = 2; // before the first curve and after the last
    for (std::size_t i = 0; i + 1 < ex->Curves().size(); ++i) {
        tangents += ex->Curves()[i].tangentAfter >= 1e-6;
    }
    QCOMPARE(lines, tangents);
    for (std::size_t k = 1; k < ex->MainPoints().size(); ++k) {
        QVERIFY(ex->MainPoints()[k].station >= ex->MainPoints()[k - 1].station);
    }
}

// Each curve of the route is the single design laid into its two legs (Punkt 1 the point
// before its vertex, Punkt 2 the point after): the same elements and main points, moved
// along by one station offset.
void ExactRouteTest::eachCurveIsItsSingleDesign() {
    QFETCH(ExactRoute, route);
    const auto ex = ExactAlignment::Build(route);
    QVERIFY(ex.has_value());
    std::vector<AlignmentElement> curved;
    for (const AlignmentElement& e : ex->Elements()) {
        if (e.kind != ElementKind::Line) curved.push_back(e);
    }
    std::size_t next = 0, nextMain = 0;
    const std::size_t n = route.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ExactVertex& v = route.vertices[i];
        const PlanPoint before = i == 0 ? route.start : route.vertices[i - 1].point;
        const PlanPoint after = i + 1 == n ? route.end : route.vertices[i + 1].point;
        const auto single =
            ExactAlignment::Build(ExactDesign{before, v.point, after, v.R, v.A1, v.A2, 0});
        QVERIFY(single.has_value());
        double offset = std::numeric_limits<double>::quiet_NaN();
        for (const AlignmentElement& want : single->Elements()) {
            if (want.kind == ElementKind::Line) continue;
            QVERIFY(next < curved.size());
            const AlignmentElement& got = curved[next++];
            QCOMPARE(int(got.kind), int(want.kind));
            QCOMPARE(int(got.turn), int(want.turn));
            QVERIFY(std::fabs(got.length - want.length) < 1e-9);
            QCOMPARE(got.A, want.A);
            QVERIFY(Dist(got.start, want.start) < 1e-6 && Dist(got.end, want.end) < 1e-6);
            QVERIFY(AngleGap(got.startDirection, want.startDirection) < 1e-12);
            if (std::isnan(offset)) offset = got.startStation - want.startStation;
            QVERIFY(std::fabs(got.startStation - want.startStation - offset) < 1e-6);
        }
        for (const MainPoint& want : single->MainPoints()) {
            const MainPoint& got = ex->MainPoints()[nextMain++];
            QVERIFY2(Dist(got.point, want.point) < 1e-6, got.name.c_str());
            QVERIFY(std::fabs(got.station - want.station - offset) < 1e-6);
        }
    }
    QCOMPARE(next, curved.size());
    QCOMPARE(nextMain, ex->MainPoints().size());
}

// The route from Punkt 2 to Punkt 1 with A1 and A2 swapped is the same axis run backwards:
// the point at distance d from the start is the forward point at d from the end, the
// direction turned by π, and the main points come in the opposite order (PK ↔ KK, PŁK ↔ KŁK).
void ExactRouteTest::reversedRouteIsTheAxisBackwards() {
    QFETCH(ExactRoute, route);
    const auto forward = ExactAlignment::Build(route);
    const auto backward = ExactAlignment::Build(Reversed(route));
    QVERIFY(forward.has_value() && backward.has_value());
    const double L = forward->Length();
    QVERIFY(std::fabs(backward->Length() - L) < 1e-6);
    for (int i = 0; i <= 200; ++i) {
        const double d = L * i / 200;
        const PlanPoint a = forward->PointAt(forward->StartStation() + d);
        const PlanPoint b = backward->PointAt(backward->StartStation() + L - d);
        QVERIFY2(Dist(a, b) < 1e-6, qPrintable(QString("%1: %2 m").arg(d).arg(Dist(a, b))));
        const double da = forward->DirectionAt(forward->StartStation() + d);
        const double db = backward->DirectionAt(backward->StartStation() + L - d);
        QVERIFY(AngleGap(da, db + kPi) < 1e-9);
    }
    const std::vector<MainPoint>& ma = forward->MainPoints();
    const std::vector<MainPoint>& mb = backward->MainPoints();
    QCOMPARE(ma.size(), mb.size());
    for (std::size_t k = 0; k < ma.size(); ++k) {
        const MainPoint& back = mb[mb.size() - 1 - k];
        QVERIFY(Dist(ma[k].point, back.point) < 1e-6);
        QCOMPARE(ma[k].name.substr(0, 2) == "PK", back.name.substr(0, 2) == "KK");
    }
}

// On a route of several vertices every main point carries the number of its vertex; a plain
// arc has no PK and KK. One vertex keeps the single curve's names.
void ExactRouteTest::mainPointsCarryTheVertexNumber() {
    const auto ex =
        ExactAlignment::Build(Route({0, 0}, 0.3, {500, 600, 600, 500}, {0.6, -0.7, 0.5},
                                    {{{}, 300, 150, 150}, {{}, 300, 0, 0}, {{}, 300, 150, 150}}));
    QVERIFY(ex.has_value());
    QStringList names;
    for (const MainPoint& m : ex->MainPoints()) {
        names << QString::fromStdString(m.name);
    }
    QCOMPARE(names, QStringList({"PK1", "PŁK1", "ŚŁK1", "KŁK1", "KK1", "PŁK2", "ŚŁK2", "KŁK2",
                                 "PK3", "PŁK3", "ŚŁK3", "KŁK3", "KK3"}));
    QCOMPARE(ex->Curves().size(), std::size_t{3});
    QCOMPARE(int(ex->Curves()[1].turn), int(Turn::Right));
    QCOMPARE(ex->CurveTurn(), Turn::Left);
    const auto single =
        ExactAlignment::Build(Route({0, 0}, 0.3, {500, 500}, {0.6}, {{{}, 300, 150, 150}}));
    QStringList one;
    for (const MainPoint& m : single->MainPoints()) {
        one << QString::fromStdString(m.name);
    }
    QCOMPARE(one, QStringList({"PK1", "PŁK", "ŚŁK", "KŁK", "KK2"}));
}

// A route on the national grid is the same route near the origin moved there, to the
// micrometre: every piece is evaluated relative to its own vertex.
void ExactRouteTest::nationalGridIsTheRouteMoved() {
    const std::vector<ExactVertex> curves{
        {{}, 300, 150, 150}, {{}, 280, 140, 150}, {{}, 300, 0, 0}, {{}, 320, 160, 160}};
    const std::vector<double> legs{700, 900, 650, 800, 700};
    const std::vector<double> turns{0.6, -0.4, 0.7, -0.8};
    const auto near = ExactAlignment::Build(Route({-800, 300}, 5.5, legs, turns, curves));
    const auto far = ExactAlignment::Build(
        Route({kNationalGrid.u - 800, kNationalGrid.v + 300}, 5.5, legs, turns, curves));
    QVERIFY(near.has_value() && far.has_value());
    QVERIFY(std::fabs(near->Length() - far->Length()) < 1e-6);
    for (int i = 0; i <= 100; ++i) {
        const double s = near->Length() * i / 100;
        const PlanPoint a = near->PointAt(s);
        const PlanPoint b = far->PointAt(s);
        QVERIFY(Dist({a.u + kNationalGrid.u, a.v + kNationalGrid.v}, b) < 1e-6);
        QVERIFY(AngleGap(near->DirectionAt(s), far->DirectionAt(s)) < 1e-9);
    }
}

void ExactRouteTest::limits_data() {
    QTest::addColumn<ExactRoute>("route");
    QTest::addColumn<bool>("builds");
    const ExactVertex c{{}, 300, 150, 150};
    const ExactRoute two = Route({0, 0}, 0.3, {500, 600, 500}, {0.6, -0.7}, {c, c});
    QTest::newRow("two vertices") << two << true;
    ExactRoute r = two;
    r.startStation = -5000;
    QTest::newRow("a negative start station") << r << true;
    r.startStation = 1e12;
    QTest::newRow("start station 1e12") << r << true;
    r.startStation = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("start station NaN") << r << false;
    r = two;
    r.vertices[1].point = r.vertices[0].point;
    QTest::newRow("W1 and W2 on one spot") << r << false;
    r = two;
    r.vertices[1].point = {2 * r.vertices[0].point.u, 2 * r.vertices[0].point.v};
    r.end = {0.5 * r.vertices[0].point.u, 0.5 * r.vertices[0].point.v};
    QTest::newRow("W2 folds back") << r << false;
    r = two;
    r.vertices[0].R = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite R") << r << false;
    QTest::newRow("no vertex") << ExactRoute{{0, 0}, {}, {100, 0}, 0} << false;
    for (const std::size_t n : {kMaxRouteVertices, kMaxRouteVertices + 1, std::size_t{10000}}) {
        std::vector<double> lengths(n + 1, 400.0), turns;
        for (std::size_t i = 0; i < n; ++i) {
            turns.push_back(i % 2 ? 0.5 : -0.5);
        }
        QTest::addRow("%zu vertices", n)
            << Route({0, 0}, 0.8, lengths, turns, std::vector<ExactVertex>(n, c))
            << (n <= kMaxRouteVertices);
    }
}

// What builds and what does not; the largest route answers at once (bisection) and the
// refused ones are refused before any work.
void ExactRouteTest::limits() {
    QFETCH(ExactRoute, route);
    QFETCH(bool, builds);
    const auto ex = ExactAlignment::Build(route);
    QCOMPARE(ex.has_value(), builds);
    if (!ex) return;
    QCOMPARE(ex->StartStation(), route.startStation);
    QCOMPARE(ex->Curves().size(), route.vertices.size());
    const double mid = ex->StartStation() + ex->Length() / 2;
    const AlignmentElement& e = ex->ElementAt(mid);
    QVERIFY(e.startStation <= mid && mid <= e.EndStation());
    // 1 mm on: at station 1e12 a double resolves 0.12 mm.
    QVERIFY(Dist(ex->PointAt(mid), ex->PointAt(mid + 1e-3)) < 1.5e-3);
}

QTEST_APPLESS_MAIN(ExactRouteTest)
#include "test_exact_route.moc"
