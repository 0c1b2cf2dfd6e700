// Element report and point labels: leaders and their texts, the centre note, label sets, report
// texts.
#include <QImage>
#include <QLocale>
#include <QtTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/recording_canvas.h"
#include "render/report.h"
#include "tests/support/factory_design.h"

// Registers PlanPoint with Qt's meta-type system, so QTest data columns can carry it and QFETCH
// can read it back in every data-driven test below.
Q_DECLARE_METATYPE(vz::PlanPoint)

using namespace vz;
using test::FactoryAlignment;
using test::kFactoryPolygon;
using test::LayOut;

namespace {

// The locale's decimal separator, as the main window passes it.
char LocaleSeparator() {
    // Only a comma maps to ','; any other decimal point the locale reports falls back to '.', so
    // the expected texts only ever use these two separators.
    return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// Expected texts name the decimal separator "|".
std::string WithSeparator(const QString& text) {
    // Every '|' is replaced, so a data row states its expected text once and passes under either
    // locale: "X=5|10" becomes "X=5,10" or "X=5.10".
    QString s = text;
    s.replace(QLatin1Char('|'), QLatin1Char(LocaleSeparator()));
    return s.toStdString();
}

// Turns the canvas log into a QStringList, so a failing QCOMPARE shows which logged line differs.
QStringList LogOf(const RecordingCanvas& canvas) {
    QStringList out;
    for (const std::string& line : canvas.Log())
        out << QString::fromStdString(line);
    return out;
}

} // namespace

// Each test draws through the code under test onto a RecordingCanvas (or a bitmap), then draws the
// expected result by hand onto a second canvas with the same low-level calls. The expectations
// therefore follow whatever strokes DrawVectorText produces and pin only placement, sizes, angles,
// colours and order.
class ReportTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void labelLeader_data();
    void labelLeader();
    void centreMark_data();
    void centreMark();
    void reportTexts_data();
    void reportTexts();
    void labelSets_data();
    void labelSets();
    void factoryPlanPicture_data();
    void factoryPlanPicture();

  private:
    // Builds the context every drawing goes through: the view mapped onto this canvas's own width
    // and height, the shared glyph table, the locale separator and the origin of the local frame.
    // The default origin adds nothing to printed coordinates.
    DrawContext Context(Canvas& canvas, const ViewTransform& view,
                        const PlanPoint& origin = {}) const {
        return DrawContext{canvas, ScreenMap(view, canvas.Width(), canvas.Height()), *glyphs_,
                           LocaleSeparator(), origin};
    }

    // Filled once in initTestCase and shared by every context and every hand-drawn expectation, so
    // both sides of a comparison use the same glyphs.
    std::unique_ptr<GlyphTable> glyphs_ = std::make_unique<GlyphTable>();
};

void ReportTest::initTestCase() {
    // The real font, so that every character of a label leaves its own strokes.
    const FontLoadResult loaded = LoadGlyphTable(VZ_FONT_FILE, *glyphs_);
    // A failed load stops the whole test case, since every label comparison depends on the real
    // font leaving strokes.
    QVERIFY2(loaded.ok(), loaded.message.c_str());
}

