// View transform: plan coordinates to pixels and back, truncation, 32-bit rounding, extents,
// and the navigation on it (zoom, pan, window zoom, fit).
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <random>

#include "render/view_transform.h"
#include "tests/support/factory_design.h"

// Registering these types with Qt's meta-type system lets them serve as QTest data columns and as
// QFETCH targets in the data-driven tests below.
Q_DECLARE_METATYPE(vz::PlanPoint)
Q_DECLARE_METATYPE(vz::ViewTransform)
Q_DECLARE_METATYPE(vz::PlanExtents)

using namespace vz;

// Qt's data-driven convention pairs each slot ending in _data with the slot of the same name,
// which then runs once per row. toScreenAsExtendedPrecision has no data slot and generates its own
// cases in loops.
class ViewTransformTest : public QObject {
    Q_OBJECT
  private slots:
    void toScreen_data();
    void toScreen();
    void toScreenAsExtendedPrecision();
    void toPlan_data();
    void toPlan();
    void extents_data();
    void extents();
    void withScale_data();
    void withScale();
    void zoom_data();
    void zoom();
    void pan_data();
    void pan();
    void windowZoom_data();
    void windowZoom();
    void fit_data();
    void fit();
};

namespace {

// 2^127 and 2^126: scales and coordinates whose products with a few thousand pixels
// leave the 32-bit range, though the results fit.
const float kHuge = std::ldexp(1.0f, 127);
const float kHalfHuge = std::ldexp(1.0f, 126);

// Empty when `got` equals `want` field by field, to the bit (NaN equals NaN).
QString Differs(const ViewTransform& got, const ViewTransform& want) {
    // The isnan branch is needed because == is false when both values are NaN.
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (same(got.scale, want.scale) && same(got.centreU, want.centreU) &&
        same(got.centreV, want.centreV))
        return {};
    // Nine significant digits are enough to tell any two distinct floats apart, so a mismatch is
    // never printed as two equal-looking numbers.
    return QStringLiteral("got scale %1, centre %2, %3; want %4, %5, %6")
        .arg(got.scale, 0, 'g', 9)
        .arg(got.centreU, 0, 'g', 9)
        .arg(got.centreV, 0, 'g', 9)
        .arg(want.scale, 0, 'g', 9)
        .arg(want.centreU, 0, 'g', 9)
        .arg(want.centreV, 0, 'g', 9);
}

} // namespace

// A column is the truncation of W/2 + (u − centreU)·1000/scale. A row is H/2 minus the same offset
// in V, so north goes up. For the first row, 390.5 + 100·1000/500 = 590.5 gives 590, and 454 − 200
// = 254.
void ViewTransformTest::toScreen_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<qint64>("row");

    QTest::newRow("factory view, point 100, 100")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 100.0 << 100.0 << qint64(590) << qint64(254);
    QTest::newRow("view centre lands on the half pixel, truncated")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 0.0 << 0.0 << qint64(390) << qint64(454);
    QTest::newRow("north is up, east is right")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -100.0 << -100.0 << qint64(190) << qint64(654);
    // 390.5 - 391 = -0.5 and 454 - 454.5 = -0.5 both go to 0, not to -1.
    QTest::newRow("negative fraction truncates to zero")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -195.5 << 227.25 << qint64(0) << qint64(0);
    // 390.5 − 196·2 = −1.5 and 454 − 227.75·2 = −1.5 both truncate to −1.
    QTest::newRow("beyond minus one stays negative")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << -196.0 << 227.75 << qint64(-1) << qint64(-1);
    QTest::newRow("positive fraction truncates down")
        << 500.0f << 0.0f << 0.0f << 781 << 908 << 0.2 << -0.2 << qint64(390) << qint64(454);
    // At scale 10 a metre is 100 px. 47.6 as a float is about 47.5999985, so the row is 454 −
    // 9.99985 = 444.00015, which gives 444.
    QTest::newRow("moved centre and zoom")
        << 10.0f << -5.56f << 47.5f << 781 << 908 << -5.56 << 47.6 << qint64(390) << qint64(444);
    // The half sizes are 50 and 25.5, and the offset is 10·1000/1000 = 10. So the column is 60 and
    // the row is 15.5, truncated to 15.
    QTest::newRow("odd and even paint box sizes")
        << 1000.0f << 0.0f << 0.0f << 100 << 51 << 10.0 << 10.0 << qint64(60) << qint64(15);
    // 5 000 000.2 is 5 000 000 as a 32-bit float (spacing 0.5 m there); at 10 pixels per
    // metre the unrounded value would land two pixels further.
    QTest::newRow("survey coordinates are rounded to 32 bits first")
        << 100.0f << 5000000.0f << 5000000.0f << 781 << 908 << 5000000.2 << 5000000.2 << qint64(390)
        << qint64(454);
    // The offset is 1e7·1000/500 = 2e7 px, and the result is returned unclamped, far outside the
    // 781 × 908 box.
    QTest::newRow("far outside the paint box") << 500.0f << 0.0f << 0.0f << 781 << 908 << 1.0e7
                                               << -1.0e7 << qint64(20000390) << qint64(20000454);
}

