// Benchmark of a route: one edit against the route's length, and the whole route laid out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <unistd.h>

#include "design/route_layout.h"
#include "tests/support/route_designs.h"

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
    state.counters["valid"] = route.Valid();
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

// Prints what the console reporter prints and keeps the CPU time of every repetition, so
// that the edit's cost at 200 vertices can be set against its cost at one.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, as the library's own console output.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            auto [it, fresh] = minimum_.try_emplace(r.benchmark_name(), r.GetAdjustedCPUTime());
            if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* name, int at) const {
        const auto one = minimum_.find(std::string(name) + "/1/repeats:10");
        const auto many =
            minimum_.find(std::string(name) + "/" + std::to_string(at) + "/repeats:10");
        if (one == minimum_.end() || many == minimum_.end()) return;
        std::printf("%s: %d vertices / 1 vertex = %.3f (CPU time, min of 10 repetitions: %.1f ns / "
                    "%.1f ns)\n",
                    name, at, many->second / one->second, many->second, one->second);
    }

  private:
    std::map<std::string, double> minimum_;
};

} // namespace

BENCHMARK(BM_RouteEdit)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Repetitions(10);
BENCHMARK(BM_RouteUpdate)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Repetitions(10);
BENCHMARK(BM_RouteLayAll)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteExactAxis)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The bound: an edit at 200 vertices costs at most twice the edit at one.
    reporter.PrintRatio("BM_RouteEdit", 200);
    reporter.PrintRatio("BM_RouteEdit", 50);
    reporter.PrintRatio("BM_RouteUpdate", 200);
    benchmark::Shutdown();
    return 0;
}