void ReportTest::labelLeader_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<float>("theta");
    QTest::addColumn<PlanPoint>("point");
    QTest::addColumn<PlanPoint>("viewCentre");
    QTest::addColumn<float>("length");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("leaderEnd");
    QTest::addColumn<QPoint>("secondText");

    const float pi = std::numbers::pi_v<float>;
    // Ten pixels per metre, the point 0.3 pixels right of and below the middle (390.5, 454)
    // of 781 x 908, clear of pixel edges. theta points towards lower stations: theta = π is
    // an axis running east.
    const PlanPoint o{0, 0}, view{-0.03, 0.03};
    // At ten pixels per metre a 35 m leader is 350 pixels, and north is up the screen: 454 − 350 =
    // 104. On a left label at this scale the second text starts 35 pixels from the leader end, at
    // 390 − 35 = 355.
    QTest::newRow("left of an axis running east: north")
        << true << pi << o << view << 35.0f << 100.0f << QPoint(390, 104) << QPoint(355, 104);
    // South is down the screen: 454 + 350 = 804. On a right label the second text starts 30 pixels
    // from the leader end, at 360.
    QTest::newRow("right of an axis running east: south")
        << false << pi << o << view << 35.0f << 100.0f << QPoint(390, 804) << QPoint(360, 804);
    // theta = 3π/2 puts the left side to the west: 390 − 350 = 40. The texts turn with the axis,
    // so the second one lies 35 pixels below the end, at 489.
    QTest::newRow("left of an axis running north: west")
        << true << 3 * pi / 2 << o << view << 35.0f << 100.0f << QPoint(40, 454) << QPoint(40, 489);
    // A 12 m leader is 120 pixels, 454 − 120 = 334. With theta 0 the texts run the other way, so
    // the second one lies 30 pixels to the right, at 420.
    QTest::newRow("right of an axis running west: north")
        << false << 0.0f << o << view << 12.0f << 100.0f << QPoint(390, 334) << QPoint(420, 334);
    // Half a metre per pixel at survey coordinates.
    const PlanPoint survey{6500300, 5600350};
    // At scale 500 a pixel is half a metre, so the 35 m leader is 70 pixels (454 − 70 = 384). The
    // second text moves 7 pixels, a fifth of the 35 at scale 100.
    QTest::newRow("survey point at the factory zoom")
        << true << pi << survey << survey << 35.0f << 500.0f << QPoint(390, 384)
        << QPoint(383, 384);
}

void ReportTest::labelLeader() {
    QFETCH(bool, left);
    QFETCH(float, theta);
    QFETCH(PlanPoint, point);
    QFETCH(PlanPoint, viewCentre);
    QFETCH(float, length);
    QFETCH(float, scale);
    QFETCH(QPoint, leaderEnd);
    QFETCH(QPoint, secondText);

    const ViewTransform view{scale, float(viewCentre.u), float(viewCentre.v)};
    RecordingCanvas canvas;
    const DrawContext ctx = Context(canvas, view);
    if (left) {
        // The '|' is passed as it stands: the label and the expected drawing both write it
        // literally, so this comparison holds in any locale.
        DrawLabelLeft(ctx, "X=5|10", "Pik=12|34", point, length, theta, kRed);
    } else {
        DrawLabelRight(ctx, "X=5|10", "Pik=12|34", point, length, theta, kRed);
    }

    // Both texts turned a quarter turn from theta, 25/scale × 50 along and × 80 across.
    const float angle = float(theta * 180.0 / 3.14159 + 90.0);
    // At scale 100 the factors are 12.5 along and 20 across; at scale 500 they are 2.5 and 4.
    const float sx = float(25.0 / scale * 50), sy = float(25.0 / scale * 80);
    RecordingCanvas expected;
    expected.SetPenColour(kRed);
    // The leader starts at the point's pixel, its fractional screen position truncated to (390,
    // 454) in every row.
    expected.MoveTo(390, 454);
    expected.LineTo(leaderEnd.x(), leaderEnd.y());
    DrawVectorText(expected, *glyphs_, expected.Width(), "X=5|10", sx, sy, float(leaderEnd.x()),
                   float(leaderEnd.y()), angle);
    DrawVectorText(expected, *glyphs_, expected.Width(), "Pik=12|34", sx, sy, float(secondText.x()),
                   float(secondText.y()), angle);
    // Whole logs are compared, so the pen colour, the leader and both texts must come in this
    // exact order.
    QCOMPARE(LogOf(canvas), LogOf(expected));
    // The label leaves its own colour as the pen.
    QCOMPARE(canvas.PenColour(), kRed);
}

