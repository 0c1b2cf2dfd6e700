// Benchmark of the slope recompute run on every input change: factory, long, huge radius, a
// huge radius with a slope 10 000 km wide, and a route of 50 vertices over 20 km.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/bench_support.h"
#include "design/design.h"
#include "geometry/stationing.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "tests/support/factory_design.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"
#include "tests/support/typed_texts.h"

namespace {

using namespace vz;

// The point `length` metres from the factory vertex towards p.
PlanPoint Along(const PlanPoint& p, double length) {
    const PlanPoint& w = test::kFactoryW;
    const double d = std::hypot(p.u - w.u, p.v - w.v);
    return {w.u + (p.u - w.u) * length / d, w.v + (p.v - w.v) * length / d};
}

void Recompute(benchmark::State& state, const Alignment& a, const char* spacing,
               const char* width = "4,0") {
    const SlopeInputs in = ReadSlopeInputs({"1,5", width, spacing, "2", "2"}, 3.5, 0.0, false,
                                           SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
    SlopeState slopes;
    for (auto _ : state) {
        RecomputeSlopeLines(a, in, slopes);
        benchmark::DoNotOptimize(slopes.segments.data());
    }
    state.counters["segments"] = double(slopes.segments.size());
    vz::bench::Check(state, !slopes.segments.empty(), "no slope segments were built");
}

void BM_SlopesFactory(benchmark::State& state) {
    Recompute(state, test::FactoryAlignment(), "2");
}

void BM_SlopesLongTangents(benchmark::State& state) {
    const test::TangentPolygon far{Along(test::kFactoryP1, 5000), test::kFactoryW,
                                   Along(test::kFactoryP2, 5000)};
    Recompute(state, test::LayOut(far, 120, 100, 100), "0,5");
}

void BM_SlopesHugeRadius(benchmark::State& state) {
    Recompute(state, test::FactoryAlignment(100000), "2");
}

// The same with a slope 10 000 km wide: a bottom line of fillets far beyond the arc's centre
// (a fuzzing finding).
void BM_SlopesHugeRadiusWideSlope(benchmark::State& state) {
    Recompute(state, test::FactoryAlignment(100000), "2", "10000000");
}

// A winding road of 50 vertices, 20 km long (legs of 392 m, R 300, A 150), hatched every 2 m:
// the whole route's slopes within 25 ms (CPU time, the minimum of the repetitions).
void BM_SlopesRoute50Vertices(benchmark::State& state) {
    std::vector<double> legs(51, 392.0), turns;
    for (int k = 0; k < 50; ++k)
        turns.push_back(k % 2 == 0 ? 0.5 : -0.5);
    const RouteInput route = test::RouteThrough(test::Legs({}, 0.8, legs, turns), 300, 150, 150);
    const DesignInputs in = test::RouteInputs(route, ',');
    const Design d = ComputeAxis(in, false);
    if (!vz::bench::Check(state, d.computed && d.route && d.route->EndStation() > 19000,
                          "the route is not laid out"))
        return;
    const std::vector<RoadsideCurve> curves = RoadsideCurves(d);
    const SlopeInputs slopeInputs = ReadSlopeInputs({"1,5", "4,0", "2", "2", "2"}, 3.5, 0.0, false,
                                                    SlopeEnd::ExtendTop, SlopeEnd::ExtendTop, ',');
    SlopeState slopes;
    for (auto _ : state) {
        RecomputeRouteSlopeLines(curves, slopeInputs, slopes);
        benchmark::DoNotOptimize(slopes.segments.data());
    }
    state.counters["segments"] = double(slopes.segments.size());
    state.counters["goal_ms"] = 25;
    // About one hatch line a metre on each side (whole and half ones by turns).
    vz::bench::Check(state, slopes.segments.size() > 19000, "the route's slopes are not whole");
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
BENCHMARK(BM_SlopesHugeRadiusWideSlope)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlopesRoute50Vertices)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return vz::bench::RunBenchmarks(argc, argv);
}
