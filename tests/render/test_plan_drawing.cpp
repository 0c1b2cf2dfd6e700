// Plan drawing: arc chords and steps, clothoid polylines, the axis curve, grid crosses, arrows.
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/recording_canvas.h"
#include "tests/support/factory_design.h"

Q_DECLARE_METATYPE(vz::PlanPoint)
Q_DECLARE_METATYPE(vz::ViewTransform)

using namespace vz;
using test::kFactoryPolygon;
using test::Mirrored;
using test::SolveAsRedraw;
using test::TangentPolygon;

namespace {

// One degree with π taken as 3.14159, the step of every arc.
constexpr double kStep = 3.14159 / 180.0;
constexpr Colour kGreen = 0x00FF00;

const GlyphTable kNoGlyphs{};

DrawContext Context(Canvas& canvas, const ViewTransform& view, const PlanPoint& origin = {}) {
    return DrawContext{canvas, ScreenMap(view, canvas.Width(), canvas.Height()), kNoGlyphs, '.',
                       origin};
}

// first, first + 50, … up to last.
QList<double> Every50(double first, double last) {
    QList<double> out;
    for (double c = first; c <= last; c += 50)
        out << c;
    return out;
}

// The points of a move followed by a chain of lines, as the canvas recorded them; empty when
// the recording is anything else.
std::vector<PixelPoint> Polyline(const std::vector<CanvasOp>& ops) {
    std::vector<PixelPoint> out;
    if (ops.empty() || ops.front().kind != CanvasOp::Kind::MoveTo) return out;
    out.push_back({ops.front().x, ops.front().y});
    for (std::size_t k = 1; k < ops.size(); ++k) {
        if (ops[k].kind != CanvasOp::Kind::LineTo) return {};
        out.push_back({ops[k].x2, ops[k].y2});
    }
    return out;
}

bool Near(PixelPoint a, PixelPoint b, Pixel tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

QByteArray Describe(PixelPoint p) {
    return QByteArray::number(qint64(p.x)) + "," + QByteArray::number(qint64(p.y));
}

// The ops between two pen colour changes: the runs of one colour, in order.
struct Run {
    Colour colour;
    std::vector<CanvasOp> ops;
};

std::vector<Run> Runs(const std::vector<CanvasOp>& ops) {
    std::vector<Run> out;
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::Kind::PenColour) {
            out.push_back({op.colour, {}});
        } else if (!out.empty()) {
            out.back().ops.push_back(op);
        }
    }
    return out;
}

// Splits a run into its polylines, each starting with a move.
std::vector<std::vector<PixelPoint>> Polylines(const std::vector<CanvasOp>& ops) {
    std::vector<std::vector<PixelPoint>> out;
    std::size_t start = 0;
    for (std::size_t k = 1; k <= ops.size(); ++k) {
        if (k == ops.size() || ops[k].kind == CanvasOp::Kind::MoveTo) {
            out.push_back(Polyline(
                {ops.begin() + static_cast<long>(start), ops.begin() + static_cast<long>(k)}));
            start = k;
        }
    }
    return out;
}

// The crosses exactly as the grid is defined: every node from the first below the minimum
// to the last before the maximum plus one spacing, each with its two arms.
void DrawEveryCross(Canvas& canvas, const ScreenMap& map, double minU, double maxU, double minV,
                    double maxV, double g, double a) {
    for (double u = std::trunc(minU / g) * g - g; maxU + g > u; u += g) {
        for (double v = std::trunc(minV / g) * g - g; maxV + g > v; v += g) {
            canvas.MoveTo(map.ToScreen(u, v - a));
            canvas.LineTo(map.ToScreen(u, v + a));
            canvas.MoveTo(map.ToScreen(u - a, v));
            canvas.LineTo(map.ToScreen(u + a, v));
        }
    }
}

using SegmentKey = std::tuple<Pixel, Pixel, Pixel, Pixel>;

std::vector<SegmentKey> SortedSegments(const RecordingCanvas& canvas) {
    std::vector<SegmentKey> out;
    for (const Segment& s : canvas.Segments())
        out.emplace_back(s.a.x, s.a.y, s.b.x, s.b.y);
    std::sort(out.begin(), out.end());
    return out;
}

// Writes actual, expected and their difference next to the test binary when they differ.
bool SameImage(const QImage& actual, const QImage& expected, const QString& name) {
    if (actual == expected) return true;
    QImage diff(actual.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                diff.setPixel(x, y, qRgb(255, 0, 0));
                ++differing;
            }
        }
    }
    const QString base = QStringLiteral(VZ_TEST_BINARY_DIR) + "/" + name;
    actual.save(base + "_actual.png");
    expected.save(base + "_expected.png");
    diff.save(base + "_diff.png");
    qWarning("%d pixels differ; images written to %s_*.png", differing, qPrintable(base));
    return false;
}

