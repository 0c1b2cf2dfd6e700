// The command interpreter on a recording canvas: lines, circles, colours, line counting and
// malformed input.
#include <QtTest>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/RysKomendami.h"
#include "render/pixel.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/recording_canvas.h"

using namespace vz;

namespace {

const char kSeparators[] = {'.', ','};
const GlyphTable kNoGlyphs{};

// The canvas as the redraw leaves it before the commands: grid colour, pen somewhere.
constexpr Colour kStartColour = kGridColour;
constexpr PixelPoint kStartPosition{7, 9};

std::string Text(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Factory view (scale 500, centre 0, 0) on a 781 × 908 paint box: 2 pixels per metre,
// plan (0, 0) at pixel (390, 454).
struct Run {
    RecordingCanvas canvas;

    explicit Run(const std::string& text, char sep = ',', const ViewTransform& view = {},
                 const PlanPoint& origin = {}) {
        canvas.SetPenColour(kStartColour);
        canvas.MoveTo(kStartPosition);
        canvas.Clear();
        const DrawContext ctx{canvas, ScreenMap(view, 781, 908), kNoGlyphs, sep, origin};
        RunCommands(ctx, text);
    }
    QStringList Log() const;
};

QStringList LogLines(const RecordingCanvas& canvas) {
    QStringList out;
    for (const std::string& s : canvas.Log())
        out << QString::fromStdString(s);
    return out;
}

// What `draw` puts on a fresh recording canvas at the factory view, from the commands' pen.
template <typename Draw> QStringList DrawnLog(Draw draw) {
    RecordingCanvas canvas;
    canvas.SetPenColour(kStartColour);
    canvas.Clear();
    draw(DrawContext{canvas, ScreenMap(ViewTransform{}, 781, 908), kNoGlyphs, ','});
    return LogLines(canvas);
}

QStringList Run::Log() const {
    return LogLines(canvas);
}

// What the arc routine draws for a full circle about plan (u, v), from the same pen state.
QStringList CircleLog(float u, float v, float r) {
    return DrawnLog(
        [&](const DrawContext& ctx) { DrawArcCounterClockwise(ctx, u, v, r, 0.0f, 6.28318f); });
}

// What a command circle draws about plan (u, v) (chords of about a pixel on a small circle).
QStringList CommandCircleLog(float u, float v, float r) {
    return DrawnLog([&](const DrawContext& ctx) { DrawFullCircle(ctx, u, v, r); });
}

int LineCount(const QStringList& log) {
    int n = 0;
    for (const QString& s : log)
        n += s.startsWith(QLatin1String("line ")) ? 1 : 0;
    return n;
}

} // namespace

class RunCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void lines_data();
    void lines();
    void penStateComesFromCanvas();
    void colours_data();
    void colours();
    void circleAboutOrigin();
    void circleCentreIsXThenY();
    void circles_data();
    void circles();
    void lineContinuesFromCircleTop();
    void hugeValuesSaturate();
    void farLineKeepsItsCourse_data();
    void farLineKeepsItsCourse();
    void surveyCoordinatesInLocalFrame_data();
    void surveyCoordinatesInLocalFrame();
    void objectsBeyondThePaintBox_data();
    void objectsBeyondThePaintBox();
    void malformedDrawNothing_data();
    void malformedDrawNothing();
    void everyTruncationOfACommand();
};

