// The drawing surface: pixel rules of the QImage back end, safe pixel conversion, clipping.
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "render/draw_context.h"
#include "render/pixel.h"
#include "render/qimage_canvas.h"
#include "render/qpainter_canvas.h"
#include "render/recording_canvas.h"
#include "tests/support/reference_canvas.h"

using namespace vz;

Q_DECLARE_METATYPE(vz::PlanPoint)
Q_DECLARE_METATYPE(std::vector<vz::PixelPoint>)

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
QRgb Rgb(Colour c) {
    return ToQColor(c).rgb();
}

// What a drawing step asks of a canvas, drawn on both the bitmap and the reference.
using CanvasScript = std::function<void(Canvas&)>;

// Lines through `pts` from the first, as 32-bit columns and rows.
void PixelsPolyline(Canvas& c, const std::vector<std::int32_t>& xs,
                    const std::vector<std::int32_t>& ys) {
    c.MoveTo(xs[0], ys[0]);
    c.PolylineToPixels(xs.data() + 1, ys.data() + 1, xs.size() - 1);
}

} // namespace

Q_DECLARE_METATYPE(CanvasScript)

class CanvasTest : public QObject {
    Q_OBJECT
  private slots:
    void truncToPixel_data();
    void truncToPixel();
    void truncToPixelNearWholeNumbers();
    void lineStopsBeforeEndPixel_data();
    void lineStopsBeforeEndPixel();
    void chainMatchesSeparateLines();
    void polylineMatchesLines_data();
    void polylineMatchesLines();
    void rectangleExtent();
    void textBackgroundFollowsBrush();
    void hugeCoordinatesClipExactly_data();
    void hugeCoordinatesClipExactly();
    void vectorCanvasClipsFarLines_data();
    void vectorCanvasClipsFarLines();
    void hugePlanLinesKeepTheirCourse_data();
    void hugePlanLinesKeepTheirCourse();
    void planLinesThroughNanAndInfinity();
    void noPixelPointsAreSkipped();
    void hugePolygonFillsBitmap();
    void recordingLog();
    void sameAsReferenceCanvas_data();
    void sameAsReferenceCanvas();
};

void CanvasTest::truncToPixel_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("positive fraction") << 3.7 << qint64(3);
    QTest::newRow("negative fraction toward zero") << -1.5 << qint64(-1);
    QTest::newRow("just below zero") << -0.5 << qint64(0);
    QTest::newRow("just below one") << 0.99 << qint64(0);
    QTest::newRow("beyond int range") << 3e9 << qint64(3000000000LL);
    QTest::newRow("huge saturates") << 1e300 << qint64(kPixelLimit);
    QTest::newRow("minus huge saturates") << -1e300 << qint64(-kPixelLimit);
    QTest::newRow("infinity") << inf << qint64(kPixelLimit);
    QTest::newRow("minus infinity") << -inf << qint64(-kPixelLimit);
    QTest::newRow("nan") << std::nan("") << qint64(kNoPixel);
}

void CanvasTest::truncToPixel() {
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(TruncToPixel(value)), expected);
}

void CanvasTest::truncToPixelNearWholeNumbers() {
    // Extended values a hair from a whole number round to it as doubles: the truncation must
    // still go toward zero, as the plain conversion of the extended value does.
    for (long double n : {1.0L, 2.0L, 3.0L, 390.0L, 454.0L, 1024.0L, 65536.0L, 4294967296.0L,
                          1099511627776.0L, 4503599627370495.0L}) {
        for (long double sign : {1.0L, -1.0L}) {
            const long double whole = sign * n;
            for (long double v :
                 {whole, std::nextafter(whole, 0.0L), std::nextafter(whole, sign * 1e30L),
                  whole - sign * 0.5L, std::nextafter(whole - sign * 0.5L, 0.0L)}) {
                const auto expected = static_cast<qint64>(std::trunc(v));
                QVERIFY2(qint64(TruncToPixel(v)) == expected,
                         qPrintable(QString("%1 gives %2")
                                        .arg(double(v), 0, 'g', 20)
                                        .arg(qint64(TruncToPixel(v)))));
            }
        }
    }
}

