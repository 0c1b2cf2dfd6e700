// The factory design and its alignment laid out as every redraw does, for tests and benchmarks.
#pragma once

#include "geometry/criteria.h"
#include "geometry/plane.h"
#include "geometry/solver.h"
#include "geometry/stationing.h"

namespace vz::test {

// Punkt 1, the vertex W and Punkt 2 of the factory design: a right turn.
inline constexpr PlanPoint kFactoryP1{-181.58, -265.32};
inline constexpr PlanPoint kFactoryW{-5.56, 47.50};
inline constexpr PlanPoint kFactoryP2{87.56, 75.08};

// The tangent polygon: Punkt 1, the vertex W, Punkt 2.
struct TangentPolygon {
    PlanPoint p1, w, p2;
};

inline constexpr TangentPolygon kFactoryPolygon{kFactoryP1, kFactoryW, kFactoryP2};

// The polygon reflected in the v axis (u → −u): the factory right turn becomes a left turn.
constexpr TangentPolygon Mirrored(const TangentPolygon& g) {
    return {{-g.p1.u, g.p1.v}, {-g.w.u, g.w.v}, {-g.p2.u, g.p2.v}};
}

// The factory inputs of the design criteria with radius R and every criterion W1..W6 on
// (gamma stays 0: the solver sets it to the deflection angle).
inline CriteriaInput FactoryCriteria(float R = 120) {
    CriteriaInput c;
    c.V = 50;
    c.R = R;
    c.k = 0.5f;
    c.p = 0.009f;
    c.b = 3;
    c.i = 0.05f;
    c.Hmin = 0.5f;
    c.Hmax = 2.5f;
    c.useW1 = c.useW2 = c.useW3 = c.useW4 = c.useW5 = c.useW6 = true;
    return c;
}

// The solver as the redraw calls it: every coordinate rounded to 32 bits, the vertex passed
// as both inner ends.
inline SolverResult SolveAsRedraw(const TangentPolygon& g, float R, float A1, float A2,
                                  const CriteriaInput& criteria) {
    const auto f = [](double x) { return static_cast<float>(x); };
    return SolveTransitionCurve(f(g.p1.u), f(g.p1.v), f(g.w.u), f(g.w.v), f(g.w.u), f(g.w.v),
                                f(g.p2.u), f(g.p2.v), R, A1, A2, criteria);
}

// The same with the factory criteria of radius R.
inline SolverResult SolveAsRedraw(const TangentPolygon& g, float R, float A1, float A2) {
    return SolveAsRedraw(g, R, A1, A2, FactoryCriteria(R));
}

// Where Punkt 1 and Punkt 2 of the laid-out alignment stand: where they were typed, or, as the
// redraw has them, moved out to 10 m beyond a curve end that lies farther from the vertex.
enum class TangentEnds { Typed, Extended };

// The alignment of the polygon g solved with the factory criteria of radius R, stationed from
// Punkt 1 at station 0; by default with its tangent ends extended, as every redraw lays it out.
inline Alignment LayOut(const TangentPolygon& g, float R, float A1, float A2,
                        TangentEnds ends = TangentEnds::Extended) {
    const Alignment stationed =
        AssignStations(SolveAsRedraw(g, R, A1, A2).layout, g.p1, g.w, g.p2, 0.0);
    return ends == TangentEnds::Extended ? ExtendTangentEnds(stationed) : stationed;
}

// The factory design laid out as every redraw does, with radius R and A1 = A2 = 100.
inline Alignment FactoryAlignment(float R = 120) {
    return LayOut(kFactoryPolygon, R, 100, 100);
}

} // namespace vz::test