void RunCommandsTest::lines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("log");

    const QStringList diagonal{"move 390 254", "line 590 454"}; // X 100, Y 0 to X 0, Y 100
    QTest::newRow("new line") << QByteArray("L(100,0)-(0,100)") << diagonal;
    QTest::newRow("lower case as upper") << QByteArray("l(100,0)-(0,100)") << diagonal;
    QTest::newRow("spaces inside") << QByteArray("L ( 100 , 0 ) - ( 0 , 100 )") << diagonal;
    QTest::newRow("leading blank ignored") << QByteArray(" L(100,0)-(0,100)") << QStringList{};
    QTest::newRow("leading tab ignored") << QByteArray("\tL(100,0)-(0,100)") << QStringList{};
    QTest::newRow("other letter ignored") << QByteArray("M(100,0)-(0,100)") << QStringList{};
    QTest::newRow("lines between comments")
        << QByteArray("uwaga\nL(100,0)-(0,100)\n -- koniec\n") << diagonal;
    QTest::newRow("decimal comma in Y")
        << QByteArray("L(1.5,2,5)-(3,4)") << QStringList{"move 395 451", "line 398 448"};
    QTest::newRow("comma after X ends X")
        << QByteArray("L(1,5,2)-(3,4)") << QStringList{"move 400 452", "line 398 448"};
    QTest::newRow("pen carried to next line")
        << QByteArray("L(0,0)-(0,100)\nL-(100,100)")
        << QStringList{"move 390 454", "line 590 454", "line 590 254"};
    QTest::newRow("no second point, none earlier")
        << QByteArray("L(0,0)(10,10)") << QStringList{"move 390 454"};
    QTest::newRow("no second point, earlier line")
        << QByteArray("L(100,0)-(0,100)\nL(0,0)(10,10)")
        << QStringList{"move 390 254", "line 590 454", "move 390 454", "line 590 454"};
    QTest::newRow("empty rest after first point")
        << QByteArray("L(100,0)-(0,100)\nL(50,0)")
        << QStringList{"move 390 254", "line 590 454", "move 390 354", "line 590 454"};
    QTest::newRow("most recent second point")
        << QByteArray("L(0,0)-(0,100)\nL(0,0)-(100,0)\nL(0,0)")
        << QStringList{"move 390 454", "line 590 454", "move 390 454",
                       "line 390 254", "move 390 454", "line 390 254"};
    QTest::newRow("failed line leaves no second point")
        << QByteArray("L(0,0)-(0,100)\nL(0,0)-(50,Q)\nL(0,0)")
        << QStringList{"move 390 454", "line 590 454", "move 390 454", "line 590 454"};
    QTest::newRow("CRLF breaks") << QByteArray("L(100,0)-(0,100)\r\nL(0,0)(1,1)\r\n")
                                 << QStringList{"move 390 254", "line 590 454", "move 390 454",
                                                "line 590 454"};
    QTest::newRow("empty text") << QByteArray("") << QStringList{};
    QTest::newRow("one character") << QByteArray("L") << QStringList{};
    QTest::newRow("only a break") << QByteArray("\n") << QStringList{};
}

void RunCommandsTest::lines() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, log);
    for (char sep : kSeparators) {
        const Run run(Text(text), sep);
        QCOMPARE(run.Log(), log);
    }
}

void RunCommandsTest::penStateComesFromCanvas() {
    const Run run("L-(0,100)\nL(0,0)-(0,0)\n");
    const std::vector<Segment> segs = run.canvas.Segments();
    QCOMPARE(segs.size(), std::size_t(2));
    QCOMPARE(segs[0].a.x, kStartPosition.x);
    QCOMPARE(segs[0].a.y, kStartPosition.y);
    QCOMPARE(segs[0].b.x, Pixel(590));
    QCOMPARE(segs[0].b.y, Pixel(454));
    QCOMPARE(segs[0].colour, kStartColour);
    QCOMPARE(segs[1].colour, kStartColour);
    QCOMPARE(run.canvas.PenColour(), kStartColour);
    QVERIFY(!run.Log().join('\n').contains(QLatin1String("pen")));
}