void CanvasTest::lineStopsBeforeEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("lastDrawn");
    QTest::newRow("horizontal") << QPoint(10, 10) << QPoint(20, 10) << QPoint(19, 10);
    QTest::newRow("leftward") << QPoint(20, 10) << QPoint(10, 10) << QPoint(11, 10);
    QTest::newRow("vertical") << QPoint(5, 5) << QPoint(5, 25) << QPoint(5, 24);
    QTest::newRow("diagonal") << QPoint(10, 10) << QPoint(20, 20) << QPoint(19, 19);
    QTest::newRow("upward diagonal") << QPoint(30, 30) << QPoint(20, 20) << QPoint(21, 21);
    // One-pixel steps, as the chords of small circles take them: the start alone.
    QTest::newRow("one pixel right") << QPoint(10, 10) << QPoint(11, 10) << QPoint(10, 10);
    QTest::newRow("one pixel down") << QPoint(5, 5) << QPoint(5, 6) << QPoint(5, 5);
    QTest::newRow("one pixel up and left") << QPoint(8, 9) << QPoint(7, 8) << QPoint(8, 9);
    QTest::newRow("one pixel down and left") << QPoint(8, 9) << QPoint(7, 10) << QPoint(8, 9);
}

void CanvasTest::lineStopsBeforeEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, lastDrawn);
    QImageCanvas c(40, 40);
    c.SetPenColour(kBlack);
    c.MoveTo(from.x(), from.y());
    c.LineTo(to.x(), to.y());
    const QImage& img = c.Image();
    QCOMPARE(img.pixel(from), Rgb(kBlack));
    QCOMPARE(img.pixel(lastDrawn), Rgb(kBlack));
    QCOMPARE(img.pixel(to), kWhite);
}

void CanvasTest::chainMatchesSeparateLines() {
    // A chain of line-tos must set exactly the pixels of
    // the same segments drawn one by one.
    const QPoint pts[] = {{3, 4}, {50, 17}, {61, 60}, {20, 71}, {21, 72}, {78, 2}, {5, 40}};
    QImageCanvas chain(80, 80), single(80, 80);
    chain.SetPenColour(kAxisColour);
    single.SetPenColour(kAxisColour);
    chain.MoveTo(pts[0].x(), pts[0].y());
    for (std::size_t k = 1; k < std::size(pts); ++k) {
        chain.LineTo(pts[k].x(), pts[k].y());
        single.MoveTo(pts[k - 1].x(), pts[k - 1].y());
        single.LineTo(pts[k].x(), pts[k].y());
        single.SetPenColour(kBlack); // forces each segment out on its own
        single.SetPenColour(kAxisColour);
    }
    QCOMPARE(chain.Image(), single.Image());
}

void CanvasTest::polylineMatchesLines_data() {
    QTest::addColumn<std::vector<PixelPoint>>("points");
    const Pixel N = kNoPixel, L = kPixelLimit, G = QImageCanvas::kGuard;
    const Pixel W = 40, H = 30;
    QTest::newRow("one-pixel chords inside")
        << std::vector<PixelPoint>{{5, 5}, {6, 5}, {6, 6}, {6, 6}, {5, 7}, {4, 7}, {5, 5}};
    QTest::newRow("along every edge")
        << std::vector<PixelPoint>{{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}};
    QTest::newRow("on and just past the guard box") << std::vector<PixelPoint>{
        {-G, -G},        {W + G, -G}, {W + G + 1, H / 2}, {W + G, H + G},
        {-G - 1, H + G}, {-G, H / 2}, {-G - 1, -G - 1},   {W / 2, H / 2}};
    QTest::newRow("through NaN") << std::vector<PixelPoint>{{3, 3}, {9, 4}, {N, 4}, {10, 10},
                                                            {4, N}, {N, N}, {12, 2}};
    QTest::newRow("to the pixel limits")
        << std::vector<PixelPoint>{{10, 10}, {L, 12}, {-L, -L}, {11, L}, {20, 20}, {-L, 15}};
    QTest::newRow("starting beyond the guard box")
        << std::vector<PixelPoint>{{-100, -100}, {W + 100, H + 100}, {3, 4}, {30, 20}};
    std::vector<PixelPoint> many;
    for (int k = 0; k < 300; ++k)
        many.push_back({(k * 7) % (W + 4 * G) - 2 * G, (k * 11) % (H + 4 * G) - 2 * G});
    QTest::newRow("more than a batch, in and out") << many;
}

