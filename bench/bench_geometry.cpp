// Benchmark of the geometry each redraw and pan step recomputes: solver, stations, axis points.
#include <benchmark/benchmark.h>

#include "geometry/criteria.h"
#include "geometry/solver.h"
#include "geometry/stationing.h"

namespace {

using namespace vz;

// The design the program starts with.
const PlanPoint kP1{-181.58, -265.32};
const PlanPoint kW{-5.56, 47.50};
const PlanPoint kP2{87.56, 75.08};
constexpr float kR = 120;
constexpr float kA = 100;
constexpr int kPoints = 1000;

CriteriaInput FactoryCriteria() {
    CriteriaInput c;
    c.V = 50;
    c.R = kR;
    c.k = 0.5f;
    c.p = 0.009f;
    c.b = 3.0f;
    c.i = 0.05f;
    c.Hmin = 0.5f;
    c.Hmax = 2.5f;
    c.useW1 = c.useW2 = c.useW3 = c.useW4 = c.useW5 = c.useW6 = true;
    return c;
}

SolverResult SolveFactory(const CriteriaInput& criteria) {
    const auto f = [](double x) { return static_cast<float>(x); };
    return SolveTransitionCurve(f(kP1.u), f(kP1.v), f(kW.u), f(kW.v), f(kW.u), f(kW.v), f(kP2.u),
                                f(kP2.v), kR, kA, kA, criteria);
}

Alignment StationFactory(const CriteriaInput& criteria) {
    return AssignStations(SolveFactory(criteria).layout, kP1, kW, kP2, 0.0);
}

// Points spread over the whole axis, as the drawing layers sample it.
void SamplePoints(const Alignment& a) {
    for (int k = 0; k < kPoints; ++k) {
        benchmark::DoNotOptimize(PointAtStation(a, a.endStation * k / (kPoints - 1)));
    }
}

void BM_SolveStationsAndPoints(benchmark::State& state) {
    const CriteriaInput criteria = FactoryCriteria();
    for (auto _ : state) {
        const Alignment a = StationFactory(criteria);
        SamplePoints(a);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SolveStationsAndPoints);

void BM_SolveTransitionCurve(benchmark::State& state) {
    const CriteriaInput criteria = FactoryCriteria();
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveFactory(criteria));
}
BENCHMARK(BM_SolveTransitionCurve);

void BM_AssignStations(benchmark::State& state) {
    const CurveLayout layout = SolveFactory(FactoryCriteria()).layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(AssignStations(layout, kP1, kW, kP2, 0.0));
}
BENCHMARK(BM_AssignStations);

void BM_PointAtStation1000(benchmark::State& state) {
    const Alignment a = StationFactory(FactoryCriteria());
    for (auto _ : state)
        SamplePoints(a);
}
BENCHMARK(BM_PointAtStation1000);

} // namespace

BENCHMARK_MAIN();