// The double-based ToScreen and the per-axis float entry points must agree. The float calls
// receive u and v already cast to float, matching the rounding that the survey-coordinate row
// shows ToScreen applies.
void ViewTransformTest::toScreen() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(qint64, column);
    QFETCH(qint64, row);
    const ScreenMap map(ViewTransform{scale, centreU, centreV}, width, height);
    const PixelPoint p = map.ToScreen(PlanPoint{u, v});
    QCOMPARE(qint64(p.x), column);
    QCOMPARE(qint64(p.y), row);
    QCOMPARE(qint64(map.PlanUToScreenX(static_cast<float>(u))), column);
    QCOMPARE(qint64(map.PlanVToScreenY(static_cast<float>(v))), row);
}

// The pixel of every coordinate is the truncation of W·0.5 + (u − centreU)·1000/scale taken
// in extended precision, also where a quicker way could round across a whole number: points
// on and next to pixel edges, far survey coordinates, extreme scales, NaN and infinities.
void ViewTransformTest::toScreenAsExtendedPrecision() {
    // This is the reference result. It computes the offset in long double, flips the sign for the
    // downward V axis, maps NaN to kNoPixel, and clamps anything at or beyond ±2^52 to that limit
    // before truncating. That clamp is what infinities and huge products are compared against.
    const auto extended = [](long double half, float u, float centre, float scale, bool down) {
        const long double offset = (static_cast<long double>(u) - centre) * 1000.0L / scale;
        const long double x = down ? half - offset : half + offset;
        if (std::isnan(x)) return kNoPixel;
        const long double limit = std::ldexp(1.0L, 52);
        if (x >= limit) return static_cast<Pixel>(limit);
        if (x <= -limit) return static_cast<Pixel>(-limit);
        return static_cast<Pixel>(std::trunc(x));
    };
    // A fixed seed makes the sampled points the same on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261217);
    // The scales reach from 1e-30 to 2^127 and the centres include survey coordinates and 1e12.
    // Together they cover products that can leave the 32-bit range or lose the fraction entirely.
    const float scales[] = {500.0f, 10.0f, 0.001f, 3.7e4f, 1e9f, 1e-30f, kHuge};
    const float centres[] = {0.0f, -5.56f, 5800000.0f, 6500000.5f, 1e12f};
    int compared = 0;
    for (const float scale : scales) {
        for (const float centre : centres) {
            const ViewTransform view{scale, centre, centre};
            const ScreenMap map(view, 1921, 1080);
            // Columns range over ±3000, well beyond the 1921-px width, so off-screen pixels are
            // sampled too.
            std::uniform_real_distribution<double> spread(-3000, 3000);
            for (int k = 0; k < 4000; ++k) {
                const long long column = static_cast<long long>(spread(random));
                // A pixel's edge and the floats around it, and points anywhere.
                float u = map.ScreenXToPlanU(column), v = map.ScreenYToPlanV(column);
                // k % 5 − 2 cycles through −2..2. u moves one float down for the first two values
                // and one float up for the other three.
                const int step = k % 5 - 2;
                u = std::nextafter(u, step < 0 ? -INFINITY : INFINITY);
                // On every fifth sample v is replaced by a random point within 3000 m of the
                // centre, instead of an edge coordinate.
                v = step == 0 ? centre + static_cast<float>(spread(random)) : v;
                // The half sizes are 960.5 and 540. The odd width puts the centre on a half pixel.
                const Pixel wantX = extended(1921 * 0.5L, u, centre, scale, false);
                const Pixel wantY = extended(1080 * 0.5L, v, centre, scale, true);
                QVERIFY2(map.PlanUToScreenX(u) == wantX,
                         qPrintable(QString("u %1 scale %2").arg(u, 0, 'g', 9).arg(scale)));
                QVERIFY2(map.PlanVToScreenY(v) == wantY,
                         qPrintable(QString("v %1 scale %2").arg(v, 0, 'g', 9).arg(scale)));
                ++compared;
            }
            // For every view, NaN, both infinities and ±2^127 must give the same clamped or
            // kNoPixel result as the reference.
            for (const float odd : {NAN, INFINITY, -INFINITY, kHuge, -kHuge}) {
                QCOMPARE(map.PlanUToScreenX(odd), extended(1921 * 0.5L, odd, centre, scale, false));
                QCOMPARE(map.PlanVToScreenY(odd), extended(1080 * 0.5L, odd, centre, scale, true));
            }
        }
    }
    // 7 scales × 5 centres × 4000 samples = 140000 comparisons. This check confirms the loops
    // actually ran.
    QVERIFY(compared > 100000);
}

