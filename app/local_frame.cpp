// Moving the design state to a new origin of the local frame: every local coordinate follows.
#include "app/local_frame.h"

#include <cmath>

namespace vz {

namespace {

// Moves a local point, or a local coordinate pair, by (du, dv) in double precision.
void Move(double& u, double& v, double du, double dv) {
    // Moving the origin by (du, dv) lowers every local coordinate by the same amount, so each
    // still names the same survey point: with the origin's u going from 100 to 150, a local u of
    // 20 becomes -30, still survey 120.
    u -= du;
    v -= dv;
}
void Move(PlanPoint& p, double du, double dv) {
    Move(p.u, p.v, du, dv);
}
// 32-bit fields: moved in double, then rounded once.
void Move(float& u, float& v, double du, double dv) {
    // The subtraction happens in double and only the result is rounded to float, once.
    u = static_cast<float>(u - du);
    v = static_cast<float>(v - dv);
}

void Move(ArcBlock& arc, double du, double dv) {
    Move(arc.ArcStartU, arc.ArcStartV, du, dv);
    Move(arc.ArcEndU, arc.ArcEndV, du, dv);
    Move(arc.ArcMidU, arc.ArcMidV, du, dv);
    Move(arc.CentreU, arc.CentreV, du, dv);
}

void Move(Alignment& a, double du, double dv) {
    CurveLayout& l = a.layout;
    Move(l.VertexU, l.VertexV, du, dv);
    Move(l.ArcBlock, du, dv);
    Move(l.Clothoid1EndU, l.Clothoid1EndV, du, dv);
    Move(l.Clothoid1StartU, l.Clothoid1StartV, du, dv);
    Move(l.Clothoid2EndU, l.Clothoid2EndV, du, dv);
    Move(l.Clothoid2StartU, l.Clothoid2StartV, du, dv);
    Move(a.p1, du, dv);
    Move(a.w, du, dv);
    Move(a.p2, du, dv);
}

void Move(SlopeLine& line, double du, double dv) {
    // Each vertex moves its point, its fillet and its fillet's centre alike.
    for (SlopeVertex& vertex : line) {
        Move(vertex.point, du, dv);
        Move(vertex.fillet, du, dv);
        Move(vertex.filletCentreU, vertex.filletCentreV, du, dv);
    }
}

} // namespace

void MoveLocalFrame(DesignState& state, ComputedDesign& adopted, const PlanPoint& origin) {
    // For example, an old origin (0, 0) and a new one (500, -200) give du 500 and dv -200, so a
    // point at (600, 100) becomes (100, 300).
    const double du = origin.u - state.origin.u;
    const double dv = origin.v - state.origin.v;
    // With the same origin, the state and the design are both left untouched.
    if (du == 0 && dv == 0) return;
    state.origin = origin;
    Move(state.view.centreU, state.view.centreV, du, dv);
    Move(state.navigation.dragCentreU, state.navigation.dragCentreV, du, dv);
    Move(state.extents.maxU, state.extents.maxV, du, dv);
    Move(state.extents.minU, state.extents.minV, du, dv);
    Design& d = adopted.design;
    // The design records the new origin as the state does, so the two frames stay alike.
    d.origin = origin;
    Move(d.point1, du, dv);
    Move(d.vertex, du, dv);
    Move(d.point2, du, dv);
    Move(d.alignment, du, dv);
    SlopeState& slopes = adopted.slopes;
    Move(slopes.top, du, dv);
    Move(slopes.bottom, du, dv);
    // Both ends of every slope segment move.
    for (SlopeSegment& s : slopes.segments) {
        Move(s.a, du, dv);
        Move(s.b, du, dv);
    }
}

} // namespace vz
