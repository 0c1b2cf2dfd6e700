// Curbs: offsets of segments and arcs, the widening carried along the clothoids, the curb drawing.
#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/stationing.h"
#include "render/plan_drawing.h"
#include "render/recording_canvas.h"
#include "render/stroke_font.h"
#include "roadside/curbs.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"

using namespace vz;
using test::Dist;
using test::FactoryAlignment;
using test::kFactoryPolygon;
using test::LayOut;
using test::Mirrored;
using test::SideOffset;

namespace {

PlanPoint ArcStart(const ArcBlock& a) {
    return {a.ArcStartU, a.ArcStartV};
}
PlanPoint ArcEnd(const ArcBlock& a) {
    return {a.ArcEndU, a.ArcEndV};
}

// A view of 100 pixels per metre centred on `centre`, so that pixels resolve centimetres.
struct Drawing {
    RecordingCanvas canvas{2000, 2000};
    GlyphTable glyphs{};
    DrawContext ctx;
    explicit Drawing(const PlanPoint& centre, float scale = 10)
        : ctx{canvas, ScreenMap(ViewTransform{scale, float(centre.u), float(centre.v)}, 2000, 2000),
              glyphs, ','} {}
    PixelPoint At(const PlanPoint& p) const { return ctx.ToScreen(p); }
};

bool Same(const PixelPoint& a, const PixelPoint& b) {
    return a.x == b.x && a.y == b.y;
}

std::vector<CanvasOp> LinesOf(const RecordingCanvas& c) {
    std::vector<CanvasOp> lines;
    for (const CanvasOp& op : c.Ops()) {
        if (op.kind == CanvasOp::Kind::LineTo) lines.push_back(op);
    }
    return lines;
}

} // namespace

class CurbsTest : public QObject {
    Q_OBJECT
  private slots:
    void offsetSegment_data();
    void offsetSegment();
    void offsetArc_data();
    void offsetArc();
    void curbSides_data();
    void curbSides();
    void clothoidBlend();
    void noArcNoClothoids();
    void arcWithoutClothoids();
    void innerRadiusNotPositive_data();
    void innerRadiusNotPositive();
    void factoryCurbDrawing();
    void clothoidsWithoutArc();
};

void CurbsTest::offsetSegment_data() {
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("d");
    QTest::addColumn<QPointF>("moved"); // how far both points move
    QTest::newRow("north, right") << QPointF(0, 10) << 2.0 << QPointF(2, 0);
    QTest::newRow("north, left") << QPointF(0, 10) << -2.0 << QPointF(-2, 0);
    QTest::newRow("east, right") << QPointF(10, 0) << 2.0 << QPointF(0, -2);
    QTest::newRow("south, right") << QPointF(0, -10) << 2.0 << QPointF(-2, 0);
    QTest::newRow("west, left") << QPointF(-10, 0) << -2.0 << QPointF(0, -2);
    QTest::newRow("north-east, right") << QPointF(10, 10) << std::sqrt(2.0) << QPointF(1, -1);
    // Under a centimetre of northing the segment counts as running due east or west.
    QTest::newRow("almost east, right") << QPointF(0.5, 0.009) << 2.0 << QPointF(0, -2);
}

void CurbsTest::offsetSegment() {
    QFETCH(QPointF, to);
    QFETCH(double, d);
    QFETCH(QPointF, moved);
    const PlanPoint p1{100, 200};
    const PlanPoint p2{100 + to.x(), 200 + to.y()};
    const OffsetPair o = OffsetSegment(p1, p2, d);
    QVERIFY(Dist(o.first, {p1.u + moved.x(), p1.v + moved.y()}) < 1e-12);
    QVERIFY(Dist(o.second, {p2.u + moved.x(), p2.v + moved.y()}) < 1e-12);
}