void RunCommandsTest::colours_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<uint>("colour");
    QTest::newRow("czerwony lower case") << QByteArray("K(czerwony)") << 255u;
    QTest::newRow("RED") << QByteArray("K(RED)") << 255u;
    QTest::newRow("żółty lower case") << QByteArray("k(żółty)") << 65535u;
    QTest::newRow("ŻÓŁTY") << QByteArray("K(ŻÓŁTY)") << 65535u;
    QTest::newRow("zółty") << QByteArray("K(zółty)") << 65535u;
    QTest::newRow("navy") << QByteArray("K(navy)") << 8388608u;
    QTest::newRow("zielony") << QByteArray("K(Zielony)") << 32768u;
    QTest::newRow("biały spaced") << QByteArray("K ( b i a ł y )") << 16777215u;
    QTest::newRow("black") << QByteArray("K(Black)") << 0u;
    QTest::newRow("ZOLTY matches nothing") << QByteArray("K(ZOLTY)") << uint(kStartColour);
    QTest::newRow("unknown name") << QByteArray("K(ORANGE)") << uint(kStartColour);
    QTest::newRow("no paren") << QByteArray("K RED") << uint(kStartColour);
    QTest::newRow("leading blank") << QByteArray(" K(RED)") << uint(kStartColour);
}

void RunCommandsTest::colours() {
    QFETCH(QByteArray, command);
    QFETCH(uint, colour);
    const Run run(Text(command) + "\nL(0,0)-(0,100)\nO(0,0),5\nL-(100,0)");
    for (const Segment& s : run.canvas.Segments())
        QCOMPARE(uint(s.colour), colour);
    // Two lines and the 10-pixel circle in chords of about a pixel (72 of them).
    QVERIFY(run.canvas.Segments().size() > 60);
    QCOMPARE(uint(run.canvas.PenColour()), colour);
}

void RunCommandsTest::circleAboutOrigin() {
    for (char sep : kSeparators) {
        const Run run("O(0,0),50", sep);
        const QStringList log = run.Log();
        QCOMPARE(log, CircleLog(0, 0, 50));
        // Starts and ends at the top of the circle, 50 m = 100 px above the centre.
        QCOMPARE(log.first(), QStringLiteral("move 390 354"));
        QCOMPARE(log.last(), QStringLiteral("line 390 354"));
        QVERIFY(LineCount(log) >= 359 && LineCount(log) <= 362);
        for (const Segment& s : run.canvas.Segments()) {
            const double dx = double(s.b.x) + 0.5 - 390.5;
            const double dy = double(s.b.y) + 0.5 - 454.0;
            QVERIFY2(std::abs(std::hypot(dx, dy) - 100.0) < 1.5,
                     qPrintable(QString("%1 %2").arg(s.b.x).arg(s.b.y)));
        }
    }
}

void RunCommandsTest::circleCentreIsXThenY() {
    // X is the northing (up the screen), Y the easting (to the right).
    const Run north("O(100,0),10");
    QCOMPARE(north.Log(), CommandCircleLog(0, 100, 10));
    QCOMPARE(north.Log().first(), QStringLiteral("move 390 234"));
    const Run east("O(0,100),10");
    QCOMPARE(east.Log(), CommandCircleLog(100, 0, 10));
    QCOMPARE(east.Log().first(), QStringLiteral("move 590 434"));
    const Run decimal("O(1.5,2,5),3,5");
    QCOMPARE(decimal.Log(), CommandCircleLog(2.5f, 1.5f, 3.5f));
}

void RunCommandsTest::circles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("circles"); // number of full circles drawn, each the one of "O(0,0),50"

    QTest::newRow("one circle") << QByteArray("O(0,0),50") << 1;
    QTest::newRow("bare O repeats") << QByteArray("O(0,0),50\nO\n") << 2;
    QTest::newRow("O with junk repeats") << QByteArray("O(0,0),50\nO-x\no") << 2;
    QTest::newRow("bare O, none earlier") << QByteArray("O\nO\n") << 0;
    QTest::newRow("last one-character line not read") << QByteArray("O(0,0),50\nO") << 1;
    QTest::newRow("last one-character line after CRLF") << QByteArray("O(0,0),50\r\nO") << 1;
    QTest::newRow("last two-character line read") << QByteArray("O(0,0),50\nOO") << 2;
    QTest::newRow("one-character line in the middle read") << QByteArray("O(0,0),50\nO\nX") << 2;
    QTest::newRow("CRLF breaks") << QByteArray("O(0,0),50\r\nO(0,0),50\r\n") << 2;
    QTest::newRow("failed circle leaves no centre")
        << QByteArray("O(0,0),50\nO(100,0),R\nO\n") << 2;
    QTest::newRow("missing radius") << QByteArray("O(0,0)\nO(0,0),\n") << 0;
    QTest::newRow("one character") << QByteArray("O") << 0;
}

