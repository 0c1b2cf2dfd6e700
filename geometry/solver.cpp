// The transition-curve solver: lays clothoid – arc – clothoid into the tangent polygon.
#include "geometry/solver.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

namespace vz {

namespace {

using Ext = long double;

constexpr Ext kPi = std::numbers::pi_v<Ext>;

enum class Variant { General, Tangent1Vertical, Tangent2Vertical };

// What a case of the tangent polygon fixes: its label, the letter of the centre, the turn
// and which of the four candidate centres of TangentCircleCentres lies inside both tangents.
struct CaseOutcome {
    int number;
    char letter;
    bool rightTurn;
    std::size_t centre;
};

// Conditions of a general case: the sign of m1 (−1: m1 ≤ 0, +1: m1 > 0, 0: m1 ≥ 0), then
// +1 for "greater than" and −1 for "less than": m2 against m1, u2 against uW, u1 against uW.
struct GeneralCase {
    int m1Sign;
    int m2Side;
    int u2Side;
    int u1Side;
    CaseOutcome outcome;
};

constexpr std::array<GeneralCase, 16> kGeneralCases{{
    {-1, +1, +1, -1, {1, 'N', false, 0}},
    {-1, +1, -1, -1, {2, 'W', true, 2}},
    {-1, -1, +1, -1, {3, 'S', true, 1}},
    {-1, -1, -1, -1, {4, 'E', false, 3}},
    {+1, -1, +1, -1, {5, 'S', true, 1}},
    {+1, +1, +1, -1, {6, 'N', false, 0}},
    {+1, -1, -1, -1, {7, 'E', false, 3}},
    {+1, +1, -1, -1, {8, 'W', true, 2}},
    {-1, +1, +1, +1, {9, 'E', true, 3}},
    {-1, -1, -1, +1, {10, 'N', true, 0}},
    {-1, +1, -1, +1, {11, 'S', false, 1}},
    {-1, -1, +1, +1, {12, 'W', false, 2}},
    {0, +1, +1, +1, {13, 'E', true, 3}},
    {0, -1, -1, +1, {14, 'N', true, 0}},
    {0, +1, -1, +1, {15, 'S', false, 1}},
    {0, -1, +1, +1, {16, 'W', false, 2}},
}};

// Conditions of a north-south case: the v of the vertical tangent's outer point against vW,
// then the u of the other tangent's outer point against uW (+1 greater, −1 less).
struct VerticalCase {
    int vSide;
    int uSide;
    CaseOutcome outcome;
};

// Tangent 1 north-south: v1 against vW (−1 heading north), u2 against uW.
constexpr std::array<VerticalCase, 4> kTangent1VerticalCases{{
    {-1, +1, {1, 'S', true, 1}},
    {-1, -1, {2, 'W', false, 2}},
    {+1, -1, {3, 'N', true, 0}},
    {+1, +1, {4, 'E', false, 3}},
}};

// Tangent 2 north-south: v2 against vW (+1 heading north), u1 against uW.
constexpr std::array<VerticalCase, 4> kTangent2VerticalCases{{
    {+1, -1, {1, 'N', false, 0}},
    {+1, +1, {2, 'E', true, 3}},
    {-1, +1, {3, 'S', false, 1}},
    {-1, -1, {4, 'W', true, 2}},
}};

bool OnSide(double a, double b, int side) {
    return side > 0 ? a > b : a < b;
}

bool M1SignHolds(double m1, int sign) {
    if (sign < 0) return m1 <= 0;
    if (sign > 0) return m1 > 0;
    return m1 >= 0;
}

// The tangent polygon as every case of one variant sees it.
struct Polygon {
    Variant variant = Variant::General;
    float u1 = 0, v1 = 0, uW = 0, vW = 0, u2 = 0, v2 = 0;
    float R = 0;
    Line t1, t2; // a north-south tangent keeps the zero line
    CircleCentres centres;
    float alpha = 0;
};

Ext WrapToHalfTurn(Ext a) {
    if (a > kPi) return a - 2 * kPi;
    if (a <= -kPi) return a + 2 * kPi;
    return a;
}

// Unsigned turn angle at W between the directions P1→W and W→P2, from the slopes of the
// tangents (or the exact north/south direction of a north-south tangent).
float DeflectionAngle(const Polygon& pg) {
    Ext d1 = 0;
    Ext d2 = 0;
    if (pg.variant == Variant::Tangent1Vertical) {
        d1 = pg.v1 < pg.vW ? kPi / 2 : 3 * kPi / 2;
    } else {
        d1 = std::atan(static_cast<Ext>(pg.t1.m)) + (pg.u1 > pg.uW ? kPi : 0);
    }
    if (pg.variant == Variant::Tangent2Vertical) {
        d2 = pg.v2 > pg.vW ? kPi / 2 : 3 * kPi / 2;
    } else {
        d2 = std::atan(static_cast<Ext>(pg.t2.m)) + (pg.u2 < pg.uW ? kPi : 0);
    }
    return static_cast<float>(std::fabs(WrapToHalfTurn(d2 - d1)));
}

// Arc angle of point p seen from centre c: an azimuth for a right turn, an angle counted
// counter-clockwise from +v for a left turn.
float AngleSeen(double cu, double cv, double pu, double pv, bool rightTurn) {
    const Ext du = static_cast<Ext>(pu) - cu;
    const Ext dv = static_cast<Ext>(pv) - cv;
    return static_cast<float>(rightTurn ? std::atan2(du, dv) : std::atan2(-du, dv));
}

// Angles, length and middle point of the arc from its centre, start, end and turn. A correct
// arc turns through at most the deflection angle, less than half a turn: the difference of
// the two angles is taken into (−π, π], and a negative one — an arc shortened to nothing whose
// rounded ends cross — is an arc of length 0, not a full circle.
void ShapeArc(ArcBlock& arc, float R) {
    const float start =
        AngleSeen(arc.CentreU, arc.CentreV, arc.ArcStartU, arc.ArcStartV, arc.RightTurn);
    const float end = AngleSeen(arc.CentreU, arc.CentreV, arc.ArcEndU, arc.ArcEndV, arc.RightTurn);
    Ext central = WrapToHalfTurn(static_cast<Ext>(end) - start);
    if (central < 0) central = 0;
    arc.ArcStartAngle = start;
    arc.ArcEndAngle = static_cast<float>(start + central);
    arc.ArcLength = static_cast<float>((arc.ArcEndAngle - arc.ArcStartAngle) * R);
    const float mid = static_cast<float>((arc.ArcStartAngle + arc.ArcEndAngle) / 2);
    const float cu = static_cast<float>(arc.CentreU);
    const float cv = static_cast<float>(arc.CentreV);
    const PlanPoint slk = arc.RightTurn ? PolarPointClockwise(cu, cv, R, mid)
                                        : PolarPointCounterClockwise(cu, cv, R, mid);
    arc.ArcMidU = slk.u;
    arc.ArcMidV = slk.v;
}

std::string CaseLabel(Variant variant, int number) {
    std::string label = std::to_string(number);
    if (variant == Variant::Tangent1Vertical) label += " 1Pion";
    if (variant == Variant::Tangent2Vertical) label += " 2Pion";
    return label;
}

// The candidate centres with index 1 and 3 lie east of a north-south tangent, 0 and 2 west.
bool CentreEastOfVertical(std::size_t centre) {
    return centre == 1 || centre == 3;
}

// Foot of the perpendicular from the centre on a tangent; on a north-south tangent the point
// level with the centre, R towards the tangent.
PlanPoint TangentPoint(const Polygon& pg, bool northSouth, const Line& line, const PlanPoint& c,
                       std::size_t centre) {
    if (northSouth) {
        const Ext toTangent = CentreEastOfVertical(centre) ? -pg.R : pg.R;
        return {static_cast<double>(c.u + toTangent), c.v};
    }
    return PerpendicularFoot(static_cast<float>(line.m), static_cast<float>(line.b),
                             static_cast<float>(c.u), static_cast<float>(c.v));
}

// The plain circular arc of radius R touching both tangents.
void LayPlainArc(const Polygon& pg, const CaseOutcome& c, CurveLayout& layout) {
    ArcBlock& arc = layout.ArcBlock;
    const PlanPoint centre = pg.centres[c.centre];
    const PlanPoint f1 =
        TangentPoint(pg, pg.variant == Variant::Tangent1Vertical, pg.t1, centre, c.centre);
    const PlanPoint f2 =
        TangentPoint(pg, pg.variant == Variant::Tangent2Vertical, pg.t2, centre, c.centre);
    arc.CaseLabel = CaseLabel(pg.variant, c.number);
    arc.CentreQuadrant = c.letter;
    arc.RightTurn = c.rightTurn;
    arc.CentreU = centre.u;
    arc.CentreV = centre.v;
    arc.ArcStartU = f1.u;
    arc.ArcStartV = f1.v;
    arc.ArcEndU = f2.u;
    arc.ArcEndV = f2.v;
    ShapeArc(arc, pg.R);
    arc.TangentT =
        PointDistanceSingle(pg.uW, pg.vW, static_cast<float>(f1.u), static_cast<float>(f1.v));
    arc.ExternalB = PointDistanceSingle(pg.uW, pg.vW, static_cast<float>(centre.u),
                                        static_cast<float>(centre.v)) -
                    pg.R;
    arc.DeflectionAngle = pg.alpha;
}

struct SolveState {
    float a1 = 0;
    float a2 = 0;
    CriteriaInput criteria;
    SolverResult result;
};

// The transition curve clothoid – shortened arc – clothoid for one case, replacing its plain
// arc; the clothoid parameters are first held within the admissible range.
void LayTransitionCurve(const Polygon& pg, const CaseOutcome& c, SolveState& st,
                        const MessageSink& notify) {
    if (!(st.a1 > 0.01 && st.a2 > 0.01)) return;
    CurveLayout& layout = st.result.layout;

    st.criteria.gamma = pg.alpha;
    const CriteriaRange range = EvaluateCriteria(st.criteria);
    st.result.criteriaEvaluated = true;
    st.result.criteriaRange = range;
    if (st.criteria.onlyCheck) {
        // The criteria only check A: A1 and A2 stand as given while both clothoids together
        // turn within the deflection, A1²/(2R²) + A2²/(2R²) ≤ α, i.e. A1² + A2² ≤ 2·W6² with
        // W6 = R·√α (its range without the other criteria). Beyond that W6 limits each, as
        // it does the range, which always leaves a pair that fits.
        CriteriaInput geometric = st.criteria;
        geometric.useW1 = geometric.useW2 = geometric.useW3 = geometric.useW4 = geometric.useW5 =
            false;
        const float w6 = EvaluateCriteria(geometric).Amax;
        const Ext a1 = st.a1, a2 = st.a2, limit = w6;
        if (!(a1 * a1 + a2 * a2 <= 2 * limit * limit)) {
            if (st.a1 > w6) st.a1 = w6;
            if (st.a2 > w6) st.a2 = w6;
        }
    } else {
        if (st.a1 < range.Amin) st.a1 = range.Amin;
        if (st.a2 < range.Amin) st.a2 = range.Amin;
        if (st.a1 > range.Amax) st.a1 = range.Amax;
        if (st.a2 > range.Amax) st.a2 = range.Amax;
        if (range.Amin > range.Amax) st.a1 = st.a2 = 0;
    }
    layout.AMin = range.Amin;
    layout.AMax = range.Amax;
    if (st.a1 <= 0.01 || st.a2 <= 0.01) return;

    const ClothoidElements e1 = ComputeClothoidElements(pg.R, st.a1);
    const ClothoidElements e2 = ComputeClothoidElements(pg.R, st.a2);

    // Directions of the clothoid frames: tangent 1 towards W, and from P2 towards W.
    double theta1 = 0;
    double theta2 = 0;
    if (pg.variant == Variant::Tangent1Vertical) {
        theta1 = static_cast<double>(pg.v1 < pg.vW ? kPi / 2 : 3 * kPi / 2);
    } else {
        theta1 = DirectionAngleSingle(pg.u1, pg.v1, pg.uW, pg.vW);
    }
    if (pg.variant == Variant::Tangent2Vertical) {
        theta2 = static_cast<double>(pg.v2 > pg.vW ? 3 * kPi / 2 : kPi / 2);
    } else {
        theta2 = static_cast<double>(DirectionAngleSingle(pg.uW, pg.vW, pg.u2, pg.v2) + kPi);
    }

    // Trial clothoid starts on the tangents at distance T from W, and the arc centres they
    // would give.
    const Ext q1u = pg.uW - e1.T * std::cos(static_cast<Ext>(theta1));
    const Ext q1v = pg.vW - e1.T * std::sin(static_cast<Ext>(theta1));
    const Ext q2u = pg.uW + e2.T * std::cos(theta2 - kPi);
    const Ext q2v = pg.vW + e2.T * std::sin(theta2 - kPi);
    const float side1 = c.rightTurn ? -1.0f : 1.0f;
    const PlanPoint m1 =
        PlaceLocalPoint(static_cast<float>(q1u), static_cast<float>(q1v), static_cast<float>(e1.Xs),
                        side1 * static_cast<float>(e1.Ys), static_cast<float>(theta1));
    const PlanPoint m2 =
        PlaceLocalPoint(static_cast<float>(q2u), static_cast<float>(q2v), static_cast<float>(e2.Xs),
                        -side1 * static_cast<float>(e2.Ys), static_cast<float>(theta2));

    // The centre: where the parallels of the tangents through the trial centres meet.
    PlanPoint centre;
    const Ext inward = CentreEastOfVertical(c.centre) ? 1 : -1;
    if (pg.variant == Variant::Tangent1Vertical) {
        const Ext cu = pg.uW + inward * e1.Ys;
        centre = {static_cast<double>(cu),
                  static_cast<double>(pg.t2.m * cu + (m2.v - static_cast<Ext>(pg.t2.m) * m2.u))};
    } else if (pg.variant == Variant::Tangent2Vertical) {
        const Ext cu = pg.uW + inward * e2.Ys;
        centre = {static_cast<double>(cu),
                  static_cast<double>(pg.t1.m * cu + (m1.v - static_cast<Ext>(pg.t1.m) * m1.u))};
    } else {
        const LineIntersection x =
            IntersectLines(static_cast<float>(pg.t1.m),
                           static_cast<float>(m1.v - static_cast<Ext>(pg.t1.m) * m1.u),
                           static_cast<float>(pg.t2.m),
                           static_cast<float>(m2.v - static_cast<Ext>(pg.t2.m) * m2.u), notify);
        if (!x.found) return; // no centre for the clothoids: the plain arc stands
        centre = {x.u, x.v};
    }

    // Clothoid starts: the trial starts moved along their tangents by the offset that brings
    // each trial centre onto the centre.
    const PlanPoint pk1{static_cast<double>(q1u + (centre.u - m1.u)),
                        static_cast<double>(q1v + (centre.v - m1.v))};
    const PlanPoint kk2{static_cast<double>(q2u + (centre.u - m2.u)),
                        static_cast<double>(q2v + (centre.v - m2.v))};

    const float pk1u = static_cast<float>(pk1.u), pk1v = static_cast<float>(pk1.v);
    const float kk2u = static_cast<float>(kk2.u), kk2v = static_cast<float>(kk2.v);
    const float l1 = static_cast<float>(e1.L);
    const float l2 = static_cast<float>(e2.L);
    const float th1 = static_cast<float>(theta1);
    const float th2 = static_cast<float>(theta2);
    const PlanPoint plk = c.rightTurn ? ClothoidPointMirrored(pk1u, pk1v, th1, st.a1, l1)
                                      : ClothoidPoint(pk1u, pk1v, th1, st.a1, l1);
    const PlanPoint klk = c.rightTurn ? ClothoidPoint(kk2u, kk2v, th2, st.a2, l2)
                                      : ClothoidPointMirrored(kk2u, kk2v, th2, st.a2, l2);

    layout.Clothoid1 = e1;
    layout.Clothoid2 = e2;
    layout.Clothoid1EndU = plk.u;
    layout.Clothoid1EndV = plk.v;
    layout.Clothoid2EndU = klk.u;
    layout.Clothoid2EndV = klk.v;
    layout.Clothoid1StartU = pk1.u;
    layout.Clothoid1StartV = pk1.v;
    layout.Clothoid2StartU = kk2.u;
    layout.Clothoid2StartV = kk2.v;
    layout.Clothoid1Mirrored = c.rightTurn;
    layout.Clothoid2Mirrored = !c.rightTurn;
    layout.Tangent1Direction = theta1;
    layout.Tangent2Direction = theta2;

    // The shortened arc between the clothoid ends; TangentT, ExternalB and the deflection
    // angle stay those of the plain arc.
    ArcBlock& arc = layout.ArcBlock;
    arc.CentreU = centre.u;
    arc.CentreV = centre.v;
    arc.Radius = pg.R;
    arc.ArcStartU = plk.u;
    arc.ArcStartV = plk.v;
    arc.ArcEndU = klk.u;
    arc.ArcEndV = klk.v;
    ShapeArc(arc, pg.R);

    layout.Tangent1Length = PointDistanceSingle(pg.uW, pg.vW, pk1u, pk1v);
    layout.Tangent2Length = PointDistanceSingle(pg.uW, pg.vW, kk2u, kk2v);
    layout.HasClothoids = true;
}

SolverResult Solve(Variant variant, float u1, float v1, float uW, float vW, float u2, float v2,
                   float R, float A1, float A2, const CriteriaInput& criteria,
                   const MessageSink& notify) {
    Polygon pg;
    pg.variant = variant;
    pg.u1 = u1;
    pg.v1 = v1;
    pg.uW = uW;
    pg.vW = vW;
    pg.u2 = u2;
    pg.v2 = v2;
    pg.R = R;
    const bool hasLine1 = LineThroughPoints(u1, v1, uW, vW, pg.t1);
    const bool hasLine2 = LineThroughPoints(uW, vW, u2, v2, pg.t2);
    // Every tangent the variant does not treat as north-south must have a slope; without it
    // (both tangents north-south, or a tangent with no extent) no case can be decided.
    const bool slopesKnown = (variant == Variant::Tangent1Vertical || hasLine1) &&
                             (variant == Variant::Tangent2Vertical || hasLine2);
    pg.centres = TangentCircleCentres(u1, v1, uW, vW, uW, vW, u2, v2, R);
    pg.alpha = DeflectionAngle(pg);

    SolveState st;
    st.a1 = A1;
    st.a2 = A2;
    st.criteria = criteria;
    CurveLayout& layout = st.result.layout;
    layout.HasClothoids = false;
    layout.ArcBlock.Radius = R;
    layout.VertexU = uW;
    layout.VertexV = vW;

    const auto run = [&](const CaseOutcome& c) {
        st.result.matchedCase = true;
        LayPlainArc(pg, c, layout);
        LayTransitionCurve(pg, c, st, notify);
    };
    if (!slopesKnown) {
        st.result.matchedCase = false;
    } else if (variant == Variant::General) {
        for (const GeneralCase& k : kGeneralCases) {
            if (M1SignHolds(pg.t1.m, k.m1Sign) && OnSide(pg.t2.m, pg.t1.m, k.m2Side) &&
                OnSide(u2, uW, k.u2Side) && OnSide(u1, uW, k.u1Side)) {
                run(k.outcome);
            }
        }
    } else {
        const bool first = variant == Variant::Tangent1Vertical;
        for (const VerticalCase& k : first ? kTangent1VerticalCases : kTangent2VerticalCases) {
            if (OnSide(first ? v1 : v2, vW, k.vSide) && OnSide(first ? u2 : u1, uW, k.uSide)) {
                run(k.outcome);
            }
        }
    }

    if (st.result.matchedCase) {
        layout.HasArc = R > 0.1;
    } else {
        // No curve: the axis is the tangent polygon itself, turning at W.
        ArcBlock& arc = layout.ArcBlock;
        arc.ArcStartU = arc.ArcEndU = arc.ArcMidU = arc.CentreU = uW;
        arc.ArcStartV = arc.ArcEndV = arc.ArcMidV = arc.CentreV = vW;
        layout.HasArc = false;
    }
    return st.result;
}

} // namespace

SolverResult SolveGeneral(float u1, float v1, float uW, float vW, float u2, float v2, float R,
                          float A1, float A2, const CriteriaInput& criteria,
                          const MessageSink& notify) {
    return Solve(Variant::General, u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
}

SolverResult SolveTangent1Vertical(float u1, float v1, float uW, float vW, float u2, float v2,
                                   float R, float A1, float A2, const CriteriaInput& criteria,
                                   const MessageSink& notify) {
    return Solve(Variant::Tangent1Vertical, u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
}

SolverResult SolveTangent2Vertical(float u1, float v1, float uW, float vW, float u2, float v2,
                                   float R, float A1, float A2, const CriteriaInput& criteria,
                                   const MessageSink& notify) {
    return Solve(Variant::Tangent2Vertical, u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
}

SolverResult SolveTransitionCurve(float u1, float v1, float uA, float vA, float uB, float vB,
                                  float u2, float v2, float R, float A1, float A2,
                                  const CriteriaInput& criteria, const MessageSink& notify) {
    const LineIntersection x = IntersectSegmentLines(u1, v1, uA, vA, uB, vB, u2, v2);
    // Lines that do not meet (collinear tangents) turn at their common inner end.
    const double wu = x.found ? x.u : (static_cast<double>(uA) + uB) / 2;
    const double wv = x.found ? x.v : (static_cast<double>(vA) + vB) / 2;
    const float uW = static_cast<float>(wu);
    const float vW = static_cast<float>(wv);
    if (std::fabs(u1 - wu) < 0.01) {
        return SolveTangent1Vertical(u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
    }
    if (std::fabs(wu - u2) < 0.01) {
        return SolveTangent2Vertical(u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
    }
    return SolveGeneral(u1, v1, uW, vW, u2, v2, R, A1, A2, criteria, notify);
}

} // namespace vz