QString FileSafe(const char* tag) {
    QString s = QString::fromUtf8(tag);
    for (QChar& c : s) {
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    }
    return s;
}

} // namespace

class PlanDrawingTest : public QObject {
    Q_OBJECT
  private slots:
    void arcChords_data();
    void arcChords();
    void clothoidPolyline_data();
    void clothoidPolyline();
    void alignmentCurve_data();
    void alignmentCurve();
    void alignmentCurveColours();
    void gridNodes_data();
    void gridNodes();
    void gridPictureMatchesEveryCross_data();
    void gridPictureMatchesEveryCross();
    void gridAtSurveyCoordinates_data();
    void gridAtSurveyCoordinates();
    void axisArrows_data();
    void axisArrows();
    void fullCircleChordsFollowPixelSize_data();
    void fullCircleChordsFollowPixelSize();
    void fullCirclePixelsExactlyAsArcRoutine_data();
    void fullCirclePixelsExactlyAsArcRoutine();
};

void PlanDrawingTest::arcChords_data() {
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("viewV");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("end");
    QTest::addColumn<int>("chords");
    QTest::addColumn<double>("firstAzimuth");
    QTest::addColumn<double>("lastAzimuth");

    QTest::newRow("clockwise, shorter than one step: one chord")
        << true << 100.0f << 10.0f << 0.0f << 0.0f << 0.01f << 1 << 0.0 << double(0.01f);
    // 57 steps reach 0.99483, no longer below 1.0 - one step: 57 chords and a short one.
    QTest::newRow("clockwise, one radian: 57 steps and a short chord")
        << true << 100.0f << 10.0f << 0.0f << 0.0f << 1.0f << 58 << 0.0 << 1.0;
    // Two steps of 3.14159/180 fit below 0.03490657; two of π/180 would not.
    QTest::newRow("clockwise, the step is 3.14159/180")
        << true << 100.0f << 10.0f << 0.0f << 0.0f << 0.03490657f << 3 << 0.0
        << double(0.03490657f);
    QTest::newRow("clockwise across north")
        << true << 100.0f << 10.0f << 0.0f << -0.5f << 0.5f << 58 << -0.5 << 0.5;
    QTest::newRow("counter-clockwise, 0 to 0.5: azimuth 6.28318 down to 5.78318")
        << false << 100.0f << 10.0f << 0.0f << 0.0f << 0.5f << 29 << 6.28318 << 6.28318 - 0.5;
    // 6.28318 falls 5.07e-6 rad short of a full turn: half a metre at 100 km, 507 pixels
    // at a millimetre per pixel. The constant is extended: its 32-bit value would move the
    // start 24 pixels.
    QTest::newRow("counter-clockwise, mirrored about 6.28318 rather than 2π")
        << false << 100000.0f << 1.0f << 100000.0f << 0.0f << 0.01f << 1 << 6.28318
        << 6.28318 - double(0.01f);
    // The running angle stays extended over 355 steps: rounded to 32 bits after each step it
    // would drift by up to 1.9e-5 rad, 19 pixels on a 1 km circle at a millimetre per pixel.
    QTest::newRow("clockwise, nearly a whole 1 km circle at 1 mm per pixel")
        << true << 1000.0f << 1.0f << 0.0f << 0.0f << 6.2f << 356 << 0.0 << double(6.2f);
    QTest::newRow("counter-clockwise, nearly a whole 1 km circle at 1 mm per pixel")
        << false << 1000.0f << 1.0f << 0.0f << 0.0f << 6.2f << 356 << 6.28318
        << 6.28318 - double(6.2f);
}

void PlanDrawingTest::arcChords() {
    QFETCH(bool, clockwise);
    QFETCH(float, radius);
    QFETCH(float, scale);
    QFETCH(float, viewV);
    QFETCH(float, start);
    QFETCH(float, end);
    QFETCH(int, chords);
    QFETCH(double, firstAzimuth);
    QFETCH(double, lastAzimuth);

    RecordingCanvas canvas;
    const DrawContext ctx = Context(canvas, ViewTransform{scale, 0.0f, viewV});
    if (clockwise) {
        DrawArcClockwise(ctx, 0.0f, 0.0f, radius, start, end);
    } else {
        DrawArcCounterClockwise(ctx, 0.0f, 0.0f, radius, start, end);
    }
    const std::vector<PixelPoint> points = Polyline(canvas.Ops());
    QCOMPARE(int(points.size()), chords + 1);

    const double direction = clockwise ? 1.0 : -1.0;
    for (int k = 0; k <= chords; ++k) {
        const double azimuth = k < chords ? firstAzimuth + direction * k * kStep : lastAzimuth;
        const PixelPoint expected =
            ctx.map.ToScreen(radius * std::sin(azimuth), radius * std::cos(azimuth));
        QVERIFY2(Near(points[std::size_t(k)], expected, 1),
                 "vertex " + QByteArray::number(k) + " at " + Describe(points[std::size_t(k)]) +
                     ", expected " + Describe(expected));
    }
}