void RunCommandsTest::circles() {
    QFETCH(QByteArray, text);
    QFETCH(int, circles);
    const QStringList one = CircleLog(0, 0, 50);
    QStringList expected;
    for (int k = 0; k < circles; ++k)
        expected << one;
    for (char sep : kSeparators) {
        const Run run(Text(text), sep);
        QCOMPARE(run.Log(), expected);
    }
}

void RunCommandsTest::lineContinuesFromCircleTop() {
    const Run run("L(0,0)-(0,100)\nO(0,0),10\nL-\n");
    const std::vector<Segment> segs = run.canvas.Segments();
    QVERIFY(!segs.empty());
    const Segment& last = segs.back();
    QCOMPARE(last.a.x, Pixel(390)); // top of the circle, where the arc routine leaves the pen
    QCOMPARE(last.a.y, Pixel(434));
    QCOMPARE(last.b.x, Pixel(590)); // end point of the earlier line
    QCOMPARE(last.b.y, Pixel(454));
}

void RunCommandsTest::farLineKeepsItsCourse_data() {
    QTest::addColumn<QByteArray>("far");
    QTest::addColumn<QByteArray>("near"); // the same course with ends a thousand kilometres off
    QTest::addColumn<int>("dx");          // the course's pixel direction from the middle of the box
    QTest::addColumn<int>("dy");
    QTest::newRow("diagonal 1e30") << QByteArray("L(1e30,1e30)-(-1e30,-1e30)\n")
                                   << QByteArray("L(1e6,1e6)-(-1e6,-1e6)\n") << 1 << -1;
    QTest::newRow("continued after a far line")
        << QByteArray("L(0,0)-(1e30,-1e30)\nL-(0,100)\n")
        << QByteArray("L(0,0)-(1e6,-1e6)\nL-(0,100)\n") << -1 << -1;
}

void RunCommandsTest::farLineKeepsItsCourse() {
    // On the bitmap the user sees: a typed line whose ends lie beyond any pixel range draws
    // the same pixels as the same course with nearer ends.
    QFETCH(QByteArray, far);
    QFETCH(QByteArray, near);
    QFETCH(int, dx);
    QFETCH(int, dy);
    auto draw = [](const QByteArray& text) {
        QImageCanvas bitmap(781, 908);
        bitmap.SetPenColour(kStartColour);
        const DrawContext ctx{bitmap, ScreenMap(ViewTransform{}, 781, 908), kNoGlyphs, ','};
        RunCommands(ctx, Text(text));
        return bitmap.Image().copy();
    };
    const QImage farImage = draw(far), nearImage = draw(near);
    const QRgb background = farImage.pixel(780, 907);
    // Cutting the far line to the box rounds its pixels apart from the near line's by at
    // most one: every inked pixel of either lies next to one of the other.
    auto inkedNear = [&](const QImage& image, int x, int y) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const QPoint p(x + i, y + j);
                if (image.valid(p) && image.pixel(p) != background) return true;
            }
        return false;
    };
    for (const auto& [image, other] : {std::pair{&farImage, &nearImage}, {&nearImage, &farImage}})
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                if (image->pixel(x, y) != background)
                    QVERIFY2(inkedNear(*other, x, y), qPrintable(QString("%1 %2").arg(x).arg(y)));
    // The far line runs from the middle of the paint box along its course, not to a corner.
    for (int k = 1; k <= 380; ++k) // to the box's left or right edge
        QVERIFY2(inkedNear(farImage, 390 + dx * k, 454 + dy * k), qPrintable(QString::number(k)));
}