void ReportTest::centreMark_data() {
    QTest::addColumn<float>("A");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("note");
    QTest::addColumn<PlanPoint>("origin"); // of the local frame the layout lies in

    // The note prints the centre's two coordinates, with '|' as the separator and ';' between
    // them.
    QTest::newRow("factory transition curve")
        << 100.0f << 500.0f << "0(-55|77;76|78)" << PlanPoint{};
    QTest::newRow("plain arc, zoomed in") << 0.0f << 250.0f << "0(-53|74;75|16)" << PlanPoint{};
    // The same local centre as the first row, shifted by the origin: 5800000 − 55.77 = 5799944.23
    // and 6500000 + 76.78 = 6500076.78. The first number adds the origin's v, the second its u.
    QTest::newRow("national-grid coordinates")
        << 100.0f << 500.0f << "0(5799944|23;6500076|78)" << PlanPoint{6500000, 5800000};
}

void ReportTest::centreMark() {
    QFETCH(float, A);
    QFETCH(float, scale);
    QFETCH(QString, note);
    QFETCH(PlanPoint, origin);

    // Radius 120 with A as both clothoid parameters; A = 0 lays out a plain arc.
    const Alignment a = LayOut(kFactoryPolygon, 120, A, A);
    const PlanPoint c{a.layout.ArcBlock.CentreU, a.layout.ArcBlock.CentreV};
    // The view is centred 10 units off the curve centre in v, so the mark does not fall on the
    // screen middle.
    const ViewTransform view{scale, float(c.u), float(c.v) + 10};
    RecordingCanvas canvas;
    // The origin only changes the printed numbers; positions still come from the local frame.
    const DrawContext ctx = Context(canvas, view, origin);
    DrawElementReport(ctx, a, BuildElementReport(a.layout), ReportOptions{});

    // A cross of ±3 m and the note half a pixel below the centre, 25/scale × 50 by × 60.
    RecordingCanvas expected;
    expected.SetPenColour(kNavy);
    // The expected cross is mapped through the same context, so it follows the view and the canvas
    // size without hard-coded pixels.
    expected.MoveTo(ctx.ToScreen({c.u - 3, c.v}));
    expected.LineTo(ctx.ToScreen({c.u + 3, c.v}));
    expected.MoveTo(ctx.ToScreen({c.u, c.v - 3}));
    expected.LineTo(ctx.ToScreen({c.u, c.v + 3}));
    const PixelPoint p = ctx.ToScreen(c);
    DrawVectorText(expected, *glyphs_, expected.Width(), WithSeparator(note),
                   float(25.0 / scale * 50), float(25.0 / scale * 60), float(p.x), float(p.y + 0.5),
                   0.0f);
    // The centre mark ends by setting the pen black; this step is part of the expected prefix of
    // the log.
    expected.SetPenColour(kBlack);

    const QStringList log = LogOf(canvas);
    const QStringList want = LogOf(expected);
    // Only the mark's prefix is compared here; the texts after it are checked line by line in
    // reportTexts.
    QCOMPARE(log.mid(0, want.size()), want);
    // Nothing but the report's texts follow, and the pen stays black.
    for (const QString& line : log.mid(want.size()))
        QVERIFY2(line.startsWith("text "), qPrintable(line));
    QCOMPARE(canvas.PenColour(), kBlack);
}