void CurbsTest::offsetArc_data() {
    QTest::addColumn<bool>("leftTurn");
    QTest::addColumn<float>("d");
    QTest::addColumn<float>("radius");
    QTest::newRow("right turn, right side: inside") << false << 3.5f << 116.5f;
    QTest::newRow("right turn, left side: outside") << false << -3.5f << 123.5f;
    QTest::newRow("left turn, right side: outside") << true << 3.5f << 123.5f;
    QTest::newRow("left turn, left side: inside") << true << -3.5f << 116.5f;
    QTest::newRow("past the centre") << false << 130.0f << -10.0f;
}

void CurbsTest::offsetArc() {
    QFETCH(bool, leftTurn);
    QFETCH(float, d);
    QFETCH(float, radius);
    const ArcBlock& arc =
        LayOut(leftTurn ? Mirrored(kFactoryPolygon) : kFactoryPolygon, 120, 100, 100)
            .layout.ArcBlock;
    QCOMPARE(arc.RightTurn, !leftTurn);
    const ArcBlock o = OffsetArc(arc, d);
    QCOMPARE(o.Radius, radius);
    const PlanPoint c{arc.CentreU, arc.CentreV};
    // The new points lie on the new radius along the old ones' directions from the centre.
    const std::pair<PlanPoint, PlanPoint> pairs[] = {
        {ArcStart(arc), ArcStart(o)},
        {ArcEnd(arc), ArcEnd(o)},
        {{arc.ArcMidU, arc.ArcMidV}, {o.ArcMidU, o.ArcMidV}}};
    for (const auto& [old, moved] : pairs) {
        QVERIFY(std::fabs(Dist(moved, c) - std::fabs(radius)) < 1e-4);
        const double cross = (old.u - c.u) * (moved.v - c.v) - (old.v - c.v) * (moved.u - c.u);
        const double dot = (old.u - c.u) * (moved.u - c.u) + (old.v - c.v) * (moved.v - c.v);
        QVERIFY(std::fabs(cross) < 1e-3 * std::fabs(radius) * 120);
        QCOMPARE(dot > 0, radius > 0);
    }
    // A positive offset moves to the right of the direction of stationing.
    if (radius > 0) {
        const double side = SideOffset(ArcStart(o), ArcStart(arc), {arc.ArcMidU, arc.ArcMidV});
        QVERIFY((side > 0) == (d > 0));
    }
    const double ratio = double(radius) / arc.Radius;
    QVERIFY(std::fabs(o.ArcLength - arc.ArcLength * ratio) < 1e-4);
    QVERIFY(std::fabs(o.TangentT - arc.TangentT * ratio) < 1e-4);
    QVERIFY(std::fabs(o.ExternalB - arc.ExternalB * ratio) < 1e-4);
    QCOMPARE(o.ArcStartAngle, arc.ArcStartAngle);
    QCOMPARE(o.ArcEndAngle, arc.ArcEndAngle);
    QCOMPARE(o.CentreU, arc.CentreU);
}

void CurbsTest::curbSides_data() {
    QTest::addColumn<double>("widening");
    QTest::addColumn<float>("rightRadius");
    QTest::addColumn<float>("leftRadius");
    QTest::newRow("factory: 3.5 m") << 0.0 << 116.5f << 123.5f;
    QTest::newRow("widening 0.5: 4.0 m on the arc") << 0.5 << 116.0f << 124.0f;
    QTest::newRow("narrowing 0.5: 3.0 m on the arc") << -0.5 << 117.0f << 123.0f;
}