void RunCommandsTest::hugeValuesSaturate() {
    const int chords = LineCount(CircleLog(0, 0, 50));
    // A circle round the whole paint box keeps every chord, one far beyond an edge draws
    // none and one of no size the fewest (8 chords of 45 degrees and the closing one).
    const std::pair<const char*, int> cases[] = {{"O(0,0),1E300", chords},
                                                 {"O(1E300,-1E300),5", 0},
                                                 {"O(0,0),-1E300", chords},
                                                 {"O(1E-300,0),1E-300", 9}};
    for (const auto& [text, expected] : cases) {
        const Run run(text);
        QCOMPARE(LineCount(run.Log()), expected);
        for (const CanvasOp& op : run.canvas.Ops()) {
            for (Pixel p : {op.x, op.y, op.x2, op.y2})
                QVERIFY(p == kNoPixel || (p >= -kPixelLimit && p <= kPixelLimit));
        }
    }
    const QString limit = QString::number(kPixelLimit);
    const Run line("L(1E300,-1E300)-(-1E300,1E300)");
    QCOMPARE(line.Log(),
             (QStringList{"move -" + limit + " -" + limit, "line " + limit + " " + limit}));
    QCOMPARE(Run("L(1E400,0)-(0,0)").Log(), QStringList{});
}

void RunCommandsTest::objectsBeyondThePaintBox_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("skippedObjects");
    // Circles of 20 m (40 px, one-degree chords) so that every drawn one is the factory one;
    // each object is followed by a line that starts where it left the pen.
    QTest::newRow("circle beyond the right edge") << QByteArray("O(0,1000),20\nL-(50,50)") << 1;
    QTest::newRow("circle above") << QByteArray("O(1000,0),20\nL-(50,50)") << 1;
    QTest::newRow("circle below") << QByteArray("O(-1000,0),20\nL-(50,50)") << 1;
    QTest::newRow("circle left, touching nothing") << QByteArray("O(0,-216),20\nL-(50,50)") << 1;
    QTest::newRow("circle reaching into view") << QByteArray("O(0,-210),20\nL-(50,50)") << 0;
    QTest::newRow("line beyond the left edge")
        << QByteArray("L(0,-1000)-(100,-1000)\nL-(50,50)") << 1;
    QTest::newRow("line beyond the bottom edge")
        << QByteArray("L(-300,0)-(-300,100)\nL-(50,50)") << 1;
    QTest::newRow("line across the box, ends outside")
        << QByteArray("L(0,-1000)-(0,1000)\nL-(50,50)") << 0;
    QTest::newRow("ends beyond two different edges")
        << QByteArray("L(0,-1000)-(1000,0)\nL-(50,50)") << 0;
    QTest::newRow("many off, one on")
        << QByteArray("O(0,900),20\nO\nL(0,900)-(0,950)\nO(0,0),20\nL-(50,50)") << 3;
}

