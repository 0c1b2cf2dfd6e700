// The exact axis: Fresnel integrals and points against numerical integration, continuity, the
// plan's layout.
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <sstream>
#include <vector>

#include "geometry/exact_alignment.h"
#include "geometry/fresnel.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"
#include "tests/support/random_designs.h"

using namespace vz;
using test::Dist;
using test::DistanceFromLine;
using test::TangentPolygon;

Q_DECLARE_METATYPE(vz::ExactDesign)
Q_DECLARE_METATYPE(vz::test::TangentPolygon)

namespace {

using LD = long double;
constexpr LD kPiL = std::numbers::pi_v<long double>;
constexpr double kPi = std::numbers::pi;

// Required accuracy of every exported point and direction.
constexpr double kPointTolerance = 1e-4; // 0.1 mm
constexpr double kAngleTolerance = 1e-6; // 1 µrad

// A national-grid place: easting (Y) 6 500 000, northing (X) 5 800 000.
constexpr PlanPoint kGrid{6500000.0, 5800000.0};

// Adaptive Simpson in long double, independent of the library's Fresnel evaluation.
LD Simpson(const std::function<LD(LD)>& f, LD a, LD b, LD fa, LD fm, LD fb, LD whole, LD eps,
           int depth) {
    const LD m = (a + b) / 2;
    const LD lm = (a + m) / 2;
    const LD rm = (m + b) / 2;
    const LD flm = f(lm);
    const LD frm = f(rm);
    const LD left = (m - a) / 6 * (fa + 4 * flm + fm);
    const LD right = (b - m) / 6 * (fm + 4 * frm + fb);
    if (depth <= 0 || std::fabs(left + right - whole) <= 15 * eps) {
        return left + right + (left + right - whole) / 15;
    }
    return Simpson(f, a, m, fa, flm, fm, left, eps / 2, depth - 1) +
           Simpson(f, m, b, fm, frm, fb, right, eps / 2, depth - 1);
}

LD Integrate(const std::function<LD(LD)>& f, LD a, LD b, LD eps = 1e-14L) {
    if (b <= a) return 0;
    const LD fa = f(a);
    const LD fb = f(b);
    const LD fm = f((a + b) / 2);
    return Simpson(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), eps, 40);
}

double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// The axis worked out apart from the library: its heading θ(s) from the tangent directions,
// R, A1, A2 and the PK1 station (line, θ1 + σs²/(2A1²), θ1 + σ(τ1 + s/R), θ2 − σs²/(2A2²),
// line), and its points as ∫(cos θ, sin θ) ds from where the axis starts.
struct ReferenceAxis {
    LD theta1 = 0, theta2 = 0, A1 = 0, A2 = 0, R = 0;
    int sigma = 1;
    LD s0 = 0, sPK1 = 0, sPLK = 0, sKLK = 0, sKK2 = 0;
    LD u0 = 0, v0 = 0;