// Both curbs 3.5 m from the axis on the tangents, 3.5 m plus the widening on the arc, and the
// clothoids joining the two exactly.
void CurbsTest::curbSides() {
    QFETCH(double, widening);
    QFETCH(float, rightRadius);
    QFETCH(float, leftRadius);
    const Alignment a = FactoryAlignment();
    const CurveLayout& l = a.layout;
    const PlanPoint pk1{l.Clothoid1StartU, l.Clothoid1StartV};
    const PlanPoint kk2{l.Clothoid2StartU, l.Clothoid2StartV};
    for (const int s : {+1, -1}) {
        const CurbSide side = BuildCurbSide(l, a.w, float(s * 3.5), float(s * widening));
        QVERIFY(side.hasArc && side.hasClothoids);
        QCOMPARE(side.offsetArc.Radius, s > 0 ? rightRadius : leftRadius);
        QVERIFY(std::fabs(SideOffset(side.start1, a.p1, a.w) - s * 3.5) < 1e-4);
        QVERIFY(std::fabs(Dist(side.start1, pk1) - 3.5) < 1e-9);
        QVERIFY(std::fabs(SideOffset(side.start2, a.w, a.p2) - s * 3.5) < 1e-4);
        QVERIFY(std::fabs(Dist(side.start2, kk2) - 3.5) < 1e-9);
        // Each offset clothoid runs from its tangent offset to the offset arc's end.
        const std::vector<PlanPoint> c1 =
            OffsetClothoidPoints(50, side.start1, l.Tangent1Direction, l.Clothoid1.R, l.Clothoid1.A,
                                 l.Clothoid1Mirrored, side.shift1);
        const std::vector<PlanPoint> c2 =
            OffsetClothoidPoints(50, side.start2, l.Tangent2Direction, l.Clothoid2.R, l.Clothoid2.A,
                                 l.Clothoid2Mirrored, side.shift2);
        QCOMPARE(c1.size(), std::size_t(51));
        QVERIFY(Dist(c1.back(), ArcStart(side.offsetArc)) < 1e-3);
        QVERIFY(Dist(c2.back(), ArcEnd(side.offsetArc)) < 1e-3);
        // At the arc's ends the curb stands 3.5 m + widening from the axis (PLK, the end of
        // clothoid 1, lies on the circle to a third of a millimetre).
        const double across = Dist(ArcStart(side.offsetArc), ArcStart(l.ArcBlock));
        QVERIFY(std::fabs(across - (3.5 + widening)) < 1e-3);
    }
}

// Along the clothoid the offset vector changes linearly with arc length: 3.5 m at PK1, 4.0 m
// at PLK; in between the blended vector leaves the curb a few centimetres inside 3.5 + 0.5·l/L.
void CurbsTest::clothoidBlend() {
    const Alignment a = FactoryAlignment();
    const CurveLayout& l = a.layout;
    const CurbSide side = BuildCurbSide(l, a.w, 3.5f, 0.5f);
    const PlanPoint pk1{l.Clothoid1StartU, l.Clothoid1StartV};
    const std::vector<PlanPoint> curb =
        OffsetClothoidPoints(50, side.start1, l.Tangent1Direction, l.Clothoid1.R, l.Clothoid1.A,
                             l.Clothoid1Mirrored, side.shift1);
    const std::vector<PlanPoint> axis = OffsetClothoidPoints(
        50, pk1, l.Tangent1Direction, l.Clothoid1.R, l.Clothoid1.A, l.Clothoid1Mirrored, {0, 0});
    QCOMPARE(curb.size(), axis.size());
    const double u0 = side.start1.u - pk1.u, v0 = side.start1.v - pk1.v;
    for (std::size_t k = 0; k < curb.size(); ++k) {
        const double f = k / 50.0;
        // The frame's start is rounded to 32 bits before the clothoid is placed; the offset
        // vector is exact to that rounding.
        QVERIFY(std::fabs(curb[k].u - axis[k].u - (u0 + f * side.shift1[0])) < 5e-5);
        QVERIFY(std::fabs(curb[k].v - axis[k].v - (v0 + f * side.shift1[1])) < 5e-5);
        const double offset = Dist(curb[k], axis[k]);
        QVERIFY(offset <= 3.5 + 0.5 * f + 1e-4);
        QVERIFY(offset >= 3.5 + 0.5 * f - 0.1);
    }
    QVERIFY(std::fabs(Dist(curb.front(), axis.front()) - 3.5) < 1e-4);
    QVERIFY(std::fabs(Dist(curb.back(), axis.back()) - 4.0) < 1e-3);
    QVERIFY(Dist(curb[25], axis[25]) < 3.75 - 0.01); // the blend runs inside mid-clothoid
}

