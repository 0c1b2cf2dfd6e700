// Slopes: edge lines of fill and cut, end shapes, chainage, crossings, hatching, bounded recompute.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "geometry/stationing.h"
#include "render/recording_canvas.h"
#include "render/stroke_font.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "tests/support/factory_design.h"
#include "tests/support/plan_measures.h"
#include "tests/support/typed_texts.h"

using namespace vz;
using test::Dist;
using test::FactoryAlignment;
using test::kFactoryP1;
using test::kFactoryP2;
using test::kFactoryW;
using test::LayOut;
using test::SideOffset;
using test::TangentPolygon;

Q_DECLARE_METATYPE(vz::SlopeEnd)

namespace {

PlanPoint Shifted(PlanPoint p, double du, double dv) {
    return {p.u + du, p.v + dv};
}

SlopeLine Polyline(std::initializer_list<PlanPoint> points) {
    SlopeLine line;
    for (const PlanPoint& p : points)
        line.push_back(PlainSlopeVertex(p));
    return line;
}

QList<QPointF> Points(const SlopeLine& line) {
    QList<QPointF> out;
    for (const SlopeVertex& v : line)
        out << QPointF(v.point.u, v.point.v);
    return out;
}

bool Near(const QList<QPointF>& a, const QList<QPointF>& b, double tol) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::hypot(a[i].x() - b[i].x(), a[i].y() - b[i].y()) > tol) return false;
    }
    return true;
}

QString Show(const QList<QPointF>& pts) {
    QString s;
    for (const QPointF& p : pts)
        s += QString("(%1, %2) ").arg(p.x(), 0, 'f', 4).arg(p.y(), 0, 'f', 4);
    return s;
}

// The slope inputs of the factory design: distance 1,5 from the curb, width 4, spacing 2,
// end slopes 1:2, both ends "Wy. góra", half width 3.5.
SlopeInputs FactoryInputs(bool cut = false) {
    const SlopeTexts texts{"1,5", "4,0", "2", "2", "2"};
    return ReadSlopeInputs(texts, 3.5, 0.0, cut, SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
}

// One side of the recompute with its hatch lines.
struct Side {
    SlopeLine top;
    SlopeLine bottom;
    std::vector<SlopeSegment> hatch;
};
Side BuildSide(const Alignment& a, float D, float Wd, float o, const SlopeInputs& in) {
    Side s;
    SlopeSide side = BuildSlopeSide(a, D, Wd, o, in, TangentAzimuths(a), s.hatch);
    s.top = std::move(side.top);
    s.bottom = std::move(side.bottom);
    return s;
}

// Lines chained and ready for hatching: top along u from 0 to `length`, bottom 4 m to its right.
struct Strip {
    SlopeLine top;
    SlopeLine bottom;
};
Strip StraightStrip(double length, double bottomFrom = 0) {
    Strip s{Polyline({{0, 0}, {length, 0}}), Polyline({{bottomFrom, -4}, {length, -4}})};
    ChainSlopeLine(s.top);
    return s;
}

} // namespace

class SlopesTest : public QObject {
    Q_OBJECT
  private slots:
    void readInputs_data();
    void readInputs();
    void topLineOffsets_data();
    void topLineOffsets();
    void samplesReachTheirEnd();
    void axisWithoutCurve();
    void factoryFillSide();
    void recomputeSides_data();
    void recomputeSides();
    void shortTangentPiece_data();
    void shortTangentPiece();
    void slopeEndAcrossItsPiece_data();
    void slopeEndAcrossItsPiece();
    void offsetCorner();
    void fillet_data();
    void fillet();
    void filletsAtSurveyCoordinates();
    void endShapes_data();
    void endShapes();
    void chainageAlongFillet();
    void pointAtChainage_data();
    void pointAtChainage();
    void zeroLengthPiece();
    void directionAtChainage_data();
    void directionAtChainage();
    void lookupMatchesScan();
    void lineCrossesSegment_data();
    void lineCrossesSegment();
    void lineCrossesArc_data();
    void lineCrossesArc();
    void lineCrossesArcAtSurveyCoordinates_data();
    void lineCrossesArcAtSurveyCoordinates();
    void indexMatchesScan_data();
    void indexMatchesScan();
    void indexKeepsEarliestOfATie();
    void hatchStraight_data();
    void hatchStraight();
    void hatchFactoryTangent();
    void hatchLongerThanLine_data();
    void hatchLongerThanLine();
    void hatchSpacingBounded_data();
    void hatchSpacingBounded();
    void samplesBounded();
    void hugeRadiusBounded();
    void hugeRadiusHatchesWhole();
    void overflowingInputBounded_data();
    void overflowingInputBounded();
    void hatchEndsOnBottomLine_data();
    void hatchEndsOnBottomLine();
    void indexWithoutNumbers_data();
    void indexWithoutNumbers();
    void polylineSegments();
    void drawSlopes();
};

void SlopesTest::readInputs_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("startSlope");
    QTest::addColumn<QString>("endSlope");
    QTest::addColumn<char>("sep");
    QTest::addColumn<QList<double>>("expected"); // a, b, c, nS, nK
    QTest::newRow("factory, comma") << "1,5"
                                    << "4,0"
                                    << "2"
                                    << "2"
                                    << "2" << ',' << QList<double>{5.0, 4.0, 2.0, 2.0, 2.0};
    QTest::newRow("factory, point") << "1.5"
                                    << "4.0"
                                    << "2"
                                    << "2"
                                    << "2" << '.' << QList<double>{5.0, 4.0, 2.0, 2.0, 2.0};
    QTest::newRow("either separator is normalised")
        << "1.5"
        << "3,5"
        << "0.5"
        << "1,5"
        << "3" << ',' << QList<double>{5.0, 3.5, 0.5, 1.5, 3.0};
    QTest::newRow("distance fails: whole distance 1")
        << "x"
        << "4"
        << "2"
        << "2"
        << "2" << ',' << QList<double>{1.0, 4.0, 2.0, 2.0, 2.0};
    QTest::newRow("every other text fails")
        << "0"
        << ""
        << "abc"
        << "1/2"
        << "--1" << ',' << QList<double>{3.5, 4.0, 2.0, 2.0, 2.0};
    QTest::newRow("start slope fails alone")
        << "1"
        << "4"
        << "2"
        << "n"
        << "5" << '.' << QList<double>{4.5, 4.0, 2.0, 2.0, 5.0};
}

void SlopesTest::readInputs() {
    QFETCH(QString, distance);
    QFETCH(QString, width);
    QFETCH(QString, spacing);
    QFETCH(QString, startSlope);
    QFETCH(QString, endSlope);
    QFETCH(char, sep);
    QFETCH(QList<double>, expected);
    const std::string t[] = {distance.toStdString(), width.toStdString(), spacing.toStdString(),
                             startSlope.toStdString(), endSlope.toStdString()};
    const SlopeInputs in = ReadSlopeInputs({t[0], t[1], t[2], t[3], t[4]}, 3.5, 0.25, true,
                                           SlopeEnd::SlantTop, SlopeEnd::ExtendBottom, sep);
    QCOMPARE(in.a, float(expected[0]));
    QCOMPARE(in.b, float(expected[1]));
    QCOMPARE(in.c, float(expected[2]));
    QCOMPARE(in.nS, float(expected[3]));
    QCOMPARE(in.nK, float(expected[4]));
    QCOMPARE(in.w, 0.25f);
    QVERIFY(in.cut);
    QCOMPARE(in.startShape, SlopeEnd::SlantTop);
    QCOMPARE(in.endShape, SlopeEnd::ExtendBottom);
}

void SlopesTest::topLineOffsets_data() {
    QTest::addColumn<float>("D");
    QTest::addColumn<float>("Wd");
    QTest::newRow("fill right 5") << 5.0f << 0.0f;
    QTest::newRow("widened right 5 + 0.5") << 5.0f << 0.5f;
    QTest::newRow("left 5, widened 0.5 outward") << -5.0f << -0.5f;
}

// The top line lies D off the axis on the tangents and D + Wd on the arc, changes linearly
// along each clothoid (sampled every 20 m), and the short arc is its end point alone.
void SlopesTest::topLineOffsets() {
    QFETCH(float, D);
    QFETCH(float, Wd);
    const Alignment a = FactoryAlignment();
    const CurveLayout& l = a.layout;
    const SlopeLine top = BuildSlopeLine(a, D, Wd);
    // Punkt 1, PK1, 4 samples of clothoid 1 (83.3 m), the arc end (9.1 m < 10 m), 4 samples
    // of clothoid 2, Punkt 2.
    QCOMPARE(top.size(), std::size_t(12));
    const double tol = 1e-4; // PK1 and KK2 lie on their tangents to a few micrometres
    QVERIFY(std::fabs(SideOffset(top[0].point, a.p1, a.w) - D) < tol);
    QVERIFY(std::fabs(SideOffset(top[1].point, a.p1, a.w) - D) < tol);
    // KK2 is clothoid 2's last sample, moved across the chord from the sample before it.
    QVERIFY(std::fabs(SideOffset(top[10].point, a.w, a.p2) - D) < 1e-3);
    QVERIFY(std::fabs(Dist(top[10].point, {l.Clothoid2StartU, l.Clothoid2StartV}) - std::fabs(D)) <
            tol);
    QVERIFY(std::fabs(SideOffset(top[11].point, a.w, a.p2) - D) < tol);
    // The first tangent vertices stand across Punkt 1 and PK1.
    QVERIFY(std::fabs(Dist(top[1].point, {l.Clothoid1StartU, l.Clothoid1StartV}) - std::fabs(D)) <
            tol);
    // The arc end, offset across the chord from PLK: radially within a centimetre of D + Wd
    // (a right turn: the right-hand side is the inner side).
    const ArcBlock& arc = l.ArcBlock;
    QVERIFY(arc.RightTurn);
    const double fromCentre = Dist(top[6].point, {arc.CentreU, arc.CentreV});
    QVERIFY2(std::fabs(fromCentre - (arc.Radius - (D + Wd))) < 0.01,
             qPrintable(QString::number(fromCentre)));
    // Clothoid samples: each moved across the chord from the previous sample by the offset
    // growing linearly with the sample number.
    for (int i = 1; i <= 4; ++i) {
        const double s0 = l.Clothoid1StartStation +
                          (i - 1) * (l.Clothoid1EndStation - l.Clothoid1StartStation) / 4.0;
        const double s1 =
            l.Clothoid1StartStation + i * (l.Clothoid1EndStation - l.Clothoid1StartStation) / 4.0;
        const PlanPoint p0 = PointAtStation(a, s0);
        const PlanPoint p1 = PointAtStation(a, s1);
        const double expected = D + Wd * i / 4.0;
        QVERIFY2(std::fabs(SideOffset(top[1 + i].point, p0, p1) - expected) < 1e-3,
                 qPrintable(QString("sample %1").arg(i)));
        QVERIFY(Dist(top[1 + i].point, p1) - std::fabs(expected) < 1e-3);
    }
}