    ReferenceAxis(const ExactDesign& d, const ExactAlignment& ex, bool clothoids) {
        theta1 = std::atan2(static_cast<LD>(d.w.v) - d.p1.v, static_cast<LD>(d.w.u) - d.p1.u);
        const LD out = std::atan2(static_cast<LD>(d.p2.v) - d.w.v, static_cast<LD>(d.p2.u) - d.w.u);
        LD turn = std::remainder(out - theta1, 2 * kPiL);
        sigma = turn > 0 ? 1 : -1;
        theta2 = theta1 + turn;
        R = d.R;
        A1 = clothoids ? d.A1 : 0;
        A2 = clothoids ? d.A2 : 0;
        const LD L1 = clothoids ? A1 * A1 / R : 0;
        const LD L2 = clothoids ? A2 * A2 / R : 0;
        const LD arc = R * (std::fabs(turn) - L1 / (2 * R) - L2 / (2 * R));
        s0 = ex.StartStation();
        sPK1 = ex.MainPoints().front().station;
        sPLK = sPK1 + L1;
        sKLK = sPLK + arc;
        sKK2 = sKLK + L2;
        u0 = ex.StartPoint().u;
        v0 = ex.StartPoint().v;
    }
    LD Heading(LD s) const {
        if (s <= sPK1) return theta1;
        if (s <= sPLK) return theta1 + sigma * (s - sPK1) * (s - sPK1) / (2 * A1 * A1);
        if (s <= sKLK) return theta1 + sigma * ((sPLK - sPK1) / (2 * R) + (s - sPLK) / R);
        if (s <= sKK2) return theta2 - sigma * (sKK2 - s) * (sKK2 - s) / (2 * A2 * A2);
        return theta2;
    }
    // Point at each of the increasing stations `at`.
    std::vector<PlanPoint> Points(const std::vector<LD>& at) const {
        std::vector<PlanPoint> out;
        LD u = u0, v = v0, s = s0;
        const auto cosH = [this](LD x) { return std::cos(Heading(x)); };
        const auto sinH = [this](LD x) { return std::sin(Heading(x)); };
        for (const LD target : at) {
            for (const LD bp : {sPK1, sPLK, sKLK, sKK2, target}) {
                if (bp <= s || bp > target) continue;
                u += Integrate(cosH, s, bp);
                v += Integrate(sinH, s, bp);
                s = bp;
            }
            out.push_back({static_cast<double>(u), static_cast<double>(v)});
        }
        return out;
    }
};

TangentPolygon Rotated(const TangentPolygon& g, double degrees) {
    const double a = degrees * kPi / 180;
    const auto turn = [&](PlanPoint p) {
        const double du = p.u - g.w.u, dv = p.v - g.w.v;
        return PlanPoint{g.w.u + du * std::cos(a) - dv * std::sin(a),
                         g.w.v + du * std::sin(a) + dv * std::cos(a)};
    };
    return {turn(g.p1), g.w, turn(g.p2)};
}

TangentPolygon Shifted(const TangentPolygon& g, PlanPoint by) {
    const auto move = [&](PlanPoint p) { return PlanPoint{p.u + by.u, p.v + by.v}; };
    return {move(g.p1), move(g.w), move(g.p2)};
}

// Punkt 1 and Punkt 2 moved along their tangents to 18 m and 10 m from the vertex, inside
// the curve's ends: the axis moves them out again.
TangentPolygon NearTheVertex(const TangentPolygon& g) {
    const auto toward = [&](PlanPoint p, double f) {
        return PlanPoint{g.w.u + f * (p.u - g.w.u), g.w.v + f * (p.v - g.w.v)};
    };
    return {toward(g.p1, 0.05), g.w, toward(g.p2, 0.1)};
}

ExactDesign Design(const TangentPolygon& g, double R, double A1, double A2, double start = 0) {
    return {g.p1, g.w, g.p2, R, A1, A2, start};
}

// A sharp turn of 2.5 rad with R = 2000 and both clothoids at the largest A the criteria
// allow, R·√α (criterion W6): clothoids 5 km long, turning 1.25 rad each, no arc between.
ExactDesign LargestClothoids(PlanPoint at) {
    const double alpha = 2.5;
    const double R = 2000;
    const TangentPolygon g{
        {at.u - 9000, at.v}, at, {at.u + 9000 * std::cos(alpha), at.v + 9000 * std::sin(alpha)}};
    const double A = R * std::sqrt(alpha) * (1 - 1e-12);
    return Design(g, R, A, A, 500);
}

