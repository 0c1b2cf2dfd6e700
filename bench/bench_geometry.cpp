// Benchmark of the geometry each redraw and pan step recomputes: solver, stations, axis points.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "geometry/criteria.h"
#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "tests/support/factory_design.h"

namespace {

using namespace vz;
using test::kFactoryP1;
using test::kFactoryP2;
using test::kFactoryW;

// Radius and clothoid parameter of the design the program starts with.
constexpr float kR = 120;
// The same parameter serves as both A1 and A2 of the vertex's transition curves.
constexpr float kA = 100;
// SamplePoints divides the axis by kPoints - 1, so k = 0 lands on station 0 and k = 999 lands on
// endStation.
constexpr int kPoints = 1000;

SolverResult SolveFactory(const CriteriaInput& criteria) {
    return test::SolveAsRedraw(test::kFactoryPolygon, kR, kA, kA, criteria);
}

Alignment StationFactory(const CriteriaInput& criteria) {
    return AssignStations(SolveFactory(criteria).layout, kFactoryP1, kFactoryW, kFactoryP2, 0.0);
}

// Points spread over the whole axis, as the drawing layers sample it.
void SamplePoints(const Alignment& a) {
    for (int k = 0; k < kPoints; ++k) {
        benchmark::DoNotOptimize(PointAtStation(a, a.endStation * k / (kPoints - 1)));
    }
}

void BM_SolveStationsAndPoints(benchmark::State& state) {
    // The criteria are built once, outside the loop, so each turn times only the solve, the
    // stationing and the 1000 samples.
    const CriteriaInput criteria = test::FactoryCriteria(kR);
    for (auto _ : state) {
        const Alignment a = StationFactory(criteria);
        SamplePoints(a);
        // The loop keeps the work from being dropped even though the alignment is otherwise
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SolveStationsAndPoints);

void BM_SolveTransitionCurve(benchmark::State& state) {
    const CriteriaInput criteria = test::FactoryCriteria(kR);
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveFactory(criteria));
    // The check solves once more after the timed loop, so it stays out of the measurement. Without
    // clothoids the solver would take a simpler path than the one meant to be timed.
    const SolverResult result = SolveFactory(criteria);
    bench::Check(state, result.matchedCase && result.layout.HasClothoids,
                 "the factory design has no transition curve");
}
BENCHMARK(BM_SolveTransitionCurve);

void BM_AssignStations(benchmark::State& state) {
    // The layout is solved once, so only AssignStations is timed.
    const CurveLayout layout = SolveFactory(test::FactoryCriteria(kR)).layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(AssignStations(layout, kFactoryP1, kFactoryW, kFactoryP2, 0.0));
}
BENCHMARK(BM_AssignStations);

void BM_PointAtStation1000(benchmark::State& state) {
    // The alignment is built once, so only the point lookups are timed.
    const Alignment a = StationFactory(test::FactoryCriteria(kR));
    for (auto _ : state)
        SamplePoints(a);
}
BENCHMARK(BM_PointAtStation1000);

} // namespace

int main(int argc, char** argv) {
    return vz::bench::RunBenchmarks(argc, argv);
}