// 19 980 samples along a tangent 1 000 km long in steps of 50.00005005 m: the last one lies at the
// end station. A 32-bit step would miss it by about 9 mm, its error repeated at every sample.
void SlopesTest::samplesReachTheirEnd() {
    const Alignment a = LayOut({{0, -1e6}, {0, 0}, {100, 100}}, 120, 100, 100);
    QVERIFY(a.layout.Clothoid1StartStation > 999001);
    SlopeLine line;
    AppendOffsetSamples(line, a, 0, 999001, 50, 5, 5);
    QCOMPARE(line.size(), std::size_t(19980));
    // The tangent runs due north: each sample lies 5 m east of the axis point at its station.
    for (const double s : {999001.0, 999001.0 / 2}) {
        const PlanPoint axis = PointAtStation(a, s);
        const PlanPoint& sample = s == 999001.0 ? line.back().point : line[9989].point;
        QVERIFY2(Dist(sample, {axis.u + 5, axis.v}) < 1e-6,
                 qPrintable(QString::number(Dist(sample, {axis.u + 5, axis.v}))));
    }
}

void SlopesTest::axisWithoutCurve() {
    // A radius of 0 lays no arc and no clothoid: Punkt 1, the vertex and Punkt 2 only, the
    // vertex moved across tangent 1 by D + Wd.
    const Alignment a = FactoryAlignment(0);
    QVERIFY(!a.layout.HasArc && !a.layout.HasClothoids);
    const SlopeLine top = BuildSlopeLine(a, 5, 1);
    QCOMPARE(top.size(), std::size_t(3));
    QVERIFY(std::fabs(SideOffset(top[0].point, a.p1, a.w) - 5) < 1e-6);
    QVERIFY(std::fabs(SideOffset(top[1].point, a.p1, a.w) - 6) < 1e-6);
    QVERIFY(std::fabs(Dist(top[1].point, a.w) - 6) < 1e-4);
    QVERIFY(std::fabs(SideOffset(top[2].point, a.w, a.p2) - 5) < 1e-6);
    QVERIFY(std::fabs(Dist(top[2].point, a.p2) - 5) < 1e-4);
}

// Factory fill, first pass: top line 5 m right of the axis, bottom line 9 m; "Wy. góra" at
// both ends extends the top line by 10 m and runs the bottom line into those points.
void SlopesTest::factoryFillSide() {
    const Alignment a = FactoryAlignment();
    const SlopeInputs in = FactoryInputs();
    QCOMPARE(in.a, 5.0f);
    SlopeLine top = BuildSlopeLine(a, 5, 0);
    FilletSlopeLine(top);
    SlopeLine bottom = OffsetSlopeLine(top, 4, TangentAzimuths(a));
    FilletSlopeLine(bottom);
    QCOMPARE(bottom.size(), top.size());
    QVERIFY(std::fabs(SideOffset(bottom.front().point, a.p1, a.w) - 9) < 1e-6);
    QVERIFY(std::fabs(SideOffset(bottom[1].point, a.p1, a.w) - 9) < 1e-3);
    QVERIFY(std::fabs(SideOffset(bottom.back().point, a.w, a.p2) - 9) < 1e-6);
    // The first pass fillets every interior bottom vertex with the slope width as radius.
    for (std::size_t k = 1; k + 1 < bottom.size(); ++k) {
        QVERIFY2(bottom[k].hasFillet, qPrintable(QString("vertex %1").arg(k)));
        QVERIFY(std::fabs(bottom[k].filletRadius - 4) < 1e-6);
        QVERIFY(Dist(bottom[k].point, {bottom[k].filletCentreU, bottom[k].filletCentreV}) < 10);
    }
    for (const SlopeVertex& v : top)
        QVERIFY(!v.hasFillet);

    const PlanPoint t0 = top.front().point, t1 = top[1].point;
    const PlanPoint tn = top.back().point, tn1 = top[top.size() - 2].point;
    const std::size_t bottomSize = bottom.size();
    ShapeSlopeEnds(top, bottom, in.startShape, in.endShape, in.nS, in.nK, in.a);
    QVERIFY(std::fabs(Dist(top.front().point, t0) - 10) < 1e-4);
    QVERIFY(std::fabs(Dist(top.front().point, t1) - Dist(t0, t1) - 10) < 1e-3);
    QVERIFY(std::fabs(Dist(top.back().point, tn) - 10) < 1e-4);
    QVERIFY(std::fabs(Dist(top.back().point, tn1) - Dist(tn, tn1) - 10) < 1e-3);
    QVERIFY(std::fabs(SideOffset(top.front().point, a.p1, a.w) - 5) < 1e-4);
    // Both end pieces of the bottom line are long, so the new ends are added to it.
    QCOMPARE(bottom.size(), bottomSize + 2);
    QCOMPARE(bottom.front().point.u, top.front().point.u);
    QCOMPARE(bottom.front().point.v, top.front().point.v);
    QCOMPARE(bottom.back().point.u, top.back().point.u);
    QCOMPARE(bottom.back().point.v, top.back().point.v);
}

void SlopesTest::recomputeSides_data() {
    QTest::addColumn<bool>("cut");
    QTest::addColumn<double>("firstTop");      // signed offset of the first pass's top line
    QTest::addColumn<double>("firstHatchEnd"); // signed offset where its long hatch lines end
    QTest::addColumn<double>("lastTop");
    QTest::addColumn<double>("lastBottom");
    QTest::newRow("fill: right first, hatch outward") << false << 5.0 << 9.0 << -5.0 << -9.0;
    QTest::newRow("cut: left first, hatch towards the road") << true << -9.0 << -5.0 << 9.0 << 5.0;
}

void SlopesTest::recomputeSides() {
    QFETCH(bool, cut);
    QFETCH(double, firstTop);
    QFETCH(double, firstHatchEnd);
    QFETCH(double, lastTop);
    QFETCH(double, lastBottom);
    const Alignment a = FactoryAlignment();
    SlopeState state;
    state.segments.push_back({{1, 2}, {3, 4}}); // emptied by the recompute
    RecomputeSlopeLines(a, FactoryInputs(cut), state);

    // The lines kept are the second pass's.
    QVERIFY(std::fabs(SideOffset(state.top[1].point, a.p1, a.w) - lastTop) < 1e-3);
    QVERIFY(std::fabs(SideOffset(state.bottom[1].point, a.p1, a.w) - lastBottom) < 1e-3);

    // The list starts with the first pass's hatch lines, from its top line at 2 m spacing.
    // The line at the very start (8 mm across the slanted end) is dropped; past the end face
    // (10 m) long ones reach across the whole slope, perpendicular to tangent 1.
    const SlopeSegment& first = state.segments.front();
    QVERIFY(std::fabs(SideOffset(first.a, a.p1, a.w) - firstTop) < 1e-3);
    QVERIFY(std::fabs(Dist(first.a, state.segments[1].a) - 2) < 1e-3);
    const SlopeSegment& at24 = state.segments[11];
    const SlopeSegment& at26 = state.segments[12];
    QVERIFY(std::fabs(SideOffset(at24.a, a.p1, a.w) - firstTop) < 1e-3);
    QVERIFY(std::fabs(SideOffset(at24.b, a.p1, a.w) - firstHatchEnd) < 1e-3);
    QVERIFY(std::fabs(Dist(at24.a, at24.b) - 4) < 1e-3);
    QVERIFY(std::fabs(Dist(at26.a, at26.b) - 2) < 1e-3);
    QVERIFY(std::fabs(Dist(at24.a, at26.a) - 2) < 1e-3);

    // Then the top line and the bottom line of each pass; the second pass ends the list.
    const std::size_t edges = state.top.size() - 1 + state.bottom.size() - 1;
    const SlopeSegment& lastEdge = state.segments.back();
    QCOMPARE(lastEdge.b.u, state.bottom.back().point.u);
    QCOMPARE(lastEdge.b.v, state.bottom.back().point.v);
    const SlopeSegment& firstTopEdge = state.segments[state.segments.size() - edges];
    QCOMPARE(firstTopEdge.a.u, state.top.front().point.u);
    QCOMPARE(firstTopEdge.a.v, state.top.front().point.v);
}