void PlanDrawingTest::clothoidPolyline_data() {
    QTest::addColumn<float>("theta");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<int>("n");
    QTest::addColumn<PlanPoint>("end"); // last point relative to the origin

    // A = 100, R = 120: L = 83.33 m; the series give the end (82.33424, 9.56232).
    QTest::newRow("50 chords, bending left") << 0.0f << false << 50 << PlanPoint{82.33424, 9.56232};
    QTest::newRow("mirrored, bending right") << 0.0f << true << 50 << PlanPoint{82.33424, -9.56232};
    QTest::newRow("leaving northwards, bending west")
        << float(std::numbers::pi / 2) << false << 50 << PlanPoint{-9.56232, 82.33424};
    QTest::newRow("placed south-west, mirrored")
        << float(5 * std::numbers::pi / 4) << true << 50
        << PlanPoint{-(82.33424 + 9.56232) / std::sqrt(2.0),
                     -(82.33424 - 9.56232) / std::sqrt(2.0)};
    QTest::newRow("a single chord") << 0.0f << false << 1 << PlanPoint{82.33424, 9.56232};
    QTest::newRow("no chords: the origin only") << 0.0f << false << 0 << PlanPoint{0, 0};
}

void PlanDrawingTest::clothoidPolyline() {
    QFETCH(float, theta);
    QFETCH(bool, mirrored);
    QFETCH(int, n);
    QFETCH(PlanPoint, end);

    const PlanPoint origin{10, 20};
    const double A = 100, R = 120, L = A * A / R;
    RecordingCanvas canvas;
    // A centimetre per pixel.
    const DrawContext ctx = Context(canvas, ViewTransform{10.0f, 10.0f, 20.0f});
    DrawClothoidPolyline(ctx, n, float(origin.u), float(origin.v), theta, float(R), float(A),
                         mirrored);
    const std::vector<PixelPoint> points = Polyline(canvas.Ops());
    QCOMPARE(int(points.size()), n + 1);
    QCOMPARE(Describe(points.front()), Describe(ctx.map.ToScreen(origin)));

    // Every vertex on the clothoid at arc length k·L/n.
    for (int k = 1; k <= n; ++k) {
        const double l = k * L / n;
        const double x = l - std::pow(l, 5) / (40 * std::pow(A, 4)) +
                         std::pow(l, 9) / (3456 * std::pow(A, 8)) -
                         std::pow(l, 13) / (599040 * std::pow(A, 12));
        double y = std::pow(l, 3) / (6 * A * A) - std::pow(l, 7) / (336 * std::pow(A, 6)) +
                   std::pow(l, 11) / (42240 * std::pow(A, 10));
        if (mirrored) y = -y;
        const PlanPoint p{origin.u + x * std::cos(theta) - y * std::sin(theta),
                          origin.v + x * std::sin(theta) + y * std::cos(theta)};
        QVERIFY2(Near(points[std::size_t(k)], ctx.map.ToScreen(p), 1),
                 "vertex " + QByteArray::number(k) + " at " + Describe(points[std::size_t(k)]) +
                     ", expected " + Describe(ctx.map.ToScreen(p)));
    }
    const PixelPoint last = ctx.map.ToScreen(origin.u + end.u, origin.v + end.v);
    QVERIFY2(Near(points.back(), last, 1), Describe(points.back()) + " vs " + Describe(last));
}

void PlanDrawingTest::alignmentCurve_data() {
    QTest::addColumn<TangentPolygon>("polygon");
    QTest::addColumn<float>("A");
    QTest::addColumn<bool>("rightTurn");
    QTest::addColumn<bool>("clothoids");

    const TangentPolygon right = kFactoryPolygon;
    const TangentPolygon left = Mirrored(kFactoryPolygon);
    QTest::newRow("factory: right turn with clothoids") << right << 100.0f << true << true;
    QTest::newRow("mirrored: left turn with clothoids") << left << 100.0f << false << true;
    QTest::newRow("plain arc, right turn") << right << 0.0f << true << false;
    QTest::newRow("plain arc, left turn") << left << 0.0f << false << false;
}

