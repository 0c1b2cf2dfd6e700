// The roadside along a whole route: curbs, slopes and ramps checked against the exact axis.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "design/computed_design.h"
#include "geometry/route.h"
#include "roadside/route_roadside.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

Q_DECLARE_METATYPE(vz::RouteInput)

using namespace vz;
using test::Legs;
using test::RouteInputs;
using test::RouteThrough;

namespace {

// Where a plan point lies against the exact axis: the station of its foot and its signed
// distance (positive to the right in the direction of stationing).
struct Foot {
    double station = 0;
    double offset = 0;
};

// The exact axis sampled every 2 m for a first guess, the foot then found by golden-section
// search on the exact points about the nearest sample.
class AxisProbe {
  public:
    AxisProbe(const ExactAlignment& axis, const PlanPoint& origin) : axis_(axis), origin_(origin) {
        for (double s = axis.StartStation();; s += 2) {
            s = std::min(s, axis.EndStation());
            samples_.push_back(s);
            if (s >= axis.EndStation()) break;
        }
    }
    // p in the route's frame.
    Foot At(const PlanPoint& local) const {
        const PlanPoint p{local.u + origin_.u, local.v + origin_.v};
        double best = std::numeric_limits<double>::infinity(), s0 = samples_.front();
        for (double s : samples_) {
            const double d = Squared(p, axis_.PointAt(s));
            if (d < best) {
                best = d;
                s0 = s;
            }
        }
        double lo = std::max(axis_.StartStation(), s0 - 2.5);
        double hi = std::min(axis_.EndStation(), s0 + 2.5);
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int k = 0; k < 80; ++k) {
            const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
            if (Squared(p, axis_.PointAt(m1)) < Squared(p, axis_.PointAt(m2))) {
                hi = m2;
            } else {
                lo = m1;
            }
        }
        const double s = (lo + hi) / 2;
        const PlanPoint q = axis_.PointAt(s);
        const PlanPoint a = axis_.PointAt(std::max(axis_.StartStation(), s - 0.01));
        const PlanPoint b = axis_.PointAt(std::min(axis_.EndStation(), s + 0.01));
        const double du = b.u - a.u, dv = b.v - a.v, len = std::hypot(du, dv);
        return {s, ((p.u - q.u) * dv - (p.v - q.v) * du) / len};
    }

  private:
    static double Squared(const PlanPoint& a, const PlanPoint& b) {
        return (a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v);
    }
    const ExactAlignment& axis_;
    PlanPoint origin_;
    std::vector<double> samples_;
};

// Routes of 2 to 6 vertices: left and right turns, reverse curves with a tangent between and
// reverse curves meeting at the inflection point.
RouteInput Route(const QString& name) {
    if (name == "2 left")
        return RouteThrough(Legs({0, 0}, 0.3, {350, 420, 380}, {0.6, 0.5}), 250, 120, 120);
    if (name == "3 right")
        return RouteThrough(Legs({0, 0}, 1.2, {350, 400, 380, 360}, {-0.5, -0.7, -0.4}), 300, 150,
                            150);
    if (name == "4 reverse") return test::WindingRoute(4);
    if (name == "6 mixed")
        return RouteThrough(Legs({500, -800}, 2.0, {300, 350, 320, 400, 330, 360, 300},
                                 {0.4, -0.6, -0.5, 0.7, 0.3, -0.4}),
                            220, 110, 110);
    // Reverse curves laid to touch: the tangent between is just as long as the two curves
    // take of it (T2 of the first and T1 of the second, which the legs' length leaves alone).
    const auto touching = [](double between) {
        return RouteThrough(Legs({0, 0}, 0.8, {300, between, 300}, {0.5, -0.5}), 300, 150, 150);
    };
    const RouteLayout apart(touching(400));
    return touching(apart.Curves()[0].T2 + apart.Curves()[1].T1);
}

void AddRoutes() {
    QTest::addColumn<QString>("route");
    for (const char* name : {"2 left", "3 right", "4 reverse", "6 mixed", "2 touching"})
        QTest::newRow(name) << QString(name);
}