void RunCommandsTest::objectsBeyondThePaintBox() {
    QFETCH(QByteArray, text);
    QFETCH(int, skippedObjects);
    // What each object drew before, whatever the view: its segments, one list per object.
    RecordingCanvas everything;
    everything.SetPenColour(kStartColour);
    everything.MoveTo(kStartPosition);
    const DrawContext ctx{everything, ScreenMap(ViewTransform{}, 781, 908), kNoGlyphs, ','};
    auto describe = [](const Segment& s) {
        return QString("%1 %2 %3 %4").arg(s.a.x).arg(s.a.y).arg(s.b.x).arg(s.b.y);
    };
    auto beyond = [](const Segment& s) {
        return (s.a.x < 0 && s.b.x < 0) || (s.a.x >= 781 && s.b.x >= 781) ||
               (s.a.y < 0 && s.b.y < 0) || (s.a.y >= 908 && s.b.y >= 908);
    };
    QStringList expected;
    int skipped = 0;
    for (const CommandStep& step : ReadCommandProgram(Text(text), ',')) {
        everything.Clear();
        if (step.kind == CommandStep::Kind::MoveTo) everything.MoveTo(ctx.ToScreen(step.point));
        if (step.kind == CommandStep::Kind::LineTo) everything.LineTo(ctx.ToScreen(step.point));
        if (step.kind == CommandStep::Kind::Circle) {
            DrawArcCounterClockwise(ctx, float(step.point.u), float(step.point.v),
                                    float(step.radius), 0, 6.28318f);
        }
        const std::vector<Segment> segments = everything.Segments();
        if (!segments.empty() && std::all_of(segments.begin(), segments.end(), beyond)) {
            ++skipped;
            continue;
        }
        for (const Segment& s : segments)
            expected << describe(s);
    }
    QCOMPARE(skipped, skippedObjects);
    // An object wholly beyond one edge of the paint box is left out; everything else is
    // drawn whole, and the pen goes on from where the left-out object would have left it.
    const Run run(Text(text));
    QStringList drawn;
    for (const Segment& s : run.canvas.Segments())
        drawn << describe(s);
    QCOMPARE(drawn, expected);
    QCOMPARE(run.canvas.PenPosition().x, everything.PenPosition().x);
    QCOMPARE(run.canvas.PenPosition().y, everything.PenPosition().y);
}

void RunCommandsTest::malformedDrawNothing_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("L(") << QByteArray("L(");
    QTest::newRow("O(1,2") << QByteArray("O(1,2");
    QTest::newRow("K(") << QByteArray("K(");
    QTest::newRow("L((((") << QByteArray("L((((");
    QTest::newRow("O(") << QByteArray("O(");
    QTest::newRow("K(RED") << QByteArray("K(RED");
    QTest::newRow("K()") << QByteArray("K()");
    QTest::newRow("L(1,2") << QByteArray("L(1,2");
    QTest::newRow("L(1,2)-(3") << QByteArray("L(1,2)-(3");
    QTest::newRow("L(,)-(,)") << QByteArray("L(,)-(,)");
    QTest::newRow("semicolons") << QByteArray("L(1;2)-(3;4)");
    QTest::newRow("O(0,0)") << QByteArray("O(0,0)");
    QTest::newRow("O(,),") << QByteArray("O(,),");
    QTest::newRow("nan and inf") << QByteArray("O(NAN,0),INF");
    QTest::newRow("hex number") << QByteArray("L(0X10,0)-(1,1)");
    QTest::newRow("two decimal points") << QByteArray("L(1.5.0,0)-(1,1)");
    QTest::newRow("out of double range") << QByteArray("O(0,0),1E400");
    QTest::newRow("long number without comma") << "L(" + QByteArray(200000, '1');
    QTest::newRow("long run of parens") << "L" + QByteArray(200000, '(');
    QTest::newRow("long number overflows") << "L(1," + QByteArray(100000, '9') + ")-(0,0)";
    QTest::newRow("long radius of commas") << "O(0,0)," + QByteArray(100000, ',');
    QTest::newRow("long colour name") << "K(" + QByteArray(100000, 'A') + ")";
    QTest::newRow("long spaces") << "L(" + QByteArray(100000, ' ') + ",)";
    QTest::newRow("cyrillic letter") << QByteArray("Л(0,0)-(1,1)");
    QTest::newRow("polish ł is not L") << QByteArray("ł(0,0)-(1,1)");
    QTest::newRow("fullwidth letter") << QByteArray("Ｌ(0,0)-(1,1)");
    QTest::newRow("fullwidth digits") << QByteArray("L(０,０)-(１,１)");
    QTest::newRow("chinese centre") << QByteArray("O(中,文),5");
    QTest::newRow("cyrillic colour") << QByteArray("K(ЖЁЛТЫЙ)");
    QTest::newRow("stray byte in number") << QByteArray("L(\xff,0)-(1,1)");
    QTest::newRow("stray byte first") << QByteArray("\xc5L(0,0)-(1,1)");
    QTest::newRow("cut sequence in radius") << QByteArray("O(0,0),5\xc5");
    QTest::newRow("nul inside") << QByteArray("L(0\0,0)-(1,1)", 14);
}

