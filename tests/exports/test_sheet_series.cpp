// The series of sheets over a route's corridor: coverage, no idle sheets, order and match lines.
#include <QtTest>

#include <cmath>

#include "exports/sheet_series.h"

using namespace vz;

namespace {

// The distance from p to the polyline (brute force over its segments).
double DistanceToPolyline(const PlanPoint& p, const std::vector<PlanPoint>& line) {
    double best = INFINITY;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PlanPoint a = line[i - 1], b = line[i];
        const double dx = b.u - a.u, dy = b.v - a.v, l2 = dx * dx + dy * dy;
        const double t =
            l2 > 0 ? std::clamp(((p.u - a.u) * dx + (p.v - a.v) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.u - a.u - t * dx, p.v - a.v - t * dy));
    }
    return best;
}

// The distance from the rectangle to the polyline: 0 when it crosses it, else the least of
// its corners' and the vertices' distances (enough for these fixtures' straight legs).
double RectToPolyline(const SheetField& f, const std::vector<PlanPoint>& line) {
    const double u0 = f.centre.u - f.halfU, u1 = f.centre.u + f.halfU;
    const double v0 = f.centre.v - f.halfV, v1 = f.centre.v + f.halfV;
    double best = INFINITY;
    for (const PlanPoint& p : line) {
        const double du = std::max({u0 - p.u, 0.0, p.u - u1});
        const double dv = std::max({v0 - p.v, 0.0, p.v - v1});
        best = std::min(best, std::hypot(du, dv));
    }
    for (const PlanPoint& c :
         {PlanPoint{u0, v0}, PlanPoint{u1, v0}, PlanPoint{u0, v1}, PlanPoint{u1, v1}})
        best = std::min(best, DistanceToPolyline(c, line));
    // A leg crossing the rectangle: a point of it (every metre) inside.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const PlanPoint a = line[i - 1], b = line[i];
        const int n = static_cast<int>(std::hypot(b.u - a.u, b.v - a.v)) + 1;
        for (int k = 0; k <= n; ++k) {
            const double u = a.u + (b.u - a.u) * k / n, v = a.v + (b.v - a.v) * k / n;
            if (u >= u0 && u <= u1 && v >= v0 && v <= v1) return 0;
        }
    }
    return best;
}

bool Inside(const PlanPoint& p, const SheetField& f, double slack = 1e-9) {
    return std::abs(p.u - f.centre.u) <= f.halfU + slack &&
           std::abs(p.v - f.centre.v) <= f.halfV + slack;
}

} // namespace

class SheetSeriesTest : public QObject {
    Q_OBJECT
  private slots:
    void coversTheCorridorOnly_data();
    void coversTheCorridorOnly();
    void tooManySheetsAreCounted();
    void unusableRequests();
};

void SheetSeriesTest::coversTheCorridorOnly_data() {
    QTest::addColumn<std::vector<PlanPoint>>("axis");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("sheets"); // -1: not fixed by the fixture
    // An L of 1000 m east and 600 m north on 200 × 120 m fields: the corner sheets of the
    // bounding box that the road never reaches are not made.
    QTest::newRow("L-shaped road, overlap 10 m")
        << std::vector<PlanPoint>{{0, 0}, {1000, 0}, {1000, 600}} << 10.0 << -1;
    QTest::newRow("diagonal road, no overlap")
        << std::vector<PlanPoint>{{0, 0}, {700, 700}} << 0.0 << -1;
    // A road of 50 m in the middle of one field.
    QTest::newRow("short road, one sheet") << std::vector<PlanPoint>{{0, 0}, {50, 0}} << 10.0 << 1;
}