// The route typed into a design with every layer on and each vertex's own widening
// (0,5 m, 0, 1 m, … by turns).
ComputedDesign Compute(const RouteInput& route, DesignInputs* typed = nullptr) {
    DesignInputs in = RouteInputs(route);
    const double widenings[] = {0.5, 0, 1.0};
    in.widening = test::Typed(widenings[0], '.');
    for (std::size_t k = 0; k < in.moreVertices.size(); ++k)
        in.moreVertices[k].widening = test::Typed(widenings[(k + 1) % 3], '.');
    in.switches.curbs = in.switches.slopes = in.switches.ramps = true;
    if (typed) *typed = in;
    return ComputeDesign(in);
}

double MainStation(const ExactAlignment& axis, const std::string& name) {
    for (const MainPoint& m : axis.MainPoints())
        if (m.name == name) return m.station;
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

class RouteRoadsideTest : public QObject {
    Q_OBJECT
  private slots:
    void curbsKeepTheirOffsets_data() { AddRoutes(); }
    void curbsKeepTheirOffsets();
    void slopesKeepTheirBand_data() { AddRoutes(); }
    void slopesKeepTheirBand();
    void rampsAtTheirCurves_data() { AddRoutes(); }
    void rampsAtTheirCurves();
    void reverseCurvesTurnThroughLevel();
    void badInputStaysInCorridor_data();
    void badInputStaysInCorridor();
    void overlappingRampsWarn();
};

// Every curb point lies at the half width from the exact axis on the tangents, at the half
// width plus its own vertex's widening on each arc (1 mm), between the two on the clothoids;
// the pieces join without a gap from the route's start to its end. A clothoid's curb is the
// axis clothoid moved by the linear blend of its two end offsets, no true parallel: midway the
// blend of two vectors h long turned by the clothoid's turn τ is h·cos(τ/2) long, up to 6 mm
// short on these curves (1 cm allowed).
void RouteRoadsideTest::curbsKeepTheirOffsets() {
    QFETCH(QString, route);
    DesignInputs in;
    const ComputedDesign cd = Compute(Route(route), &in);
    QVERIFY(cd.Computed());
    const ExactAlignment* axis = cd.ExactAxis();
    QVERIFY(axis);
    const AxisProbe probe(*axis, cd.design.origin);
    const std::vector<RoadsideCurve> curves = RoadsideCurves(cd.design);
    QCOMPARE(curves.size(), in.VertexCount());
    const double h = cd.design.halfWidth;
    for (const int s : {+1, -1}) {
        const std::vector<CurbPiece> pieces = RouteCurbPieces(curves, h, s);
        QVERIFY(probe.At(pieces.front().points.front()).station - axis->StartStation() < 1e-3);
        QVERIFY(axis->EndStation() - probe.At(pieces.back().points.back()).station < 1e-3);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const CurbPiece& piece = pieces[k];
            const double w = in.Vertex(piece.curve).widening.value.value();
            if (k > 0) {
                const PlanPoint &a = pieces[k - 1].points.back(), &b = piece.points.front();
                QVERIFY2(std::hypot(a.u - b.u, a.v - b.v) < 1e-3,
                         qPrintable(QString("gap before piece %1").arg(k)));
            }
            for (const PlanPoint& p : piece.points) {
                const double d = s * probe.At(p).offset;
                const QString where = QString("side %1 piece %2 curve %3: %4")
                                          .arg(s)
                                          .arg(k)
                                          .arg(piece.curve)
                                          .arg(d, 0, 'f', 5);
                switch (piece.kind) {
                case CurbPiece::Kind::Tangent:
                    QVERIFY2(std::fabs(d - h) < 1e-3, qPrintable(where));
                    break;
                case CurbPiece::Kind::Arc:
                    QVERIFY2(std::fabs(d - (h + w)) < 1e-3, qPrintable(where));
                    break;
                case CurbPiece::Kind::Clothoid:
                    QVERIFY2(d > h - 1e-2 && d < h + w + 1e-2, qPrintable(where));
                    break;
                }
            }
        }
    }
}

