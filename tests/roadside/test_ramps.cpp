// Superelevation ramps and cross-fall symbols: lengths, stations, labels, symbol choice and wedges.
#include <QtTest>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "geometry/stationing.h"
#include "render/recording_canvas.h"
#include "render/report.h"
#include "render/stroke_font.h"
#include "roadside/crossfall.h"
#include "roadside/ramps.h"
#include "tests/support/factory_design.h"
#include "tests/support/typed_texts.h"

using namespace vz;
using test::FactoryAlignment;
using test::kFactoryPolygon;
using test::LayOut;
using test::Mirrored;

namespace {

const GlyphTable& Font() {
    static const GlyphTable table = [] {
        GlyphTable t{};
        LoadGlyphTable(VZ_FONT_FILE, t);
        return t;
    }();
    return table;
}

struct Drawing {
    RecordingCanvas canvas{781, 908};
    DrawContext ctx;
    Drawing(const PlanPoint& centre, float scale, char sep)
        : ctx{canvas, ScreenMap(ViewTransform{scale, float(centre.u), float(centre.v)}, 781, 908),
              Font(), sep} {}
};

std::vector<CanvasOp> Polygons(const RecordingCanvas& c) {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : c.Ops()) {
        if (op.kind == CanvasOp::Kind::Polygon) out.push_back(op);
    }
    return out;
}

bool SamePixel(const PixelPoint& a, const PixelPoint& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

class RampsTest : public QObject {
    Q_OBJECT
  private slots:
    void computeRamps_data();
    void computeRamps();
    void ramplessEdges();
    void rampMarks_data();
    void rampMarks();
    void oneWaySections_data();
    void oneWaySections();
    void drawRamps();
    void readCrossFall_data();
    void readCrossFall();
    void chooseSymbol_data();
    void chooseSymbol();
    void oneWayWedge();
    void roofHalves();
    void zeroWidthText();
    void endSymbols_data();
    void endSymbols();
};

void RampsTest::computeRamps_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("A");
    QTest::addColumn<double>("L1"); // clothoid lengths as laid out, or this one set in their place
    QTest::addColumn<double>("entryLength");
    QTest::addColumn<double>("startBeforeArc");  // arc start − entryStartStation
    QTest::addColumn<double>("oneWayBeforeArc"); // arc start − entryOneWayStation
    // Roof 2 % on both sides, arc −4 %: the right half changes by 2 % (20 m), the left by 6 %
    // (60 m), and with e = 1.75 the edge distance cancels out.
    QTest::newRow("clothoids of 83 m") << 120.0f << 100.0f << 0.0 << 60.0 << 60.0 << 20.0;
    QTest::newRow("clothoids of 30 m: squeezed")
        << 120.0f << 100.0f << 30.0 << 60.0 << 30.0 << 10.0;
    QTest::newRow("no clothoids: 0.8 of the length")
        << 120.0f << 0.0f << 0.0 << 48.0 << 48.0 << 48.0;
}

void RampsTest::computeRamps() {
    QFETCH(float, R);
    QFETCH(float, A);
    QFETCH(double, L1);
    QFETCH(double, entryLength);
    QFETCH(double, startBeforeArc);
    QFETCH(double, oneWayBeforeArc);
    CurveLayout layout = LayOut(kFactoryPolygon, R, A, A).layout;
    if (L1 > 0) layout.Clothoid1.L = layout.Clothoid2.L = L1;
    const float i = ArcCrossFall(4, layout.ArcBlock.RightTurn);
    QCOMPARE(i, -4.0f);
    const RampRecord r = ComputeRamps(layout, 1.75f, 1.75f, 2, -2, i, 2, -2);
    QCOMPARE(r.rightMinGrad, 0.00175f);
    QCOMPARE(r.leftMinGrad, 0.00175f);
    QCOMPARE(r.entryRightRise, 3.5f); // centimetres
    QCOMPARE(r.entryLeftRise, 10.5f);
    QCOMPARE(r.exitRightRise, 3.5f);
    QCOMPARE(r.exitLeftRise, 10.5f);
    QCOMPARE(r.entryRightLenMinGrad, 20.0f);
    QCOMPARE(r.entryLeftLenMinGrad, 60.0f);
    QCOMPARE(r.exitRightLenMinGrad, 20.0f);
    QCOMPARE(r.exitLeftLenMinGrad, 60.0f);
    QCOMPARE(r.arcStart, layout.ArcStartStation);
    QCOMPARE(r.arcEnd, layout.ArcEndStation);
    QVERIFY(std::fabs(r.entryLength - entryLength) < 1e-4);
    QVERIFY(std::fabs(r.exitLength - entryLength) < 1e-4);
    QVERIFY(std::fabs(r.arcStart - r.entryStartStation - startBeforeArc) < 1e-4);
    QVERIFY(std::fabs(r.arcStart - r.entryOneWayStation - oneWayBeforeArc) < 1e-4);
    QVERIFY(std::fabs(r.exitEndStation - r.arcEnd - startBeforeArc) < 1e-4);
    QVERIFY(std::fabs(r.exitOneWayStation - r.arcEnd - oneWayBeforeArc) < 1e-4);
}