void CanvasTest::polylineMatchesLines() {
    QFETCH(std::vector<PixelPoint>, points);
    // From each start: one the bitmap has, one beyond it and one of NaN.
    for (const PixelPoint start :
         {PixelPoint{7, 8}, PixelPoint{-50, 13}, PixelPoint{kNoPixel, 2}}) {
        QImageCanvas lines(40, 30), polyline(40, 30);
        for (QImageCanvas* c : {&lines, &polyline}) {
            c->SetPenColour(kRed);
            c->MoveTo(start);
        }
        for (const PixelPoint& p : points)
            lines.LineTo(p);
        polyline.PolylineTo(points.data(), points.size());
        QCOMPARE(polyline.PenPosition().x, lines.PenPosition().x);
        QCOMPARE(polyline.PenPosition().y, lines.PenPosition().y);
        QCOMPARE(polyline.Image(), lines.Image());
        // And something was drawn, so the comparison covers the drawing.
        QVERIFY(lines.Image() != QImageCanvas(40, 30).Image());
    }
}

void CanvasTest::rectangleExtent() {
    QImageCanvas c(30, 30);
    c.SetPenColour(kBlack);
    c.SetBrushColour(kBackground);
    c.Rectangle(5, 5, 15, 12);
    const QImage& img = c.Image();
    QCOMPARE(img.pixel(5, 5), Rgb(kBlack));
    QCOMPARE(img.pixel(14, 11), Rgb(kBlack)); // outline covers x2-1, y2-1
    QCOMPARE(img.pixel(14, 8), Rgb(kBlack));
    QCOMPARE(img.pixel(10, 11), Rgb(kBlack));
    QCOMPARE(img.pixel(10, 8), Rgb(kBackground)); // inside filled with the brush
    QCOMPARE(img.pixel(15, 8), kWhite);
    QCOMPARE(img.pixel(10, 12), kWhite);
    QCOMPARE(img.pixel(15, 12), kWhite);
    QCOMPARE(img.pixel(4, 4), kWhite);
}

void CanvasTest::textBackgroundFollowsBrush() {
    // The cell's top-left pixel is background (no glyph reaches the very corner).
    QImageCanvas c(100, 60);
    c.SetBrushColour(kYellow);
    c.TextOut(10, 5, "Tt");
    c.ClearBrush();
    c.TextOut(10, 30, "Tt");
    c.SetBrushColour(kNavy); // a colour makes the brush solid again
    c.TextOut(50, 30, "Tt");
    const QImage& img = c.Image();
    QCOMPARE(img.pixel(10, 5), Rgb(kYellow));
    QCOMPARE(img.pixel(10, 30), kWhite);
    QCOMPARE(img.pixel(50, 30), Rgb(kNavy));
    // The glyphs themselves are black in every case.
    auto hasBlack = [&](int x0, int y0) {
        for (int y = y0; y < y0 + 14; ++y)
            for (int x = x0; x < x0 + 20; ++x)
                if (img.pixel(x, y) == Rgb(kBlack)) return true;
        return false;
    };
    QVERIFY(hasBlack(10, 5));
    QVERIFY(hasBlack(10, 30));
    QVERIFY(hasBlack(50, 30));
}

void CanvasTest::hugeCoordinatesClipExactly_data() {
    QTest::addColumn<double>("magnitude");
    QTest::newRow("1e6") << 1e6;
    QTest::newRow("3e9 beyond int") << 3e9;
    QTest::newRow("1e13") << 1e13;
    QTest::newRow("saturated") << 1e300;
}

void CanvasTest::hugeCoordinatesClipExactly() {
    // A horizontal line and a 45-degree diagonal through the bitmap from far outside:
    // the visible pixels are those of the short line, whatever the distance.
    QFETCH(double, magnitude);
    const Pixel m = TruncToPixel(magnitude);
    QImageCanvas c(64, 64);
    c.SetPenColour(kBlack);
    c.MoveTo(-m, 20);
    c.LineTo(m, 20);
    c.MoveTo(-m, -m);
    c.LineTo(m, m);
    const QImage& img = c.Image();
    for (int x = 0; x < 64; ++x) {
        QCOMPARE(img.pixel(x, 20), Rgb(kBlack));
        QCOMPARE(img.pixel(x, x), Rgb(kBlack));
    }
    QCOMPARE(img.pixel(10, 21), kWhite);
    QCOMPARE(img.pixel(10, 19), kWhite);
}