// The slope lines keep their offsets: every vertex of the top line lies at the slope's
// distance (plus the widening of its curve on the arcs), every vertex of the bottom line the
// slope's width beyond it (each is offset across the chord before it, which turns it by half
// the chord's turn: 1 cm allowed, 2 cm beyond the bottom line's corners); every drawn
// segment, hatch lines included, stays within the band
// of its side. Hatch lines run along the whole route.
void RouteRoadsideTest::slopesKeepTheirBand() {
    QFETCH(QString, route);
    DesignInputs in;
    const ComputedDesign cd = Compute(Route(route), &in);
    QVERIFY(cd.Computed());
    const ExactAlignment* axis = cd.ExactAxis();
    QVERIFY(axis);
    const AxisProbe probe(*axis, cd.design.origin);
    const double a = in.slopeDistance.value.value() + cd.design.halfWidth;
    const double b = in.slopeWidth.value.value();
    const double wMax = 1.0;
    // Between their vertices the lines are chords: a clothoid shorter than 40 m is one chord,
    // longer ones are cut into parts of 20 to 40 m. A hatch line's end on a chord c long lies
    // up to c²/8R off the offset (R 220 the smallest radius of these routes).
    const double sag = 40.0 * 40 / (8 * 220.0);
    // The end shapes reach a·n beyond the ends: points there are left to the end checks.
    const double reach = a * in.startSlope.value.value() + b + 1;
    const auto inner = [&](const Foot& f) {
        return f.station > axis->StartStation() + reach && f.station < axis->EndStation() - reach;
    };
    // The second pass's lines (fill: the left-hand slope).
    for (const SlopeVertex& v : cd.slopes.top) {
        const Foot f = probe.At(v.point);
        if (!inner(f)) continue;
        QVERIFY2(-f.offset > a - 1e-2 && -f.offset < a + wMax + 1e-2,
                 qPrintable(QString::number(f.offset)));
    }
    for (const SlopeVertex& v : cd.slopes.bottom) {
        const Foot f = probe.At(v.point);
        if (!inner(f)) continue;
        QVERIFY2(-f.offset > a + b - 2e-2 && -f.offset < a + b + wMax + 2e-2,
                 qPrintable(QString::number(f.offset)));
    }
    std::size_t across = 0;
    double firstHatch = axis->EndStation(), lastHatch = axis->StartStation();
    for (const SlopeSegment& seg : cd.slopes.segments) {
        const Foot fa = probe.At(seg.a), fb = probe.At(seg.b);
        if (!inner(fa) || !inner(fb)) continue;
        for (const Foot& f : {fa, fb})
            QVERIFY2(std::fabs(f.offset) > a - sag && std::fabs(f.offset) < a + b + wMax + sag,
                     qPrintable(QString("%1 at %2; segment %3 %4 -> %5 %6, offsets %7 %8")
                                    .arg(f.offset)
                                    .arg(f.station)
                                    .arg(seg.a.u)
                                    .arg(seg.a.v)
                                    .arg(seg.b.u)
                                    .arg(seg.b.v)
                                    .arg(fa.offset)
                                    .arg(fb.offset)));
        QVERIFY(fa.offset * fb.offset > 0); // never across the road
        // A whole hatch line: from the top line across the band to the bottom line.
        if (std::fabs(std::fabs(fb.offset) - std::fabs(fa.offset)) > b - 0.05) {
            ++across;
            firstHatch = std::min(firstHatch, fa.station);
            lastHatch = std::max(lastHatch, fa.station);
        }
    }
    const double length = axis->EndStation() - axis->StartStation();
    const double spacing = in.hatchSpacing.value.value();
    // Every other hatch line is whole, on both sides: a quarter of the positions per side.
    QVERIFY2(across > 2 * (length - 2 * reach) / spacing / 2 * 0.9,
             qPrintable(QString::number(across)));
    QVERIFY(firstHatch < axis->StartStation() + reach + 2 * spacing);
    QVERIFY(lastHatch > axis->EndStation() - reach - 2 * spacing);
}