// A section that already has the arc's cross-fall needs no ramp; neither does a carriageway
// of no width (its edges do not rise); with neither arc nor clothoids there are no stations.
void RampsTest::ramplessEdges() {
    const CurveLayout layout = FactoryAlignment().layout;
    const RampRecord same = ComputeRamps(layout, 1.75f, 1.75f, -4, -4, -4, 2, -2);
    QCOMPARE(same.entryLength, 0.0f);
    QCOMPARE(same.entryStartStation, layout.ArcStartStation);
    QCOMPARE(same.entryOneWayStation, layout.ArcStartStation);
    QCOMPARE(same.exitLength, 60.0f);

    const RampRecord narrow = ComputeRamps(layout, 0, 0, 2, -2, -4, 2, -2);
    for (float f :
         {narrow.entryRightLenMinGrad, narrow.entryLeftLenMinGrad, narrow.exitRightLenMinGrad,
          narrow.exitLeftLenMinGrad, narrow.entryLength, narrow.exitLength}) {
        QCOMPARE(f, 0.0f);
    }
    QCOMPARE(narrow.entryStartStation, layout.ArcStartStation);
    QCOMPARE(narrow.exitEndStation, layout.ArcEndStation);

    const RampRecord none = ComputeRamps(FactoryAlignment(0).layout, 1.75f, 1.75f, 2, -2, 4, 2, -2);
    QCOMPARE(none.entryLength, 60.0f);
    QCOMPARE(none.entryStartStation, 0.0f);
    QCOMPARE(none.exitEndStation, 0.0f);
}

void RampsTest::rampMarks_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QStringList>("texts"); // text1 | text2 of each mark in order
    QTest::newRow("comma") << ','
                           << QStringList{"K1 RAMPA |Pik=351,15",        "S2 RAMPA |Pik=360,26",
                                          "S1 RAMPA L=60,00|Pik=291,15", "R1 |Pik=331,15",
                                          "K2 RAMPA L=60,00|Pik=420,26", "R2 |Pik=380,26"};
    QTest::newRow("point") << '.'
                           << QStringList{"K1 RAMPA |Pik=351.15",        "S2 RAMPA |Pik=360.26",
                                          "S1 RAMPA L=60.00|Pik=291.15", "R1 |Pik=331.15",
                                          "K2 RAMPA L=60.00|Pik=420.26", "R2 |Pik=380.26"};
}