void SlopesTest::shortTangentPiece_data() {
    QTest::addColumn<double>("beyondPK1");
    QTest::newRow("Punkt 1 5 mm beyond PK1") << 0.005;
    QTest::newRow("Punkt 1 1 mm beyond PK1") << 0.001;
    QTest::newRow("Punkt 1 on PK1") << 0.0;
}

// Punkt 1 typed at PK1: the first piece is too short to give a direction of its own, yet its
// offset points lie across tangent 1 at the slope's distance.
void SlopesTest::shortTangentPiece() {
    QFETCH(double, beyondPK1);
    const Alignment factory = FactoryAlignment();
    const PlanPoint pk1{factory.layout.Clothoid1StartU, factory.layout.Clothoid1StartV};
    const double reach = Dist(kFactoryW, pk1) + beyondPK1;
    const double back = std::atan2(kFactoryP1.v - kFactoryW.v, kFactoryP1.u - kFactoryW.u);
    const PlanPoint p1{kFactoryW.u + reach * std::cos(back), kFactoryW.v + reach * std::sin(back)};
    const Alignment a = LayOut({p1, kFactoryW, kFactoryP2}, 120, 100, 100);
    const PlanPoint newPk1{a.layout.Clothoid1StartU, a.layout.Clothoid1StartV};
    QVERIFY2(Dist(a.p1, newPk1) < 0.01, "the first piece is shorter than a centimetre");

    SlopeLine top = BuildSlopeLine(a, 5, 0);
    const SlopeLine bottom = OffsetSlopeLine(top, 4, TangentAzimuths(a));
    for (std::size_t k : {0, 1}) {
        QVERIFY(std::isfinite(top[k].point.u) && std::isfinite(top[k].point.v));
        QVERIFY2(std::fabs(SideOffset(top[k].point, a.p1, a.w) - 5) < 1e-3,
                 qPrintable(QString("top %1: %2").arg(k).arg(SideOffset(top[k].point, a.p1, a.w))));
        QVERIFY2(std::fabs(SideOffset(bottom[k].point, a.p1, a.w) - 9) < 1e-3,
                 qPrintable(QString("bottom %1").arg(k)));
    }
    // The whole recompute stays beside the road.
    SlopeState state;
    RecomputeSlopeLines(a, FactoryInputs(), state);
    for (const SlopeSegment& s : state.segments) {
        QVERIFY(std::isfinite(s.a.u) && std::isfinite(s.b.v));
        QVERIFY(Dist(s.a, kFactoryW) < 600 && Dist(s.b, kFactoryW) < 600);
    }
}

void SlopesTest::slopeEndAcrossItsPiece_data() {
    QTest::addColumn<float>("D");
    QTest::addColumn<float>("Wd");
    QTest::addColumn<float>("o");
    // a = 1.5 + 3.5, b = 4.5, widening 0.5: the two passes of fill and of cut.
    QTest::newRow("fill, right") << 5.0f << 0.5f << 4.5f;
    QTest::newRow("fill, left") << -5.0f << -0.5f << -4.5f;
    QTest::newRow("cut, left") << -9.5f << -0.5f << 4.5f;
    QTest::newRow("cut, right") << 9.5f << 0.5f << -4.5f;
}

// A curve without clothoids whose Punkt 2 lies 3.4 m beyond the arc end, with a widening: the
// last piece of the top line runs from the widened arc end to the tangent offset at Punkt 2,
// slanted by about 8° against the tangent. The bottom line's end and its corner before the
// end lie the slope width across that piece, not across the tangent (0.5 to 0.8 m away).
void SlopesTest::slopeEndAcrossItsPiece() {
    QFETCH(float, D);
    QFETCH(float, Wd);
    QFETCH(float, o);
    // X (north, v) before Y (east, u), as the grid holds them.
    const TangentPolygon polygon{{-1305.12, -2632.42}, {-1305.12, -1958.05}, {-1390.07, -1996.42}};
    const Alignment a = LayOut(polygon, 58, 0, 0);
    QVERIFY(a.layout.HasArc && !a.layout.HasClothoids);
    const PlanPoint arcEnd{a.layout.ArcBlock.ArcEndU, a.layout.ArcBlock.ArcEndV};
    QVERIFY(std::fabs(Dist(arcEnd, a.p2) - 3.4) < 0.05);

    SlopeLine top = BuildSlopeLine(a, D, Wd);
    FilletSlopeLine(top);
    const SlopeLine bottom = OffsetSlopeLine(top, o, TangentAzimuths(a));
    const std::size_t n = top.size() - 1;
    const PlanPoint t0 = top[n - 2].point, t1 = top[n - 1].point, t2 = top[n].point;
    // The end: the top line's end moved o to the right of its last piece (computed here from
    // the piece's unit normal), well away from the same move across the tangent.
    const auto across = [o](const PlanPoint& p, const PlanPoint& from, const PlanPoint& to) {
        const double len = Dist(from, to);
        return PlanPoint{p.u + o * (to.v - from.v) / len, p.v - o * (to.u - from.u) / len};
    };
    const PlanPoint end = across(t2, t1, t2);
    QVERIFY(Dist(end, across(t2, a.w, a.p2)) > 0.4);
    QVERIFY2(Dist(bottom[n].point, end) < 1e-6,
             qPrintable(QString("%1 off").arg(Dist(bottom[n].point, end))));
    // The corner: where the last two pieces, each moved o across itself, meet.
    const PlanPoint corner = bottom[n - 1].point;
    QVERIFY(std::fabs(SideOffset(corner, t1, t2) - o) < 1e-6);
    QVERIFY(std::fabs(SideOffset(corner, t0, t1) - o) < 1e-6);
    // The first piece (584 m, slanted by the widening) is offset across itself as well.
    const PlanPoint s0 = top[0].point, s1 = top[1].point;
    QVERIFY(std::fabs(SideOffset(bottom[0].point, s0, s1) - o) < 1e-6);
    QVERIFY(std::fabs(SideOffset(bottom[1].point, s0, s1) - o) < 1e-6);
}

void SlopesTest::offsetCorner() {
    // East then south: a right turn. The offset pieces meet at the corner's offset point.
    const SlopeLine top = Polyline({{0, 0}, {10, 0}, {10, -10}});
    const SlopeLine right = OffsetSlopeLine(top, 2);
    QCOMPARE(Points(right), (QList<QPointF>{{0, -2}, {8, -2}, {8, -10}}));
    QCOMPARE(right[1].fillet.Radius, 2.0f); // the top radius 0 moved by b
    const SlopeLine left = OffsetSlopeLine(top, -2);
    QCOMPARE(Points(left), (QList<QPointF>{{0, 2}, {12, 2}, {12, -10}}));
    QCOMPARE(left[1].fillet.Radius, -2.0f);
    // Collinear pieces never meet: the later piece's start stands in.
    const SlopeLine straight = OffsetSlopeLine(Polyline({{0, 0}, {10, 0}, {20, 0}}), 3);
    QCOMPARE(Points(straight), (QList<QPointF>{{0, -3}, {10, -3}, {20, -3}}));
    // End pieces shorter than a metre follow the given azimuths, here due east for pieces
    // running north-east; longer ones are offset across themselves whatever is given.
    EndPieceAzimuths east;
    east.first = east.last = M_PI / 2;
    const SlopeLine across = OffsetSlopeLine(Polyline({{0, 0}, {0.5, 0.5}, {1, 1}}), 1, east);
    QVERIFY(Near(Points(across), {{0, -1}, {0.5, -0.5}, {1, 0}}, 1e-9));
    const SlopeLine own =
        OffsetSlopeLine(Polyline({{0, 0}, {1, 1}, {2, 2}}), std::sqrt(2.0f), east);
    QVERIFY2(Near(Points(own), {{1, -1}, {2, 0}, {3, 1}}, 1e-6), qPrintable(Show(Points(own))));
    QVERIFY(OffsetSlopeLine(Polyline({{0, 0}}), 2).empty());
}

void SlopesTest::fillet_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<float>("radius");
    QTest::addColumn<bool>("filleted");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("right angle, right turn, r 4")
        << QList<QPointF>{{0, 0}, {10, 0}, {10, -10}} << 4.0f << true << QPointF(6, 0)
        << QPointF(10, -4);
    QTest::newRow("right angle, left turn, r 4") << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}}
                                                 << 4.0f << true << QPointF(6, 0) << QPointF(10, 4);
    QTest::newRow("collinear: no arc") << QList<QPointF>{{0, 0}, {10, 0}, {20, 0}} << 4.0f << false
                                       << QPointF(10, 0) << QPointF(10, 0);
    QTest::newRow("radius 0.01: not asked") << QList<QPointF>{{0, 0}, {10, 0}, {10, -10}} << 0.01f
                                            << false << QPointF(10, 0) << QPointF(10, 0);
    QTest::newRow("radius 0.05: no arc of that size")
        << QList<QPointF>{{0, 0}, {10, 0}, {10, -10}} << 0.05f << false << QPointF(10, 0)
        << QPointF(10, 0);
}