// The designs every property below is checked on: the factory curve turned so that tangent
// 1 heads into each quadrant, right and left, at the origin and on the national grid; then
// the rows that go wrong elsewhere. `kinds` spells the element sequence (L line, C clothoid,
// A arc).
void AddDesignRows() {
    QTest::addColumn<ExactDesign>("design");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("turn");
    const int right = static_cast<int>(Turn::Right);
    const int left = static_cast<int>(Turn::Left);
    for (const int degrees : {0, 90, 180, 270}) {
        for (const bool grid : {false, true}) {
            const QString where = grid ? "grid" : "origin";
            const TangentPolygon g = Rotated(test::kFactoryPolygon, degrees);
            const TangentPolygon place = grid ? Shifted(g, kGrid) : g;
            const double start = grid ? 1234.56 : 0;
            QTest::addRow("right, turned %d°, %s", degrees, qPrintable(where))
                << Design(place, 120, 100, 100, start) << "LCACL" << right;
            QTest::addRow("left, turned %d°, %s", degrees, qPrintable(where))
                << Design(test::Mirrored(place), 120, 100, 100, start) << "LCACL" << left;
        }
    }
    const TangentPolygon factory = test::kFactoryPolygon;
    const TangentPolygon onGrid = Shifted(factory, kGrid);
    QTest::newRow("A1 ≠ A2, grid") << Design(onGrid, 120, 75, 100.9) << "LCACL" << right;
    QTest::newRow("plain arc, grid") << Design(onGrid, 120, 0, 0) << "LAL" << right;
    const PlanPoint w = kGrid;
    QTest::newRow("tangent 1 due north, grid")
        << Design({{w.u, w.v - 400}, w, {w.u + 300, w.v + 150}}, 150, 110, 90) << "LCACL" << right;
    QTest::newRow("tangent 2 due south, grid")
        << Design({{w.u - 400, w.v + 100}, w, {w.u, w.v - 300}}, 200, 140, 120) << "LCACL" << right;
    QTest::newRow("Punkt 1 and 2 beside the vertex, extended")
        << Design(NearTheVertex(factory), 120, 100, 100) << "LCACL" << right;
    QTest::newRow("largest A, grid") << LargestClothoids(kGrid) << "LCCL" << left;
}

// A one-vertex design drawn at random: the vertex near the origin or on the national grid,
// tangent 1 in any direction, a turn of 0.05 to 2.9 rad either way, tangents of 20 m to 3 km
// (now and then a Punkt inside the curve), R from 20 m to 3 km with clothoids up to the
// largest A the criteria allow, plain arcs, no curve (R 0.05), any start station.
ExactDesign RandomDesign(test::Random& r) {
    const PlanPoint w = r.Chance(0.5) ? PlanPoint{r.Uniform(-5000, 5000), r.Uniform(-5000, 5000)}
                                      : PlanPoint{kGrid.u + r.Uniform(-5000, 5000),
                                                  kGrid.v + r.Uniform(-5000, 5000)};
    const double theta1 = r.Uniform(0, 2 * kPi);
    const double alpha = r.Uniform(0.05, 2.9);
    const double theta2 = theta1 + (r.Chance(0.5) ? alpha : -alpha);
    const double e1 = r.Chance(0.1) ? 5 : r.Uniform(20, 3000);
    const double e2 = r.Chance(0.1) ? 5 : r.Uniform(20, 3000);
    ExactDesign d;
    d.w = w;
    d.p1 = {w.u - e1 * std::cos(theta1), w.v - e1 * std::sin(theta1)};
    d.p2 = {w.u + e2 * std::cos(theta2), w.v + e2 * std::sin(theta2)};
    d.R = r.Chance(0.05) ? 0.05 : r.Uniform(20, 3000);
    const double largest = d.R * std::sqrt(alpha);
    const bool plain = r.Chance(0.15);
    d.A1 = plain ? 0 : largest * r.Uniform(0.3, 1);
    d.A2 = plain ? 0 : largest * r.Uniform(0.3, 1);
    d.startStation = r.Chance(0.3) ? 0 : std::round(r.Uniform(0, 1e6) * 100) / 100;
    return d;
}