// Each curve's ramps stand at its own main points (route stations): the arc's start and end
// at PŁK and KŁK of that vertex, the ramps within its clothoids; roof 2 % to the arc's 4 %:
// the outer half changes by 6 % (60 m), the inner one by 2 % (20 m).
void RouteRoadsideTest::rampsAtTheirCurves() {
    QFETCH(QString, route);
    const ComputedDesign cd = Compute(Route(route));
    const ExactAlignment* axis = cd.ExactAxis();
    QVERIFY(axis);
    const std::vector<RoadsideCurve> curves = RoadsideCurves(cd.design);
    const std::size_t n = curves.size();
    for (std::size_t k = 0; k < n; ++k) {
        const RoadsideCurve& c = curves[k];
        const auto name = [&](MainPointKind kind) { return MainPointName(kind, k, n); };
        const auto at = [&](float local) { return c.stationBase + static_cast<double>(local); };
        const double pk = MainStation(*axis, name(MainPointKind::PK));
        const double plk = MainStation(*axis, name(MainPointKind::PLK));
        const double klk = MainStation(*axis, name(MainPointKind::KLK));
        const double kk = MainStation(*axis, name(MainPointKind::KK));
        QVERIFY2(std::fabs(at(c.ramps.arcStart) - plk) < 5e-3, qPrintable(QString::number(k)));
        QVERIFY(std::fabs(at(c.ramps.arcEnd) - klk) < 5e-3);
        QVERIFY(at(c.ramps.entryStartStation) >= pk - 5e-3);
        QVERIFY(at(c.ramps.exitEndStation) <= kk + 5e-3);
        QCOMPARE(std::fabs(c.arcCrossFall), 4.0f);
        if (c.before.left == 2 && c.before.right == -2 && plk - pk >= 60) {
            QCOMPARE(c.ramps.entryLength, 60.0f);
            QVERIFY(std::fabs(at(c.ramps.entryStartStation) - (plk - 60)) < 5e-3);
            QVERIFY(std::fabs(at(c.ramps.entryOneWayStation) - (plk - 20)) < 5e-3);
        }
    }
    QVERIFY(RampOverlapText(curves, ',').empty());
}

// Reverse curves meeting at the inflection point: the cross-fall passes from one arc's to the
// other's through a level section; with a tangent between, through the normal section.
void RouteRoadsideTest::reverseCurvesTurnThroughLevel() {
    const std::vector<RoadsideCurve> touching = RoadsideCurves(Compute(Route("2 touching")).design);
    QCOMPARE(touching[0].after.left, 0.0f);
    QCOMPARE(touching[0].after.right, 0.0f);
    QCOMPARE(touching[1].before.left, 0.0f);
    QCOMPARE(touching[1].before.right, 0.0f);
    QVERIFY(touching[0].arcCrossFall * touching[1].arcCrossFall < 0);
    // Each ramp changes 4 % on both halves: 40 m, from its arc towards the inflection point.
    QCOMPARE(touching[0].ramps.exitLength, 40.0f);
    QCOMPARE(touching[1].ramps.entryLength, 40.0f);
    const ComputedDesign apart = Compute(Route("4 reverse"));
    for (const RoadsideCurve& c : RoadsideCurves(apart.design)) {
        QCOMPARE(c.before.left, apart.design.before.left);
        QCOMPARE(c.before.right, apart.design.before.right);
    }
}

// Two plain arcs close together: their ramps, 0.8 of their length beyond each arc, overlap on
// the short tangent between; the warning names both vertices, the drawing keeps both ramps.
void RouteRoadsideTest::overlappingRampsWarn() {
    const RouteInput route =
        RouteThrough(Legs({0, 0}, 0.3, {300, 120, 300}, {0.5, -0.5}), 100, 0, 0);
    const ComputedDesign cd = Compute(route);
    QVERIFY(cd.Computed());
    const std::vector<RoadsideCurve> curves = RoadsideCurves(cd.design);
    QVERIFY(!curves[0].alignment->layout.HasClothoids);
    const std::vector<RampOverlap> overlaps = OverlappingRamps(curves);
    QCOMPARE(overlaps.size(), std::size_t(1));
    QCOMPARE(overlaps[0].first, std::size_t(0));
    const std::string text = DesignWarningText(cd.design, ',');
    QVERIFY2(text.rfind("Rampy łuków W1 i W2 zachodzą na siebie o ", 0) == 0, text.c_str());
    QVERIFY(text.find(',') != std::string::npos);
}