void RunCommandsTest::malformedDrawNothing() {
    QFETCH(QByteArray, line);
    const std::string text = Text(line);
    for (char sep : kSeparators) {
        for (const std::string& t : {text, text + "\n", text + "\r\n" + text + "\n"}) {
            const Run run(t, sep);
            QCOMPARE(run.Log(), QStringList{});
            QCOMPARE(run.canvas.PenColour(), kStartColour);
        }
        // Earlier good commands leave nothing for a malformed line to repeat or continue.
        const Run after("L(100,0)-(0,100)\nO(0,0),50\n" + text + "\n", sep);
        QCOMPARE(after.Log(), Run("L(100,0)-(0,100)\nO(0,0),50\n", sep).Log());
    }
}

void RunCommandsTest::everyTruncationOfACommand() {
    // Cut anywhere, even inside a Polish letter, a command draws what its parser accepts
    // and nothing when the parser rejects it.
    const std::string commands[] = {"L(1.5,2,5)Ż(3,4)", "O(10,-20,5)Ł12,5", "K(ŻÓŁTY)",
                                    "L(0,0)-(100,0)"};
    int rejected = 0;
    for (const std::string& full : commands) {
        for (std::size_t cut = 0; cut <= full.size(); ++cut) {
            const std::string line = full.substr(0, cut);
            const Run run(line + "\n");
            bool accepted = false;
            bool draws = false;
            if (!line.empty() && line[0] == 'L') {
                const LineCommand c = ParseLineCommand(line, ',');
                accepted = c.valid;
                draws = c.valid && (!c.firstPointMissing || !c.secondPointMissing);
            } else if (!line.empty() && line[0] == 'O') {
                const CircleCommand c = ParseCircleCommand(line, ',');
                accepted = c.valid;
                draws = c.valid && !c.repeatsLast;
            } else if (!line.empty() && line[0] == 'K') {
                accepted = draws = ParseColourCommand(line).valid;
            }
            rejected += accepted ? 0 : 1;
            QVERIFY2(draws == !run.Log().isEmpty(), line.c_str());
        }
    }
    QVERIFY(rejected > 40);
}

void RunCommandsTest::surveyCoordinatesInLocalFrame_data() {
    QTest::addColumn<QString>("survey"); // commands in national-grid coordinates
    QTest::addColumn<QString>("local");  // the same commands in the local frame
    QTest::addColumn<float>("scale");
    QTest::newRow("line, factory zoom") << "L(5800010.25,6500020,5)-(5800030.5,6500040,25)"
                                        << "L(10.25,20,5)-(30.5,40,25)" << 500.0f;
    // A millimetre per pixel: a 32-bit survey value would be 0.5 m (500 pixels) off.
    QTest::newRow("line continued, a millimetre per pixel")
        << "L(5800000.1,6500000,3)-(5800000.2,6500000,25)\nL-(5799999.9,6499999,85)"
        << "L(0.1,0,3)-(0.2,0,25)\nL-(-0.1,-0,15)" << 1.0f;
    QTest::newRow("circle and its repeat, a millimetre per pixel")
        << "O(5800000.15,6499999,95),0.2\nO"
        << "O(0.15,-0,05),0.2\nO" << 1.0f;
}

// Commands are typed in survey coordinates; in the local frame of a design far from the
// survey origin they land where their local equivalents land.
void RunCommandsTest::surveyCoordinatesInLocalFrame() {
    QFETCH(QString, survey);
    QFETCH(QString, local);
    QFETCH(float, scale);
    const ViewTransform view{scale, 0, 0};
    const Run far(Text(survey.toUtf8()), ',', view, PlanPoint{6500000, 5800000});
    const Run near(Text(local.toUtf8()), ',', view);
    QVERIFY(LineCount(near.Log()) > 0);
    QCOMPARE(far.Log(), near.Log());
}

QTEST_APPLESS_MAIN(RunCommandsTest)
#include "test_run_commands.moc"