void PlanDrawingTest::alignmentCurve() {
    QFETCH(TangentPolygon, polygon);
    QFETCH(float, A);
    QFETCH(bool, rightTurn);
    QFETCH(bool, clothoids);

    const CurveLayout layout = SolveAsRedraw(polygon, 120, A, A).layout;
    const PlanPoint& w = polygon.w;
    QCOMPARE(layout.ArcBlock.RightTurn, rightTurn);
    QCOMPARE(layout.HasClothoids, clothoids);

    RecordingCanvas canvas;
    // Ten pixels per metre around the vertex.
    const DrawContext ctx = Context(canvas, ViewTransform{100.0f, float(w.u), float(w.v) - 20});
    DrawAlignmentCurve(ctx, layout, kGreen, kRed);

    const std::vector<Run> runs = Runs(canvas.Ops());
    QCOMPARE(int(runs.size()), clothoids ? 2 : 1);
    QCOMPARE(runs[0].colour, kRed);
    const auto arc = Polylines(runs[0].ops);
    QCOMPARE(int(arc.size()), 1);
    QVERIFY(arc[0].size() >= 2);
    const vz::ArcBlock& a = layout.ArcBlock;
    QVERIFY2(Near(arc[0].front(), ctx.ToScreen({a.ArcStartU, a.ArcStartV}), 2),
             "arc starts at " + Describe(arc[0].front()));
    QVERIFY2(Near(arc[0].back(), ctx.ToScreen({a.ArcEndU, a.ArcEndV}), 2),
             "arc ends at " + Describe(arc[0].back()));
    if (!clothoids) return;

    QCOMPARE(runs[1].colour, kGreen);
    const auto spirals = Polylines(runs[1].ops);
    QCOMPARE(int(spirals.size()), 2);
    QCOMPARE(int(spirals[0].size()), 51);
    QCOMPARE(int(spirals[1].size()), 51);
    // Clothoid 1 from PK1 to PLK, clothoid 2 from KK2 back to KLK.
    QCOMPARE(Describe(spirals[0].front()),
             Describe(ctx.ToScreen({layout.Clothoid1StartU, layout.Clothoid1StartV})));
    QVERIFY(Near(spirals[0].back(), ctx.ToScreen({layout.Clothoid1EndU, layout.Clothoid1EndV}), 1));
    QCOMPARE(Describe(spirals[1].front()),
             Describe(ctx.ToScreen({layout.Clothoid2StartU, layout.Clothoid2StartV})));
    QVERIFY(Near(spirals[1].back(), ctx.ToScreen({layout.Clothoid2EndU, layout.Clothoid2EndV}), 1));
}

void PlanDrawingTest::alignmentCurveColours() {
    CurveLayout layout = SolveAsRedraw(kFactoryPolygon, 120, 100, 100).layout;
    RecordingCanvas canvas;
    const DrawContext ctx = Context(canvas, ViewTransform{});

    // One colour for both: a single pen change before the arc, both clothoids follow.
    DrawAlignmentCurve(ctx, layout, kAxisColour, kAxisColour);
    std::vector<Run> runs = Runs(canvas.Ops());
    QCOMPARE(int(runs.size()), 1);
    QCOMPARE(runs[0].colour, kAxisColour);
    QCOMPARE(int(Polylines(runs[0].ops).size()), 3);
    QCOMPARE(canvas.PenColour(), kAxisColour);

    // Clothoids meeting in one point leave an arc without length: only they are drawn.
    canvas.Clear();
    layout.ArcBlock.ArcLength = 0;
    DrawAlignmentCurve(ctx, layout, kGreen, kRed);
    runs = Runs(canvas.Ops());
    QCOMPARE(int(runs.size()), 1);
    QCOMPARE(runs[0].colour, kGreen);
    QCOMPARE(int(Polylines(runs[0].ops).size()), 2);
}

void PlanDrawingTest::gridNodes_data() {
    QTest::addColumn<double>("minU");
    QTest::addColumn<double>("maxU");
    QTest::addColumn<double>("minV");
    QTest::addColumn<double>("maxV");
    QTest::addColumn<QList<double>>("columns");
    QTest::addColumn<QList<double>>("rows");
    QTest::addColumn<PlanPoint>("origin"); // of the local frame; extents and nodes are survey

    QTest::newRow("negative minimum: one step below; positive: one to two below")
        << -181.58 << 87.56 << 47.5 << 75.08 << QList<double>{-200, -150, -100, -50, 0, 50, 100}
        << QList<double>{-50, 0, 50, 100} << PlanPoint{};
    QTest::newRow("positive minimum on both axes")
        << 120.0 << 130.0 << 101.0 << 149.0 << QList<double>{50, 100, 150}
        << QList<double>{50, 100, 150} << PlanPoint{};
    QTest::newRow("extremes on nodes: the last node is the maximum")
        << -100.0 << 100.0 << 0.0 << 50.0 << QList<double>{-150, -100, -50, 0, 50, 100}
        << QList<double>{-50, 0, 50} << PlanPoint{};
    QTest::newRow("all extents at one point")
        << -5.56 << -5.56 << 47.5 << 47.5 << QList<double>{-50, 0} << QList<double>{-50, 0, 50}
        << PlanPoint{};
    // The factory points moved to national-grid coordinates: the nodes follow the survey
    // values (a positive minimum starts two steps below), drawn at node − origin.
    QTest::newRow("national-grid extents in a local frame")
        << 6499818.42 << 6500087.56 << 5799734.68 << 5800075.08 << Every50(6499750, 6500100)
        << Every50(5799650, 5800100) << PlanPoint{6500000, 5800000};
    QTest::newRow("negative survey extents in a local frame")
        << -6500181.58 << -6499912.44 << -5800265.32 << -5799924.92 << Every50(-6500200, -6499900)
        << Every50(-5800300, -5799900) << PlanPoint{-6500000, -5800000};
}

