// Benchmark of the slope recompute run on every input change: factory, long, huge radius.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/criteria.h"
#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "roadside/SkarpyObliczenieRysowanie.h"

namespace {

using namespace vz;

constexpr PlanPoint kP1{-181.58, -265.32};
constexpr PlanPoint kW{-5.56, 47.50};
constexpr PlanPoint kP2{87.56, 75.08};

// The point `length` metres from the vertex towards p.
PlanPoint Along(const PlanPoint& p, double length) {
    const double d = std::hypot(p.u - kW.u, p.v - kW.v);
    return {kW.u + (p.u - kW.u) * length / d, kW.v + (p.v - kW.v) * length / d};
}

Alignment LayOut(const PlanPoint& p1, const PlanPoint& p2, float R) {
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
    const SolverResult s =
        SolveTransitionCurve(float(p1.u), float(p1.v), float(kW.u), float(kW.v), float(kW.u),
                             float(kW.v), float(p2.u), float(p2.v), R, 100, 100, c);
    return ExtendTangentEnds(AssignStations(s.layout, p1, kW, p2, 0.0));
}

void Recompute(benchmark::State& state, const Alignment& a, const char* spacing) {
    const SlopeInputs in = ReadSlopeInputs({"1,5", "4,0", spacing, "2", "2"}, 3.5, 0.0, false,
                                           SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
    SlopeState slopes;
    for (auto _ : state) {
        RecomputeSlopeLines(a, in, slopes);
        benchmark::DoNotOptimize(slopes.segments.data());
    }
    state.counters["segments"] = double(slopes.segments.size());
}

void BM_SlopesFactory(benchmark::State& state) {
    Recompute(state, LayOut(kP1, kP2, 120), "2");
}

void BM_SlopesLongTangents(benchmark::State& state) {
    Recompute(state, LayOut(Along(kP1, 5000), Along(kP2, 5000), 120), "0,5");
}

void BM_SlopesHugeRadius(benchmark::State& state) {
    Recompute(state, LayOut(kP1, kP2, 100000), "2");
}

BENCHMARK(BM_SlopesFactory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlopesLongTangents)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlopesHugeRadius)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