// Neither arc nor clothoids: both straight curb pieces of both sides end at Punkt W itself.
void CurbsTest::noArcNoClothoids() {
    const Alignment a = FactoryAlignment(0);
    QVERIFY(!a.layout.HasArc && !a.layout.HasClothoids);
    Drawing d(a.w);
    DrawCurbs(d.ctx, a, 3.5, 0.5);
    const std::vector<CanvasOp> lines = LinesOf(d.canvas);
    QCOMPARE(lines.size(), std::size_t(4));
    const PixelPoint w = d.At(a.w);
    for (const CanvasOp& op : lines) {
        QVERIFY(Same({op.x2, op.y2}, w));
        QCOMPARE(op.colour, kBlack);
    }
    // Starting across the tangents, right side first.
    QVERIFY(Same({lines[0].x, lines[0].y}, d.At(OffsetSegment(a.p1, a.w, 3.5).first)));
    QVERIFY(Same({lines[1].x, lines[1].y}, d.At(OffsetSegment(a.w, a.p2, 3.5).second)));
    QVERIFY(Same({lines[2].x, lines[2].y}, d.At(OffsetSegment(a.p1, a.w, -3.5).first)));
    QVERIFY(Same({lines[3].x, lines[3].y}, d.At(OffsetSegment(a.w, a.p2, -3.5).second)));
}

// An arc without clothoids: the straight pieces run from the offset Punkt 1 and Punkt 2 to the
// ends of the offset arc, which is drawn between them.
void CurbsTest::arcWithoutClothoids() {
    const Alignment a = LayOut(kFactoryPolygon, 120, 0, 0);
    QVERIFY(a.layout.HasArc && !a.layout.HasClothoids);
    const CurbSide right = BuildCurbSide(a.layout, a.w, 3.5f, 0.5f);
    Drawing d(a.w, 500);
    DrawCurbSide(d.ctx, a.layout, right, 1, 2, 3, OffsetSegment(a.p1, a.w, 3.5).first,
                 OffsetSegment(a.w, a.p2, 3.5).second, a.w);
    const std::vector<CanvasOp> lines = LinesOf(d.canvas);
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.front().colour, Colour(1));
    QVERIFY(Same({lines.front().x2, lines.front().y2}, d.At(ArcStart(right.offsetArc))));
    QCOMPARE(lines.back().colour, Colour(1));
    QVERIFY(Same({lines.back().x2, lines.back().y2}, d.At(ArcEnd(right.offsetArc))));
    // What lies between is the arc, in its own colour, as the arc routine draws it.
    RecordingCanvas arcOnly(2000, 2000);
    const DrawContext arcCtx{arcOnly, d.ctx.map, d.glyphs, ','};
    const ArcBlock& o = right.offsetArc;
    DrawArcClockwise(arcCtx, float(o.CentreU), float(o.CentreV), o.Radius, float(o.ArcStartAngle),
                     float(o.ArcEndAngle));
    const std::vector<CanvasOp> expectedArc = LinesOf(arcOnly);
    QCOMPARE(lines.size(), expectedArc.size() + 2);
    for (std::size_t k = 0; k < expectedArc.size(); ++k) {
        QCOMPARE(lines[k + 1].colour, Colour(2));
        QVERIFY(Same({lines[k + 1].x2, lines[k + 1].y2}, {expectedArc[k].x2, expectedArc[k].y2}));
    }
}

void CurbsTest::innerRadiusNotPositive_data() {
    QTest::addColumn<double>("halfWidth");
    QTest::addColumn<bool>("innerArcDrawn");
    QTest::newRow("R 10, half width 5: inner radius 5") << 5.0 << true;
    QTest::newRow("R 10, half width 10: inner radius 0") << 10.0 << false;
    QTest::newRow("R 10, half width 15: inner radius -5") << 15.0 << false;
}