void SlopesTest::fillet() {
    QFETCH(QList<QPointF>, points);
    QFETCH(float, radius);
    QFETCH(bool, filleted);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    SlopeLine line;
    for (const QPointF& p : points)
        line.push_back(PlainSlopeVertex({p.x(), p.y()}));
    for (SlopeVertex& v : line)
        v.fillet.Radius = radius; // the ends are never filleted
    FilletSlopeLine(line);
    QVERIFY(!line.front().hasFillet && !line.back().hasFillet);
    QCOMPARE(line.front().fillet.Radius, 0.0f);
    const SlopeVertex& v = line[1];
    QCOMPARE(v.hasFillet, filleted);
    QVERIFY(std::hypot(v.fillet.ArcStartU - start.x(), v.fillet.ArcStartV - start.y()) < 1e-4);
    QVERIFY(std::hypot(v.fillet.ArcEndU - end.x(), v.fillet.ArcEndV - end.y()) < 1e-4);
    if (!filleted) {
        QCOMPARE(v.fillet.ArcMidU, v.point.u);
        return;
    }
    QVERIFY(std::fabs(v.filletRadius - radius) < 1e-6);
    // The centre stands r from both pieces; the range of azimuths covers the fillet's middle.
    const PlanPoint c{v.filletCentreU, v.filletCentreV};
    QVERIFY(std::fabs(Dist(c, {start.x(), start.y()}) - radius) < 1e-4);
    QVERIFY(std::fabs(Dist(c, {end.x(), end.y()}) - radius) < 1e-4);
    const ArcCrossings throughMiddle =
        LineCrossesArc(c, {v.fillet.ArcMidU, v.fillet.ArcMidV}, c, radius, v.angleFrom, v.angleTo);
    const int kept = throughMiddle.first.found + throughMiddle.second.found;
    QCOMPARE(kept, 1);
    QVERIFY(v.angleFrom >= 0 && v.angleTo >= v.angleFrom);
    QVERIFY(std::fabs(v.angleTo - v.angleFrom - M_PI / 2) < 1e-4);
}

// At survey coordinates consecutive bottom vertices can be exactly collinear once rounded to
// 32 bits: such a vertex has no fillet, and nothing of the slope leaves the road's surroundings.
void SlopesTest::filletsAtSurveyCoordinates() {
    const double du = 5800000, dv = 7500000;
    const PlanPoint w = Shifted(kFactoryW, du, dv);
    const Alignment a =
        LayOut({Shifted(kFactoryP1, du, dv), w, Shifted(kFactoryP2, du, dv)}, 300, 100, 100);
    SlopeLine top = BuildSlopeLine(a, 5, 0);
    FilletSlopeLine(top);
    SlopeLine bottom = OffsetSlopeLine(top, 4, TangentAzimuths(a));
    FilletSlopeLine(bottom);
    // Rounded to 0.5 m the pieces turn every which way, so a fillet of 4 m may stand some way
    // off; none at the plan origin, thousands of kilometres away.
    int filleted = 0;
    for (const SlopeVertex& v : bottom) {
        if (!v.hasFillet) continue;
        ++filleted;
        QVERIFY(Dist({v.filletCentreU, v.filletCentreV}, v.point) < 100);
    }
    QVERIFY(filleted > 0);
    SlopeState state;
    RecomputeSlopeLines(a, FactoryInputs(), state);
    QVERIFY(state.segments.size() > 100);
    for (const SlopeSegment& s : state.segments) {
        QVERIFY2(Dist(s.a, w) < 2000 && Dist(s.b, w) < 2000,
                 qPrintable(QString("(%1, %2)").arg(s.b.u, 0, 'f', 1).arg(s.b.v, 0, 'f', 1)));
    }
}

void SlopesTest::endShapes_data() {
    QTest::addColumn<QList<QPointF>>("top");
    QTest::addColumn<QList<QPointF>>("bottom");
    QTest::addColumn<SlopeEnd>("start");
    QTest::addColumn<SlopeEnd>("end");
    QTest::addColumn<QList<QPointF>>("expectedTop");
    QTest::addColumn<QList<QPointF>>("expectedBottom");
    // A slope along u, its bottom 4 m to the right; g = 5 and n = 2 reach 10 m.
    const QList<QPointF> top{{0, 0}, {50, 0}, {100, 0}};
    const QList<QPointF> bottom{{0, -4}, {50, -4}, {100, -4}};
    QTest::newRow("start Wy. góra, end Wy. góra")
        << top << bottom << SlopeEnd::ExtendTop << SlopeEnd::ExtendTop
        << QList<QPointF>{{-10, 0}, {50, 0}, {110, 0}}
        << QList<QPointF>{{-10, 0}, {0, -4}, {50, -4}, {100, -4}, {110, 0}};
    QTest::newRow("start Wy. dół, end Wy. dół")
        << top << bottom << SlopeEnd::ExtendBottom << SlopeEnd::ExtendBottom
        << QList<QPointF>{{-10, -4}, {0, 0}, {50, 0}, {100, 0}, {110, -4}}
        << QList<QPointF>{{-10, -4}, {50, -4}, {110, -4}};
    QTest::newRow("start Sk. góra, end Sk. góra")
        << top << bottom << SlopeEnd::SlantTop << SlopeEnd::SlantTop
        << QList<QPointF>{{0, -4}, {10, 0}, {50, 0}, {90, 0}, {100, -4}} << bottom;
    QTest::newRow("start Sk. dół, end Sk. dół")
        << top << bottom << SlopeEnd::SlantBottom << SlopeEnd::SlantBottom << top
        << QList<QPointF>{{0, 0}, {10, -4}, {50, -4}, {90, -4}, {100, 0}};
    QTest::newRow("start Wy. góra, end Sk. dół")
        << top << bottom << SlopeEnd::ExtendTop << SlopeEnd::SlantBottom
        << QList<QPointF>{{-10, 0}, {50, 0}, {100, 0}}
        << QList<QPointF>{{-10, 0}, {0, -4}, {50, -4}, {90, -4}, {100, 0}};
    QTest::newRow("start Sk. góra, end Wy. dół")
        << top << bottom << SlopeEnd::SlantTop << SlopeEnd::ExtendBottom
        << QList<QPointF>{{0, -4}, {10, 0}, {50, 0}, {100, 0}, {110, -4}}
        << QList<QPointF>{{0, -4}, {50, -4}, {110, -4}};
    // End pieces no longer than g: "Wy." moves the other line's end instead of adding one;
    // end pieces no longer than w + 0.1: "Sk." only moves the end onto the other line's end.
    const QList<QPointF> shortTop{{0, 0}, {3, 0}, {97, 0}, {100, 0}};
    const QList<QPointF> shortBottom{{0, -4}, {3, -4}, {97, -4}, {100, -4}};
    QTest::newRow("short ends: Wy. góra both")
        << shortTop << shortBottom << SlopeEnd::ExtendTop << SlopeEnd::ExtendTop
        << QList<QPointF>{{-10, 0}, {3, 0}, {97, 0}, {110, 0}}
        << QList<QPointF>{{-10, 0}, {3, -4}, {97, -4}, {110, 0}};
    QTest::newRow("short ends: Sk. góra both")
        << shortTop << shortBottom << SlopeEnd::SlantTop << SlopeEnd::SlantTop
        << QList<QPointF>{{0, -4}, {3, 0}, {97, 0}, {100, -4}} << shortBottom;
    QTest::newRow("short ends: Wy. dół both")
        << shortTop << shortBottom << SlopeEnd::ExtendBottom << SlopeEnd::ExtendBottom
        << QList<QPointF>{{-10, -4}, {3, 0}, {97, 0}, {110, -4}}
        << QList<QPointF>{{-10, -4}, {3, -4}, {97, -4}, {110, -4}};
    QTest::newRow("short ends: Sk. dół both")
        << shortTop << shortBottom << SlopeEnd::SlantBottom << SlopeEnd::SlantBottom << shortTop
        << QList<QPointF>{{0, 0}, {3, -4}, {97, -4}, {100, 0}};
    // The fixed order: the end's extension (second) runs before the start's slant (fifth), so
    // the slant sees the lengthened piece and adds its corner point.
    QTest::newRow("order: end Wy. góra before start Sk. góra")
        << QList<QPointF>{{0, 0}, {8, 0}} << QList<QPointF>{{0, -4}, {8, -4}} << SlopeEnd::SlantTop
        << SlopeEnd::ExtendTop << QList<QPointF>{{0, -4}, {10, 0}, {18, 0}}
        << QList<QPointF>{{0, -4}, {8, -4}, {18, 0}};
}

void SlopesTest::endShapes() {
    QFETCH(QList<QPointF>, top);
    QFETCH(QList<QPointF>, bottom);
    QFETCH(SlopeEnd, start);
    QFETCH(SlopeEnd, end);
    QFETCH(QList<QPointF>, expectedTop);
    QFETCH(QList<QPointF>, expectedBottom);
    SlopeLine t, b;
    for (const QPointF& p : top)
        t.push_back(PlainSlopeVertex({p.x(), p.y()}));
    for (const QPointF& p : bottom)
        b.push_back(PlainSlopeVertex({p.x(), p.y()}));
    ShapeSlopeEnds(t, b, start, end, 2, 2, 5);
    QVERIFY2(Near(Points(t), expectedTop, 1e-4), qPrintable("top " + Show(Points(t))));
    QVERIFY2(Near(Points(b), expectedBottom, 1e-4), qPrintable("bottom " + Show(Points(b))));
    // The top line is filleted again: its moved ends carry their fillet points along.
    QCOMPARE(t.front().fillet.ArcStartU, t.front().point.u);
    QCOMPARE(t.back().fillet.ArcEndV, t.back().point.v);
}