// Heights here count up from the bottom edge, unlike the rows of toScreen. At scale 500 a pixel is
// 0.5 m: column 390 gives (390 − 390.5)·0.5 = −0.25, and height 908 gives (908 − 454)·0.5 = 227.
// At scale 10: (400 − 390.5)·0.01 + 100 = 100.095 and (500 − 454)·0.01 − 40 = −39.54.
void ViewTransformTest::toPlan_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::addColumn<float>("centreV");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("heightAboveBottom");
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("v");

    QTest::newRow("factory view, middle pixel")
        << 500.0f << 0.0f << 0.0f << 390 << 454 << -0.25f << 0.0f;
    QTest::newRow("factory view, top left corner")
        << 500.0f << 0.0f << 0.0f << 0 << 908 << -195.25f << 227.0f;
    QTest::newRow("factory view, bottom right corner")
        << 500.0f << 0.0f << 0.0f << 781 << 0 << 195.25f << -227.0f;
    QTest::newRow("moved centre and zoom")
        << 10.0f << 100.0f << -40.0f << 400 << 500 << 100.095f << -39.54f;
}

void ViewTransformTest::toPlan() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    QFETCH(float, centreV);
    QFETCH(int, column);
    QFETCH(int, heightAboveBottom);
    QFETCH(float, u);
    QFETCH(float, v);
    // Every toPlan row uses the 781 × 908 paint box, so only the view varies.
    const ScreenMap map(ViewTransform{scale, centreU, centreV}, 781, 908);
    QCOMPARE(map.ScreenXToPlanU(column), u);
    QCOMPARE(map.ScreenYToPlanV(heightAboveBottom), v);
}

// ComputeExtents takes three points plus a centre, and the centre counts as a fourth point. An arc
// centre beyond the points widens the box, and a centre left at the origin pulls the minima of
// survey coordinates down to 0.
void ViewTransformTest::extents_data() {
    QTest::addColumn<PlanPoint>("p1");
    QTest::addColumn<PlanPoint>("w");
    QTest::addColumn<PlanPoint>("p2");
    QTest::addColumn<PlanPoint>("centre");
    QTest::addColumn<float>("maxU");
    QTest::addColumn<float>("maxV");
    QTest::addColumn<float>("minU");
    QTest::addColumn<float>("minV");

    // The structured binding unpacks the factory polygon's three points for reuse in several rows.
    const auto& [p1, w, p2] = test::kFactoryPolygon;
    QTest::newRow("factory points, before the first redraw (centre at the origin)")
        << p1 << w << p2 << PlanPoint{0, 0} << 87.56f << 75.08f << -181.58f << -265.32f;
    QTest::newRow("factory points and the factory arc centre")
        << p1 << w << p2 << PlanPoint{76.7788, -55.7694} << 87.56f << 75.08f << -181.58f
        << -265.32f;
    QTest::newRow("arc centre beyond every point")
        << p1 << w << p2 << PlanPoint{300.5, -400.25} << 300.5f << 75.08f << -181.58f << -400.25f;
    QTest::newRow("survey coordinates with the centre still at the origin")
        << PlanPoint{6500100.25, 5600200.5} << PlanPoint{6500300.75, 5600500.25}
        << PlanPoint{6500500.5, 5600350.0} << PlanPoint{0, 0} << 6500500.5f << 5600500.25f << 0.0f
        << 0.0f;
    QTest::newRow("all at one point") << w << w << w << w << -5.56f << 47.5f << -5.56f << 47.5f;
}