void CanvasTest::vectorCanvasClipsFarLines_data() {
    hugeCoordinatesClipExactly_data();
}

// The painter back end: a line from far outside crosses the whole canvas on its row whatever
// the distance; a line to or from a point without a pixel draws nothing.
void CanvasTest::vectorCanvasClipsFarLines() {
    QFETCH(double, magnitude);
    const Pixel m = TruncToPixel(magnitude);
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(kWhite);
    {
        QPainter painter(&img);
        QPainterCanvas c(painter, 64, 64);
        c.SetPenColour(kBlack);
        c.MoveTo(-m, 20);
        c.LineTo(m, 20);
        c.MoveTo(kNoPixel, kNoPixel);
        c.LineTo(30, 50);
        c.MoveTo(5, 50);
        c.LineTo(kNoPixel, 60);
    }
    // The 1-unit pen centred on y = 20 inks rows 19 and 20.
    for (int x = 0; x < 64; ++x)
        QVERIFY2(img.pixel(x, 20) != kWhite || img.pixel(x, 19) != kWhite,
                 qPrintable(QString::number(x)));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (y < 18 || y > 21) QCOMPARE(img.pixel(x, y), kWhite);
}

void CanvasTest::hugePlanLinesKeepTheirCourse_data() {
    QTest::addColumn<PlanPoint>("far1"); // the ends drawn, up to 1e30 m off
    QTest::addColumn<PlanPoint>("far2");
    QTest::addColumn<PlanPoint>("near1"); // the same line with ends 1e6 m off
    QTest::addColumn<PlanPoint>("near2");
    QTest::addColumn<float>("centreU"); // of the view
    // "L(1e30,1e30)-(-1e30,-1e30)": the diagonal through the middle of the paint box.
    QTest::newRow("diagonal 1e30") << PlanPoint{1e30, 1e30} << PlanPoint{-1e30, -1e30}
                                   << PlanPoint{1e6, 1e6} << PlanPoint{-1e6, -1e6} << 0.0f;
    QTest::newRow("diagonal 3e38") << PlanPoint{3e38, 3e38} << PlanPoint{-3e38, -3e38}
                                   << PlanPoint{1e6, 1e6} << PlanPoint{-1e6, -1e6} << 0.0f;
    QTest::newRow("slope one half") << PlanPoint{1e30, 5e29} << PlanPoint{-1e30, -5e29}
                                    << PlanPoint{1e6, 5e5} << PlanPoint{-1e6, -5e5} << 0.0f;
    QTest::newRow("steep, view off its middle")
        << PlanPoint{-2e29, 1e30} << PlanPoint{2e29, -1e30} << PlanPoint{-2e5, 1e6}
        << PlanPoint{2e5, -1e6} << 5.0f;
    QTest::newRow("from the middle to 1e30") << PlanPoint{0, 0} << PlanPoint{1e30, -3e29}
                                             << PlanPoint{0, 0} << PlanPoint{1e6, -3e5} << 0.0f;
    QTest::newRow("from 1e30 into the box") << PlanPoint{-1e30, 4e29} << PlanPoint{3, -1}
                                            << PlanPoint{-1e6, 4e5} << PlanPoint{3, -1} << 0.0f;
}

// A plan line whose ends map far beyond the pixel range (where a pixel saturates) is drawn as
// the same line with ends a million metres off: it keeps its course through the paint box.
void CanvasTest::hugePlanLinesKeepTheirCourse() {
    QFETCH(PlanPoint, far1);
    QFETCH(PlanPoint, far2);
    QFETCH(PlanPoint, near1);
    QFETCH(PlanPoint, near2);
    QFETCH(float, centreU);
    static const GlyphTable glyphs{};
    const auto draw = [&](const PlanPoint& a, const PlanPoint& b) {
        QImageCanvas c(64, 64);
        c.SetPenColour(kBlack);
        // 2 pixels per metre.
        const DrawContext ctx{c, ScreenMap(ViewTransform{500, centreU, 0}, 64, 64), glyphs, '.'};
        ctx.MoveTo(a);
        ctx.LineTo(b);
        ctx.LineTo(PlanPoint{b.u, b.v}); // a line of no length after it draws nothing more
        return c.Image().copy();
    };
    const QImage far = draw(far1, far2);
    const QImage near = draw(near1, near2);
    int black = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            black += near.pixel(x, y) == Rgb(kBlack);
    QVERIFY(black >= 16); // the line crosses the box
    QCOMPARE(far, near);
    if (QByteArray(QTest::currentDataTag()) == "diagonal 1e30") {
        // Column x = 32 + 2u, row y = 32 − 2v: the pixels (x, 64 − x).
        for (int x = 1; x < 64; ++x)
            QCOMPARE(far.pixel(x, 64 - x), Rgb(kBlack));
        QCOMPARE(black, 63);
    }
}