// FNV-1a over the bits of everything the axis gives: its elements, main points, ends and
// stations, and the point, direction and element at stations spread over it and beyond.
class Digest {
  public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL;
        }
    }
    void Add(double x) { Add(&x, sizeof x); }
    void Add(const PlanPoint& p) {
        Add(p.u);
        Add(p.v);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

std::uint64_t DigestOf(const ExactAlignment& ex) {
    Digest h;
    for (const AlignmentElement& e : ex.Elements()) {
        const int kind = static_cast<int>(e.kind), turn = static_cast<int>(e.turn);
        h.Add(&kind, sizeof kind);
        h.Add(&turn, sizeof turn);
        for (const double x : {e.startStation, e.length, e.startDirection, e.endDirection,
                               e.startRadius, e.endRadius, e.A}) {
            h.Add(x);
        }
        for (const PlanPoint& p : {e.start, e.end, e.centre, e.tangentsMeet}) {
            h.Add(p);
        }
    }
    for (const MainPoint& m : ex.MainPoints()) {
        h.Add(m.name.data(), m.name.size());
        h.Add(m.point);
        h.Add(m.station);
    }
    for (const PlanPoint& p : {ex.StartPoint(), ex.Vertex(), ex.EndPoint()}) {
        h.Add(p);
    }
    h.Add(ex.StartStation());
    h.Add(ex.EndStation());
    h.Add(ex.Length());
    const int turn = static_cast<int>(ex.CurveTurn());
    h.Add(&turn, sizeof turn);
    std::vector<double> at;
    for (int i = -1; i <= 41; ++i) {
        at.push_back(ex.StartStation() + ex.Length() * i / 40);
    }
    for (const AlignmentElement& e : ex.Elements()) {
        at.push_back(e.startStation);
        at.push_back(e.EndStation());
    }
    for (const double s : at) {
        h.Add(ex.PointAt(s));
        h.Add(ex.DirectionAt(s));
        const std::uint64_t index = ex.ElementIndexAt(s);
        h.Add(&index, sizeof index);
    }
    return h.Value();
}

QString Kinds(const ExactAlignment& ex) {
    QString s;
    for (const AlignmentElement& e : ex.Elements()) {
        s += e.kind == ElementKind::Line ? 'L' : e.kind == ElementKind::Arc ? 'A' : 'C';
    }
    return s;
}

} // namespace

class ExactAlignmentTest : public QObject {
    Q_OBJECT
  private slots:
    void fresnelMatchesIntegration_data();
    void fresnelMatchesIntegration();
    void pointsAndDirectionsMatchIntegration_data() { AddDesignRows(); }
    void pointsAndDirectionsMatchIntegration();
    void elementsFollowOnWithoutGaps_data() { AddDesignRows(); }
    void elementsFollowOnWithoutGaps();
    void agreesWithThePlanLayout_data();
    void agreesWithThePlanLayout();
    void stationsOutsideTheAxisClamp();
    void noAxisWithoutTangents_data();
    void noAxisWithoutTangents();
    void noCurveLeavesTheTangents();
    void oneVertexAxisAsBefore();
};

void ExactAlignmentTest::fresnelMatchesIntegration_data() {
    QTest::addColumn<double>("x");
    // Both sides of the switch from the series to the continued fraction at 1.5, and far out.
    for (const double x : {1e-3, 0.3, 1.0, 1.4999, 1.5001, 2.2, 3.7, 6.0, -2.2}) {
        QTest::addRow("x = %g", x) << x;
    }
}

void ExactAlignmentTest::fresnelMatchesIntegration() {
    QFETCH(double, x);
    const auto c = [](LD t) { return std::cos(kPiL / 2 * t * t); };
    const auto s = [](LD t) { return std::sin(kPiL / 2 * t * t); };
    const LD sign = x < 0 ? -1 : 1;
    const LD refC = sign * Integrate(c, 0, std::fabs(x), 1e-17L);
    const LD refS = sign * Integrate(s, 0, std::fabs(x), 1e-17L);
    const FresnelCS f = Fresnel(x);
    QVERIFY2(std::fabs(f.C - refC) < 1e-14, qPrintable(QString::number(f.C - double(refC))));
    QVERIFY2(std::fabs(f.S - refS) < 1e-14, qPrintable(QString::number(f.S - double(refS))));
}