void ViewTransformTest::extents() {
    QFETCH(PlanPoint, p1);
    QFETCH(PlanPoint, w);
    QFETCH(PlanPoint, p2);
    QFETCH(PlanPoint, centre);
    const PlanPoint grid[3] = {p1, w, p2};
    const PlanExtents e = ComputeExtents(grid, centre);
    QTEST(e.maxU, "maxU");
    QTEST(e.maxV, "maxV");
    QTEST(e.minU, "minU");
    QTEST(e.minV, "minV");
}

// WithScale takes a double and accepts it only if it rounds to a positive, normal, finite float.
// Otherwise the view keeps 500. 1e-40 lies below FLT_MIN and 1e39 lies above FLT_MAX, so both are
// refused.
void ViewTransformTest::withScale_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<float>("expected"); // from the view's 500
    QTest::newRow("usable") << 250.0 << 250.0f;
    QTest::newRow("rounded to 32 bits") << 0.1 << 0.1f;
    QTest::newRow("largest 32-bit") << double(FLT_MAX) << FLT_MAX;
    QTest::newRow("smallest normal") << double(FLT_MIN) << FLT_MIN;
    QTest::newRow("zero refused") << 0.0 << 500.0f;
    QTest::newRow("negative refused") << -250.0 << 500.0f;
    QTest::newRow("denormal refused") << 1e-40 << 500.0f;
    QTest::newRow("beyond 32 bits refused") << 1e39 << 500.0f;
    QTest::newRow("infinity refused") << double(INFINITY) << 500.0f;
    QTest::newRow("NaN refused") << double(NAN) << 500.0f;
}

void ViewTransformTest::withScale() {
    QFETCH(double, scale);
    QFETCH(float, expected);
    // The centre 12.5, −3 must come back unchanged whether or not the scale is accepted.
    const ViewTransform v = WithScale(ViewTransform{500, 12.5f, -3}, scale);
    QVERIFY2(Differs(v, ViewTransform{expected, 12.5f, -3}).isEmpty(),
             qPrintable(Differs(v, ViewTransform{expected, 12.5f, -3})));
}

// Zooming in multiplies the scale by the factor and zooming out divides by it: 500·0.7 = 350 and
// 700 / 0.7 = 1000. A result that would drop below FLT_MIN or exceed FLT_MAX is refused and the
// view is left as it was.
void ViewTransformTest::zoom_data() {
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<QString>("step");
    QTest::addColumn<ViewTransform>("expected");
    const float u = 6500000, v = 5800000; // a national-grid centre stays where it is
    QTest::newRow("Powiększ") << ViewTransform{500, u, v} << "in 0.7" << ViewTransform{350, u, v};
    QTest::newRow("Pomniejsz") << ViewTransform{700, u, v} << "out 0.7"
                               << ViewTransform{1000, u, v};
    QTest::newRow("wheel up") << ViewTransform{1000, 0, 0} << "in 0.9" << ViewTransform{900, 0, 0};
    QTest::newRow("wheel down") << ViewTransform{900, 0, 0} << "out 0.9"
                                << ViewTransform{1000, 0, 0};
    QTest::newRow("below the smallest normal scale refused")
        << ViewTransform{FLT_MIN, 0, 0} << "in 0.7" << ViewTransform{FLT_MIN, 0, 0};
    QTest::newRow("beyond the largest scale refused")
        << ViewTransform{FLT_MAX, 0, 0} << "out 0.9" << ViewTransform{FLT_MAX, 0, 0};
}

void ViewTransformTest::zoom() {
    QFETCH(ViewTransform, view);
    QFETCH(QString, step);
    QFETCH(ViewTransform, expected);
    // The step string selects the factor by its suffix and the direction by its prefix.
    const long double factor = step.endsWith("0.7") ? kMenuZoomFactor : kWheelZoomFactor;
    const ViewTransform got =
        step.startsWith("in") ? ZoomedIn(view, factor) : ZoomedOut(view, factor);
    QVERIFY2(Differs(got, expected).isEmpty(), qPrintable(Differs(got, expected)));
}