void RouteRoadsideTest::badInputStaysInCorridor_data() {
    QTest::addColumn<RouteInput>("route");
    QTest::addColumn<double>("slopeWidth");
    QTest::addColumn<double>("spacing");
    const auto reverse = [](double between) {
        return RouteThrough(Legs({0, 0}, 0.8, {300, between, 300}, {0.5, -0.5}), 300, 150, 150);
    };
    const RouteLayout apart(reverse(400));
    const double touching = apart.Curves()[0].T2 + apart.Curves()[1].T1;
    QTest::newRow("tangent of 5 mm between reverse curves")
        << reverse(touching + 0.005) << 4.0 << 2.0;
    QTest::newRow("tangent of 0,5 m between reverse curves")
        << reverse(touching + 0.5) << 4.0 << 2.0;
    QTest::newRow("R 100 000 at three vertices")
        << RouteThrough(Legs({0, 0}, 0.3, {4000, 4000, 4000, 4000}, {0.02, -0.02, 0.02}), 100000,
                        3000, 3000)
        << 4.0 << 2.0;
    QTest::newRow("slope 10 000 km wide") << test::WindingRoute(3) << 1e7 << 2.0;
    std::vector<double> legs(51, 392.0), turns;
    for (int k = 0; k < 50; ++k)
        turns.push_back(k % 2 == 0 ? 0.5 : -0.5);
    QTest::newRow("hatching 0,01 m on 20 km")
        << RouteThrough(Legs({}, 0.8, legs, turns), 300, 150, 150) << 4.0 << 0.01;
}

// Bad input along a route: every end of every drawn slope segment is a finite point within the
// route's corridor: the exact axis ± the slope's far edge (its distance, width and the
// largest widening), the end shapes' reach, the chords' sag and the mitre of the bottom line's
// corners.
void RouteRoadsideTest::badInputStaysInCorridor() {
    QFETCH(RouteInput, route);
    QFETCH(double, slopeWidth);
    QFETCH(double, spacing);
    DesignInputs in = RouteInputs(route);
    in.slopeWidth = test::Typed(slopeWidth, '.');
    in.hatchSpacing = test::Typed(spacing, '.');
    in.widening = test::Typed(1.0, '.');
    in.switches.slopes = true;
    const ComputedDesign cd = ComputeDesign(in);
    QVERIFY2(cd.Computed(), InvalidDesignText(cd.design, ',').c_str());
    const ExactAlignment* axis = cd.ExactAxis();
    QVERIFY(axis);
    // The axis as a polyline of chords 50 m long (in the route's frame): at R 300 a chord lies
    // 1,05 m inside the arc.
    std::vector<PlanPoint> chords;
    const PlanPoint o = cd.design.origin;
    for (double s = axis->StartStation();; s += 50) {
        s = std::min(s, axis->EndStation());
        const PlanPoint p = axis->PointAt(s);
        chords.push_back({p.u - o.u, p.v - o.v});
        if (s >= axis->EndStation()) break;
    }
    const double a = in.slopeDistance.value.value() + cd.design.halfWidth;
    const double reach = a * std::max(in.startSlope.value.value(), in.endSlope.value.value());
    // The bottom line's corners are mitred: at a corner between chords turned by δ it lies
    // b / cos(δ/2) from the top line, with δ up to 40 m / R (clothoid chords on the smallest
    // radius) — 2 parts in 1000 of a slope 10 000 km wide.
    float R = route.vertices.front().radius;
    for (const RouteVertex& v : route.vertices)
        R = std::min(R, v.radius);
    const double mitre = slopeWidth * (1 / std::cos(20.0 / R) - 1);
    const double corridor =
        a + slopeWidth + mitre + 1.0 + reach + 40.0 * 40 / (8 * 300) + 1.05 + 0.01;
    const auto distance = [&](const PlanPoint& p) {
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t k = 1; k < chords.size(); ++k) {
            const PlanPoint &u = chords[k - 1], &v = chords[k];
            const double du = v.u - u.u, dv = v.v - u.v, l2 = du * du + dv * dv;
            const double t =
                l2 > 0 ? std::clamp(((p.u - u.u) * du + (p.v - u.v) * dv) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(p.u - u.u - t * du, p.v - u.v - t * dv));
        }
        return best;
    };
    QVERIFY(cd.slopes.segments.size() > 100);
    for (const SlopeSegment& seg : cd.slopes.segments) {
        for (const PlanPoint& p : {seg.a, seg.b}) {
            QVERIFY(std::isfinite(p.u) && std::isfinite(p.v));
            const double d = distance(p);
            QVERIFY2(d <= corridor, qPrintable(QString("(%1, %2) %3 m off the axis")
                                                   .arg(p.u, 0, 'f', 3)
                                                   .arg(p.v, 0, 'f', 3)
                                                   .arg(d, 0, 'f', 3)));
        }
    }
}

QTEST_APPLESS_MAIN(RouteRoadsideTest)
#include "test_route_roadside.moc"
