// Benchmark of a route: one edit against the route's length, and the whole route laid out.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "design/design.h"
#include "design/route_layout.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

namespace {

using namespace vz;

// An R step of one metre up and back at the middle vertex, as a scroll bar gives it: the
// vertex's curve is solved again, its neighbours re-stationed, the bases after it counted on.
void BM_RouteEdit(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    RouteLayout route(test::WindingRoute(n));
    const std::size_t middle = n / 2;
    RouteVertex v = route.Input().vertices[middle];
    for (auto _ : state) {
        v.radius = v.radius == 300 ? 301 : 300;
        route.SetVertex(middle, v);
        benchmark::DoNotOptimize(route.EndStation());
    }
    bench::Check(state, route.Valid(), "the winding route is not valid");
}

// The same step handed over as the whole route's inputs, which the layout compares vertex by
// vertex to find what changed.
void BM_RouteUpdate(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    RouteInput in = test::WindingRoute(n);
    RouteLayout route(in);
    const std::size_t middle = n / 2;
    for (auto _ : state) {
        float& R = in.vertices[middle].radius;
        R = R == 300 ? 301 : 300;
        route.Update(in);
        benchmark::DoNotOptimize(route.EndStation());
    }
}

// Every curve of the route laid and stationed.
void BM_RouteLayAll(benchmark::State& state) {
    const RouteInput in = test::WindingRoute(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        RouteLayout route(in);
        benchmark::DoNotOptimize(route.EndStation());
    }
}

// The exact axis of the whole route.
void BM_RouteExactAxis(benchmark::State& state) {
    const RouteLayout route(test::WindingRoute(static_cast<std::size_t>(state.range(0))));
    const ExactRoute exact = route.Exact();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExactAlignment::Build(exact));
    }
}

// The edit's cost at 200 vertices against its cost at one, measured in turns: the bound is
// twice.
void BM_RouteEditRatio(benchmark::State& state) {
    constexpr int kCallsPerTurn = 200;
    RouteLayout one(test::WindingRoute(1));
    RouteLayout many(test::WindingRoute(200));
    if (!bench::Check(state, one.Valid() && many.Valid(), "a winding route is not valid")) return;
    const auto stepper = [](RouteLayout& route) {
        const std::size_t middle = route.Input().vertices.size() / 2;
        RouteVertex v = route.Input().vertices[middle];
        return [&route, middle, v]() mutable {
            v.radius = v.radius == 300 ? 301 : 300;
            route.SetVertex(middle, v);
            benchmark::DoNotOptimize(route.EndStation());
        };
    };
    auto stepOne = stepper(one);
    auto stepMany = stepper(many);
    bench::Turns turns;
    for (auto _ : state) {
        turns.denominator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, stepOne));
        turns.numerator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, stepMany));
    }
    bench::ReportRatio(state, turns, "edit_200_ms", "edit_1_ms", 2.0);
}

// The whole design of a route of 200 vertices computed after an R step of its middle vertex,
// with its ramps, curbs and reports, against the same step of a route of 4, in turns: an edit
// costs what it changes (one curve laid, its neighbours re-stationed, their curbs and ramps),
// not what the route holds (goal 2 ×).
void BM_RouteComputeEditRatio(benchmark::State& state) {
    constexpr int kCallsPerTurn = 20;
    struct Edited {
        DesignInputs in;
        Design d;
        std::size_t middle;
    };
    const auto make = [](std::size_t n) {
        Edited e{test::RouteInputs(test::WindingRoute(n)), {}, n / 2};
        e.in.switches.curbs = true;
        e.d = ComputeAxis(e.in, true);
        return e;
    };
    Edited one = make(4), many = make(200);
    if (!bench::Check(state, one.d.computed && many.d.computed, "a winding route is not computed"))
        return;
    const auto step = [](Edited& e) {
        return [&e] {
            NumberInput& r = e.middle == 0 ? e.in.radius : e.in.moreVertices[e.middle - 1].radius;
            r = ReadNumberInput(r.value == 300.0 ? "301" : "300", '.');
            e.d = ComputeAxis(e.in, true, &e.d);
            benchmark::DoNotOptimize(e.d.computed);
        };
    };
    auto stepOne = step(one);
    auto stepMany = step(many);
    bench::Turns turns;
    for (auto _ : state) {
        turns.denominator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, stepOne));
        turns.numerator.push_back(bench::CpuSecondsPerCall(kCallsPerTurn, stepMany));
    }
    bench::Check(state, many.d.computed, "the edited route is not computed");
    bench::ReportRatio(state, turns, "compute_200_ms", "compute_4_ms", 2.0);
}

} // namespace

BENCHMARK(BM_RouteComputeEditRatio)->Iterations(10);
BENCHMARK(BM_RouteEdit)->Arg(1)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK(BM_RouteEditRatio)->Iterations(20);
BENCHMARK(BM_RouteUpdate)->Arg(1)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK(BM_RouteLayAll)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteExactAxis)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return vz::bench::RunBenchmarks(argc, argv);
}