void SlopesTest::chainageAlongFillet() {
    SlopeLine line = Polyline({{0, 0}, {10, 0}, {10, -10}});
    line[1].fillet.Radius = 4;
    FilletSlopeLine(line);
    QVERIFY(line[1].hasFillet);
    ChainSlopeLine(line);
    const double quarter = 4 * M_PI / 2;
    QCOMPARE(line[0].chainEnd, 0.0f);
    QVERIFY(std::fabs(line[1].chainStart - 6) < 1e-4);
    QVERIFY(std::fabs(line[1].chainEnd - (6 + quarter)) < 1e-3);
    QVERIFY(std::fabs(line[2].chainStart - (12 + quarter)) < 1e-3);
    // Halfway along the fillet: 45° round the centre (6, −4).
    const PlanPoint mid = PointAtChainage(line, 6 + quarter / 2);
    QVERIFY(Dist(mid, {6 + 4 * M_SQRT1_2, -4 + 4 * M_SQRT1_2}) < 1e-3);
    const PlanPoint afterFillet = PointAtChainage(line, 6 + quarter + 3);
    QVERIFY(Dist(afterFillet, {10, -7}) < 1e-3);
}

void SlopesTest::pointAtChainage_data() {
    QTest::addColumn<double>("s");
    QTest::addColumn<QPointF>("expected");
    // (0, 0) → (10, 0) → (10, 10): chainages 0, 10, 20.
    QTest::newRow("first piece") << 5.0 << QPointF(5, 0);
    QTest::newRow("second piece") << 15.0 << QPointF(10, 5);
    QTest::newRow("at the corner") << 10.0 << QPointF(10, 0);
    QTest::newRow("before the start: 0.02") << -3.0 << QPointF(0.02, 0);
    QTest::newRow("at 0: 0.02") << 0.0 << QPointF(0.02, 0);
    QTest::newRow("beyond the end: end − 0.02") << 25.0 << QPointF(10, 9.98);
}

void SlopesTest::pointAtChainage() {
    QFETCH(double, s);
    QFETCH(QPointF, expected);
    SlopeLine line = Polyline({{0, 0}, {10, 0}, {10, 10}});
    ChainSlopeLine(line);
    const PlanPoint p = PointAtChainage(line, s);
    QVERIFY2(Dist(p, {expected.x(), expected.y()}) < 1e-6,
             qPrintable(QString("%1 %2").arg(p.u).arg(p.v)));
    const PlanPoint q = ChainageLookup(line).PointAt(s);
    QCOMPARE(q.u, p.u);
    QCOMPARE(q.v, p.v);
}

// Two vertices at one chainage make a piece of zero length: it yields its start, not 0/0.
void SlopesTest::zeroLengthPiece() {
    SlopeLine line = Polyline({{0, 0}, {10, 0}, {10, 5}, {10, 15}});
    line[0].chainStart = line[0].chainEnd = 0;
    line[1].chainStart = line[1].chainEnd = 10;
    line[2].chainStart = line[2].chainEnd = 10;
    line[3].chainStart = line[3].chainEnd = 20;
    const PlanPoint p = PointAtChainage(line, 10);
    QCOMPARE(p.u, 10.0);
    QCOMPARE(p.v, 5.0); // the later piece, from vertex 2, wins where pieces meet
    const PlanPoint q = ChainageLookup(line).PointAt(10);
    QCOMPARE(q.u, p.u);
    QCOMPARE(q.v, p.v);
    const double theta = DirectionAtChainage(line, 10);
    QVERIFY(std::isfinite(theta));
}

void SlopesTest::directionAtChainage_data() {
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("east") << QPointF(10, 0) << 0.0;
    QTest::newRow("north") << QPointF(0, 10) << 1.570795;
    QTest::newRow("west") << QPointF(-10, 0) << 3.14159;
    QTest::newRow("south") << QPointF(0, -10) << 4.712385;
    QTest::newRow("south-east") << QPointF(10, -10) << 6.28318 - M_PI / 4;
    QTest::newRow("north-west") << QPointF(-10, 10) << 3.14159 - M_PI / 4;
    QTest::newRow("almost north: within 1 mm per 0.2 m") << QPointF(0.04, 10) << 1.570795;
}

void SlopesTest::directionAtChainage() {
    QFETCH(QPointF, to);
    QFETCH(double, expected);
    SlopeLine line = Polyline({{0, 0}, {to.x(), to.y()}});
    ChainSlopeLine(line);
    for (double s : {0.0, 3.0, 100.0}) {
        QVERIFY(std::fabs(DirectionAtChainage(line, s) - expected) < 1e-9);
        QCOMPARE(ChainageLookup(line).DirectionAt(s), DirectionAtChainage(line, s));
    }
}

// The bisection returns what the scan returns, on a line with fillets, at every chainage of a
// vertex, just beside it, and on a fine grid.
void SlopesTest::lookupMatchesScan() {
    const Alignment a = FactoryAlignment();
    SlopeLine top = BuildSlopeLine(a, 5, 0);
    SlopeLine line = OffsetSlopeLine(top, 4, TangentAzimuths(a));
    FilletSlopeLine(line);
    ChainSlopeLine(line);
    int fillets = 0;
    for (const SlopeVertex& v : line)
        fillets += v.hasFillet;
    QVERIFY(fillets > 5);
    // Chainages that never decrease: the lookup bisects.
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        QVERIFY(line[k].chainStart <= line[k].chainEnd &&
                line[k].chainEnd <= line[k + 1].chainStart);
    }
    const ChainageLookup lookup(line);
    std::vector<double> stations;
    for (const SlopeVertex& v : line) {
        for (double c : {double(v.chainStart), double(v.chainEnd)}) {
            stations.insert(stations.end(),
                            {c, std::nextafter(c, -1e9), std::nextafter(c, 1e9), c + 0.1, c - 0.1});
        }
    }
    for (double s = -1; s < line.back().chainEnd + 1; s += 0.37)
        stations.push_back(s);
    for (double s : stations) {
        const PlanPoint p = PointAtChainage(line, s);
        const PlanPoint q = lookup.PointAt(s);
        QVERIFY2(p.u == q.u && p.v == q.v, qPrintable(QString::number(s, 'g', 17)));
        QCOMPARE(lookup.DirectionAt(s), DirectionAtChainage(line, s));
        // Both at once, as the hatching asks, also where s is clamped at the ends of the line.
        PlanPoint r;
        double direction = 0;
        lookup.PointAndDirection(s, r, direction);
        QVERIFY2(r.u == p.u && r.v == p.v, qPrintable(QString::number(s, 'g', 17)));
        QVERIFY2(direction == DirectionAtChainage(line, s),
                 qPrintable(QString::number(s, 'g', 17)));
    }
}

void SlopesTest::lineCrossesSegment_data() {
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPointF>("x");
    QTest::newRow("across the middle") << QPointF(5, 5) << QPointF(5.5, 4) << QPointF(0, 0)
                                       << QPointF(10, 0) << true << QPointF(7.5, 0);
    QTest::newRow("behind the first point: the line is infinite")
        << QPointF(0, 0) << QPointF(1, 1) << QPointF(-5, -3) << QPointF(-3, -5) << true
        << QPointF(-4, -4);
    QTest::newRow("beyond the segment") << QPointF(20, 5) << QPointF(20.5, 4) << QPointF(0, 0)
                                        << QPointF(10, 0) << false << QPointF();
    QTest::newRow("at its end, border included")
        << QPointF(10, 5) << QPointF(10.5, 4) << QPointF(0, 0) << QPointF(12.5, 0) << true
        << QPointF(12.5, 0);
    QTest::newRow("north-south line") << QPointF(3, 100) << QPointF(3, 101) << QPointF(0, 0)
                                      << QPointF(10, 10) << true << QPointF(3, 3);
    QTest::newRow("north-south segment") << QPointF(0, 1) << QPointF(1, 2) << QPointF(4, -10)
                                         << QPointF(4, 10) << true << QPointF(4, 5);
    QTest::newRow("both north-south") << QPointF(3, 0) << QPointF(3.0005, 1) << QPointF(4, -10)
                                      << QPointF(4, 10) << false << QPointF();
    QTest::newRow("parallel") << QPointF(0, 1) << QPointF(10, 11) << QPointF(0, 0) << QPointF(5, 5)
                              << false << QPointF();
}

void SlopesTest::lineCrossesSegment() {
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(bool, found);
    QFETCH(QPointF, x);
    const Crossing c =
        LineCrossesSegment({s1.x(), s1.y()}, {s2.x(), s2.y()}, {p1.x(), p1.y()}, {p2.x(), p2.y()});
    QCOMPARE(c.found, found);
    if (found) QVERIFY(Dist(c.point, {x.x(), x.y()}) < 1e-9);
}