void ExactAlignmentTest::pointsAndDirectionsMatchIntegration() {
    QFETCH(ExactDesign, design);
    QFETCH(QString, kinds);
    const auto ex = ExactAlignment::Build(design);
    QVERIFY(ex.has_value());
    const ReferenceAxis ref(design, *ex, kinds.contains('C'));
    std::vector<LD> at;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        at.push_back(ex->StartStation() + ex->Length() * i / n);
    }
    for (const LD s : {ref.sPK1, ref.sPLK, ref.sKLK, ref.sKK2}) {
        at.push_back(s);
    }
    std::sort(at.begin(), at.end());
    const std::vector<PlanPoint> points = ref.Points(at);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double s = static_cast<double>(at[i]);
        const double gap = Dist(ex->PointAt(s), points[i]);
        QVERIFY2(gap < kPointTolerance, qPrintable(QString("station %1: %2 m").arg(s).arg(gap)));
        const double turn = AngleGap(ex->DirectionAt(s), static_cast<double>(ref.Heading(at[i])));
        QVERIFY2(turn < kAngleTolerance,
                 qPrintable(QString("station %1: %2 rad").arg(s).arg(turn)));
    }
    // The reference closes onto tangent 2: the curve's end and Punkt 2 lie on the line W–P2,
    // which holds only for the right tangent lengths and element lengths.
    const PlanPoint kk2 = ref.Points({ref.sKK2}).front();
    QVERIFY(DistanceFromLine(kk2, design.w, design.p2) < kPointTolerance);
    QVERIFY(Dist(ref.Points({at.back()}).front(), ex->EndPoint()) < kPointTolerance);
    QVERIFY(DistanceFromLine(ex->StartPoint(), design.p1, design.w) < kPointTolerance);
}

void ExactAlignmentTest::elementsFollowOnWithoutGaps() {
    QFETCH(ExactDesign, design);
    QFETCH(QString, kinds);
    QFETCH(int, turn);
    const auto ex = ExactAlignment::Build(design);
    QVERIFY(ex.has_value());
    QCOMPARE(Kinds(*ex), kinds);
    QCOMPARE(static_cast<int>(ex->CurveTurn()), turn);
    const std::vector<AlignmentElement>& el = ex->Elements();
    QCOMPARE(el.front().startStation, design.startStation);
    for (std::size_t i = 0; i < el.size(); ++i) {
        const AlignmentElement& e = el[i];
        QCOMPARE(static_cast<int>(e.turn),
                 e.kind == ElementKind::Line ? static_cast<int>(Turn::None) : turn);
        if (i + 1 == el.size()) break;
        const AlignmentElement& next = el[i + 1];
        QVERIFY2(Dist(e.end, next.start) < kPointTolerance, qPrintable(QString::number(i)));
        QVERIFY(AngleGap(e.endDirection, next.startDirection) < kAngleTolerance);
        QVERIFY(std::fabs(e.EndStation() - next.startStation) < 2e-6);
        // A clothoid's radius carries on across its joints: ∞ at the tangent, R at the arc.
        if (e.kind == ElementKind::Clothoid || next.kind == ElementKind::Clothoid) {
            QCOMPARE(std::isfinite(e.endRadius), std::isfinite(next.startRadius));
            if (std::isfinite(e.endRadius)) {
                QVERIFY(std::fabs(e.endRadius - next.startRadius) < 1e-9);
            }
        }
    }
    QVERIFY(std::fabs(el.back().EndStation() - ex->EndStation()) < 2e-6);
    for (const AlignmentElement& e : el) {
        if (e.kind == ElementKind::Clothoid) {
            const double R = std::isfinite(e.endRadius) ? e.endRadius : e.startRadius;
            QVERIFY(std::fabs(e.A * e.A - R * e.length) < 1e-9 * e.A * e.A);
        }
    }
}