// The inner curb of a radius not above the half width has no arc to draw; the outer one has.
void CurbsTest::innerRadiusNotPositive() {
    QFETCH(double, halfWidth);
    QFETCH(bool, innerArcDrawn);
    const Alignment a = FactoryAlignment(10);
    QVERIFY(a.layout.HasArc && !a.layout.HasClothoids && a.layout.ArcBlock.RightTurn);
    Drawing d(a.w, 200);
    DrawCurbs(d.ctx, a, halfWidth, 0);
    // Right-hand (inner) curb: its first straight piece, the arc when drawn, its second piece;
    // the second straight piece starts with a move to the offset Punkt 2.
    const std::vector<CanvasOp>& ops = d.canvas.Ops();
    const PixelPoint q2 = d.At(OffsetSegment(a.w, a.p2, halfWidth).second);
    std::size_t lineCount = 0;
    bool reached = false;
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::Kind::MoveTo && Same({op.x, op.y}, q2)) {
            reached = true;
            break;
        }
        if (op.kind == CanvasOp::Kind::LineTo) ++lineCount;
    }
    QVERIFY(reached);
    QCOMPARE(lineCount > 1, innerArcDrawn);
    // The outer curb keeps its arc.
    const std::vector<CanvasOp> lines = LinesOf(d.canvas);
    QVERIFY(lines.size() >= lineCount + 1 + 3);
}

// The factory curbs drawn: right side then left, all black, each 1 + arc + 2 × 50 + 1 lines,
// the clothoid polylines ending on the offset arc.
void CurbsTest::factoryCurbDrawing() {
    const Alignment a = FactoryAlignment();
    Drawing d(a.w, 200);
    DrawCurbs(d.ctx, a, 3.5, 0.5);
    std::size_t pens = 0;
    for (const CanvasOp& op : d.canvas.Ops()) {
        if (op.kind == CanvasOp::Kind::PenColour) {
            ++pens;
            QCOMPARE(op.colour, kBlack);
        }
    }
    QCOMPARE(pens, std::size_t(2 * 4)); // tangent, arc, clothoids, tangent on each side
    const std::vector<CanvasOp> lines = LinesOf(d.canvas);
    for (const int s : {+1, -1}) {
        const CurbSide side = BuildCurbSide(a.layout, a.w, float(s * 3.5), float(s * 0.5));
        const PixelPoint arcStart = d.At(ArcStart(side.offsetArc));
        const PixelPoint arcEnd = d.At(ArcEnd(side.offsetArc));
        int clothoidEnds = 0;
        for (const CanvasOp& op : lines) {
            clothoidEnds += Same({op.x2, op.y2}, arcStart) || Same({op.x2, op.y2}, arcEnd);
        }
        QVERIFY2(clothoidEnds >= 2, qPrintable(QString::number(clothoidEnds)));
    }
}

// A layout with clothoids and no arc has no offset arc to aim at: the clothoid curbs keep the
// tangent offset (no blend) and no arc is drawn.
void CurbsTest::clothoidsWithoutArc() {
    Alignment a = FactoryAlignment();
    a.layout.HasArc = false;
    const CurbSide side = BuildCurbSide(a.layout, a.w, 3.5f, 0.5f);
    QVERIFY(!side.hasArc && side.hasClothoids);
    QCOMPARE(side.shift1[0], 0.0f);
    QCOMPARE(side.shift2[1], 0.0f);
    Drawing d(a.w, 200);
    DrawCurbSide(d.ctx, a.layout, side, 1, 2, 3, OffsetSegment(a.p1, a.w, 3.5).first,
                 OffsetSegment(a.w, a.p2, 3.5).second, a.w);
    const std::vector<CanvasOp> lines = LinesOf(d.canvas);
    QCOMPARE(lines.size(), std::size_t(1 + 50 + 50 + 1));
    for (const CanvasOp& op : lines)
        QVERIFY(op.colour != Colour(2));
}

QTEST_APPLESS_MAIN(CurbsTest)
#include "test_curbs.moc"
