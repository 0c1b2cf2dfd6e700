// The full redraw with every layer on, pixel for pixel as the reference path draws it: the
// screen's bitmap against the bitmap as the program drew it before its quick ways, with every
// point computed the long way.
#include <QtTest>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "design/design.h"
#include "design/draw_plan.h"
#include "design/factory_design.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/stroke_font.h"
#include "tests/support/reference_canvas.h"

using namespace vz;

namespace {

constexpr char kSep = ',';

// `v` with three decimals and a point, whatever the locale.
std::string Fixed(double v) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    return std::string(buffer, end.ptr);
}

// The command objects of a surveyed site: colours, lines through and beyond the view, and
// `count` circles of 0.5 m to 40 m radius within `side` metres about (x, y) (survey X, Y), the
// same every run. Coordinates are typed with a point, which every locale reads.
std::string CommandText(int count, double side, double x, double y) {
    std::string text = "K(ZIELONY)\nL(-300,-200)-(100,100)\nL-(5000,-4000)\nO(0,0),50\n"
                       "K(NIEBIESKI)\nL(-150,-50)-(20000,30000)\n";
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    const char* colours[] = {"K(CZERWONY)\n", "K(CZARNY)\n", "K(ZIELONY)\n"};
    for (int k = 0; k < count; ++k) {
        if (k % 500 == 0) text += colours[(k / 500) % 3];
        const double cx = x + (next() - 0.5) * side, cy = y + (next() - 0.5) * side;
        const double r = k % 50 == 0 ? 5 + 35 * next() : 0.5 + 4.5 * next();
        text += "O(" + Fixed(cx) + "," + Fixed(cy) + ")," + Fixed(r) + "\n";
    }
    return text;
}

// One design with every drawing switch on, its slopes and command objects.
struct FullScene {
    DesignInputs in;
    Design design;
    SlopeState slopes;
    CommandProgram commands;
    PlanExtents extents;
};

std::unique_ptr<FullScene> MakeScene(double shiftX, double shiftY, bool reversed) {
    auto s = std::make_unique<FullScene>();
    s->in = FactoryDesignInputs(kSep);
    const auto shifted = [&](const SurveyPointInput& p) {
        const auto number = [](double v) {
            std::string t = Fixed(v);
            for (char& c : t) {
                if (c == '.') c = kSep;
            }
            return ReadNumberInput(t, kSep);
        };
        return SurveyPointInput{number(*p.x.value + shiftX), number(*p.y.value + shiftY)};
    };
    s->in.point1 = shifted(s->in.point1);
    s->in.vertex = shifted(s->in.vertex);
    s->in.point2 = shifted(s->in.point2);
    if (reversed) std::swap(s->in.point1, s->in.point2);
    s->in.switches = {true, true, true, true, true, true, true, true};
    s->design = ComputeAxis(s->in, true);
    s->slopes = ComputeSlopes(SlopeInputsOf(s->in, s->design.halfWidth, s->design.widening),
                              s->design.alignment);
    s->commands = ReadCommandProgram(
        CommandText(3000, 600, *s->in.vertex.x.value, *s->in.vertex.y.value), kSep);
    const PlanPoint grid[3] = {s->design.point1, s->design.vertex, s->design.point2};
    const vz::ArcBlock& arc = s->design.alignment.layout.ArcBlock;
    s->extents = ComputeExtents(grid, PlanPoint{arc.CentreU, arc.CentreV});
    return s;
}

// The redraw of `scene` onto `canvas`: background and frame, every layer, the axis arrows.
template <typename Bitmap>
const QImage& Redraw(Bitmap& canvas, const FullScene& scene, const ViewTransform& view,
                     const GlyphTable& glyphs) {
    const int W = canvas.Width(), H = canvas.Height();
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, W, H);
    const DrawContext ctx{canvas, ScreenMap(view, W, H), glyphs, kSep, scene.design.origin};
    DrawPlan(ctx, PlanScene{scene.design, scene.slopes, &scene.commands, scene.extents},
             scene.in.switches);
    DrawAxisArrows(canvas, H);
    return canvas.Image();
}

// The number of differing pixels, the first of them in `first`.
int Differences(const QImage& a, const QImage& b, QPoint& first) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (count++ == 0) first = QPoint(x, y);
        }
    }
    return count;
}

} // namespace

class RedrawPixelsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void sameAsReference_data();
    void sameAsReference();

  private:
    std::unique_ptr<GlyphTable> glyphs_ = std::make_unique<GlyphTable>();
};

void RedrawPixelsTest::initTestCase() {
    QVERIFY(LoadGlyphTable(VZ_FONT_FILE, *glyphs_).ok());
}

void RedrawPixelsTest::sameAsReference_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("shiftX");
    QTest::addColumn<double>("shiftY");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPointF>("centre"); // local frame
    for (const QSize size : {QSize(1920, 1080), QSize(2560, 1440)}) {
        const QByteArray at =
            QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()) + ": ";
        QTest::newRow(at + "factory view")
            << size << 0.0 << 0.0 << false << 500.0f << QPointF(0, 0);
        QTest::newRow(at + "the curve close up")
            << size << 0.0 << 0.0 << false << 60.0f << QPointF(-10, 25);
        QTest::newRow(at + "labels large")
            << size << 0.0 << 0.0 << false << 15.0f << QPointF(-30, 10);
        QTest::newRow(at + "far out") << size << 0.0 << 0.0 << false << 4000.0f << QPointF(0, 0);
        QTest::newRow(at + "reversed, left turn")
            << size << 0.0 << 0.0 << true << 300.0f << QPointF(-40, -20);
        QTest::newRow(at + "national grid")
            << size << 5800000.0 << 6500000.0 << false << 250.0f << QPointF(0, 0);
    }
}

void RedrawPixelsTest::sameAsReference() {
    QFETCH(QSize, size);
    QFETCH(double, shiftX);
    QFETCH(double, shiftY);
    QFETCH(bool, reversed);
    QFETCH(float, scale);
    QFETCH(QPointF, centre);
    const auto scene = MakeScene(shiftX, shiftY, reversed);
    QVERIFY(scene->design.computed);
    QVERIFY(!scene->slopes.segments.empty());
    const ViewTransform view{scale, float(centre.x()), float(centre.y())};

    QImageCanvas bitmap(size.width(), size.height());
    test::ReferenceCanvas reference(size.width(), size.height());
    const QImage& drawn = Redraw(bitmap, *scene, view, *glyphs_);
    const QImage& expected = Redraw(reference, *scene, view, *glyphs_);
    QPoint first;
    const int differing = Differences(drawn, expected, first);
    if (differing > 0) {
        const QString name =
            QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
        drawn.save(QDir(VZ_TEST_BINARY_DIR).filePath("redraw_" + name + "_drawn.png"));
        expected.save(QDir(VZ_TEST_BINARY_DIR).filePath("redraw_" + name + "_reference.png"));
    }
    QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ, the first at %2, %3")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
    // The picture holds what the layers draw, not a bare field.
    int plan = 0;
    for (int y = 0; y < drawn.height(); y += 3) {
        for (int x = 0; x < drawn.width(); x += 3)
            plan += drawn.pixel(x, y) != ToQColor(kBackground).rgb();
    }
    QVERIFY(plan > 1000);
}

QTEST_MAIN(RedrawPixelsTest)
#include "test_redraw_pixels.moc"