void ExactAlignmentTest::agreesWithThePlanLayout_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("A1");
    QTest::addColumn<float>("A2");
    for (const int degrees : {0, 90, 180, 270}) {
        const TangentPolygon g = Rotated(test::kFactoryPolygon, degrees);
        QTest::addRow("right, turned %d°", degrees) << g << 100.f << 100.f;
        QTest::addRow("left, turned %d°", degrees) << test::Mirrored(g) << 100.f << 100.f;
    }
    QTest::newRow("A1 ≠ A2") << test::kFactoryPolygon << 75.f << 100.f;
    QTest::newRow("plain arc") << test::kFactoryPolygon << 0.f << 0.f;
    QTest::newRow("Punkt 1 and 2 extended")
        << NearTheVertex(test::kFactoryPolygon) << 100.f << 100.f;
}

// The plan lays the curve out in 32 bits: survey points a few hundred metres from the origin
// round to 3e-5 m, the clothoids' end elements X (three terms of the series) and Y (two terms)
// that fix the tangent lengths fall short of the true clothoid by up to 3e-4 m for A = 100,
// R = 120, and each station adds a 32-bit rounding (3e-5 m) to the one before. The main
// points and stations differ by up to 0.5 mm on these designs; 1 mm bounds that and still
// catches any wrong element (a wrong turn or tangent length is off by metres).
void ExactAlignmentTest::agreesWithThePlanLayout() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, A1);
    QFETCH(float, A2);
    const Alignment plan = test::LayOut(polygon, 120, A1, A2);
    const CurveLayout& l = plan.layout;
    const auto ex = ExactAlignment::Build(
        ExactDesignFromLayout(l, polygon.p1, polygon.w, polygon.p2, plan.startStation));
    QVERIFY(ex.has_value());
    constexpr double tolerance = 1e-3;
    struct Expected {
        PlanPoint point;
        double station;
    };
    std::vector<Expected> expected;
    if (l.HasClothoids)
        expected.push_back({{l.Clothoid1StartU, l.Clothoid1StartV}, l.Clothoid1StartStation});
    expected.push_back({{l.ArcBlock.ArcStartU, l.ArcBlock.ArcStartV}, l.ArcStartStation});
    expected.push_back({{l.ArcBlock.ArcMidU, l.ArcBlock.ArcMidV}, l.ArcMidStation});
    expected.push_back({{l.ArcBlock.ArcEndU, l.ArcBlock.ArcEndV}, l.ArcEndStation});
    if (l.HasClothoids)
        expected.push_back({{l.Clothoid2StartU, l.Clothoid2StartV}, l.Clothoid2StartStation});
    QCOMPARE(ex->MainPoints().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MainPoint& m = ex->MainPoints()[i];
        QVERIFY2(
            Dist(m.point, expected[i].point) < tolerance,
            qPrintable(
                QString("%1: %2 m").arg(m.name.c_str()).arg(Dist(m.point, expected[i].point))));
        QVERIFY2(std::fabs(m.station - expected[i].station) < tolerance,
                 qPrintable(
                     QString("%1: %2 m").arg(m.name.c_str()).arg(m.station - expected[i].station)));
    }
    QVERIFY(Dist(ex->StartPoint(), plan.p1) < tolerance);
    QVERIFY(Dist(ex->EndPoint(), plan.p2) < tolerance);
    QVERIFY(std::fabs(ex->EndStation() - plan.endStation) < tolerance);
}

void ExactAlignmentTest::stationsOutsideTheAxisClamp() {
    const auto ex =
        ExactAlignment::Build(Design(Shifted(test::kFactoryPolygon, kGrid), 120, 100, 100, 1000));
    QVERIFY(ex.has_value());
    QCOMPARE(ex->PointAt(-50).u, ex->StartPoint().u);
    QCOMPARE(ex->PointAt(-50).v, ex->StartPoint().v);
    QVERIFY(Dist(ex->PointAt(ex->EndStation() + 80), ex->EndPoint()) < 1e-9);
    QCOMPARE(ex->ElementIndexAt(-1), std::size_t{0});
    QCOMPARE(ex->ElementIndexAt(1e9), ex->Elements().size() - 1);
    // The PK1 station belongs to the line before it; just past it lies on clothoid 1.
    const double pk1 = ex->MainPoints().front().station;
    QCOMPARE(ex->ElementAt(pk1).kind, ElementKind::Line);
    QCOMPARE(ex->ElementAt(pk1 + 1e-3).kind, ElementKind::Clothoid);
}