void PlanDrawingTest::gridNodes() {
    QFETCH(double, minU);
    QFETCH(double, maxU);
    QFETCH(double, minV);
    QFETCH(double, maxV);
    QFETCH(QList<double>, columns);
    QFETCH(QList<double>, rows);
    QFETCH(PlanPoint, origin);

    // A metre per pixel, every node well inside the paint box.
    RecordingCanvas canvas;
    const DrawContext ctx = Context(canvas, ViewTransform{1000.0f, 0.0f, 50.0f}, origin);
    DrawGridCrosses(ctx, minU, maxU, minV, maxV, 50, 2);

    RecordingCanvas expected;
    for (double column : columns) {
        const double u = column - origin.u;
        for (double row : rows) {
            const double v = row - origin.v;
            expected.MoveTo(ctx.map.ToScreen(u, v - 2));
            expected.LineTo(ctx.map.ToScreen(u, v + 2));
            expected.MoveTo(ctx.map.ToScreen(u - 2, v));
            expected.LineTo(ctx.map.ToScreen(u + 2, v));
        }
    }
    QCOMPARE(SortedSegments(canvas), SortedSegments(expected));
}

void PlanDrawingTest::gridPictureMatchesEveryCross_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<double>("minU");
    QTest::addColumn<double>("maxU");
    QTest::addColumn<double>("minV");
    QTest::addColumn<double>("maxV");

    QTest::newRow("factory view") << 500.0f << 0.0f << 0.0f << -181.58 << 87.56 << -265.32 << 75.08;
    QTest::newRow("grid cut by every edge")
        << 200.0f << -60.3f << 20.7f << -181.58 << 87.56 << -265.32 << 75.08;
    // 200 pixels per metre: nodes far outside reach in with arms of 400 pixels.
    QTest::newRow("arms longer than the bitmap")
        << 5.0f << -98.5f << 50.3f << -181.58 << 87.56 << -265.32 << 75.08;
    // 4.9 pixels per metre: columns 5 pixels left of the left edge and on the right edge, a
    // row 4 pixels above the top, each with an arm reaching in.
    QTest::newRow("nodes just outside the edges")
        << 204.0816f << -74.4898f << 30.8163f << -181.58 << 87.56 << -265.32 << 75.08;
    // A metre per pixel: the left end of the arm of column 100 falls on the last column.
    QTest::newRow("arm end on the last column")
        << 1000.0f << -21.5f << 50.0f << -181.58 << 87.56 << -265.32 << 75.08;
    QTest::newRow("grid entirely off the bitmap")
        << 500.0f << 2000.0f << 0.0f << -181.58 << 87.56 << -265.32 << 75.08;
    // 100 m per pixel: 400 x 400 nodes whose arms mostly fall inside one pixel.
    QTest::newRow("zoomed far out, sub-pixel arms")
        << 100000.0f << 9000.0f << 11000.0f << 0.0 << 20000.0 << 0.0 << 20000.0;
    QTest::newRow("zoomed out, extents of negative coordinates")
        << 20000.0f << -1200.0f << -900.0f << -3210.5 << -12.25 << -2999.0 << 1.0;
}

void PlanDrawingTest::gridPictureMatchesEveryCross() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(double, minU);
    QFETCH(double, maxU);
    QFETCH(double, minV);
    QFETCH(double, maxV);

    const ViewTransform view{scale, centreU, centreV};
    QImageCanvas actual(240, 180);
    actual.SetPenColour(kGridColour);
    DrawGridCrosses(Context(actual, view), minU, maxU, minV, maxV, 50, 2);

    QImageCanvas expected(240, 180);
    expected.SetPenColour(kGridColour);
    DrawEveryCross(expected, ScreenMap(view, 240, 180), minU, maxU, minV, maxV, 50, 2);

    // Tolerance: none, the picture must be the same to the pixel.
    QVERIFY(SameImage(actual.Image(), expected.Image(), FileSafe(QTest::currentDataTag())));
}

void PlanDrawingTest::gridAtSurveyCoordinates_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<bool>("compare"); // against every cross of the nodes around the view

    // Extents from the plan origin (the arc centre before the first redraw) to the survey
    // points: about 130 000 x 112 000 nodes.
    QTest::newRow("factory view at the origin") << 500.0f << 0.0f << 0.0f << true;
    QTest::newRow("view on the design") << 500.0f << 6500300.0f << 5600350.0f << true;
    QTest::newRow("view on the far corner of the extents")
        << 500.0f << 6500500.0f << 5600500.0f << true;
    QTest::newRow("zoomed in to a hundredth of a millimetre per pixel")
        << 0.01f << 6500300.0f << 5600350.0f << true;
    QTest::newRow("the whole extents in view") << 34213160.0f << 3250250.0f << 2800250.0f << false;
    QTest::newRow("zoomed out far beyond the extents") << 1.0e9f << 0.0f << 0.0f << false;
}