void CanvasTest::planLinesThroughNanAndInfinity() {
    // Lines to and from points that are not numbers draw nothing; infinite ends saturate and
    // draw what the back end makes of them; nothing hangs or crashes.
    static const GlyphTable glyphs{};
    QImageCanvas c(32, 32);
    c.SetPenColour(kBlack);
    const DrawContext ctx{c, ScreenMap(ViewTransform{}, 32, 32), glyphs, '.'};
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    ctx.MoveTo(PlanPoint{nan, 0});
    ctx.LineTo(PlanPoint{1e30, 1e30});
    ctx.LineTo(PlanPoint{-1e30, nan});
    ctx.MoveTo(PlanPoint{1e30, 1e30});
    ctx.LineTo(PlanPoint{nan, nan});
    const QImage& img = c.Image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QCOMPARE(img.pixel(x, y), kWhite);
    QImageCanvas d(32, 32);
    const DrawContext other{d, ScreenMap(ViewTransform{}, 32, 32), glyphs, '.'};
    other.MoveTo(PlanPoint{inf, 0});
    other.LineTo(PlanPoint{-inf, 0}); // the row of v = 0
    other.LineTo(PlanPoint{1e30, inf});
    QCOMPARE(d.Image().pixel(5, 16), Rgb(kBlack));
}

void CanvasTest::noPixelPointsAreSkipped() {
    QImageCanvas c(20, 20);
    c.SetPenColour(kBlack);
    c.MoveTo(kNoPixel, 5);
    c.LineTo(10, 10);
    c.LineTo(15, 10); // from a real point again: drawn
    c.MoveTo(2, 2);
    c.LineTo(kNoPixel, kNoPixel);
    const QImage& img = c.Image();
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            black += img.pixel(x, y) == Rgb(kBlack);
    QCOMPARE(black, 5); // only (10..14, 10)
    QCOMPARE(img.pixel(10, 10), Rgb(kBlack));
}

void CanvasTest::hugePolygonFillsBitmap() {
    QImageCanvas c(32, 32);
    c.SetPenColour(kCrossFallColour);
    c.SetBrushColour(kCrossFallColour);
    const Pixel m = Pixel{1} << 40;
    const PixelPoint quad[4] = {{-m, -m}, {m, -m}, {m, m}, {-m, m}};
    c.Polygon4(quad);
    const QImage& img = c.Image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QCOMPARE(img.pixel(x, y), Rgb(kCrossFallColour));
}

void CanvasTest::recordingLog() {
    RecordingCanvas c(100, 100);
    c.SetPenColour(kYellow);
    c.MoveTo(1, 2);
    c.LineTo(3, 4);
    c.SetBrushColour(kBackground);
    c.Rectangle(0, 0, 100, 100);
    c.ClearBrush();
    c.TextOut(10, 10, "ŁUK KOŁOWY:");
    const QStringList expected = {"pen 65535",
                                  "move 1 2",
                                  "line 3 4",
                                  "brush 15132390",
                                  "rect 0 0 100 100",
                                  "clearbrush",
                                  "text 10 10 ŁUK KOŁOWY:"};
    QStringList log;
    for (const auto& s : c.Log())
        log << QString::fromStdString(s);
    QCOMPARE(log, expected);
    QCOMPARE(c.Segments().size(), std::size_t(1));
    QCOMPARE(c.Segments()[0].colour, kYellow);
}