// Factory ramps: symbols at both ends of the arc, the roof where each ramp starts or ends, the
// one-way symbol where its shorter half does; each label gives its own station.
void RampsTest::rampMarks() {
    QFETCH(char, sep);
    QFETCH(QStringList, texts);
    const Alignment a = FactoryAlignment();
    const CurveLayout& l = a.layout;
    const RampRecord r = ComputeRamps(l, 1.75f, 1.75f, 2, -2, -4, 2, -2);
    const std::vector<RampMark> marks = PlanRampMarks(a, r, 2, -2, -4, 2, -2, 3.5, 0.5, sep);
    QCOMPARE(int(marks.size()), texts.size());
    for (std::size_t k = 0; k < marks.size(); ++k) {
        QCOMPARE(QString::fromStdString(marks[k].text1 + "|" + marks[k].text2), texts[int(k)]);
    }
    // On the arc: the whole widened carriageway falls to the right (raised left), 4 %.
    for (std::size_t k : {0, 1}) {
        const auto* one = std::get_if<OneWaySymbol>(&marks[k].symbol);
        QVERIFY(one);
        QCOMPARE(one->leftWidth, 4.0);
        QCOMPARE(one->rightWidth, 4.0);
        QCOMPARE(one->leftRaise, 2.5);
        QCOMPARE(one->rightRaise, 0.0);
        QCOMPARE(one->value, 4.0);
    }
    QCOMPARE(marks[0].at.u, l.ArcBlock.ArcStartU);
    QCOMPARE(marks[1].at.v, l.ArcBlock.ArcEndV);
    QCOMPARE(marks[0].theta, DirectionAtStation(a, l.ArcStartStation));
    // Roofs at the ramps' outer ends: half width, crown 1, edges 0, 2 % each.
    for (std::size_t k : {2, 4}) {
        const auto* roof = std::get_if<RoofSymbol>(&marks[k].symbol);
        QVERIFY(roof);
        QCOMPARE(roof->width, 3.5);
        QCOMPARE(roof->crownRaise, 1.0);
        QCOMPARE(roof->edgeRaise, 0.0);
        QCOMPARE(roof->leftValue, 2.0);
        QCOMPARE(roof->rightValue, 2.0);
    }
    const PlanPoint s1 = PointAtStation(a, r.entryStartStation);
    QCOMPARE(marks[2].at.u, s1.u);
    const PlanPoint k2 = PointAtStation(a, r.exitEndStation);
    QCOMPARE(marks[4].at.v, k2.v);
    // Where the shorter half ramp meets: one-way, raised left with |b|, widened by a third of
    // 2 × 0.5 (20 m of 60).
    for (std::size_t k : {3, 5}) {
        const auto* one = std::get_if<OneWaySymbol>(&marks[k].symbol);
        QVERIFY(one);
        QVERIFY(std::fabs(one->leftWidth - (3.5 + 1.0 / 3)) < 1e-6);
        QCOMPARE(one->leftRaise, 2.5);
        QCOMPARE(one->value, 2.0);
    }
}

void RampsTest::oneWaySections_data() {
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<float>("crossFall"); // one-way before and after the arc
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("raisedLeft");
    QTest::addColumn<QStringList>("texts");
    // Right turn, arc −4: one-way 2 % changes by 6 % on both halves (60 m).
    QTest::newRow("one-way 2, right turn")
        << false << 2.0f << 3.5 + 0.05 << false
        << QStringList{"S1 RAMPA L=60,00|Pik=291,15", "K2 RAMPA L=60,00|Pik=420,26"};
    // Already at the arc's −4 %: no ramp; the symbol takes the full widened width.
    QTest::newRow("one-way -4, right turn: no ramp")
        << false << -4.0f << 3.5 + 0.05 << true
        << QStringList{"S1 RAMPA L=0,00|Pik=351,15", "K2 RAMPA L=0,00|Pik=360,26"};
    // Left turn, arc +4: raised on the left of the arc's outside, the other way round.
    QTest::newRow("one-way -2, left turn")
        << true << -2.0f << 3.5 + 0.05 << true
        << QStringList{"S1 RAMPA L=60,00|Pik=291,15", "K2 RAMPA L=60,00|Pik=420,26"};
}