void PlanDrawingTest::gridAtSurveyCoordinates() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(bool, compare);

    const double minU = 0, maxU = 6500500.5, minV = 0, maxV = 5600500.25;
    const ViewTransform view{scale, centreU, centreV};
    const int width = 240, height = 180;

    RecordingCanvas recorded(width, height);
    QElapsedTimer timer;
    timer.start();
    DrawGridCrosses(Context(recorded, view), minU, maxU, minV, maxV, 50, 2);
    const qint64 elapsed = timer.elapsed();
    // The drawing is bounded by the bitmap: at most one cross per pixel pair of a column
    // and a row, whatever the extents.
    QVERIFY2(recorded.Ops().size() <= std::size_t(4) * (width + 2) * (height + 2),
             QByteArray::number(qulonglong(recorded.Ops().size())) + " operations");
    QVERIFY2(elapsed < 1000, QByteArray::number(elapsed) + " ms");

    if (!compare) return;
    QImageCanvas actual(width, height);
    actual.SetPenColour(kGridColour);
    DrawGridCrosses(Context(actual, view), minU, maxU, minV, maxV, 50, 2);
    // The same lattice (multiples of 50 m) restricted to 200 m around the view.
    QImageCanvas expected(width, height);
    expected.SetPenColour(kGridColour);
    const double u0 = std::max(0.0, std::floor(centreU / 50.0) * 50 - 200);
    const double v0 = std::max(0.0, std::floor(centreV / 50.0) * 50 - 200);
    DrawEveryCross(expected, ScreenMap(view, width, height), u0, std::min(maxU, u0 + 400.0), v0,
                   std::min(maxV, v0 + 400.0), 50, 2);
    QVERIFY(SameImage(actual.Image(), expected.Image(), FileSafe(QTest::currentDataTag())));
}

void PlanDrawingTest::axisArrows_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("781 x 908") << 781 << 908;
    QTest::newRow("small paint box") << 120 << 80;
    QTest::newRow("full HD") << 1920 << 1080;
}

void PlanDrawingTest::axisArrows() {
    QFETCH(int, width);
    QFETCH(int, height);
    RecordingCanvas canvas(width, height);
    DrawAxisArrows(canvas, height);

    const auto at = [height](int x, int up) {
        return QString::number(x) + " " + QString::number(height - up);
    };
    const QStringList expected = {"clearbrush", "pen 0",
                                  // North arrow.
                                  "move " + at(20, 20), "line " + at(20, 55), "line " + at(14, 55),
                                  "line " + at(28, 63), "line " + at(42, 55), "line " + at(36, 55),
                                  "line " + at(36, 20), "text " + at(25, 52) + " X",
                                  // East arrow.
                                  "move " + at(20, 20), "line " + at(55, 20), "line " + at(55, 14),
                                  "line " + at(63, 28), "line " + at(55, 42), "line " + at(55, 36),
                                  "line " + at(20, 36), "text " + at(45, 34) + " Y"};
    QStringList log;
    for (const std::string& line : canvas.Log())
        log << QString::fromStdString(line);
    QCOMPARE(log, expected);
}

void PlanDrawingTest::fullCircleChordsFollowPixelSize_data() {
    QTest::addColumn<float>("radiusPixels");
    for (float r :
         {0.001f, 0.5f, 1.0f, 2.0f, 3.5f, 5.0f, 10.0f, 20.0f, 28.0f, 29.0f, 100.0f, 400.0f}) {
        QTest::newRow(qPrintable(QString("%1 px").arg(r))) << r;
    }
}