void ReportTest::reportTexts_data() {
    QTest::addColumn<float>("A");
    QTest::addColumn<float>("deflection");  // replaces the layout's deflection angle when >= 0
    QTest::addColumn<bool>("shortLengths"); // T = 0.5, B = 0, Ł = 0.25
    QTest::addColumn<QStringList>("texts"); // "x y text", separator "|"

    QStringList clothoids;
    const char* rows[][2] = {{" A%1 = ", "100|00"}, {" R  = ", "120|00"}, {" L  = ", "83|33"},
                             {" t  = ", "0|35"},    {" H  = ", "2|40"},   {" Xs  = ", "41|50"},
                             {" Ys  = ", "122|40"}, {" T  = ", "85|79"},  {" Td  = ", "55|91"},
                             {" Tk  = ", "28|10"},  {" N  = ", "10|17"},  {" U  = ", "26|42"},
                             {" V  = ", "3|46"},    {" X  = ", "82|33"},  {" Y  = ", "9|56"}};
    // Column 1 at x 10 and column 2 at x 80 get the same rows. The header sits at y 185, and the
    // fifteen rows run from y 200 down in steps of 15, the last at 410.
    for (int column = 1; column <= 2; ++column) {
        const int x = column == 1 ? 10 : 80;
        clothoids << QStringLiteral("%1 185 KLOTOIDA %2").arg(x).arg(column);
        int y = 200;
        for (const auto& row : rows) {
            QString label = QString::fromUtf8(row[0]);
            // Only the first row carries "%1", giving " A1 = " and " A2 = "; the other labels pass
            // unchanged.
            label.replace(QStringLiteral("%1"), QString::number(column));
            clothoids << QStringLiteral("%1 %2 ").arg(x).arg(y) + label + QString::fromUtf8(row[1]);
            y += 15;
        }
    }
    // A deflection of −1 keeps the layout's own angle.
    QTest::newRow("factory: two clothoid columns") << 100.0f << -1.0f << false << clothoids;
    // A plain arc writes five lines at x 10, from y 10 in steps of 15.
    QTest::newRow("plain arc") << 0.0f << -1.0f << false
                               << QStringList{"10 10 ŁUK KOŁOWY:", "10 25 Styczna T=48|65",
                                              "10 40 Strzałka B=9|49", "10 55 Dł. Łuku Ł=92|44",
                                              "10 70 Kąt zwrotu &=44|14[st.];  0|770[rd]"};
    // One radian prints as 57.2958 rounded to 57|30 degrees and as 1|000 radians; T, B and Ł stay
    // the layout's own.
    QTest::newRow("deflection of one radian")
        << 0.0f << 1.0f << false
        << QStringList{"10 10 ŁUK KOŁOWY:", "10 25 Styczna T=48|65", "10 40 Strzałka B=9|49",
                       "10 55 Dł. Łuku Ł=92|44", "10 70 Kąt zwrotu &=57|30[st.];  1|000[rd]"};
    // The arc lengths print without required digits: no zero before the separator, nothing
    // for zero.
    QTest::newRow("short lengths drop their zeros")
        << 0.0f << -1.0f << true
        << QStringList{"10 10 ŁUK KOŁOWY:", "10 25 Styczna T=|5",
                       "10 40 Strzałka B=", "10 55 Dł. Łuku Ł=|25",
                       "10 70 Kąt zwrotu &=44|14[st.];  0|770[rd]"};
}

void ReportTest::reportTexts() {
    QFETCH(float, A);
    QFETCH(float, deflection);
    QFETCH(bool, shortLengths);
    QFETCH(QStringList, texts);

    Alignment a = LayOut(kFactoryPolygon, 120, A, A);
    // Any deflection of 0 or more replaces the angle, so the data uses −1 to mean "keep it".
    if (deflection >= 0) a.layout.ArcBlock.DeflectionAngle = deflection;
    if (shortLengths) {
        a.layout.ArcBlock.TangentT = 0.5f;
        a.layout.ArcBlock.ExternalB = 0.0f;
        a.layout.ArcBlock.ArcLength = 0.25f;
    }
    RecordingCanvas canvas;
    // Drawn in the default view; the x and y in the data are the positions the log records for
    // each text.
    DrawElementReport(Context(canvas, ViewTransform{}), a, BuildElementReport(a.layout),
                      ReportOptions{});

    QStringList written;
    for (const QString& line : LogOf(canvas)) {
        // Keeps only text entries and drops the "text " prefix, so each line reads "x y text" like
        // the data.
        if (line.startsWith("text ")) written << line.mid(5);
    }
    QStringList expected;
    for (const QString& t : texts)
        expected << QString::fromStdString(WithSeparator(t));
    // Which column is written first is of no consequence.
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);
}