void RampsTest::oneWaySections() {
    QFETCH(bool, mirror);
    QFETCH(float, crossFall);
    QFETCH(double, width);
    QFETCH(bool, raisedLeft);
    QFETCH(QStringList, texts);
    const Alignment a = LayOut(mirror ? Mirrored(kFactoryPolygon) : kFactoryPolygon, 120, 100, 100);
    const float i = ArcCrossFall(4, a.layout.ArcBlock.RightTurn);
    QCOMPARE(i, mirror ? 4.0f : -4.0f);
    const RampRecord r =
        ComputeRamps(a.layout, 1.75f, 1.75f, crossFall, crossFall, i, crossFall, crossFall);
    const std::vector<RampMark> marks =
        PlanRampMarks(a, r, crossFall, crossFall, i, crossFall, crossFall, 3.5, 0.5, ',');
    QCOMPARE(marks.size(), std::size_t(4));
    const auto* onArc = std::get_if<OneWaySymbol>(&marks[0].symbol);
    QVERIFY(onArc);
    QCOMPARE(onArc->leftRaise > 0, !mirror); // the arc's outside is raised
    for (int k = 0; k < 2; ++k) {
        const RampMark& m = marks[std::size_t(2 + k)];
        QCOMPARE(QString::fromStdString(m.text1 + "|" + m.text2), texts[k]);
        const auto* one = std::get_if<OneWaySymbol>(&m.symbol);
        QVERIFY(one);
        QVERIFY(std::isfinite(one->leftWidth));
        QVERIFY(std::fabs(one->leftWidth - width) < 1e-6);
        QCOMPARE(one->leftRaise > 0, raisedLeft);
        QCOMPARE(one->value, double(std::fabs(crossFall)));
    }
}

// DrawRamps draws, for each mark, its symbol and then its label on a 12 m leader to the right,
// black, with the texts and stations of the factory design.
void RampsTest::drawRamps() {
    const Alignment a = FactoryAlignment();
    const RampRecord r = ComputeRamps(a.layout, 1.75f, 1.75f, 2, -2, -4, 2, -2);
    Drawing drawn(a.w, 200, ',');
    DrawRamps(drawn.ctx, a, r, 2, -2, -4, 2, -2, 3.5, 0);

    Drawing expected(a.w, 200, ',');
    const ArcBlock& arc = a.layout.ArcBlock;
    const auto at = [&](double s, const CrossFallSymbol& symbol, const char* t1, const char* t2,
                        const PlanPoint* point = nullptr) {
        const PlanPoint p = point ? *point : PointAtStation(a, s);
        const float theta = DirectionAtStation(a, s);
        DrawCrossFallSymbol(expected.ctx, kCrossFallColour, symbol, p, theta - 1.570795);
        DrawLabelRight(expected.ctx, t1, t2, p, 12, theta, kBlack);
    };
    const PlanPoint arcStart{arc.ArcStartU, arc.ArcStartV}, arcEnd{arc.ArcEndU, arc.ArcEndV};
    const OneWaySymbol onArc{3.5, 3.5, 2.5, 0, 4};
    const RoofSymbol roof{3.5, 0, 1, 2, 2};
    const OneWaySymbol half{3.5, 3.5, 2.5, 0, 2};
    at(r.arcStart, onArc, "K1 RAMPA ", "Pik=351,15", &arcStart);
    at(r.arcEnd, onArc, "S2 RAMPA ", "Pik=360,26", &arcEnd);
    at(r.entryStartStation, roof, "S1 RAMPA L=60,00", "Pik=291,15");
    at(r.entryOneWayStation, half, "R1 ", "Pik=331,15");
    at(r.exitEndStation, roof, "K2 RAMPA L=60,00", "Pik=420,26");
    at(r.exitOneWayStation, half, "R2 ", "Pik=380,26");
    QCOMPARE(drawn.canvas.Log(), expected.canvas.Log());
    QCOMPARE(Polygons(drawn.canvas).size(), std::size_t(8));
}

void RampsTest::readCrossFall_data() {
    QTest::addColumn<bool>("roof");
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::newRow("roof 2") << true << "2" << ',' << 2.0f << -2.0f;
    QTest::newRow("roof takes the magnitude") << true << "-2,5" << ',' << 2.5f << -2.5f;
    QTest::newRow("roof, point text on a comma locale") << true << "1.5" << ',' << 1.5f << -1.5f;
    QTest::newRow("one-way keeps the sign") << false << "-3" << '.' << -3.0f << -3.0f;
    QTest::newRow("one-way, comma text on a point locale") << false << "0,5" << '.' << 0.5f << 0.5f;
    QTest::newRow("roof, not a number") << true << "abc" << ',' << 2.0f << -2.0f;
    QTest::newRow("one-way, empty") << false << "" << ',' << 2.0f << -2.0f;
}