void PlanDrawingTest::fullCircleChordsFollowPixelSize() {
    QFETCH(float, radiusPixels);
    // Centres off the pixel grid; at the factory scale a metre is two pixels.
    for (const PlanPoint centre : {PlanPoint{0.13, -0.27}, PlanPoint{-40.41, 17.77}}) {
        const float u = float(centre.u), v = float(centre.v), r = radiusPixels / 2;
        RecordingCanvas factoryLog(400, 400), circleLog(400, 400);
        DrawArcCounterClockwise(Context(factoryLog, ViewTransform{}), u, v, r, 0, 6.28318f);
        const PixelPoint top = DrawFullCircle(Context(circleLog, ViewTransform{}), u, v, r);
        const std::vector<PixelPoint> factory = Polyline(factoryLog.Ops()),
                                      circle = Polyline(circleLog.Ops());
        QVERIFY(!circle.empty());
        // Same start and end, the pen left at the top, vertices taken from the factory ones.
        QVERIFY(Near(circle.front(), factory.front(), 0) && Near(circle.back(), factory.back(), 0));
        QVERIFY(Near(top, circle.back(), 0) && Near(circleLog.PenPosition(), top, 0));
        if (radiusPixels >= 29) {
            QCOMPARE(circleLog.Log(),
                     factoryLog.Log()); // one-degree chords as the arc routine draws
            continue;
        }
        QVERIFY(circle.size() - 1 >= 8 && circle.size() < factory.size());
        for (std::size_t k = 1; k < circle.size(); ++k) {
            QVERIFY2(std::find_if(factory.begin(), factory.end(),
                                  [&](PixelPoint p) { return Near(p, circle[k], 0); }) !=
                         factory.end(),
                     Describe(circle[k]).constData());
            // Chords of a pixel at most: the ends of each differ by one pixel at most.
            QVERIFY2(Near(circle[k], circle[k - 1], 1),
                     Describe(circle[k - 1]) + " " + Describe(circle[k]));
        }
        // The look stays: the picture is the factory one less some corner pixels of its
        // staircase, never a pixel elsewhere.
        QImageCanvas factoryImage(400, 400), circleImage(400, 400);
        DrawArcCounterClockwise(Context(factoryImage, ViewTransform{}), u, v, r, 0, 6.28318f);
        DrawFullCircle(Context(circleImage, ViewTransform{}), u, v, r);
        const QImage& a = factoryImage.Image();
        const QImage& b = circleImage.Image();
        int factoryPixels = 0, kept = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool inFactory = a.pixel(x, y) != qRgb(255, 255, 255);
                const bool inCircle = b.pixel(x, y) != qRgb(255, 255, 255);
                QVERIFY(inFactory || !inCircle);
                factoryPixels += inFactory;
                kept += inFactory && inCircle;
            }
        }
        QVERIFY2(kept >= factoryPixels * 7 / 10,
                 qPrintable(QString("%1 of %2").arg(kept).arg(factoryPixels)));
    }
}

void PlanDrawingTest::fullCirclePixelsExactlyAsArcRoutine_data() {
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");
    QTest::addColumn<float>("r");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const ViewTransform factory{};
    // At the factory view a metre is two pixels and the 400 × 400 box spans ±100 m.
    QTest::newRow("on pixel corners") << factory << 0.5f << -0.5f << 2.0f;
    QTest::newRow("on pixel middles") << factory << 0.25f << 0.25f << 1.25f;
    QTest::newRow("off the grid") << factory << 13.37f << -42.11f << 4.73f;
    QTest::newRow("one pixel") << factory << -7.3f << 3.1f << 0.5f;
    QTest::newRow("below a pixel") << factory << 1.1f << 1.1f << 0.01f;
    QTest::newRow("radius zero") << factory << 1.3f << 1.1f << 0.0f;
    QTest::newRow("negative radius") << factory << -3.3f << 8.1f << -2.6f;
    QTest::newRow("across the left edge") << factory << -100.2f << 10.0f << 3.0f;
    QTest::newRow("across the bottom right corner") << factory << 99.9f << -99.7f << 4.4f;
    QTest::newRow("just beyond the left edge") << factory << -102.6f << 0.0f << 2.5f;
    QTest::newRow("just beyond the top edge") << factory << 0.0f << 102.5f << 2.5f;
    QTest::newRow("far beyond the top edge") << factory << 0.0f << 1e6f << 2.5f;
    QTest::newRow("larger than the box") << factory << 3.0f << 4.0f << 400.0f;
    QTest::newRow("NaN centre") << factory << nan << 1.0f << 2.0f;
    QTest::newRow("NaN radius") << factory << 1.0f << 1.0f << nan;
    QTest::newRow("infinite radius") << factory << 1.0f << 1.0f << inf;
    QTest::newRow("huge radius") << factory << 1.0f << 1.0f << 1e30f;
    QTest::newRow("huge centre") << factory << 3e38f << -3e38f << 1.0f;
    QTest::newRow("far survey coordinates")
        << ViewTransform{500, 5.5e6f, 7.4e6f} << 5.5e6f + 12.25f << 7.4e6f - 3.5f << 3.0f;
    QTest::newRow("a millimetre per pixel")
        << ViewTransform{1, 0.0f, 0.0f} << 0.05f << 0.0f << 0.004f;
    QTest::newRow("a micrometre per pixel")
        << ViewTransform{0.001f, 0.0f, 0.0f} << 1e-4f << 0.0f << 3e-6f;
    QTest::newRow("a kilometre per pixel")
        << ViewTransform{1e6f, 0.0f, 0.0f} << 2e3f << 1e3f << 2e3f;
    QTest::newRow("zero scale") << ViewTransform{0, 0.0f, 0.0f} << 0.0f << 0.0f << 1.0f;
}