void SlopesTest::lineCrossesArc_data() {
    QTest::addColumn<QPointF>("s1");
    QTest::addColumn<QPointF>("s2");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<QPointF>>("expected"); // the kept crossings, first then second
    // The circle about (0, 0) of radius 5. On v = 3 the crossings are (−4, 3), azimuth 5.356,
    // and (4, 3), azimuth 0.927.
    const QPointF a(-10, 3), b(10, 3);
    QTest::newRow("full circle") << a << b << 0.0 << 2 * M_PI << QList<QPointF>{{-4, 3}, {4, 3}};
    QTest::newRow("north-east quarter") << a << b << 0.0 << M_PI / 2 << QList<QPointF>{{4, 3}};
    QTest::newRow("range wrapping past north")
        << a << b << 5.0 << 1.0 << QList<QPointF>{{-4, 3}, {4, 3}};
    QTest::newRow("end beyond a whole turn")
        << a << b << 5.0 << 2 * M_PI + 1.0 << QList<QPointF>{{-4, 3}, {4, 3}};
    // A left-turning fillet whose end angle was below 0 carries both azimuths a turn up: the
    // range is still only the fillet's, never everything from north to its end.
    QTest::newRow("fillet a turn up, holding (4, 3)")
        << a << b << 2 * M_PI + 0.9 << 2 * M_PI + 0.95 << QList<QPointF>{{4, 3}};
    QTest::newRow("fillet a turn up, past (4, 3)")
        << a << b << 2 * M_PI + 0.95 << 2 * M_PI + 1.0 << QList<QPointF>{};
    // Pieces meeting almost in line leave a fillet of no length: it is no circle.
    QTest::newRow("fillet of no length") << a << b << 3.0 << 3.0 << QList<QPointF>{};
    QTest::newRow("south half") << a << b << 1.0 << 5.0 << QList<QPointF>{};
    QTest::newRow("tangent: one point")
        << QPointF(-1, 5) << QPointF(1, 5) << 0.0 << 2 * M_PI << QList<QPointF>{{0, 5}};
    QTest::newRow("missing") << QPointF(-1, 6) << QPointF(1, 6) << 0.0 << 2 * M_PI
                             << QList<QPointF>{};
    // A north-south line counts as infinite like any other, wherever its two points lie.
    QTest::newRow("north-south line far north")
        << QPointF(3, 100) << QPointF(3, 101) << 0.0 << 2 * M_PI << QList<QPointF>{{3, 4}, {3, -4}};
    QTest::newRow("north-south line outside")
        << QPointF(6, 0) << QPointF(6, 1) << 0.0 << 2 * M_PI << QList<QPointF>{};
}

void SlopesTest::lineCrossesArc() {
    QFETCH(QPointF, s1);
    QFETCH(QPointF, s2);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<QPointF>, expected);
    const ArcCrossings c = LineCrossesArc({s1.x(), s1.y()}, {s2.x(), s2.y()}, {0, 0}, 5, from, to);
    QList<QPointF> kept;
    for (const Crossing& x : {c.first, c.second}) {
        if (x.found) kept << QPointF(x.point.u, x.point.v);
    }
    QVERIFY2(Near(kept, expected, 1e-9), qPrintable(Show(kept)));
}

void SlopesTest::lineCrossesArcAtSurveyCoordinates_data() {
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("slope");
    // Solved in 64 bits the crossings would be 0.2 mm and 0.5 m off.
    QTest::newRow("1 000 km, slope 3") << 1e6 << 3.0;
    QTest::newRow("PL-2000, slope 40") << 5.8e6 << 40.0;
}

// A steep hatch line through the centre of a fillet of radius 4 far from the origin: the
// crossings lie 4 m from the centre along the line, found to a micrometre.
void SlopesTest::lineCrossesArcAtSurveyCoordinates() {
    QFETCH(double, magnitude);
    QFETCH(double, slope);
    const PlanPoint c{magnitude + 0.37, 1.1 * magnitude + 0.71};
    // Whole metres from the centre: both points lie exactly on the line through it.
    const PlanPoint s1{c.u - 2, c.v - 2 * slope}, s2{c.u + 1, c.v + slope};
    const ArcCrossings x = LineCrossesArc(s1, s2, c, 4, 0, 2 * M_PI);
    QVERIFY(x.first.found && x.second.found);
    const double along = 4 / std::hypot(1.0, slope);
    const QList<QPointF> expected{{c.u - along, c.v - slope * along},
                                  {c.u + along, c.v + slope * along}};
    const QList<QPointF> found{{x.first.point.u, x.first.point.v},
                               {x.second.point.u, x.second.point.v}};
    QVERIFY2(Near(found, expected, 1e-6), qPrintable(Show(found) + "vs " + Show(expected)));
}

void SlopesTest::indexMatchesScan_data() {
    QTest::addColumn<double>("du");
    QTest::addColumn<double>("dv");
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("width"); // of the slope
    QTest::addColumn<int>("lines");   // searched on each side
    QTest::newRow("factory") << 0.0 << 0.0 << 120.0f << 4.0f << 600;
    QTest::newRow("survey coordinates, R 300") << 5800000.0 << 7500000.0 << 300.0f << 4.0f << 600;
    QTest::newRow("plain arc R 30") << 0.0 << 0.0 << 30.0f << 4.0f << 600;
    QTest::newRow("slope 250 m wide") << 0.0 << 0.0 << 120.0f << 250.0f << 600;
    // Offset beyond the arc's centre: a bottom line of fillets with radii near 10 000 km, each
    // a sliver of a circle that covers the whole plan.
    QTest::newRow("R 100 000, slope 10 000 km wide") << 0.0 << 0.0 << 100000.0f << 1e7f << 40;
}

// The index finds exactly the crossing of the scan: hatch lines of both sides, lines in random
// directions (steep ones included) through points near the bottom line, with and without a hint.
void SlopesTest::indexMatchesScan() {
    QFETCH(double, du);
    QFETCH(double, dv);
    QFETCH(float, R);
    QFETCH(float, width);
    QFETCH(int, lines);
    const Alignment a = LayOut(
        {Shifted(kFactoryP1, du, dv), Shifted(kFactoryW, du, dv), Shifted(kFactoryP2, du, dv)}, R,
        100, 100);
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0, found = 0;
    for (const float b : {width, -width}) {
        const Side side = BuildSide(a, b > 0 ? 5 : -5, 0, b, FactoryInputs());
        const CrossingIndex index(CrossingPieces(side.bottom));
        const ChainageLookup lookup(side.top);
        std::size_t hint = CrossingIndex::kNoHint;
        const double length = side.top.back().chainEnd;
        for (int k = 0; k < lines; ++k) {
            const double s = length * unit(random);
            const PlanPoint p = lookup.PointAt(s);
            double angle = 2 * M_PI * unit(random);
            if (k % 3 == 0) angle = lookup.DirectionAt(s) - 1.570795;
            if (k % 7 == 0) angle = M_PI / 2 + (unit(random) - 0.5) * 0.002; // steep
            const PlanPoint q{p.u + 2 * std::cos(angle), p.v + 2 * std::sin(angle)};
            const Crossing scan = NearestCrossing(side.bottom, p, q);
            const Crossing fast = index.Nearest(p, q, hint);
            const Crossing cold = index.Nearest(p, q);
            QCOMPARE(fast.found, scan.found);
            QCOMPARE(cold.found, scan.found);
            if (scan.found) {
                ++found;
                QCOMPARE(fast.point.u, scan.point.u);
                QCOMPARE(fast.point.v, scan.point.v);
                QCOMPARE(cold.point.u, scan.point.u);
                QCOMPARE(cold.point.v, scan.point.v);
            }
            ++compared;
        }
    }
    QVERIFY(found > compared / 2);
}

// Two crossings at the same distance: the earlier piece along the line wins, whatever piece
// the search is told to try first.
void SlopesTest::indexKeepsEarliestOfATie() {
    const SlopeLine bottom = Polyline({{0, 4}, {10, 4}, {10, -4}, {0, -4}});
    const PlanPoint s1{5, 0}, s2{5, 1};
    const Crossing scan = NearestCrossing(bottom, s1, s2);
    QVERIFY(scan.found);
    QCOMPARE(scan.point.v, 4.0);
    const CrossingIndex index(CrossingPieces(bottom));
    for (std::size_t start :
         {std::size_t(0), std::size_t(1), std::size_t(2), CrossingIndex::kNoHint}) {
        std::size_t hint = start;
        const Crossing x = index.Nearest(s1, s2, hint);
        QVERIFY(x.found);
        QCOMPARE(x.point.v, 4.0);
        QCOMPARE(hint, std::size_t(0));
    }
    QVERIFY(!NearestCrossing({}, s1, s2).found);
    QVERIFY(!CrossingIndex({}).Nearest(s1, s2).found);
}

void SlopesTest::hatchStraight_data() {
    QTest::addColumn<double>("bottomFrom");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("firstAt"); // u of the first hatch line kept
    QTest::addColumn<bool>("firstLong");
    QTest::newRow("whole strip") << 0.0 << 51 << 0.02 << true;
    // Where the bottom line starts later the hatch lines before it find nothing; the
    // alternation keeps counting positions.
    QTest::newRow("bottom from 5 m") << 5.0 << 48 << 6.0 << false;
    QTest::newRow("bottom from 7 m") << 7.0 << 47 << 8.0 << true;
}

// Along a straight stretch: every 2 m a line perpendicular to the edge, long ones 4 m and short
// ones 2 m, from the top line outward; the last position clamped to the end − 0.02.
void SlopesTest::hatchStraight() {
    QFETCH(double, bottomFrom);
    QFETCH(int, lines);
    QFETCH(double, firstAt);
    QFETCH(bool, firstLong);
    const Strip strip = StraightStrip(100, bottomFrom);
    std::vector<SlopeSegment> hatch;
    HatchSlope(strip.top, strip.bottom, 2, hatch);
    QCOMPARE(int(hatch.size()), lines);
    QVERIFY(std::fabs(hatch.front().a.u - firstAt) < 1e-9);
    QVERIFY(std::fabs(hatch.back().a.u - 99.98) < 1e-9);
    for (const SlopeSegment& s : hatch) {
        QCOMPARE(s.a.v, 0.0);
        QVERIFY(std::fabs(s.b.u - s.a.u) < 1e-5); // perpendicular
        const double position = std::round(s.a.u / 2);
        const bool isLong = int(position) % 2 == 0;
        QVERIFY2(std::fabs(s.b.v - (isLong ? -4 : -2)) < 1e-9, qPrintable(QString::number(s.a.u)));
        if (s.a.u > 1 && s.a.u < 99) QVERIFY(std::fabs(s.a.u - 2 * position) < 1e-9);
    }
    QCOMPARE(std::fabs(hatch.front().b.v) > 3, firstLong);
}