void RampsTest::readCrossFall() {
    QFETCH(bool, roof);
    QFETCH(QString, text);
    QFETCH(char, sep);
    QFETCH(float, a);
    QFETCH(float, b);
    const std::string t = text.toStdString();
    // The edit of the other kind holds something unreadable: only the checked one is read.
    const CrossSection p =
        roof ? ReadCrossSection(true, t, "x", sep) : ReadCrossSection(false, "x", t, sep);
    QCOMPARE(p.left, a);
    QCOMPARE(p.right, b);
}

void RampsTest::chooseSymbol_data() {
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<bool>("isRoof");
    QTest::addColumn<bool>("raisedLeft");
    QTest::addColumn<QString>("text"); // one-way: the value; roof: left | right
    QTest::newRow("roof 2: two halves") << 2.0f << -2.0f << true << false << "2,0%|2,0%";
    QTest::newRow("roof 0: one-way raised right") << 0.0f << -0.0f << false << false << "0,0%";
    QTest::newRow("roof 0,04: one-way raised left") << 0.04f << -0.04f << false << true << "0,0%";
    QTest::newRow("one-way -3: raised left") << -3.0f << -3.0f << false << true << "3,0%";
    QTest::newRow("one-way 3: raised right") << 3.0f << 3.0f << false << false << "3,0%";
    QTest::newRow("no ramp step: 0 raised right") << 0.0f << 0.0f << false << false << "0,0%";
    QTest::newRow("roof 0,06: differ by 0,12") << 0.06f << -0.06f << true << false << "0,1%|0,1%";
}

void RampsTest::chooseSymbol() {
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(bool, isRoof);
    QFETCH(bool, raisedLeft);
    QFETCH(QString, text);
    const CrossFallSymbol s = ChooseCrossFallSymbol(a, b, 3.5);
    QCOMPARE(std::holds_alternative<RoofSymbol>(s), isRoof);
    if (isRoof) {
        const RoofSymbol& r = std::get<RoofSymbol>(s);
        QCOMPARE(r.width, 3.5);
        QCOMPARE(r.edgeRaise, 0.0);
        QCOMPARE(r.crownRaise, 1.0);
        QCOMPARE(QString::fromStdString(CrossFallText(r.leftValue, ',') + "|" +
                                        CrossFallText(r.rightValue, ',')),
                 text);
        return;
    }
    const OneWaySymbol& o = std::get<OneWaySymbol>(s);
    QCOMPARE(o.leftWidth, 3.5);
    QCOMPARE(o.rightWidth, 3.5);
    QCOMPARE(o.leftRaise, raisedLeft ? 2.5 : 0.0);
    QCOMPARE(o.rightRaise, raisedLeft ? 0.0 : 2.5);
    QCOMPARE(QString::fromStdString(CrossFallText(o.value, ',')), text);
    QCOMPARE(QString::fromStdString(CrossFallText(o.value, '.')), QString(text).replace(',', '.'));
}