// The pixels of the arc routine's vertices for the full turn of a circle, computed plainly in
// extended precision: azimuths 6.28318 down to 6.28318 − float(6.28318) in steps of
// 3.14159/180, each point rounded to a float (beyond the float range an infinity) and mapped.
std::vector<PixelPoint> PlainFullTurn(const ScreenMap& map, float cu, float cv, float r) {
    const auto single = [](long double x) {
        constexpr long double kMax = std::numeric_limits<float>::max();
        if (x > kMax) return std::numeric_limits<float>::infinity();
        if (x < -kMax) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(x);
    };
    const auto pixel = [&](long double t) {
        return PixelPoint{
            map.PlanUToScreenX(single(cu + static_cast<long double>(r) * std::sin(t))),
            map.PlanVToScreenY(single(cv + static_cast<long double>(r) * std::cos(t)))};
    };
    const long double step = 3.14159L / 180.0L, end = 6.28318L - static_cast<float>(6.28318L);
    std::vector<PixelPoint> out;
    long double t = 6.28318L;
    out.push_back(pixel(t));
    while (end + step < t) {
        t -= step;
        out.push_back(pixel(t));
    }
    out.push_back(pixel(end));
    return out;
}

// The circle's pixels are those of the arc routine's vertices, every k-th of them, exactly,
// wherever the centre falls between pixels, and the bitmap shows what lines through those
// vertices one by one show.
void PlanDrawingTest::fullCirclePixelsExactlyAsArcRoutine() {
    QFETCH(ViewTransform, view);
    QFETCH(float, u);
    QFETCH(float, v);
    QFETCH(float, r);
    for (int shift = 0; shift < 40; ++shift) {
        // Centres stepped by odd fractions of a pixel, to land near pixel edges and off them.
        const float step = view.scale / 1000.0f * 0.0371f;
        const float cu = u + shift * step, cv = v - shift * step * 0.7f;
        RecordingCanvas factoryLog(400, 400), circleLog(400, 400);
        DrawArcCounterClockwise(Context(factoryLog, view), cu, cv, r, 0, 6.28318f);
        const PixelPoint top = DrawFullCircle(Context(circleLog, view), cu, cv, r);
        const std::vector<PixelPoint> factory = PlainFullTurn(ScreenMap(view, 400, 400), cu, cv, r),
                                      arc = Polyline(factoryLog.Ops()),
                                      circle = Polyline(circleLog.Ops());
        // Where the arc routine draws plain lines (none cut to the box or left out), it passes
        // through the same vertices.
        if (arc.size() > 1) {
            QCOMPARE(arc.size(), factory.size());
            for (std::size_t k = 0; k < arc.size(); ++k)
                QVERIFY(Near(arc[k], factory[k], 0));
        }
        QVERIFY(circle.size() == 1 || circle.size() >= 9);
        QVERIFY(Near(top, factory.back(), 0) && Near(circle.back(), factory.back(), 0));
        if (circle.size() == 1) {
            // Not drawn: every vertex lies beyond one edge of the box.
            const auto beyond = [&](auto side) {
                return std::all_of(factory.begin(), factory.end(), side);
            };
            QVERIFY(beyond([](PixelPoint p) { return p.x < 0; }) ||
                    beyond([](PixelPoint p) { return p.x >= 400; }) ||
                    beyond([](PixelPoint p) { return p.y < 0; }) ||
                    beyond([](PixelPoint p) { return p.y >= 400; }));
            continue;
        }
        // The vertices 0, k, 2k, … and the last, for a k that gives them all.
        const auto same = [](const std::vector<PixelPoint>& a, const std::vector<PixelPoint>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](PixelPoint p, PixelPoint q) { return Near(p, q, 0); });
        };
        std::vector<PixelPoint> expected;
        for (std::size_t k = 1; k <= 45 && !same(expected, circle); ++k) {
            expected.clear();
            for (std::size_t i = 0; i + 1 < factory.size(); i += k)
                expected.push_back(factory[i]);
            expected.push_back(factory.back());
        }
        QVERIFY2(same(expected, circle), "centre shifted " + QByteArray::number(shift) +
                                             " times, first vertex " + Describe(circle.front()));
        QImageCanvas lines(400, 400), drawn(400, 400);
        lines.MoveTo(expected.front());
        for (std::size_t k = 1; k < expected.size(); ++k)
            lines.LineTo(expected[k]);
        DrawFullCircle(Context(drawn, view), cu, cv, r);
        QCOMPARE(drawn.PenPosition().x, lines.PenPosition().x);
        QCOMPARE(drawn.PenPosition().y, lines.PenPosition().y);
        QCOMPARE(drawn.Image(), lines.Image());
    }
}

QTEST_MAIN(PlanDrawingTest)
#include "test_plan_drawing.moc"