void ReportTest::labelSets_data() {
    QTest::addColumn<float>("A");
    QTest::addColumn<bool>("pointCoordinates");
    QTest::addColumn<bool>("arcCoordinates");
    QTest::addColumn<bool>("arcStations");
    // "set/point/text1/text2": set points (navy, 35 m, at the grid point), coords (red, 40 m)
    // or stations (red, 20 m), both at the axis point of the main point's station.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<PlanPoint>("origin");   // of the local frame the layout lies in
    QTest::addColumn<double>("stationBase"); // the start station, m

    // Local coordinates of P1, W and P2 in the layout's own frame.
    const QStringList points = {"points/P1/x1 = -265|32/y1 = -181|58",
                                "points/W/xw = 47|50/yw = -5|56",
                                "points/P2/x2 = 75|08/y2 = 87|56"};
    const QStringList coords = {"coords/PK1/X=-31|91/Y=-50|24", "coords/PLK/X=35|15/Y=-1|54",
                                "coords/SLK/X=38|06/Y=1|97", "coords/KLK/X=40|83/Y=5|58",
                                "coords/KK2/X=73|38/Y=81|81"};
    // The station set draws PLK, SLK and KLK before PK1 and KK2, unlike the coordinate set. Since
    // labelSets compares logs in order, this list fixes the drawing order.
    const QStringList stations = {"stations/PLK/PLK /Pik=351|15", "stations/SLK/SLK /Pik=355|71",
                                  "stations/KLK/KLK /Pik=360|26", "stations/PK1/PK1 /Pik=267|82",
                                  "stations/KK2/KK2 /Pik=443|59"};

    // With no set chosen, the stretch between the centre mark's black pen and the first report
    // text must be empty.
    QTest::newRow("no label set") << 100.0f << false << false << false << QStringList{}
                                  << PlanPoint{} << 0.0;
    QTest::newRow("points 1, W and 2")
        << 100.0f << true << false << false << points << PlanPoint{} << 0.0;
    QTest::newRow("main point coordinates, transition curve")
        << 100.0f << false << true << false << coords << PlanPoint{} << 0.0;
    QTest::newRow("main point coordinates, plain arc")
        << 0.0f << false << true << false
        << QStringList{"coords/PLK/X=5|10/Y=-29|42", "coords/SLK/X=40|08/Y=0|35",
                       "coords/KLK/X=61|32/Y=41|09"}
        << PlanPoint{} << 0.0;
    QTest::newRow("main point stations, transition curve")
        << 100.0f << false << false << true << stations << PlanPoint{} << 0.0;
    QTest::newRow("main point stations, plain arc")
        << 0.0f << false << false << true
        << QStringList{"stations/PLK/PLK /Pik=310|29", "stations/SLK/SLK /Pik=356|51",
                       "stations/KLK/KLK /Pik=402|73"}
        << PlanPoint{} << 0.0;
    QTest::newRow("all three sets, in order")
        << 100.0f << true << true << true << points + coords + stations << PlanPoint{} << 0.0;
    // The same layout in the local frame of the national-grid design: the coordinates print
    // as survey values, the stations and every position stay.
    QTest::newRow("all three sets at national-grid coordinates")
        << 100.0f << true << true << true
        << QStringList{"points/P1/x1 = 5799734|68/y1 = 6499818|42",
                       "points/W/xw = 5800047|50/yw = 6499994|44",
                       "points/P2/x2 = 5800075|08/y2 = 6500087|56",
                       "coords/PK1/X=5799968|09/Y=6499949|76",
                       "coords/PLK/X=5800035|15/Y=6499998|46",
                       "coords/SLK/X=5800038|06/Y=6500001|97",
                       "coords/KLK/X=5800040|83/Y=6500005|58",
                       "coords/KK2/X=5800073|38/Y=6500081|81"} +
               stations
        << PlanPoint{6500000, 5800000} << 0.0;
    // From a start station at km 300 the stations keep their centimetres.
    QTest::newRow("main point stations from km 300")
        << 100.0f << false << false << true
        << QStringList{"stations/PLK/PLK /Pik=300351|16", "stations/SLK/SLK /Pik=300355|72",
                       "stations/KLK/KLK /Pik=300360|27", "stations/PK1/PK1 /Pik=300267|83",
                       "stations/KK2/KK2 /Pik=300443|60"}
        << PlanPoint{} << 300000.01;
}

