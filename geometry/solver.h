// The transition-curve solver: lays clothoid – arc – clothoid into the tangent polygon.
#pragma once

#include "geometry/criteria.h"
#include "geometry/curve_layout.h"
#include "geometry/plane.h"

namespace vz {

struct SolverResult {
    // Every main point, the arc, both clothoids and the flags telling which exist. Station
    // fields are zero until AssignStations fills them.
    CurveLayout layout;
    // A case of the tangent polygon applied. When none does (collinear or folded-back
    // tangents, both tangents north-south, a tangent without extent) no curve exists:
    // HasArc and HasClothoids are false, the arc's start, end, middle and centre are the
    // vertex, the deflection angle is 0, and the axis runs along the tangents through it.
    bool matchedCase = false;
    // The clothoid parameters were limited (both requested A above 0.01): the criteria were
    // evaluated with gamma = the deflection angle, giving this range (also in AMin, AMax).
    bool criteriaEvaluated = false;
    CriteriaRange criteriaRange;
};

// Lays the curve of radius R with clothoid parameters A1, A2 into tangent 1, the segment
// (u1, v1)–(uA, vA), and tangent 2, the segment (uB, vB)–(u2, v2); the plan passes the vertex
// as both inner ends. A1 or A2 at most 0.01 asks for a plain arc. Otherwise A1 and A2 are
// held within EvaluateCriteria of a copy of `criteria` whose gamma is the deflection angle
// (an empty range removes the clothoids); the caller's record is not changed. When
// `criteria.onlyCheck` is set, the range is still evaluated and reported, but A1 and A2 are
// taken as given while the two clothoids fit the deflection angle (A1² + A2² ≤ 2·(R·√α)²);
// a pair that does not fit is held below W6, each A at most R·√α.
//
// The vertex is the intersection of the two lines (when they do not meet, the middle of the
// two inner ends). Its case in the tangent polygon decides the centre, the turn and the
// record's CaseLabel and CentreQuadrant; a tangent running north-south (u of its ends within
// 0.01) is solved by its own variant. Where two cases apply the later one's results stand.
//
// `notify` receives kParallelLinesMessage when the parallels that carry the arc centre of a
// transition curve do not meet; that case keeps its plain arc.
SolverResult SolveTransitionCurve(float u1, float v1, float uA, float vA, float uB, float vB,
                                  float u2, float v2, float R, float A1, float A2,
                                  const CriteriaInput& criteria, const MessageSink& notify = {});

// The three variants on the 32-bit vertex W: both tangents with a slope; tangent 1
// (P1–W) north-south; tangent 2 (W–P2) north-south. SolveTransitionCurve picks one.
SolverResult SolveGeneral(float u1, float v1, float uW, float vW, float u2, float v2, float R,
                          float A1, float A2, const CriteriaInput& criteria,
                          const MessageSink& notify = {});
SolverResult SolveTangent1Vertical(float u1, float v1, float uW, float vW, float u2, float v2,
                                   float R, float A1, float A2, const CriteriaInput& criteria,
                                   const MessageSink& notify = {});
SolverResult SolveTangent2Vertical(float u1, float v1, float uW, float vW, float u2, float v2,
                                   float R, float A1, float A2, const CriteriaInput& criteria,
                                   const MessageSink& notify = {});

} // namespace vz