// Factory fill, first side along tangent 1: every 2 m, 4 m and 2 m alternately, perpendicular.
void SlopesTest::hatchFactoryTangent() {
    const Alignment a = FactoryAlignment();
    const Side side = BuildSide(a, 5, 0, 4, FactoryInputs());
    const double pk1 = a.layout.Clothoid1StartStation;
    int checked = 0;
    for (std::size_t i = 1; i + 1 < side.hatch.size(); ++i) {
        const SlopeSegment& s = side.hatch[i];
        // Chainage along the extended top line: 10 m before Punkt 1's offset point.
        const double along = Dist(s.a, side.top.front().point);
        if (along < 12 || along > pk1) continue;
        ++checked;
        QVERIFY(std::fabs(SideOffset(s.a, a.p1, a.w) - 5) < 1e-4);
        const double length = Dist(s.a, s.b);
        QVERIFY2(std::fabs(length - 4) < 1e-3 || std::fabs(length - 2) < 1e-3,
                 qPrintable(QString::number(length)));
        QVERIFY(std::fabs(SideOffset(s.b, a.p1, a.w) - (5 + length)) < 1e-3);
        const SlopeSegment& next = side.hatch[i + 1];
        QVERIFY(std::fabs(Dist(next.a, s.a) - 2) < 1e-3);
        QVERIFY(std::fabs(Dist(next.a, next.b) + length - 6) < 2e-3); // they alternate
    }
    QVERIFY(checked > 100);
}

void SlopesTest::hatchLongerThanLine_data() {
    QTest::addColumn<float>("startSlope");
    QTest::addColumn<int>("lines");
    // With n = 0 the slope is at full width at the start: one long line at chainage 0.02.
    QTest::newRow("end slope 1:0, full width at the start") << 0.0f << 1;
    // The factory "Wy. góra" slants the end: the line at 0.02 is 8 mm long and is dropped.
    QTest::newRow("factory end slope 1:2") << 2.0f << 0;
}

void SlopesTest::hatchLongerThanLine() {
    QFETCH(float, startSlope);
    QFETCH(int, lines);
    const Alignment a = FactoryAlignment();
    SlopeInputs in = FactoryInputs();
    in.c = 10000;
    in.nS = startSlope;
    const Side side = BuildSide(a, 5, 0, 4, in);
    QCOMPARE(int(side.hatch.size()), lines);
    if (lines == 0) return;
    const SlopeSegment& s = side.hatch.front();
    QVERIFY(std::fabs(Dist(s.a, side.top.front().point) - 0.02) < 1e-4);
    QVERIFY(std::fabs(Dist(s.a, s.b) - 4) < 1e-3);

    const Strip strip = StraightStrip(10);
    std::vector<SlopeSegment> hatch;
    HatchSlope(strip.top, strip.bottom, 50, hatch);
    QCOMPARE(hatch.size(), std::size_t(1));
    QCOMPARE(hatch.front().a.u, 0.02);
    QCOMPARE(hatch.front().b.v, -4.0);
}

void SlopesTest::hatchSpacingBounded_data() {
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<bool>("likeDefault"); // hatches as the fallback spacing 2 does
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-1" << true;
    QTest::newRow("overflowing") << "1e39" << true;
    QTest::newRow("tiny") << "0,000001" << false;
    QTest::newRow("below the rounding of the chainage") << "1e-30" << false;
}

// A spacing that never advances counts as unreadable (2); a tiny one is raised so that no
// slope has more than kMaxHatchPositions hatch positions.
void SlopesTest::hatchSpacingBounded() {
    QFETCH(QString, spacing);
    QFETCH(bool, likeDefault);
    const Alignment a = FactoryAlignment();
    const std::string text = spacing.toStdString();
    const SlopeInputs in = ReadSlopeInputs({"1,5", "4", text, "2", "2"}, 3.5, 0, false,
                                           SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
    QElapsedTimer timer;
    timer.start();
    SlopeState state;
    RecomputeSlopeLines(a, in, state);
    QVERIFY(timer.elapsed() < 5000);
    if (likeDefault) {
        SlopeState reference;
        RecomputeSlopeLines(a, FactoryInputs(), reference);
        QCOMPARE(state.segments.size(), reference.segments.size());
        for (std::size_t i = 0; i < state.segments.size(); ++i) {
            QCOMPARE(state.segments[i].b.u, reference.segments[i].b.u);
        }
        return;
    }
    // Two sides of at most kMaxHatchPositions hatch lines each, the edges besides; on a line
    // about 500 m long that is a hatch line every 2.5 cm or so.
    const std::size_t edges = 2 * (state.top.size() + state.bottom.size());
    QVERIFY(state.segments.size() <= 2 * std::size_t(kMaxHatchPositions) + edges);
    QVERIFY(state.segments.size() > std::size_t(kMaxHatchPositions));
}

void SlopesTest::samplesBounded() {
    const Alignment a = FactoryAlignment();
    const CurveLayout& l = a.layout;
    for (float step : {1e-6f, 0.0f}) {
        SlopeLine line;
        AppendOffsetSamples(line, a, l.Clothoid1StartStation, l.Clothoid1EndStation, step, 5, 5);
        QCOMPARE(line.size(), std::size_t(kMaxSlopeSamples));
        QVERIFY(Dist(line.back().point, {l.Clothoid1EndU, l.Clothoid1EndV}) < 5.01);
    }
    for (float step : {-1.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f}) {
        SlopeLine line;
        AppendOffsetSamples(line, a, l.Clothoid1StartStation, l.Clothoid1EndStation, step, 5, 5);
        QCOMPARE(line.size(), std::size_t(1));
    }
}

// R = 100 000: kilometres of arc and tangents, still a bounded recompute.
void SlopesTest::hugeRadiusBounded() {
    const Alignment a = FactoryAlignment(100000);
    QVERIFY(a.layout.HasArc);
    QVERIFY(a.layout.ArcBlock.ArcLength > 50000);
    QElapsedTimer timer;
    timer.start();
    SlopeState state;
    RecomputeSlopeLines(a, FactoryInputs(), state);
    QVERIFY(timer.elapsed() < 5000);
    const std::size_t edges = 2 * (state.top.size() + state.bottom.size());
    QVERIFY(state.segments.size() <= 2 * std::size_t(kMaxHatchPositions) + edges);
    QVERIFY(state.segments.size() > std::size_t(kMaxHatchPositions));
}

// R = 100 000: the bottom line's neighbouring pieces are nearly collinear once rounded to 32
// bits, and their fillets asked for tangents of up to 2 km, whose chords cut hatch lines short.
// Every hatch line away from the slope's ends is whole (the slope's width) or half of it.
void SlopesTest::hugeRadiusHatchesWhole() {
    const Alignment a = FactoryAlignment(100000);
    const SlopeInputs in = FactoryInputs();
    for (const float side : {1.0f, -1.0f}) {
        const Side s = BuildSide(a, side * in.a, side * in.w, side * in.b, in);
        const PlanPoint first = s.top.front().point, last = s.top.back().point;
        const double reach = 4 * (in.a * in.nS + in.b);
        std::size_t checked = 0;
        for (const SlopeSegment& h : s.hatch) {
            if (Dist(h.a, first) < reach || Dist(h.a, last) < reach) continue;
            const double length = Dist(h.a, h.b);
            QVERIFY2(std::fabs(length - in.b) < 0.01 || std::fabs(length - in.b / 2) < 0.01,
                     qPrintable(QString("%1 m at (%2, %3)").arg(length).arg(h.a.u).arg(h.a.v)));
            ++checked;
        }
        QVERIFY(checked > std::size_t(kMaxHatchPositions) / 2);
    }
}

void SlopesTest::overflowingInputBounded_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<SlopeEnd>("startShape");
    QTest::addColumn<SlopeEnd>("endShape");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("startSlope");
    QTest::addColumn<QString>("endSlope");
    QTest::newRow("start Wy. góra, skos 1/1e39")
        << 1e5f << SlopeEnd::ExtendTop << SlopeEnd::ExtendTop << "4"
        << "1e39"
        << "2";
    QTest::newRow("start Wy. dół, skos 1/-1e39")
        << 1e5f << SlopeEnd::ExtendBottom << SlopeEnd::ExtendTop << "4"
        << "-1e39"
        << "2";
    QTest::newRow("end Wy. góra, skos 1/3e38, reach beyond a float")
        << 1e5f << SlopeEnd::SlantTop << SlopeEnd::ExtendTop << "4"
        << "2"
        << "3e38";
    QTest::newRow("end Wy. dół, skos 1/1e39")
        << 1e5f << SlopeEnd::ExtendTop << SlopeEnd::ExtendBottom << "4"
        << "2"
        << "1e39";
    QTest::newRow("slope width 5e120 at R 1 000 000: bottom line not a number")
        << 1e6f << SlopeEnd::ExtendTop << SlopeEnd::ExtendTop << "5e120"
        << "2"
        << "2";
}