// The new centre is the drag-start centre minus the mouse movement times scale/1000. Moving right
// or up moves the centre left or down. In the second row, −100 px at 0.2 m gives 10 + 20 = 30, and
// +50 px up gives −20 − 10 = −30.
void ViewTransformTest::pan_data() {
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<float>("dragCentreU");
    QTest::addColumn<float>("dragCentreV");
    QTest::addColumn<int>("pressColumn");
    QTest::addColumn<int>("pressUp");
    QTest::addColumn<int>("mouseColumn");
    QTest::addColumn<int>("mouseUp");
    QTest::addColumn<ViewTransform>("expected");
    // 50 px right and 20 px down at 0.5 m per pixel: the plan moves with the mouse.
    QTest::newRow("typical") << ViewTransform{500, 0, 0} << 0.0f << 0.0f << 100 << 808 << 150 << 788
                             << ViewTransform{500, -25, 10};
    // The centre at the press and the scale of now count, not the centre of now.
    QTest::newRow("from the press's centre at the current scale")
        << ViewTransform{200, 99, 99} << 10.0f << -20.0f << 0 << 0 << -100 << 50
        << ViewTransform{200, 30, -30};
    // At 4 mm per pixel a 32-bit centre near 6 500 000 m moves in steps of 0.5 m.
    const float u = 6500000, v = 5800000;
    // 1 px is 0.004 m, and 6500000 − 0.004 rounds back to 6500000 as a float.
    QTest::newRow("national grid, a pixel stays within the float spacing")
        << ViewTransform{4, u, v} << u << v << 100 << 100 << 101 << 99 << ViewTransform{4, u, v};
    // 200 px is 0.8 m. 6499999.2 and 5799999.2 round to the nearest half metre, 6499999 and
    // 5799999.
    QTest::newRow("national grid, 200 px round to the half metre")
        << ViewTransform{4, u, v} << u << v << 100 << 100 << 300 << 300
        << ViewTransform{4, 6499999, 5799999};
    // 1000 px · 2^127 exceeds 32 bits; the extended product does not.
    QTest::newRow("huge scale") << ViewTransform{kHuge, 0, 0} << 0.0f << 0.0f << 1000 << 0 << 0 << 0
                                << ViewTransform{kHuge, kHuge, 0};
}

void ViewTransformTest::pan() {
    QFETCH(ViewTransform, view);
    QFETCH(float, dragCentreU);
    QFETCH(float, dragCentreV);
    QFETCH(int, pressColumn);
    QFETCH(int, pressUp);
    QFETCH(int, mouseColumn);
    QFETCH(int, mouseUp);
    QFETCH(ViewTransform, expected);
    const ViewTransform got =
        PannedView(view, dragCentreU, dragCentreV, {pressColumn, pressUp}, {mouseColumn, mouseUp});
    QVERIFY2(Differs(got, expected).isEmpty(), qPrintable(Differs(got, expected)));
}

// The new scale is the dragged window's size in metres, taken from its width when wider than high.
// Otherwise it is height·1000/H, so an 800 px high box gives 200 m → 250. The centre is the
// window's middle: column 300 of 781 gives (300 − 390.5)·0.5 = −45.25. A side shorter than 50 px
// becomes the 25 px ending at the left or lower edge, and a square uses the height rule.
void ViewTransformTest::windowZoom_data() {
    QTest::addColumn<ViewTransform>("view");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pressColumn");
    QTest::addColumn<int>("pressUp");
    QTest::addColumn<int>("releaseColumn");
    QTest::addColumn<int>("releaseUp");
    QTest::addColumn<ViewTransform>("expected");
    const ViewTransform factory{500, 0, 0};
    // Columns and heights; on 1000 × 800 the middle is column 500, height 400.
    QTest::newRow("wider than high: 1000 px wide")
        << factory << 781 << 908 << 100 << 308 << 500 << 508 << ViewTransform{200, -45.25f, -23};
    QTest::newRow("higher than wide, dragged up-left: 1000·H/W px high")
        << factory << 1000 << 800 << 500 << 508 << 300 << 108 << ViewTransform{250, -50, -46};
    QTest::newRow("click: the 25 px square below-left of the press")
        << factory << 1000 << 800 << 600 << 500 << 600 << 500
        << ViewTransform{15.625f, 43.75f, 43.75f};
    QTest::newRow("30 px high: the 25 px band below the lower edge")
        << factory << 1000 << 800 << 100 << 330 << 500 << 300 << ViewTransform{200, -100, -56.25f};
    QTest::newRow("50 px square is kept") << factory << 1000 << 800 << 100 << 300 << 150 << 350
                                          << ViewTransform{31.25f, -187.5f, -37.5f};
    QTest::newRow("49 px square becomes the 25 px one")
        << factory << 1000 << 800 << 100 << 300 << 149 << 349
        << ViewTransform{15.625f, -206.25f, -56.25f};
    // The corners are 32-bit plan points (0.5 m apart there); 5 799 999.25 ties to even.
    QTest::newRow("national grid centre")
        << ViewTransform{4, 6500000, 5800000} << 781 << 908 << 100 << 100 << 700 << 500
        << ViewTransform{2.4f, 6500000, 5799999};
    // 500 px · 2^121 exceeds 32 bits; the extended product does not.
    const float s121 = std::ldexp(1.0f, 121);
    QTest::newRow("huge scale: 500 px · 2^121 / 1000")
        << ViewTransform{s121, 0, 0} << 1000 << 800 << 0 << 300 << 500 << 500
        << ViewTransform{std::ldexp(1.0f, 120), -std::ldexp(1.0f, 119), 0};
    // 2000 px·2^127/1000 = 2^128 overflows a float, so the scale stays. The middle column 1000
    // still moves the centre by 500·2^127/1000 = 2^126.
    QTest::newRow("scale beyond 32 bits refused, the centre moves")
        << ViewTransform{kHuge, 0, 0} << 1000 << 800 << 0 << 300 << 2000 << 500
        << ViewTransform{kHuge, kHalfHuge, 0};
}