void ReportTest::labelSets() {
    QFETCH(float, A);
    QFETCH(bool, pointCoordinates);
    QFETCH(bool, arcCoordinates);
    QFETCH(bool, arcStations);
    QFETCH(QStringList, labels);
    QFETCH(PlanPoint, origin);
    QFETCH(double, stationBase);

    const Alignment a = LayOut(kFactoryPolygon, 120, A, A);
    const CurveLayout& l = a.layout;
    // Twenty pixels per metre on a bitmap that holds every label, so that each character of
    // each label leaves its own strokes.
    const ViewTransform view{50.0f, -47.0f, -95.0f};
    RecordingCanvas canvas(8000, 8000);
    const DrawContext ctx = Context(canvas, view, origin);
    // The fourth option carries the start station into the report.
    DrawElementReport(ctx, a, BuildElementReport(a.layout),
                      ReportOptions{pointCoordinates, arcCoordinates, arcStations, stationBase});

    RecordingCanvas expected(8000, 8000);
    // The expected context keeps the default origin. Label positions depend only on the local
    // layout, and the texts in the data already carry the origin.
    const DrawContext expectedCtx = Context(expected, view);
    for (const QString& label : labels) {
        const QStringList f = label.split('/');
        const QString& set = f[0];
        const QString& at = f[1];
        const std::string text1 = WithSeparator(f[2]);
        const std::string text2 = WithSeparator(f[3]);
        if (set == "points") {
            // W takes the arc's mid station for its direction; P1 and P2 take the alignment's
            // start and end stations.
            const PlanPoint& p = at == "P1" ? a.p1 : at == "W" ? a.w : a.p2;
            const double station = at == "P1"  ? a.startStation
                                   : at == "W" ? double(l.ArcMidStation)
                                               : a.endStation;
            // Every label in every set is drawn to the left of the axis; set points get a 35 m
            // leader, coordinates 40 m and stations 20 m.
            DrawLabelLeft(expectedCtx, text1, text2, p, 35.0f, DirectionAtStation(a, station),
                          kNavy);
        } else {
            const double station = at == "PK1"   ? l.Clothoid1StartStation
                                   : at == "PLK" ? l.ArcStartStation
                                   : at == "SLK" ? l.ArcMidStation
                                   : at == "KLK" ? l.ArcEndStation
                                                 : l.Clothoid2StartStation;
            DrawLabelLeft(expectedCtx, text1, text2, PointAtStation(a, station),
                          set == "coords" ? 40.0f : 20.0f, DirectionAtStation(a, station), kRed);
        }
    }

    // The labels stand between the centre mark, which ends by setting the pen black, and
    // the report's texts.
    const QStringList log = LogOf(canvas);
    // "pen 0" is the logged entry of the centre mark's closing black pen. If it is missing,
    // indexOf returns −1, which makes begin 0 and fails the check below.
    const qsizetype begin = log.indexOf(QStringLiteral("pen 0")) + 1;
    qsizetype end = begin;
    // The labels end at the first text entry, which is the report's first line.
    while (end < log.size() && !log[end].startsWith(QStringLiteral("text ")))
        ++end;
    QVERIFY(begin > 0 && end < log.size());
    QCOMPARE(log.mid(begin, end - begin), LogOf(expected));
    // Without labels the last pen is still the mark's black; otherwise it is the colour of the
    // last label drawn.
    QCOMPARE(canvas.PenColour(), labels.isEmpty() ? kBlack : expected.PenColour());
}

void ReportTest::factoryPlanPicture_data() {
    QTest::addColumn<float>("scale");
    QTest::addColumn<PlanPoint>("centre");
    QTest::addColumn<double>("tangentFraction"); // a point of tangent 1 to look at, from Punkt 1
    QTest::addColumn<PlanPoint>("gridNode");     // a node clear of the report and the labels
    QTest::addColumn<QString>("file");

    QTest::newRow("factory view") << 500.0f << PlanPoint{0, 0} << 0.5 << PlanPoint{-150, -150}
                                  << "factory_plan.png";
    QTest::newRow("zoomed on the curve")
        << 150.0f << PlanPoint{20, 20} << 0.9 << PlanPoint{50, 0} << "factory_plan_curve.png";
}