// On the thousands of pieces of a huge radius, inputs beyond the float range used to make every
// hatch position search every piece (seconds of work). An end slope whose reach g·n overflows puts
// an end of the top line at infinity: the hatch spacing becomes infinite and no position but the
// first lies on the line. A slope width that overflows leaves a bottom line that is not a
// number, which no hatch line crosses.
void SlopesTest::overflowingInputBounded() {
    QFETCH(float, R);
    QFETCH(SlopeEnd, startShape);
    QFETCH(SlopeEnd, endShape);
    QFETCH(QString, width);
    QFETCH(QString, startSlope);
    QFETCH(QString, endSlope);
    const Alignment a = FactoryAlignment(R);
    const std::string b = width.toStdString(), nS = startSlope.toStdString(),
                      nK = endSlope.toStdString();
    const SlopeInputs in =
        ReadSlopeInputs({"1,5", b, "2", nS, nK}, 3.5, 0, false, startShape, endShape, ',');
    QVERIFY(std::isinf(in.b) || std::isinf(in.a * in.nS) || std::isinf(in.a * in.nK));
    QElapsedTimer timer;
    timer.start();
    SlopeState state;
    RecomputeSlopeLines(a, in, state);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    // The edges of both sides and at most the first hatch line of each.
    std::size_t edges = 0;
    for (float side : {1.0f, -1.0f}) {
        const Side s = BuildSide(a, side * in.a, side * in.w, side * in.b, in);
        QVERIFY(s.hatch.size() <= 1);
        edges += s.top.size() - 1 + s.bottom.size() - 1;
    }
    QVERIFY(state.segments.size() >= edges);
    QVERIFY(state.segments.size() <= edges + 2);
}

// How far x lies from the bottom line: its straight pieces and its fillet arcs, an arc only
// within its own range of azimuths (taken a turn down when it lies above 2π).
static double DistanceToBottom(const SlopeLine& bottom, const PlanPoint& x) {
    double best = std::numeric_limits<double>::infinity();
    const auto segment = [&](const PlanPoint& p, const PlanPoint& q) {
        const double du = q.u - p.u, dv = q.v - p.v, len2 = du * du + dv * dv;
        const double t =
            len2 > 0 ? std::clamp(((x.u - p.u) * du + (x.v - p.v) * dv) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x.u - (p.u + t * du), x.v - (p.v + t * dv)));
    };
    PlanPoint cur = bottom.front().point;
    for (std::size_t k = 1; k + 1 < bottom.size(); ++k) {
        const SlopeVertex& v = bottom[k];
        if (!v.hasFillet) {
            segment(cur, v.point);
            cur = v.point;
            continue;
        }
        segment(cur, {v.fillet.ArcStartU, v.fillet.ArcStartV});
        double from = v.angleFrom, to = v.angleTo;
        while (from > 2 * M_PI)
            from -= 2 * M_PI;
        while (to > 2 * M_PI)
            to -= 2 * M_PI;
        double beta = std::atan2(x.u - v.filletCentreU, x.v - v.filletCentreV);
        if (beta < 0) beta += 2 * M_PI;
        const bool within = from <= to ? from - 1e-9 <= beta && beta <= to + 1e-9
                                       : beta >= from - 1e-9 || beta <= to + 1e-9;
        if (within) {
            best =
                std::min(best, std::fabs(std::hypot(x.u - v.filletCentreU, x.v - v.filletCentreV) -
                                         std::fabs(v.filletRadius)));
        }
        cur = {v.fillet.ArcEndU, v.fillet.ArcEndV};
    }
    segment(cur, bottom.back().point);
    return best;
}

void SlopesTest::hatchEndsOnBottomLine_data() {
    QTest::addColumn<float>("R");
    QTest::addColumn<float>("width");
    QTest::newRow("factory") << 120.0f << 4.0f;
    QTest::newRow("R 100 000") << 1e5f << 4.0f;
    // Fuzzing found these: fillets of the bottom line with radii of the slope's width, whose
    // crossing test took the whole circle from north on (hatch lines ending on phantom points,
    // and seconds per recompute searching them).
    QTest::newRow("R 100 000, slope 30 km wide") << 1e5f << 30000.0f;
    QTest::newRow("R 100 000, slope 1 000 km wide") << 1e5f << 1e6f;
    QTest::newRow("R 100 000, slope 10 000 km wide") << 1e5f << 1e7f;
}

// Every hatch line ends on the bottom line (a short one halfway to it), on both sides; a wide
// slope on a huge radius recomputes in well under the guard's seconds.
void SlopesTest::hatchEndsOnBottomLine() {
    QFETCH(float, R);
    QFETCH(float, width);
    const Alignment a = FactoryAlignment(R);
    SlopeInputs in = FactoryInputs();
    in.b = width;
    QElapsedTimer timer;
    timer.start();
    SlopeState state;
    RecomputeSlopeLines(a, in, state);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    for (const float side : {1.0f, -1.0f}) {
        const Side s = BuildSide(a, side * in.a, side * in.w, side * in.b, in);
        QVERIFY(s.hatch.size() > 10);
        const std::size_t step = std::max<std::size_t>(1, s.hatch.size() / 150);
        for (std::size_t k = 0; k < s.hatch.size(); k += step) {
            const SlopeSegment& h = s.hatch[k];
            const PlanPoint whole{2 * h.b.u - h.a.u, 2 * h.b.v - h.a.v};
            const double tolerance =
                1e-6 * (1 + std::fabs(width) + std::fabs(h.b.u) + std::fabs(h.b.v));
            const double d =
                std::min(DistanceToBottom(s.bottom, h.b), DistanceToBottom(s.bottom, whole));
            QVERIFY2(d < tolerance,
                     qPrintable(QStringLiteral("hatch %1 ends %2 m off").arg(k).arg(d)));
        }
    }
}

void SlopesTest::indexWithoutNumbers_data() {
    QTest::addColumn<QList<QPointF>>("bottom");
    QTest::addColumn<int>("leastFound");     // of the 303 lines
    QTest::addColumn<bool>("northSouthEnd"); // a level line meets (30, 4) alone
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("vertices not a number between numbers")
        << QList<QPointF>{{0, 4},  {10, 4},  {nan, nan}, {20, 4},   {30, 4}, {30.0005, nan},
                          {40, 4}, {nan, 5}, {50, 4},    {60, nan}, {70, -4}}
        << 50 << true;
    QTest::newRow("no vertex a number")
        << QList<QPointF>{{nan, nan}, {nan, nan}, {nan, 1}, {1, nan}} << 0 << false;
    QTest::newRow("infinite vertices")
        << QList<QPointF>{{0, 4}, {inf, 4}, {20, -inf}, {30, 4}, {-inf, inf}, {40, 4}} << 200
        << false;
}

// Pieces that are not all numbers are left out of the index, which still finds exactly the
// crossing of the scan; a north-south piece missing only its second v still gives its first end.
void SlopesTest::indexWithoutNumbers() {
    QFETCH(QList<QPointF>, bottom);
    QFETCH(int, leastFound);
    QFETCH(bool, northSouthEnd);
    SlopeLine line;
    for (const QPointF& p : bottom)
        line.push_back(PlainSlopeVertex({p.x(), p.y()}));
    const CrossingIndex index(CrossingPieces(line));
    std::mt19937 random(777);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::pair<PlanPoint, PlanPoint>> lines = {
        {{25, 4}, {26, 4}}, {{5, 0}, {5, 1}}, {{35, 0}, {36, 1}}};
    for (int k = 0; k < 300; ++k) {
        const PlanPoint p{80 * unit(random) - 5, 20 * unit(random) - 10};
        const double angle = 2 * M_PI * unit(random);
        lines.push_back({p, {p.u + 2 * std::cos(angle), p.v + 2 * std::sin(angle)}});
    }
    int found = 0;
    for (const auto& [s1, s2] : lines) {
        const Crossing scan = NearestCrossing(line, s1, s2);
        std::size_t hint = CrossingIndex::kNoHint;
        for (int pass = 0; pass < 2; ++pass) {
            const Crossing fast = index.Nearest(s1, s2, hint);
            QCOMPARE(fast.found, scan.found);
            if (scan.found) {
                QCOMPARE(fast.point.u, scan.point.u);
                QCOMPARE(fast.point.v, scan.point.v);
            }
        }
        found += scan.found;
    }
    QVERIFY(found >= leastFound);
    if (northSouthEnd) {
        const Crossing x = index.Nearest({25, 4}, {26, 4});
        QVERIFY(x.found);
        QCOMPARE(x.point.u, 30.0);
        QCOMPARE(x.point.v, 4.0);
    }
}

void SlopesTest::polylineSegments() {
    SlopeLine line = Polyline({{0, 0}, {10, 0}, {10, -10}});
    line[1].fillet.Radius = 4;
    FilletSlopeLine(line);
    std::vector<SlopeSegment> segments;
    AppendPolylineSegments(line, segments);
    QCOMPARE(segments.size(), std::size_t(2));
    QVERIFY(Dist(segments[0].a, {0, 0}) < 1e-9 && Dist(segments[0].b, {6, 0}) < 1e-4);
    QVERIFY(Dist(segments[1].a, {6, 0}) < 1e-4 && Dist(segments[1].b, {10, -10}) < 1e-9);
    AppendPolylineSegments({}, segments);
    QCOMPARE(segments.size(), std::size_t(2));
}

void SlopesTest::drawSlopes() {
    RecordingCanvas canvas;
    const GlyphTable glyphs{};
    ViewTransform view;
    view.scale = 100; // 10 pixels per metre
    const DrawContext ctx{canvas, ScreenMap(view, 781, 908), glyphs, ','};
    DrawSlopes(ctx, {{{0, 0}, {10, 0}}, {{-5, 2}, {-5, -3}}}, kSlopeColour);
    const std::vector<std::string> expected{"pen 8421504", "move 390 454", "line 490 454",
                                            "move 340 434", "line 340 484"};
    QCOMPARE(canvas.Log(), expected);
}

QTEST_APPLESS_MAIN(SlopesTest)
#include "test_slopes.moc"