void ViewTransformTest::windowZoom() {
    QFETCH(ViewTransform, view);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pressColumn);
    QFETCH(int, pressUp);
    QFETCH(int, releaseColumn);
    QFETCH(int, releaseUp);
    QFETCH(ViewTransform, expected);
    // Press and release are given as column and height above the bottom.
    const ViewTransform got = WindowZoomView(ScreenMap(view, width, height), {pressColumn, pressUp},
                                             {releaseColumn, releaseUp});
    QVERIFY2(Differs(got, expected).isEmpty(), qPrintable(Differs(got, expected)));
}

// FitView takes the larger of span_u·1000/(W − 50) and span_v·1000/(H − 50) and centres on the
// extents' middle. For the first row that is max(200·1000/1000, 100·1000/800) = 200, centred at
// 200, 100.
void ViewTransformTest::fit_data() {
    QTest::addColumn<PlanExtents>("extents"); // maxU, maxV, minU, minV
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<ViewTransform>("expected"); // from the view 500, 0, 0
    // 1050 × 850 leaves 1000 × 800 px for the design.
    QTest::newRow("limited by the width")
        << PlanExtents{300, 150, 100, 50} << 1050 << 850 << ViewTransform{200, 200, 100};
    QTest::newRow("limited by the height")
        << PlanExtents{10, 400, 0, 0} << 1050 << 850 << ViewTransform{500, 5, 200};
    // 40 − 50 and 30 − 50 are both replaced by 1 px, so spans of 2 m and 1 m give 2000 and 1000,
    // and the larger wins.
    QTest::newRow("paint box of 50 px or less counts as 1 px")
        << PlanExtents{2, 1, 0, 0} << 40 << 30 << ViewTransform{2000, 1, 0.5f};
    // A zero span would give scale 0, which is refused. The centre still moves to the point.
    QTest::newRow("all at one point: zero scale refused")
        << PlanExtents{12.5f, -3, 12.5f, -3} << 1050 << 850 << ViewTransform{500, 12.5f, -3};
    // 6 500 100.75 lies between two 32-bit floats and ties to the even one.
    QTest::newRow("national grid") << PlanExtents{6500101, 5600200.5f, 6500100.5f, 5600200.5f}
                                   << 1050 << 850 << ViewTransform{0.5f, 6500101, 5600200.5f};
    QTest::newRow("huge extents: 2^127 m · 1000 / 1000 px")
        << PlanExtents{kHalfHuge, 0, -kHalfHuge, 0} << 1050 << 850 << ViewTransform{kHuge, 0, 0};
    // The span 2·FLT_MAX overflows a float, so the scale is refused. The midpoint is 0, which
    // leaves the view unchanged.
    QTest::newRow("scale beyond 32 bits refused")
        << PlanExtents{FLT_MAX, 0, -FLT_MAX, 0} << 1050 << 850 << ViewTransform{500, 0, 0};
}

// Every fit row starts from the same 500, 0, 0 view, so a refused scale shows up as 500.
void ViewTransformTest::fit() {
    QFETCH(PlanExtents, extents);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(ViewTransform, expected);
    const ViewTransform got = FitView(ViewTransform{500, 0, 0}, extents, width, height);
    QVERIFY2(Differs(got, expected).isEmpty(), qPrintable(Differs(got, expected)));
}

// The tests need no QApplication, so the appless main runs them without creating one.
QTEST_APPLESS_MAIN(ViewTransformTest)
#include "test_view_transform.moc"
