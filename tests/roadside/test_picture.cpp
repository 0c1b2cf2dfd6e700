// The roadside layers of the factory design rendered on the real back end and saved for the eye.
#include <QtTest>

#include <QImage>

#include "geometry/stationing.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/stroke_font.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/crossfall.h"
#include "roadside/curbs.h"
#include "roadside/ramps.h"
#include "tests/support/factory_design.h"
#include "tests/support/typed_texts.h"

using namespace vz;
using test::FactoryAlignment;

namespace {

// The roadside part of a redraw: field, tangents and axis for orientation, then curbs, slopes,
// ramps and the end symbols in the order of the redraw.
QImage Render(const ViewTransform& view, const GlyphTable& glyphs, const SlopeState& slopes) {
    const Alignment a = FactoryAlignment();
    const double halfWidth = 3.5, widening = 0.5;
    // The 781 × 908 size must match the ScreenMap built here and the one rebuilt in factoryPlan,
    // or the pixel checks there would look at the wrong places.
    QImageCanvas canvas(781, 908);
    const DrawContext ctx{canvas, ScreenMap(view, 781, 908), glyphs, ','};
    // Filling the whole canvas with kBackground first gives every undrawn pixel that exact colour,
    // which the later "drawn" check relies on.
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, 781, 908);
    // The tangent polygon, Punkt 1 to W to Punkt 2, is drawn in yellow under everything else.
    canvas.SetPenColour(kYellow);
    ctx.MoveTo(a.p1);
    ctx.LineTo(a.w);
    ctx.LineTo(a.p2);
    DrawAlignmentCurve(ctx, a.layout, kAxisColour, kAxisColour);
    DrawCurbs(ctx, a, halfWidth, widening);
    DrawSlopes(ctx, slopes.segments, kSlopeColour);
    // Both ends read the same cross-section inputs, so the ramps join identical sections before
    // and after the curve.
    const CrossSection before = ReadCrossSection(true, "2", "2", ',');
    const CrossSection after = ReadCrossSection(true, "2", "2", ',');
    const float i = ArcCrossFall(4, a.layout.ArcBlock.RightTurn);
    // The same ramp parameter is passed twice: half the half width, 0.5 × 3.5 = 1.75 m.
    const float e = float(0.5 * halfWidth);
    const RampRecord ramps =
        ComputeRamps(a.layout, e, e, before.left, before.right, i, after.left, after.right);
    DrawRamps(ctx, a, ramps, before.left, before.right, i, after.left, after.right, halfWidth,
              widening);
    DrawEndCrossFallSymbols(ctx, a, halfWidth, before.left, before.right, after.left, after.right);
    // QImage::copy makes a deep copy, so the returned picture owns its pixels apart from the
    // canvas.
    return canvas.Image().copy();
}

// Only pixels exactly equal to the colour's RGB are counted; blended edge shades are not.
int CountColour(const QImage& img, Colour c) {
    const QRgb want = ToQColor(c).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == want;
    }
    return n;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
  private slots:
    void factoryPlan_data();
    void factoryPlan();
};

void PictureTest::factoryPlan_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QString>("file");
    QTest::newRow("whole design") << 500.0f << QPointF(-50, -95) << "roadside_factory_plan.png";
    QTest::newRow("the curve") << 120.0f << QPointF(-10, 25) << "roadside_factory_curve.png";
    QTest::newRow("start of the ramp") << 60.0f << QPointF(-30, 0) << "roadside_factory_ramp.png";
}

void PictureTest::factoryPlan() {
    QFETCH(float, scale);
    QFETCH(QPointF, centre);
    QFETCH(QString, file);
    GlyphTable glyphs{};
    // Without the glyph table the rendered text could not be drawn, so loading must succeed before
    // rendering.
    QVERIFY(LoadGlyphTable(VZ_FONT_FILE, glyphs).ok());
    const Alignment a = FactoryAlignment();
    SlopeState slopes;
    const SlopeInputs in = ReadSlopeInputs({"1,5", "4,0", "2", "2", "2"}, 3.5, 0.5, false,
                                           SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
    // This fills slopes.segments, which Render draws and the loop below checks.
    RecomputeSlopeLines(a, in, slopes);
    const ViewTransform view{scale, float(centre.x()), float(centre.y())};
    const QImage img = Render(view, glyphs, slopes);
    QVERIFY(img.save(QString(VZ_TEST_BINARY_DIR) + "/" + file));

    QVERIFY(CountColour(img, kSlopeColour) > 1000);
    QVERIFY(CountColour(img, kCrossFallColour) > 200);
    // A long hatch line of the right-hand slope on tangent 1 is drawn from 5 m to 9 m.
    const ScreenMap map(view, 781, 908);
    for (const SlopeSegment& s : slopes.segments) {
        // A point a quarter of the way from a to b: with a.u = 0 and b.u = 8, u = (0 + 8) / 4 = 2.
        const PixelPoint p = map.ToScreen({(3 * s.a.u + s.b.u) / 4, (3 * s.a.v + s.b.v) / 4});
        // The margin keeps the 3 × 3 neighbourhood below inside the image.
        if (p.x < 5 || p.y < 5 || p.x > 775 || p.y > 900) continue;
        // A quarter along every slope line something is drawn: its grey, or a later layer.
        bool drawn = false;
        // Looking at the neighbouring pixels too tolerates the rounding of the line's screen
        // position.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                drawn |= img.pixel(int(p.x) + dx, int(p.y) + dy) != ToQColor(kBackground).rgb();
            }
        }
        QVERIFY(drawn);
    }
}

QTEST_MAIN(PictureTest)
#include "test_picture.moc"