void ReportTest::factoryPlanPicture() {
    QFETCH(float, scale);
    QFETCH(PlanPoint, centre);
    QFETCH(double, tangentFraction);
    QFETCH(PlanPoint, gridNode);
    QFETCH(QString, file);

    // The factory plan as the redraw composes it, with all three label sets, written next to
    // the test binary for a look.
    const int width = 781, height = 908;
    QImageCanvas canvas(width, height);
    const DrawContext ctx = Context(canvas, ViewTransform{scale, float(centre.u), float(centre.v)});
    const Alignment a = FactoryAlignment();

    // The steps follow the redraw's order, and later ones paint over earlier ones: background,
    // grid crosses, the yellow tangent polygon, the axis curve, the report with its labels, then
    // the axis arrows.
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, width, height);
    canvas.SetPenColour(kGridColour);
    const PlanPoint grid[3] = {a.p1, a.w, a.p2};
    // Grid crosses every 50 m over the extents of the three polygon points, in the local frame.
    const PlanExtents e = ComputeExtents(grid, PlanPoint{});
    DrawGridCrosses(ctx, e.minU, e.maxU, e.minV, e.maxV, 50, 2);
    canvas.SetPenColour(kYellow);
    ctx.MoveTo(a.p1);
    ctx.LineTo(a.w);
    ctx.LineTo(a.p2);
    DrawAlignmentCurve(ctx, a.layout, kAxisColour, kAxisColour);
    DrawElementReport(ctx, a, BuildElementReport(a.layout), ReportOptions{true, true, true});
    DrawAxisArrows(canvas, height);
    const QImage& image = canvas.Image();
    image.save(QStringLiteral(VZ_TEST_BINARY_DIR "/") + file);

    // Samples the bitmap at a plan point's truncated pixel.
    const auto colourAt = [&](const PlanPoint& p) {
        const PixelPoint q = ctx.ToScreen(p);
        return image.pixel(int(q.x), int(q.y));
    };
    // The middle of clothoid 1 lies on the red axis.
    const PlanPoint mid = PointAtStation(a, a.layout.Clothoid1StartStation + 41.67);
    const PixelPoint m = ctx.ToScreen(mid);
    bool onAxis = false;
    // Looks through the 3 × 3 pixels around the point, since the drawn line may pass a pixel
    // beside the truncated position.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            onAxis =
                onAxis || image.pixel(int(m.x) + dx, int(m.y) + dy) == ToQColor(kAxisColour).rgb();
        }
    }
    QVERIFY(onAxis);
    QCOMPARE(colourAt(gridNode), ToQColor(kGridColour).rgb());
    // A point a fraction of the way from P1 to W on the first tangent, where the yellow polygon
    // must show.
    const PlanPoint t{a.p1.u + tangentFraction * (a.w.u - a.p1.u),
                      a.p1.v + tangentFraction * (a.w.v - a.p1.v)};
    QCOMPARE(colourAt(t), ToQColor(kYellow).rgb());
    // The pixel 20 from the left edge and 40 above the bottom must be black once DrawAxisArrows
    // has drawn.
    QCOMPARE(image.pixel(20, height - 40), ToQColor(kBlack).rgb());
    // The report's first line darkens the corner; the field elsewhere stays grey.
    int dark = 0;
    // Rows 185 to 199 and columns 10 to 69 hold the clothoid header written at y 185 from x 10;
    // more than 20 pixels with gray below 100 count as its text.
    for (int y = 185; y < 200; ++y) {
        for (int x = 10; x < 70; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    }
    QVERIFY(dark > 20);
    // The top-right corner must show nothing but the background.
    QCOMPARE(image.pixel(width - 5, 5), ToQColor(kBackground).rgb());
}

QTEST_MAIN(ReportTest)
#include "test_report.moc"