// An axis running east at the view's centre (100 pixels per metre): the right-hand side is south
// (down the screen), the raise runs east. The one-way wedge raised at its left edge, and its text
// "3,0%" written from a fifth of the way from the raised left corner to the right one.
void RampsTest::oneWayWedge() {
    Drawing d({0, 0}, 10, ',');
    const double phi = 3.14159265358979 - 1.570795;
    DrawOneWayCrossFall(d.ctx, kCrossFallColour, {0, 0}, 3.5, 3.5, 2.5, 0, phi, 3);
    const std::vector<CanvasOp>& ops = d.canvas.Ops();
    QVERIFY(ops.size() > 4);
    QCOMPARE(ops[0].kind, CanvasOp::Kind::BrushColour);
    QCOMPARE(ops[0].colour, kCrossFallColour);
    QCOMPARE(ops[1].kind, CanvasOp::Kind::PenColour);
    QCOMPARE(ops[1].colour, kCrossFallColour);
    QCOMPARE(ops[2].kind, CanvasOp::Kind::Polygon);
    // Centre pixel (390, 454); 3.5 m = 350 pixels to each side, raise 2.5 m = 250 pixels east.
    const PixelPoint corners[4] = {{390, 104}, {390, 804}, {390, 804}, {640, 104}};
    for (int k = 0; k < 4; ++k) {
        QVERIFY2(std::abs(ops[2].pts[k].x - corners[k].x) <= 1 &&
                     std::abs(ops[2].pts[k].y - corners[k].y) <= 1,
                 qPrintable(
                     QString("corner %1: %2 %3").arg(k).arg(ops[2].pts[k].x).arg(ops[2].pts[k].y)));
    }
    // The text: 25/10 × 35 along, × 70 across, from S3 + 0.2 (S1 − S3), along the wedge's slope.
    RecordingCanvas text(781, 908);
    const PixelPoint s1 = ops[2].pts[1], s3 = ops[2].pts[3];
    const long double psi = phi + 3.14159L;
    const long double angle = (psi + std::atan(-2.5L / 7)) * (180 / 3.14159L);
    DrawVectorText(text, Font(), 781, "3,0%", 87.5f, 175.0f, float(s3.x + 0.2 * (s1.x - s3.x)),
                   float(s3.y + 0.2 * (s1.y - s3.y)), float(angle));
    QVERIFY(text.Ops().size() > 10);
    const std::vector<CanvasOp> drawnText(ops.begin() + 3, ops.end());
    QCOMPARE(drawnText.size(), text.Ops().size());
    for (std::size_t k = 0; k < drawnText.size(); ++k) {
        QCOMPARE(drawnText[k].x, text.Ops()[k].x);
        QCOMPARE(drawnText[k].y2, text.Ops()[k].y2);
    }
}

// Roof halves meet on the axis at C; each is 1 m thick at the crown and sharp at the edge.
void RampsTest::roofHalves() {
    Drawing d({0, 0}, 10, '.');
    const double phi = 3.14159265358979 - 1.570795;
    DrawCrossFallSymbol(d.ctx, kCrossFallColour, RoofSymbol{3.5, 0, 1, 2, 2}, {0, 0}, phi);
    const std::vector<CanvasOp> polys = Polygons(d.canvas);
    QCOMPARE(polys.size(), std::size_t(2));
    // Left half: C, left edge (north), left edge raised by 0, crown raised 1 m east.
    const PixelPoint left[4] = {{390, 454}, {390, 104}, {390, 104}, {490, 454}};
    const PixelPoint right[4] = {{390, 454}, {390, 804}, {390, 804}, {490, 454}};
    for (int k = 0; k < 4; ++k) {
        QVERIFY(std::abs(polys[0].pts[k].x - left[k].x) <= 1 &&
                std::abs(polys[0].pts[k].y - left[k].y) <= 1);
        QVERIFY(std::abs(polys[1].pts[k].x - right[k].x) <= 1 &&
                std::abs(polys[1].pts[k].y - right[k].y) <= 1);
    }
    // Text strokes between and after the two wedges.
    std::size_t between = 0;
    bool afterFirst = false;
    for (const CanvasOp& op : d.canvas.Ops()) {
        if (op.kind == CanvasOp::Kind::Polygon) {
            if (afterFirst) break;
            afterFirst = true;
        } else if (afterFirst && op.kind == CanvasOp::Kind::LineTo) {
            ++between;
        }
    }
    QVERIFY(between > 10);
}