// Every point of the corridor lies on a sheet; every sheet holds part of the corridor; sheet 1
// holds the start; neighbours share a match line that lies on both and down the middle of
// their common strip.
void SheetSeriesTest::coversTheCorridorOnly() {
    QFETCH(std::vector<PlanPoint>, axis);
    QFETCH(double, overlap);
    QFETCH(int, sheets);
    const SeriesRequest request{200, 120, overlap, 15};
    std::size_t count = 0;
    const std::optional<SheetSeries> series = LayOutSheets(axis, request, count);
    QVERIFY(series);
    QCOMPARE(series->sheets.size(), count);
    if (sheets >= 0) QCOMPARE(int(count), sheets);
    for (const SheetField& f : series->sheets) {
        QCOMPARE(f.halfU, 100.0);
        QCOMPARE(f.halfV, 60.0);
        QCOMPARE(f.up, (PlanPoint{0, 1}));
        QVERIFY2(RectToPolyline(f, axis) <= request.corridor + 1e-6, "a sheet off the corridor");
    }
    // The corridor: points along the axis and 15 m either side of it.
    for (std::size_t i = 1; i < axis.size(); ++i) {
        const PlanPoint a = axis[i - 1], b = axis[i];
        const double l = std::hypot(b.u - a.u, b.v - a.v);
        const PlanPoint n{-(b.v - a.v) / l, (b.u - a.u) / l};
        for (double s = 0; s <= l; s += 5) {
            for (double side : {-15.0, 0.0, 15.0}) {
                const PlanPoint p{a.u + (b.u - a.u) * s / l + side * n.u,
                                  a.v + (b.v - a.v) * s / l + side * n.v};
                const bool covered = std::any_of(series->sheets.begin(), series->sheets.end(),
                                                 [&](const SheetField& f) { return Inside(p, f); });
                QVERIFY2(covered, qPrintable(QString("(%1, %2) on no sheet").arg(p.u).arg(p.v)));
            }
        }
    }
    QVERIFY(Inside(axis.front(), series->sheets.front()));
    std::size_t neighbours = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j) {
            const SheetField &s = series->sheets[i], &t = series->sheets[j];
            const double du = std::abs(s.centre.u - t.centre.u);
            const double dv = std::abs(s.centre.v - t.centre.v);
            if ((std::abs(du - (200 - overlap)) < 1e-6 && dv < 1e-6) ||
                (std::abs(dv - (120 - overlap)) < 1e-6 && du < 1e-6))
                ++neighbours;
        }
    QCOMPARE(series->matchLines.size(), neighbours);
    for (const MatchLine& m : series->matchLines) {
        QVERIFY(m.sheet < m.neighbour && m.neighbour < count);
        const SheetField &s = series->sheets[m.sheet], &t = series->sheets[m.neighbour];
        for (const PlanPoint& p : {m.a, m.b}) {
            QVERIFY(Inside(p, s, 1e-6) && Inside(p, t, 1e-6));
            // Half way between the two sheets' centres, across the line.
            const bool upright = std::abs(m.a.u - m.b.u) < 1e-9;
            QCOMPARE(upright ? p.u : p.v,
                     upright ? (s.centre.u + t.centre.u) / 2 : (s.centre.v + t.centre.v) / 2);
        }
    }
}

// A series past the limit is refused, its count kept for the message.
void SheetSeriesTest::tooManySheetsAreCounted() {
    std::size_t count = 0;
    const std::vector<PlanPoint> road{{0, 0}, {60000, 0}};
    QVERIFY(!LayOutSheets(road, {100, 60, 0, 5}, count));
    QVERIFY2(count > kMaxSeriesSheets, qPrintable(QString::number(count)));
    QCOMPARE(count, std::size_t(601)); // 60 010 m of corridor in fields of 100 m: one row
}

void SheetSeriesTest::unusableRequests() {
    std::size_t count = 0;
    const std::vector<PlanPoint> road{{0, 0}, {500, 0}};
    QVERIFY(!LayOutSheets({}, {100, 60, 0, 5}, count));
    QVERIFY(!LayOutSheets(road, {100, 60, 60, 5}, count)); // overlap of half a field or more
    QVERIFY(!LayOutSheets(road, {0, 60, 0, 5}, count));
    QVERIFY(!LayOutSheets({{0, 0}, {NAN, 1}}, {100, 60, 0, 5}, count));
}

QTEST_APPLESS_MAIN(SheetSeriesTest)
#include "test_sheet_series.moc"