void ExactAlignmentTest::noAxisWithoutTangents_data() {
    QTest::addColumn<ExactDesign>("design");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PlanPoint w = test::kFactoryW;
    const TangentPolygon g = test::kFactoryPolygon;
    QTest::newRow("Punkt 1 on W") << Design({w, w, g.p2}, 120, 100, 100);
    QTest::newRow("Punkt 2 on W") << Design({g.p1, w, w}, 120, 100, 100);
    QTest::newRow("folded back") << Design({{w.u - 100, w.v}, w, {w.u - 50, w.v}}, 120, 100, 100);
    QTest::newRow("NaN radius") << Design(g, nan, 100, 100);
    QTest::newRow("infinite A1") << Design(g, 120, inf, 100);
    QTest::newRow("NaN station") << Design(g, 120, 100, 100, nan);
    QTest::newRow("infinite vertex") << Design({g.p1, {inf, 0}, g.p2}, 120, 100, 100);
}

void ExactAlignmentTest::noAxisWithoutTangents() {
    QFETCH(ExactDesign, design);
    QVERIFY(!ExactAlignment::Build(design).has_value());
}

void ExactAlignmentTest::noCurveLeavesTheTangents() {
    // R at most 0.1 leaves no curve: the axis is the two tangents meeting at W.
    const TangentPolygon g = Shifted(test::kFactoryPolygon, kGrid);
    const auto ex = ExactAlignment::Build(Design(g, 0.05, 100, 100, 10));
    QVERIFY(ex.has_value());
    QCOMPARE(Kinds(*ex), QString("LL"));
    QVERIFY(ex->MainPoints().empty());
    QVERIFY(Dist(ex->Elements()[0].end, g.w) < 1e-9);
    QVERIFY(std::fabs(ex->Length() - Dist(g.p1, g.w) - Dist(g.w, g.p2)) < 1e-9);
    QCOMPARE(ex->EndStation(), 10 + ex->Length());
}

// The axis of one vertex stays, bit for bit, what it was before the axis grew to routes: the
// digest of every output of 400 random designs against the digests the earlier evaluator
// wrote (VZ_WRITE_AXIS_DIGESTS=1 rewrites them from the evaluator as it stands).
void ExactAlignmentTest::oneVertexAxisAsBefore() {
    const std::string path = VZ_TEST_SOURCE_DIR "/exact_axis_one_vertex_digests.txt";
    test::Random r(20240530);
    std::ostringstream now;
    for (int i = 0; i < 400; ++i) {
        const ExactDesign d = RandomDesign(r);
        const auto ex = ExactAlignment::Build(d);
        QVERIFY2(ex.has_value(), qPrintable(QString("design %1").arg(i)));
        now << i << ' ' << std::hex << DigestOf(*ex) << std::dec << '\n';
    }
    if (qEnvironmentVariableIsSet("VZ_WRITE_AXIS_DIGESTS")) {
        std::ofstream(path) << now.str();
        QSKIP("digests written");
    }
    std::ifstream file(path);
    QVERIFY2(file, path.c_str());
    std::istringstream expected(std::string(std::istreambuf_iterator<char>(file), {}));
    std::istringstream actual(now.str());
    std::string want, got;
    while (std::getline(actual, got)) {
        QVERIFY(std::getline(expected, want));
        QCOMPARE(got, want);
    }
    QVERIFY(!std::getline(expected, want));
}

QTEST_APPLESS_MAIN(ExactAlignmentTest)
#include "test_exact_alignment.moc"