// A wedge of no width has no slope for its text to follow: the text runs across the axis.
void RampsTest::zeroWidthText() {
    Drawing d({0, 0}, 10, ',');
    const double phi = 3.14159265358979 - 1.570795;
    DrawOneWayCrossFall(d.ctx, kCrossFallColour, {0, 0}, 0, 0, 2.5, 0, phi, 3);
    DrawRoofHalfLeft(d.ctx, kCrossFallColour, {0, 0}, 0, 0, 1, phi, 2);
    DrawRoofHalfRight(d.ctx, kCrossFallColour, {0, 0}, 0, 0, 1, phi, 2);
    std::size_t strokes = 0;
    for (const CanvasOp& op : d.canvas.Ops()) {
        if (op.kind != CanvasOp::Kind::LineTo) continue;
        ++strokes;
        QVERIFY(op.x != kNoPixel && op.x2 != kNoPixel && op.y2 != kNoPixel);
        QVERIFY(std::abs(op.x2) < 2000 && std::abs(op.y2) < 2000);
    }
    QVERIFY(strokes > 30);
    // Along the cross direction: "3,0%" runs south (down the screen) from a fifth of the way
    // from the raised corner (640, 454) to the other (390, 454).
    RecordingCanvas text(781, 908);
    const long double psi = phi + 3.14159L;
    DrawVectorText(text, Font(), 781, "3,0%", 87.5f, 175.0f, 590, 454,
                   float(psi * (180 / 3.14159L)));
    const std::vector<CanvasOp>& ops = d.canvas.Ops();
    QVERIFY(ops.size() > 3 + text.Ops().size());
    for (std::size_t k = 0; k < text.Ops().size(); ++k) {
        const CanvasOp& got = ops[3 + k];
        const CanvasOp& want = text.Ops()[k];
        QVERIFY(got.kind == want.kind && got.x == want.x && got.y == want.y && got.x2 == want.x2 &&
                got.y2 == want.y2);
    }
}

void RampsTest::endSymbols_data() {
    QTest::addColumn<float>("a1");
    QTest::addColumn<float>("b1");
    QTest::addColumn<float>("a2");
    QTest::addColumn<float>("b2");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<bool>("startRaisedLeft");
    QTest::newRow("roof 2 at both ends") << 2.0f << -2.0f << 2.0f << -2.0f << 4 << false;
    QTest::newRow("ramp step off: zeros") << 0.0f << 0.0f << 0.0f << 0.0f << 2 << false;
    QTest::newRow("one-way -3 before, roof after") << -3.0f << -3.0f << 2.0f << -2.0f << 3 << true;
}

// The end symbols stand at Punkt 1 and Punkt 2, across the axis.
void RampsTest::endSymbols() {
    QFETCH(float, a1);
    QFETCH(float, b1);
    QFETCH(float, a2);
    QFETCH(float, b2);
    QFETCH(int, polygons);
    QFETCH(bool, startRaisedLeft);
    const Alignment a = FactoryAlignment();
    Drawing d(a.w, 200, ',');
    DrawEndCrossFallSymbols(d.ctx, a, 3.5, a1, b1, a2, b2);
    const std::vector<CanvasOp> polys = Polygons(d.canvas);
    QCOMPARE(int(polys.size()), polygons);
    const PixelPoint p1 = d.ctx.ToScreen(a.p1);
    const PixelPoint p2 = d.ctx.ToScreen(a.p2);
    const CanvasOp& first = polys.front();
    const CanvasOp& last = polys.back();
    if (std::holds_alternative<RoofSymbol>(ChooseCrossFallSymbol(a1, b1, 3.5))) {
        QVERIFY(SamePixel(first.pts[0], p1));
    } else {
        // One-way: the left and right edge 3.5 m either side of Punkt 1.
        const PixelPoint mid{(first.pts[0].x + first.pts[2].x) / 2,
                             (first.pts[0].y + first.pts[2].y) / 2};
        QVERIFY(std::abs(mid.x - p1.x) <= 1 && std::abs(mid.y - p1.y) <= 1);
        const bool raisedLeft = !SamePixel(first.pts[3], first.pts[0]);
        QCOMPARE(raisedLeft, startRaisedLeft);
    }
    if (std::holds_alternative<RoofSymbol>(ChooseCrossFallSymbol(a2, b2, 3.5))) {
        QVERIFY(SamePixel(last.pts[0], p2));
    } else {
        const PixelPoint mid{(last.pts[0].x + last.pts[2].x) / 2,
                             (last.pts[0].y + last.pts[2].y) / 2};
        QVERIFY(std::abs(mid.x - p2.x) <= 1 && std::abs(mid.y - p2.y) <= 1);
    }
    for (const CanvasOp& op : d.canvas.Ops()) {
        if (op.kind == CanvasOp::Kind::PenColour || op.kind == CanvasOp::Kind::BrushColour) {
            QCOMPARE(op.colour, kCrossFallColour);
        }
    }
}

QTEST_APPLESS_MAIN(RampsTest)
#include "test_ramps.moc"