void CanvasTest::sameAsReferenceCanvas_data() {
    // Fills, outlines, lines and texts written straight into the pixels come out as the
    // painter and the per-line rasteriser drew them.
    QTest::addColumn<CanvasScript>("draw");
    const Pixel W = 64, H = 48, N = kNoPixel, L = kPixelLimit;
    const auto field = [W, H](Canvas& c) {
        c.SetPenColour(kBlack);
        c.SetBrushColour(kBackground);
        c.Rectangle(0, 0, W, H);
    };
    QTest::newRow("field with its frame") << CanvasScript(field);
    QTest::newRow("rectangles beyond the edges") << CanvasScript([=](Canvas& c) {
        c.SetPenColour(kRed);
        c.SetBrushColour(kYellow);
        c.Rectangle(-50, -50, W + 50, H + 50);
        c.Rectangle(-3, 10, 25, H + 2);
        c.Rectangle(W - 5, -9, W + 9, 7);
        c.Rectangle(-L, 20, 30, L);
        c.Rectangle(N, 0, 10, 10);
    });
    QTest::newRow("one pixel wide, high or both") << CanvasScript([=](Canvas& c) {
        field(c);
        c.SetPenColour(kNavy);
        c.SetBrushColour(kGridColour);
        c.Rectangle(10, 10, 11, 30);
        c.Rectangle(20, 20, 40, 21);
        c.Rectangle(5, 5, 6, 6);
        c.Rectangle(30, 30, 32, 32);
        c.Rectangle(40, 40, 40, 45); // empty
    });
    QTest::newRow("outline with a clear brush") << CanvasScript([=](Canvas& c) {
        field(c);
        c.ClearBrush();
        c.SetPenColour(kAxisColour);
        c.Rectangle(3, 4, 30, 20);
        c.Rectangle(-2, 25, 70, 47);
    });
    QTest::newRow("polylines in steps and spans") << CanvasScript([=](Canvas& c) {
        field(c);
        c.SetPenColour(kRed);
        c.MoveTo(10, 10);
        const std::vector<PixelPoint> inside = {{11, 10}, {11, 10}, {12, 11}, {12, 12}, {11, 13},
                                                {30, 40}, {30, 40}, {29, 41}, {5, 5},   {6, 4}};
        c.PolylineTo(inside.data(), inside.size());
        const std::vector<PixelPoint> across = {{-5, 20}, {-6, 21}, {70, 30}, {71, 30}, {20, 2}};
        c.PolylineTo(across.data(), across.size());
    });
    QTest::newRow("pixel polylines in and out of the bitmap") << CanvasScript([=](Canvas& c) {
        field(c);
        c.SetPenColour(kNavy);
        PixelsPolyline(c, {20, 21, 21, 22, 22, 21, 20, 20, 40, 41},
                       {20, 20, 21, 21, 21, 22, 22, 21, 5, 6});
        PixelsPolyline(c, {62, 63, 64, 65, 64, 63}, {10, 11, 12, 12, 13, 14});
        PixelsPolyline(c, {1, 0, -1, 0, 1}, {47, 48, 47, 46, 47});
    });
    QTest::newRow("texts and polygons") << CanvasScript([=](Canvas& c) {
        field(c);
        c.SetBrushColour(kYellow);
        c.TextOut(2, 2, "ŁUK T=12,5");
        c.ClearBrush();
        c.TextOut(20, 30, "Y");
        c.SetPenColour(kCrossFallColour);
        c.SetBrushColour(kSlopeColour);
        const PixelPoint quad[4] = {{40, 5}, {60, 12}, {55, 40}, {-20, 30}};
        c.Polygon4(quad);
    });
}

void CanvasTest::sameAsReferenceCanvas() {
    QFETCH(CanvasScript, draw);
    QImageCanvas bitmap(64, 48);
    test::ReferenceCanvas reference(64, 48);
    draw(bitmap);
    draw(reference);
    QCOMPARE(bitmap.PenPosition().x, reference.PenPosition().x);
    QCOMPARE(bitmap.PenPosition().y, reference.PenPosition().y);
    QVERIFY(bitmap.Image() != QImageCanvas(64, 48).Image()); // something was drawn
    QCOMPARE(bitmap.Image(), reference.Image());
    // Drawing on after the image was handed out (and copied) leaves the copy as it was.
    const QImage handedOut = bitmap.Image();
    bitmap.SetPenColour(kRed);
    bitmap.MoveTo(0, 0);
    bitmap.LineTo(63, 47);
    QCOMPARE(handedOut, reference.Image());
    QVERIFY(bitmap.Image() != handedOut);
}

QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
