// Drawing the slope segments: what lies wholly outside the paint box is passed over, and the
// picture stays the one every segment would give.
#include <QtTest>
#include <random>

#include "render/qimage_canvas.h"
#include "render/recording_canvas.h"
#include "roadside/SkarpyObliczenieRysowanie.h"

using namespace vz;

class SlopeDrawingTest : public QObject {
    Q_OBJECT
  private slots:
    void farSegmentsAreNotMapped();
    void pictureEqualsEverySegmentDrawn_data();
    void pictureEqualsEverySegmentDrawn();
};

void SlopeDrawingTest::farSegmentsAreNotMapped() {
    GlyphTable glyphs{};
    RecordingCanvas rec(781, 908);
    const DrawContext ctx{rec, ScreenMap(ViewTransform{}, 781, 908), glyphs, ','};
    const std::vector<SlopeSegment> segments = {
        {{0, 0}, {10, 0}},          // visible
        {{5000, 0}, {5010, 3}},     // far east
        {{-5000, 10}, {-4000, 20}}, // far west
        {{0, 9000}, {1, 9100}},     // far north
        {{-5000, 0}, {5000, 0}},    // crosses the whole view: kept
        {{200, 0}, {200, 10}},      // just beyond the right edge, within the margin: kept
    };
    DrawSlopes(ctx, segments, kSlopeColour);
    QCOMPARE(rec.Segments().size(), std::size_t(3));
    QCOMPARE(rec.Segments()[0].a.x, Pixel(390));
}

void SlopeDrawingTest::pictureEqualsEverySegmentDrawn_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("centreU");
    QTest::newRow("factory view") << 500.0f << 0.0f;
    QTest::newRow("zoomed in") << 20.0f << 30.0f;
    QTest::newRow("zoomed out") << 20000.0f << -900.0f;
}

void SlopeDrawingTest::pictureEqualsEverySegmentDrawn() {
    QFETCH(float, scale);
    QFETCH(float, centreU);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> coord(-3000, 3000), step(-40, 40);
    std::vector<SlopeSegment> segments;
    for (int k = 0; k < 4000; ++k) {
        const PlanPoint a{coord(gen), coord(gen)};
        segments.push_back({a, {a.u + step(gen), a.v + step(gen)}});
    }
    GlyphTable glyphs{};
    QImageCanvas culled(800, 600), every(800, 600);
    const ViewTransform view{scale, centreU, 0};
    DrawSlopes(DrawContext{culled, ScreenMap(view, 781, 590), glyphs, ','}, segments, kSlopeColour);
    const DrawContext all{every, ScreenMap(view, 781, 590), glyphs, ','};
    every.SetPenColour(kSlopeColour);
    for (const SlopeSegment& s : segments) {
        all.MoveTo(s.a);
        all.LineTo(s.b);
    }
    QCOMPARE(culled.Image(), every.Image());
}

QTEST_MAIN(SlopeDrawingTest)
#include "test_slope_drawing.moc"
